/*
 * Drives one plug-in module through start-up, enumeration, invocation and shutdown, using the
 * table of entry points the loader filled. Apart from Open, which fills that table, the calls into
 * the module happen only while one is loaded. Commands and regions cross as raw byte records laid
 * out by hostabi, and the helpers here turn their fixed-width text fields into strings.
 */
#include "hostprogram/session/HostSession.h"

#include "host/HostAbi.h"
#include "host/RecordBytes.h"
#include "simhost/AlertLog.h"
#include "simhost/HostExports.h"

namespace hostprogram {

namespace {

// A field filled to its last byte carries no terminating zero, so the scan also stops at the
// field's width.
std::string FieldText(const uint8_t* record, size_t offset, size_t bytes) {
  const auto* start = reinterpret_cast<const char*>(record + offset);
  size_t length = 0;
  while (length < bytes && start[length] != 0) ++length;
  return std::string(start, length);
}

// Counts in 16-bit units, not bytes: unit 3 is read at offset + 6.
std::string FieldTextUtf16(const uint8_t* record, size_t offset, size_t units) {
  std::u16string text;
  for (size_t i = 0; i < units; ++i) {
    const char16_t unit = rec::U16(record, offset + 2 * i);
    if (unit == 0) break;
    text += unit;
  }
  return sim::AlertLog::ToUtf8(text.c_str());
}

}  // namespace

bool HostSession::Open(const std::string& modulePath) {
  Close();
  if (!loader_.Load(modulePath)) return false;
  // Windows only: the module's alerts come to the host instead of the screen.
  loader_.RedirectImport("user32.dll", "MessageBoxW", reinterpret_cast<void*>(&sim::AlertBox));
  const auto& entry = loader_.EntryPoints();
  versionAnswer_ = entry.version(host_.Version());
  // Cleared before init because a module may only add bits, as the fake one does with |=; bits of
  // an earlier Open would otherwise remain.
  initFlags_ = 0;
  initResult_ = entry.init(nullptr, &initFlags_);
  return true;
}

void HostSession::Close() {
  if (!loader_.IsLoaded()) return;
  // Must come before Unload, which frees the code this pointer leads to and empties the table.
  loader_.EntryPoints().terminate();
  loader_.Unload();
}

std::vector<sim::CommandInfo> HostSession::ListCommands() {
  std::vector<sim::CommandInfo> commands;
  utf16CommandCount_ = 0;
  if (!IsOpen()) return commands;
  for (int16_t index = 0; index < kMaxCommands; ++index) {
    sim::CommandInfo info;
    if (!ReadCommand(index, info)) break;
    commands.push_back(std::move(info));
  }
  // A separate pass, so the two enumerations may differ in length. With 3 commands in the 8-bit
  // form and 5 in UTF-16, indexes 3 and 4 go into spare and are dropped, yet the count becomes 5.
  for (int16_t index = 0; index < kMaxCommands; ++index) {
    sim::CommandInfo spare;
    const auto at = static_cast<size_t>(index);
    if (!ReadCommandUtf16(index, at < commands.size() ? commands[at] : spare)) break;
    ++utf16CommandCount_;
  }
  for (auto& info : commands) info.menuStatus = MenuStatus(info.index);
  return commands;
}

int32_t HostSession::MenuStatus(int16_t index) {
  return IsOpen() ? loader_.EntryPoints().getMenuStatus(index) : 0;
}

int16_t HostSession::RunCommand(int16_t index, const sim::Region& region) {
  if (!IsOpen()) return 0;
  host_.Doc().SetSelection(region);
  uint8_t record[hostabi::region_record::kSize];
  region.WriteTo(record);
  return loader_.EntryPoints().invoke(Window(), index, record);
}

bool HostSession::ReadCommand(int16_t index, sim::CommandInfo& info) {
  namespace cr = hostabi::command_record;
  // Zeroed so that a field the module leaves untouched reads as empty text or 0.
  uint8_t record[cr::kSize] = {};
  if (loader_.EntryPoints().enumerate(nullptr, index, record) == 0) return false;
  info.index = index;
  info.name = FieldText(record, cr::kName, cr::kFieldBytes);
  info.description = FieldText(record, cr::kDescription, cr::kFieldBytes);
  info.menuPath = FieldText(record, cr::kMenuPath, cr::kFieldBytes);
  info.flags = rec::U32(record, cr::kFlags);
  return true;
}

bool HostSession::ReadCommandUtf16(int16_t index, sim::CommandInfo& info) {
  namespace cr = hostabi::command_record_utf16;
  uint8_t record[cr::kSize] = {};
  if (loader_.EntryPoints().enumerateUtf16(nullptr, index, record) == 0) return false;
  info.hasUtf16 = true;
  info.nameUtf16 = FieldTextUtf16(record, cr::kName, cr::kFieldUnits);
  info.descriptionUtf16 = FieldTextUtf16(record, cr::kDescription, cr::kFieldUnits);
  info.menuPathUtf16 = FieldTextUtf16(record, cr::kMenuPath, cr::kFieldUnits);
  info.flagsUtf16 = rec::U32(record, cr::kFlags);
  return true;
}

}  // namespace hostprogram
