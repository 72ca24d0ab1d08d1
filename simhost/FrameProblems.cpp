/*
 * Collects problem texts, each led by its place, as in "entry 2: note 0: ".
 */
#include "simhost/FrameProblems.h"

namespace sim {

void FrameProblems::Report(const std::string& text) {
  std::string where;
  if (entry_ >= 0) where = "entry " + std::to_string(entry_) + ": ";
  if (note_ >= 0) where += "note " + std::to_string(note_) + ": ";
  texts_.push_back(where + text);
}

}  // namespace sim
