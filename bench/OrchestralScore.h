// A generated orchestral score for timing and checking the pattern commands:
// a number of staves over a number of measures, all four layers filled with
// eight entries per measure and layer (chords of one to six notes and some
// rests), a key change every few measures, and four kinds of staff in turn:
// plain, with independent cell keys, ignoring the key, and with independent
// cell keys whose staff settings also change inside measures. Every staff
// has the same rhythm, so every staff matches the source staff, staff 1.
#pragma once

#include <cstdint>

#include "simhost/Document.h"
#include "simhost/Region.h"

class OrchestralScore {
 public:
  static constexpr int kLayers = 4;
  static constexpr int kEntriesPerMeasure = 8;

  OrchestralScore(int staves, int measures) : staves_(staves), measures_(measures) {}

  int Staves() const { return staves_; }
  int Measures() const { return measures_; }

  // The whole score as a new document.
  sim::Document Build() const;
  // Staff 1 over every measure.
  sim::Region Source() const;
  // Every staff over every measure; the source staff is skipped by the run.
  sim::Region Destination() const;
  // Entries on the destination staves other than the source staff.
  int64_t DestinationEntries() const;
  // Frames a command saves: every layer of every measure on those staves.
  int64_t DestinationFrames() const;

 private:
  void AddStaffSettings(sim::Document& doc, uint16_t staff) const;
  void AddEntries(sim::Document& doc, uint16_t staff) const;

  int staves_;
  int measures_;
};
