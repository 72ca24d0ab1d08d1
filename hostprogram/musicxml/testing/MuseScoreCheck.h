// MuseScore 3, a notation program, as a second reader of the written scores.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "hostprogram/musicxml/testing/ScoreNotes.h"
#include "hostprogram/musicxml/testing/WrittenScores.h"

namespace hostprogram {

// Imports every written score and its input into MuseScore and exports it
// again as MusicXML (mscore3 -o BACK.musicxml SCORE, headless), and finds
// where the written score fares worse than its input: MuseScore refuses it
// or crashes on it, or, in a measure that the command changed, reads
// another pitch or length than the file holds. Notes are compared per
// part, staff, measure and time from the measure's start (in quarter
// notes), as the set of their pitches (step, alteration, octave) each with
// its length, whatever voice they are in, since MuseScore numbers voices
// and divisions its own way; grace notes by their pitch alone.
//
// What MuseScore misreads in the input is its own doing, not the writer's:
// a mismatch that the input shows at the same place is not counted, nor
// one that MuseScore's misreadings of the input's part explain (MuseScore
// 3.2 reads a B flat clarinet's written B4 as B5 wherever it stands, so a
// B4 that a command adds there is read as B5 too).
class MuseScoreCheck {
 public:
  // program: MuseScore's command line program; scratch: a folder for its
  // exports, logs and settings.
  MuseScoreCheck(std::filesystem::path program, std::filesystem::path scratch);

  // "NAME: ..." for each problem; empty when MuseScore reads every written
  // score as it reads its input.
  std::vector<std::string> Problems(const std::vector<WrittenScores::Pair>& pairs) const;

 private:
  // What MuseScore made of one file.
  struct Import {
    std::string failure;  // why it could not be read back; empty when it could
    std::optional<ScoreNotes> file;
    std::optional<ScoreNotes> exported;
  };
  // A pitch with its length ("for 1/2", "grace").
  using Sound = std::pair<std::string, std::string>;
  // A difference between the file's notes and MuseScore's at one place: the
  // sounds that MuseScore lacks there, and those it reads instead.
  struct Mismatch {
    std::string text;
    std::string place;
    size_t part = 0;
    std::multiset<Sound> missing;
    std::multiset<Sound> extra;
  };
  // The pitches that MuseScore reads as other pitches of the same length,
  // by part.
  using Misreadings = std::set<std::tuple<size_t, std::string, std::string>>;
  // The sounds at each staff and time of a measure.
  using Sounding = std::map<std::pair<int, Quarters>, std::multiset<Sound>>;

  // Imports each file once, however many pairs hold it.
  std::vector<Import> ImportAll(const std::vector<std::filesystem::path>& files) const;
  // The mismatches in the measures given, or in all when there are none.
  static std::vector<Mismatch> Compare(const Import& import,
                                       const std::set<std::pair<std::string, size_t>>* measures);
  static std::vector<Mismatch> CompareMeasure(const ScoreNotes::Measure& file,
                                              const ScoreNotes::Measure& read,
                                              const std::string& where, size_t part, size_t index);
  static Misreadings MisreadingsOf(const std::vector<Mismatch>& mismatches);
  // Whether each missing sound is read as one of the extra ones by a
  // misreading, and nothing else is extra.
  static bool Explained(const Mismatch& mismatch, const Misreadings& misreadings);
  static Sounding SoundingOf(const ScoreNotes::Measure& measure);

  std::filesystem::path program_;
  std::filesystem::path scratch_;
};

}  // namespace hostprogram
