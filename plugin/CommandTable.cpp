#include "plugin/CommandTable.h"

#include <algorithm>
#include <cstring>

#include "host/HostAbi.h"
#include "host/RecordBytes.h"

namespace {

const CommandDescription kCommands[CommandTable::kCount] = {
    {"Zenk Tonvex - SET SOURCE", "Sets the pattern source prior to Tonvex creations.", "Tonvex/SET",
     0x00000001},
    {"Zenk Tonvex - DIFFERENCES",
     "Creates a pattern with the pitches that are different between source and destination.",
     "Tonvex/DIFFERENCES", 0x00010001},
    {"Zenk Tonvex - MERGE",
     "Creates a pattern with the pitches that appear on either the source or destination.",
     "Tonvex/MERGE", 0x00010001},
    {"Zenk Tonvex - UNISONS",
     "Creates a pattern with the pitches that are identical between source and destination.",
     "Tonvex/UNISONS", 0x00010001},
};

// Exactly kFieldBytes bytes: the text, then zeros; a long text fills the
// field with no terminator.
void CopyBounded(uint8_t* field, const char* text) {
  const size_t n = std::min(std::strlen(text), hostabi::command_record::kFieldBytes);
  std::memcpy(field, text, n);
  std::memset(field + n, 0, hostabi::command_record::kFieldBytes - n);
}

// Code units of a text in a UTF-16 field, before its zero unit; the field
// holds 128 units, but the host reads no more than these.
constexpr size_t kWideTextUnits = 63;

// At most 63 code units and one zero unit; the rest of the field is left as
// the host gave it.
void CopyWidened(uint8_t* field, const char* text) {
  const size_t n = std::min(std::strlen(text), kWideTextUnits);
  for (size_t i = 0; i < n; ++i) {
    rec::PutU16(field, 2 * i, static_cast<unsigned char>(text[i]));
  }
  rec::PutU16(field, 2 * n, 0);
}

}  // namespace

const CommandDescription* CommandTable::Find(int16_t index) {
  if (index < 0 || index >= kCount) return nullptr;
  return &kCommands[index];
}

void CommandTable::FillRecord(const CommandDescription& command, uint8_t* record) {
  namespace f = hostabi::command_record;
  CopyBounded(record + f::kName, command.name);
  CopyBounded(record + f::kDescription, command.description);
  CopyBounded(record + f::kMenuPath, command.menuPath);
  rec::PutU32(record, f::kFlags, command.flags);
}

void CommandTable::FillRecordUtf16(const CommandDescription& command, uint8_t* record) {
  namespace f = hostabi::command_record_utf16;
  CopyWidened(record + f::kName, command.name);
  CopyWidened(record + f::kDescription, command.description);
  CopyWidened(record + f::kMenuPath, command.menuPath);
  rec::PutU32(record, f::kFlags, command.flags);
}
