// The plug-in's four menu commands, fixed, indexed by the command number the
// host uses in every entry point.
#pragma once

#include <cstdint>

struct CommandDescription {
  const char* name;
  const char* description;
  const char* menuPath;
  uint32_t flags;
};

class CommandTable {
 public:
  static constexpr int16_t kCount = 4;
  static constexpr int16_t kSetSource = 0;

  // The row of a command, or null for an index outside 0..3.
  static const CommandDescription* Find(int16_t index);

  // Fill a host-owned record (196 or 772 bytes) from a row.
  static void FillRecord(const CommandDescription& command, uint8_t* record);
  static void FillRecordUtf16(const CommandDescription& command, uint8_t* record);
};
