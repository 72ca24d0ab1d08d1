// What FinaleExtensionInvoke does with a chosen command: SET SOURCE, or one of
// the pattern commands. The arguments and results are the entry point's (see
// FinaleExtensionInvoke_Fn in host/HostAbi.h); an exception leaves through
// the entry point's firewall.
#pragma once

#include <cstdint>

class FCUI;

class CommandEntry {
 public:
  static int16_t Invoke(void* window, int16_t command, const void* region);

 private:
  static int16_t SetSource(const FCUI& ui, const void* region);
  static int16_t RunPattern(const FCUI& ui, int16_t command, const void* region);
};
