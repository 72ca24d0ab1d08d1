/*
 * Keeps the source region and its flag in file-level variables, written together so the flag
 * describes the stored region.
 */
#include "plugin/PluginState.h"

namespace {
bool sourceIsSet = false;
FCMusicRegion sourceRegion;
}  // namespace

bool PluginState::SourceIsSet() { return sourceIsSet; }

const FCMusicRegion& PluginState::SourceRegion() { return sourceRegion; }

void PluginState::SetSource(const FCMusicRegion& region, bool accepted) {
  sourceRegion = region;
  sourceIsSet = accepted;
}
