// The outcomes of the steps of a run (see ScoreRun): plain data, which the
// command line prints and the studio's API turns into JSON.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hostprogram/common/PatternCommands.h"
#include "hostprogram/explain/Explanation.h"
#include "hostprogram/model/Score.h"
#include "hostprogram/run/Passage.h"
#include "simhost/Alert.h"
#include "simhost/CellAddress.h"

namespace hostprogram {

// What SET SOURCE came to: whether the module took the source (it enables
// the pattern commands), and the alerts it showed.
struct SourceOutcome {
  bool set = false;
  std::vector<sim::Alert> alerts;
};

// A pattern command about to run: on what, and what it will meet.
struct CommandPlan {
  PatternCommand command = PatternCommand::Merge;
  Passage destination;
  // The module has the command disabled (no source is set): it is not run.
  bool disabled = false;
  Explanation explanation;
  std::vector<std::string> why;  // the explanation in words
};

// One entry a command changed: its place (layer and entry counted from 1)
// and its notes before and after, as the document holds them.
struct EntryChange {
  uint16_t staff = 0;
  uint16_t measure = 0;
  uint16_t layer = 0;
  size_t entry = 0;
  Score::Entry before;
  Score::Entry after;
};

// What a pattern command came to.
struct CommandOutcome {
  // The command's answer: nonzero when it ran, 0 when the module refused
  // (with an alert).
  int16_t answer = 0;
  std::vector<sim::Alert> alerts;
  // What the host's own checks of the module's frame calls found.
  std::vector<std::string> hostProblems;
  // The cells whose entries changed, in the document's order.
  std::vector<sim::CellAddress> changed;
  // Every changed entry, where they were asked for.
  std::vector<EntryChange> entries;
};

}  // namespace hostprogram
