// What a host's checks found wrong with a frame handed back to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// A list of problem texts, each led by the entry and the note it concerns.
// The texts are made only for what is wrong, as a host checks every save.
class FrameProblems {
 public:
  // The entry and the note the following reports concern; -1 for none.
  void SetEntry(int64_t entry) { entry_ = entry; }
  void SetNote(int note) { note_ = note; }

  void Report(const std::string& text);

  bool Empty() const { return texts_.empty(); }
  const std::vector<std::string>& Texts() const { return texts_; }

 private:
  int64_t entry_ = -1;
  int note_ = -1;
  std::vector<std::string> texts_;
};

}  // namespace sim
