// What FinaleExtensionInvoke does with a chosen command: SET SOURCE, or one of
// the pattern commands.
#pragma once

#include <cstdint>

class FCUI;

class CommandEntry {
 public:
  // region: the host's 20-byte RegionRecord, read during the call, or null.
  static int16_t Invoke(void* window, int16_t command, const void* region);

 private:
  static int16_t SetSource(const FCUI& ui, const void* region);
  static int16_t RunPattern(const FCUI& ui, int16_t command, const void* region);
};
