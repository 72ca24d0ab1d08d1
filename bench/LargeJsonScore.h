// A generated large score in the host program's own terms, for timing the
// host program's work on a JSON score file: a number of staves over a number
// of measures, layer 1 of every measure filled with four quarter-note chords
// of one to three notes (one entry in eight a rest), named staves, and a key
// change every sixteen measures. Every staff has the rhythm of staff 1, so
// that a pattern command from staff 1 matches every other staff.
#pragma once

#include "hostprogram/model/Score.h"

class LargeJsonScore {
 public:
  static constexpr int kEntriesPerMeasure = 4;

  LargeJsonScore(int staves, int measures) : staves_(staves), measures_(measures) {}

  hostprogram::Score Make() const;

 private:
  hostprogram::Score::Cell MakeCell(int staff, int measure) const;

  int staves_;
  int measures_;
};
