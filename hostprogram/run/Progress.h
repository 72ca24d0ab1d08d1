// A progress line on standard error while the program works on a large
// score: the step it is at ("reading song.json", "running DIFFERENCES"),
// redrawn in place and cleared before anything else is written. Shown only
// where standard error is a terminal; the program's output is flushed first,
// so that the line never lands inside it.
#pragma once

#include <ostream>
#include <string>

namespace hostprogram {

// The progress line of one run.
class Progress {
 public:
  Progress(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  ~Progress() { Clear(); }

  // Whether steps are shown: standard error is a terminal and the score is
  // large enough for its steps to take a while.
  void Show(bool shown) { shown_ = shown; }

  // Shows what the run does now, until Clear or the next Step.
  void Step(const std::string& what);
  // Takes the line away, if one shows.
  void Clear();

 private:
  std::ostream& out_;
  std::ostream& err_;
  bool shown_ = false;
  bool showing_ = false;
};

}  // namespace hostprogram
