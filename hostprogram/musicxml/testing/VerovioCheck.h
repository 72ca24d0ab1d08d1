// Verovio, the engraver, as a second reader of the written scores.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "hostprogram/musicxml/testing/WrittenScores.h"

namespace hostprogram {

// Engraves every written score and its input as the pictures do (node
// engrave.mjs SCORE PICTURE, on the root score's text), and finds where the
// written score fares worse than its input: its engraving fails where the
// input's did not, or Verovio warns or errs of it with a message that it
// does not give for the input (messages compared as sets of texts).
class VerovioCheck {
 public:
  // engraver: the studio's engrave.mjs, beside Verovio's files; scratch: a
  // folder for the texts, pictures and logs.
  VerovioCheck(std::filesystem::path engraver, std::filesystem::path scratch);

  // "NAME: ..." for each problem; empty when every written score engraves
  // as well as its input.
  std::vector<std::string> Problems(const std::vector<WrittenScores::Pair>& pairs) const;

 private:
  // What one engraving said: its messages, and whether it succeeded.
  struct Engraving {
    bool succeeded = false;
    std::string outcome;
    std::vector<std::string> messages;
  };

  // Engraves each text once, however many pairs hold it.
  std::vector<Engraving> Engrave(const std::vector<std::string>& texts) const;

  std::filesystem::path engraver_;
  std::filesystem::path scratch_;
};

}  // namespace hostprogram
