// The main job without a score file: the module run on the built-in demo
// score. The source is the first staff; each pattern command runs on a fresh
// copy of the score with the other three staves as its destination (the
// fourth, of another rhythm, is passed over), and a last run takes only the
// fourth staff as its destination, so that the module's alert is seen.
#pragma once

#include <ostream>

#include "hostprogram/common/PatternCommands.h"
#include "hostprogram/run/Passage.h"
#include "hostprogram/run/ScoreRun.h"

namespace hostprogram {

// The demo runs.
class Demo {
 public:
  // run has the module loaded with its commands found.
  Demo(ScoreRun& run, std::ostream& out) : run_(run), out_(out) {}

  // True when every run went as a working module makes it go: the three
  // commands carried out, the last one refused.
  bool Run();

 private:
  // One run on a fresh copy of the demo score; the command's answer.
  int16_t RunOnCopy(const Passage& destination, PatternCommand command);

  ScoreRun& run_;
  std::ostream& out_;
};

}  // namespace hostprogram
