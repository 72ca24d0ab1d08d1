/*
 * Plays the host for the module under test: Lookup hands out the static functions below, and each
 * of them passes through Enter, which finds the current host and counts the call. Answers come
 * from the tapes, while a broken rule ends in Violation. Calls are legal only between BeginInvoke
 * and EndInvoke, which also delimit one report. Frames stay in frames_ until the host is
 * destroyed, so a stale pointer is still recognised and a late write to a freed frame is still
 * found.
 */
#include "fuzz/HostileHost.h"

#include <algorithm>
#include <cstring>

#include "fuzz/Violation.h"
#include "host/HostFunctionTable.h"
#include "host/RecordBytes.h"

namespace {

constexpr const char16_t* kSourceRefused =
    u"Only one individual staff is allowed as the selected source region.";
constexpr const char16_t* kSourceRefusedTitle = u"Source Set Error";
constexpr const char16_t* kNoMatch =
    u"No destination layers were found that matched the source layer(s) rhytmically.";
constexpr const char16_t* kNoMatchTitle = u"Zenk Tonvex Error";

// Longest alert text the host reads before it calls the text unterminated.
constexpr size_t kMaxAlertUnits = 1024;

// Compares whole texts without reading far beyond a missing terminator. A longer text fails at the
// expected text's zero, so expected is not read past its end; a shorter one fails the last test,
// as does one with no zero in its first 1024 units.
bool SameText(const char16_t* text, const char16_t* expected) {
  size_t i = 0;
  for (; i < kMaxAlertUnits && text[i] != 0; ++i) {
    if (text[i] != expected[i]) return false;
  }
  return i < kMaxAlertUnits && expected[i] == 0;
}

// A record kind the pattern commands load, as the running host version has it.
struct RecordKind {
  uint32_t tag;
  uint32_t version;
  int32_t room;
};

// Gives the tag, version word and buffer size a load must use on a given host. The kinds do not
// change together: from version 11 up to 12 only the staff spec has a newer layout, while from 12
// on the cell detail even has another tag, though its size stays the same.
std::array<RecordKind, 3> KindsFor(uint32_t host) {
  const bool v12 = host >= hostabi::kHostVersion12;
  const bool v11 = host >= hostabi::kHostVersion11;
  namespace s = hostabi::staff_record;
  const RecordKind measure{hostabi::kTagMeasure,
                           v12 ? hostabi::kHostVersion12 : hostabi::measure_record::kVersionOld,
                           static_cast<int32_t>(v12 ? hostabi::measure_record::kSizeNew
                                                    : hostabi::measure_record::kSizeOld)};
  const RecordKind spec{hostabi::kTagCurrentStaffSpec,
                        v12   ? hostabi::kHostVersion12
                        : v11 ? hostabi::kHostVersion11
                              : s::kVersionOld,
                        static_cast<int32_t>(v12   ? s::kSize12
                                             : v11 ? s::kSize11
                                                   : s::kSizeOld)};
  const RecordKind detail{v12 ? hostabi::kTagCellDetailNew : hostabi::kTagCellDetailOld,
                          v12 ? hostabi::kHostVersion12 : hostabi::cell_detail_record::kVersionOld,
                          static_cast<int32_t>(hostabi::cell_detail_record::kSize)};
  return {measure, spec, detail};
}

// The functions have different signatures but share one untyped table, so a caller must convert
// each address back to its exact type.
template <typename Fn>
void* Address(Fn fn) {
  return reinterpret_cast<void*>(fn);
}

}  // namespace

HostileHost* HostileHost::current_ = nullptr;

// current_ is set before the table is reset, because Lookup reads the missing mask through it.
HostileHost::HostileHost(FuzzInput& input) : input_(input), maker_(input.Get(FuzzInput::kFrames)) {
  current_ = this;
  host::HostFunctionTable::ResetForTesting(&HostileHost::Lookup);
}

// Frames from every earlier Invoke are checked here, which catches a write made after the last
// EndInvoke.
HostileHost::~HostileHost() {
  for (const auto& frame : frames_) {
    if (frame->Released()) frame->CheckPoison();
  }
  host::HostFunctionTable::ResetForTesting(nullptr);
  current_ = nullptr;
}

// The mask is stored before the reset so that a lookup made from then on sees it. EndInvoke reads
// the same mask, so it must not change during an Invoke.
void HostileHost::SetMissing(uint16_t mask) {
  missing_ = mask;
  host::HostFunctionTable::ResetForTesting(&HostileHost::Lookup);
}

// The array must keep the order of host::HostFunction, since index i picks the name, the address
// and the mask bit alike. With mask 0x0004, for example, the third entry is reported as absent by
// a null address.
void* HostileHost::Lookup(const char* name) {
  const std::array<void*, static_cast<int>(host::HostFunction::Count)> functions = {
      Address(&LoadTGF),        Address(&SaveTGF),     Address(&FreeTGF),
      Address(&LoadEData),      Address(&SaveEData),   Address(&CreateEData),
      Address(&DeleteEData),    Address(&NextEData),   Address(&SlotToInst),
      Address(&InstToSlot),     Address(&NoteToMidi),  Address(&GetShowLayer),
      Address(&GetCurERegions), Address(&GetMaxLayers)};
  for (size_t i = 0; i < functions.size(); ++i) {
    const auto which = static_cast<host::HostFunction>(i);
    if (std::strcmp(name, host::HostFunctionTable::NameOf(which)) != 0) continue;
    return (current_->missing_ >> i) & 1 ? nullptr : functions[i];
  }
  Violation("module looked up a host function that does not exist");
}

// Copies the region, so the selection reported later does not depend on the caller's buffer; a
// null region leaves it all zero. The fresh report also restarts the call budget.
void HostileHost::BeginInvoke(void* window, const uint8_t* region) {
  inInvoke_ = true;
  window_ = window;
  selection_.fill(0);
  if (region != nullptr) std::memcpy(selection_.data(), region, selection_.size());
  report_ = InvokeReport{};
}

// Closes the window for host calls, then goes through all frames ever handed out, not just those
// of this Invoke. A frame still live is an error only if the module had a way to free it.
InvokeReport HostileHost::EndInvoke() {
  inInvoke_ = false;
  // Without FX_FreeTGF the module can only drop its frames; the host takes
  // them back, and they stay poisoned like freed ones.
  const bool canFree = ((missing_ >> static_cast<int>(host::HostFunction::FreeTGF)) & 1) == 0;
  for (const auto& frame : frames_) {
    if (!canFree && !frame->Released()) frame->Release();
    Require(frame->Released(), "module still holds a frame after FinaleExtensionInvoke returned");
    frame->CheckPoison();
  }
  return report_;
}

// The null test precedes the comparisons, which read both strings. Text and title must belong to
// the same alert: the text of one with the title of the other is a violation.
void HostileHost::Alert(void* owner, const char16_t* text, const char16_t* title, uint32_t type) {
  Require(inInvoke_, "module showed an alert outside FinaleExtensionInvoke");
  Require(owner == window_, "alert not owned by the window the host passed to Invoke");
  Require(type == hostabi::kAlertType, "alert without the error icon and OK button");
  Require(text != nullptr && title != nullptr, "alert without text or title");
  ++report_.alerts;
  if (SameText(text, kSourceRefused) && SameText(title, kSourceRefusedTitle)) {
    report_.lastAlert = InvokeReport::kSourceRefused;
  } else if (SameText(text, kNoMatch) && SameText(title, kNoMatchTitle)) {
    report_.lastAlert = InvokeReport::kNoMatch;
  } else {
    Violation("alert with a text or title the module never shows");
  }
}

// The existence test must come before current_ is used. frameworkVersion is false for the entity
// data calls, whose version word is not held to the framework's; for loads CheckRecordKind
// compares it with the record's layout.
HostileHost& HostileHost::Enter(uint32_t version, bool frameworkVersion) {
  Require(current_ != nullptr, "module called a host function of a host that is gone");
  HostileHost& self = *current_;
  Require(self.inInvoke_, "module called the host outside FinaleExtensionInvoke");
  if (frameworkVersion) {
    Require(version == hostabi::kFrameworkVersion, "host call without the framework version word");
  }
  ++self.report_.hostCalls;
  return self;
}

// Looks a frame up by its header address, the only handle the module gets. Released frames remain
// in the list, so using one gives the released message and any other address, null included, the
// unknown one.
HostFrame& HostileHost::HandedOut(void* frame, const char* unknown, const char* released) {
  for (const auto& held : frames_) {
    if (held->Header() != frame) continue;
    Require(!held->Released(), released);
    return *held;
  }
  Violation(unknown);
}

void* HostileHost::LoadTGF(uint16_t slotContext, uint16_t slot, uint16_t measure, uint16_t layer,
                           uint16_t loadFlag, uint32_t version) {
  HostileHost& self = Enter(version, true);
  Require(loadFlag <= 1, "frame load flag other than 0 or 1");
  // Enter has already counted this call, so the first load to fail is the one after kCallBudget
  // calls.
  if (self.OverBudget()) return nullptr;
  // The maker may also decline, which the module sees as the same null answer.
  std::unique_ptr<HostFrame> frame = self.maker_.Make({slotContext, slot, measure, layer});
  if (frame == nullptr) return nullptr;
  self.frames_.push_back(std::move(frame));
  return self.frames_.back()->Header();
}

int16_t HostileHost::SaveTGF(void* frame, uint32_t version) {
  HostileHost& self = Enter(version, true);
  HostFrame& held = self.HandedOut(frame, "module saved a frame the host never handed out",
                                   "module saved a frame after freeing it");
  // An entry handed out with its note bit at odds with its notes may pass its
  // notes, or their absence, to any destination of the command.
  const bool oddNoteBits = std::any_of(self.frames_.begin(), self.frames_.end(),
                                       [](const auto& made) { return made->HasOddNoteBits(); });
  held.CheckSave(oddNoteBits ? sim::NormalForm::NoteBitRule::Skipped
                             : sim::NormalForm::NoteBitRule::Checked);
  // Counted before the answer is chosen, so a save the host reports as failed still counts.
  ++self.report_.saves;
  FuzzTape& answers = self.input_.Get(FuzzInput::kAnswers);
  if (answers.Exhausted()) return 1;
  // The byte is sign-extended, so 0xFF answers -1 and 0 reports failure; a used-up tape answers 1
  // instead.
  return static_cast<int16_t>(static_cast<int8_t>(answers.U8()));
}

void HostileHost::FreeTGF(void* frame, uint32_t version) {
  HostileHost& self = Enter(version, true);
  HostFrame& held = self.HandedOut(frame, "module freed a frame the host never handed out",
                                   "module freed a frame twice");
  // Must precede Release, which overwrites the bytes being compared.
  held.CheckIntact();
  held.Release();
}

// The tag is matched first, so a wrong version or size under a known tag gets its own message. A
// tag that belongs to another host version matches nothing and counts as an unknown kind.
void HostileHost::CheckRecordKind(uint32_t tag, uint32_t version, int32_t room) const {
  for (const RecordKind& kind : KindsFor(hostVersion_)) {
    if (tag != kind.tag) continue;
    Require(version == kind.version,
            "entity data load with a version word not of the host's layout");
    Require(room == kind.room, "entity data load asking for room other than the layout's size");
    return;
  }
  Violation("entity data load of a kind the pattern commands never read");
}

int16_t HostileHost::LoadEData(uint32_t tag, void* key, void* buffer, int32_t* size,
                               uint32_t version) {
  HostileHost& self = Enter(version, false);
  // Needed before *size is read in the next step.
  Require(key != nullptr && buffer != nullptr && size != nullptr,
          "entity data load without key, buffer or size");
  self.CheckRecordKind(tag, version, *size);
  return self.AnswerEntityData(key, static_cast<uint8_t*>(buffer), size);
}

// Bit 7 fails the call after writing, bits 2 and 3 choose the size reported, and bit 1 overwrites
// the key. Mode 0x86, for instance, delivers data, rewrites the key, reports a size above the room
// and returns 0. A used-up tape gives mode 0, a plain failure.
int16_t HostileHost::AnswerEntityData(void* key, uint8_t* buffer, int32_t* size) {
  // Bits of an answer's first byte; 0 means a failed load that writes nothing.
  constexpr uint8_t kRewriteKey = 0x02;
  constexpr uint8_t kFailAfterWriting = 0x80;
  FuzzTape& tape = input_.Get(FuzzInput::kEntityData);
  const uint8_t mode = tape.U8();
  if (mode == 0) return 0;
  const int32_t room = *size;
  // Never more than the room, so the buffer is not overrun whatever size is reported below; bytes
  // beyond delivered keep what the module had there.
  const int32_t delivered = std::min<int32_t>(tape.U8(), room);
  tape.Fill(buffer, static_cast<size_t>(delivered));
  if ((mode & kRewriteKey) != 0) tape.Fill(static_cast<uint8_t*>(key), hostabi::data_key::kSize);
  // In turn: the true count, 1 to 256 more than the room, a negative size from -1 to -256, or any
  // 32-bit value.
  switch ((mode >> 2) & 3) {
    case 0:
      *size = delivered;
      break;
    case 1:
      *size = room + 1 + tape.U8();
      break;
    case 2:
      *size = -1 - tape.U8();
      break;
    default:
      *size = tape.I32();
      break;
  }
  return (mode & kFailAfterWriting) != 0 ? 0 : 1;
}

// This and the next three functions exist so that a lookup succeeds and the call itself is
// reported. Enter runs first, so a call outside Invoke is named as that fault instead.
int16_t HostileHost::SaveEData(uint32_t, void*, void*, int32_t, uint32_t version) {
  Enter(version, false);
  Violation("module wrote an entity data record");
}

int16_t HostileHost::CreateEData(uint32_t, void*, void*, int32_t, uint32_t version) {
  Enter(version, false);
  Violation("module created an entity data record");
}

int16_t HostileHost::DeleteEData(uint32_t, void*, uint32_t version) {
  Enter(version, false);
  Violation("module deleted an entity data record");
}

int16_t HostileHost::NextEData(uint32_t, void*, void*, void*, uint32_t version) {
  Enter(version, false);
  Violation("module stepped through entity data, which the pattern commands never do");
}

// About three quarters of the mode bytes keep the number unchanged, so most runs get past the
// mapping. 0xC0 to 0xFD give 0 to 61 (0xC5 gives 5), 0xFE gives 0 down to -255, and 0xFF takes any
// 16-bit value from the tape.
int16_t HostileHost::Mapping(uint16_t identity) {
  FuzzTape& tape = input_.Get(FuzzInput::kMappings);
  if (tape.Exhausted()) return static_cast<int16_t>(identity);
  const uint8_t mode = tape.U8();
  if (mode < 0xC0) return static_cast<int16_t>(identity);
  if (mode < 0xFE) return static_cast<int16_t>(mode - 0xC0);
  if (mode == 0xFE) return static_cast<int16_t>(-tape.U8());
  return tape.I16();
}

int16_t HostileHost::SlotToInst(uint16_t slot, uint16_t, uint32_t version) {
  return Enter(version, true).Mapping(slot);
}

int16_t HostileHost::InstToSlot(uint16_t staff, uint16_t, uint32_t version) {
  return Enter(version, true).Mapping(staff);
}

// The note must be in a frame not yet released; a slot in a freed frame fails even though its
// address is still known. Answers run from 0 to 255, beyond the MIDI range of 0 to 127, and are 60
// once the tape is used up.
int16_t HostileHost::NoteToMidi(void* noteRecord, uint16_t, uint32_t version) {
  HostileHost& self = Enter(version, true);
  const bool live = std::any_of(self.frames_.begin(), self.frames_.end(), [&](const auto& frame) {
    return !frame->Released() && frame->HoldsNoteRecord(noteRecord);
  });
  Require(live, "MIDI key asked for a note record that is not in a live frame");
  FuzzTape& answers = self.input_.Get(FuzzInput::kAnswers);
  return answers.Exhausted() ? int16_t{60} : static_cast<int16_t>(answers.U8());
}

int16_t HostileHost::GetShowLayer(uint16_t, uint32_t version) {
  FuzzTape& answers = Enter(version, true).input_.Get(FuzzInput::kAnswers);
  return answers.Exhausted() ? int16_t{1} : static_cast<int16_t>(answers.U8());
}

void HostileHost::WriteSelection(uint8_t* area) {
  FuzzTape& answers = input_.Get(FuzzInput::kAnswers);
  // The test for a used-up tape is needed because U8 would then give 0 and replace the selection
  // with an all-zero region.
  const uint8_t mode = answers.Exhausted() ? 1 : answers.U8();
  if (mode == 0) {
    answers.Fill(area, hostabi::region_record::kSize);
  } else {
    std::memcpy(area, selection_.data(), selection_.size());
  }
}

void HostileHost::GetCurERegions(void* area8, void* area24a, void* area24b, uint32_t version) {
  HostileHost& self = Enter(version, true);
  Require(area8 != nullptr && area24a != nullptr && area24b != nullptr,
          "current selection asked without its three areas");
  // The host fills each area to its full size: an area smaller than that
  // overflows here.
  std::memset(area8, 0x5A, hostabi::kCurrentRegionArea1);
  std::memset(area24a, 0x5A, hostabi::kCurrentRegionArea2);
  std::memset(area24b, 0x5A, hostabi::kCurrentRegionArea3);
  // Comes after the fills, so the region record at the start of the third area survives and
  // anything beyond it stays 0x5A.
  self.WriteSelection(static_cast<uint8_t*>(area24b));
}

// Past the budget the answer is 0, so a loop over layers ends. Otherwise large counts are folded
// to at most 8, as 20 becomes 2, while zero and negative ones pass through unchanged.
int16_t HostileHost::GetMaxLayers(uint32_t version) {
  HostileHost& self = Enter(version, true);
  if (self.OverBudget()) return 0;
  FuzzTape& answers = self.input_.Get(FuzzInput::kAnswers);
  if (answers.Exhausted()) return 1;
  const auto layers = static_cast<int8_t>(answers.U8());
  return static_cast<int16_t>(layers > 8 ? layers % 9 : layers);
}

// The alert the module finds by name in the program's symbols. owner is the
// host's window handle as the module got it; text and title are the module's,
// zero-terminated UTF-16, read during the call only.
extern "C" __attribute__((visibility("default"))) int32_t MessageBoxW(void* owner,
                                                                      const char16_t* text,
                                                                      const char16_t* title,
                                                                      uint32_t type) {
  Require(HostileHost::Current() != nullptr, "alert shown with no host");
  HostileHost::Current()->Alert(owner, text, title, type);
  // The value of IDOK, the only answer a box with just an OK button gives.
  return 1;
}
