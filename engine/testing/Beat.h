// For tests: one entry of a layer as a duration and a pitch name.
#pragma once

#include <cstdint>

struct Beat {
  uint16_t duration;
  const char* pitch;  // a name such as "C4" or "F#4"; null makes the entry a rest
};
