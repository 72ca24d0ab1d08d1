// The module-wide state that outlives a single host call: whether a source is
// set (the menu state of the pattern commands) and the remembered source
// selection. Both change only through SET SOURCE.
#pragma once

#include "score/FCMusicRegion.h"

class PluginState {
 public:
  static bool SourceIsSet();
  static const FCMusicRegion& SourceRegion();
  // Remembers a selection, accepted or refused.
  static void SetSource(const FCMusicRegion& region, bool accepted);
};
