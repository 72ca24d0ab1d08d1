// Where an entry stands in the score: what a region needs to know of an entry
// to tell whether it lies inside.
#pragma once

#include <cstdint>

struct EntryPlace {
  int16_t measure = 0;
  int16_t staff = 0;
  int32_t measurePosition = 0;
};
