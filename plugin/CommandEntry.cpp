/*
 * Carries out one chosen command and turns its outcome into a result and, on failure, an alert.
 * SET SOURCE stores the selection in PluginState; a later pattern command takes it from there and
 * passes it with its own region to ApplyPattern. Only a pattern that was applied returns 1.
 */
#include "plugin/CommandEntry.h"

#include <string>

#include "engine/PatternOperation.h"
#include "engine/PatternRun.h"
#include "plugin/CommandTable.h"
#include "plugin/FCUI.h"
#include "plugin/PluginState.h"

namespace {

// An absent record reads as an all-zero region.
FCMusicRegion RegionFrom(const void* record) {
  FCMusicRegion region;
  if (record != nullptr) region.SetFromRecord(record);
  return region;
}

PatternOperation OperationFor(int16_t command) {
  if (command == 2) return PatternOperation::Merge;
  if (command == 3) return PatternOperation::Unisons;
  // Command 1 lands here, and so would any number other than 2 or 3.
  return PatternOperation::Differences;
}

}  // namespace

int16_t CommandEntry::Invoke(void* window, int16_t command, const void* region) {
  const FCUI ui(window);
  if (command == CommandTable::kSetSource) return SetSource(ui, region);
  return RunPattern(ui, command, region);
}

int16_t CommandEntry::SetSource(const FCUI& ui, const void* record) {
  const FCMusicRegion region = RegionFrom(record);
  // Without a record there is no selection to accept.
  const bool accepted = record != nullptr && region.endSlot == region.startSlot;
  // A refused selection is stored as well and clears the flag, so an earlier accepted source is
  // lost and pattern commands stop until SET SOURCE succeeds.
  PluginState::SetSource(region, accepted);
  if (!accepted) {
    ui.ShowErrorAlert("Only one individual staff is allowed as the selected source region.",
                      "Source Set Error");
  }
  return 0;
}

int16_t CommandEntry::RunPattern(const FCUI& ui, int16_t command, const void* record) {
  // Without an accepted source the command ends silently, with no alert.
  if (!PluginState::SourceIsSet()) return 0;
  const FCMusicRegion destination = RegionFrom(record);
  std::string message;
  if (ApplyPattern(PluginState::SourceRegion(), destination, message, OperationFor(command))) {
    return 1;
  }
  ui.ShowErrorAlert(message.c_str(), "Zenk Tonvex Error");
  return 0;
}
