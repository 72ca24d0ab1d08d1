/*
 * Plays the host for the entry code: it answers host functions from data held in memory and
 * records what was asked of it. Install makes one object current and routes name lookups to it;
 * the set-up methods then fill its data, and the static host functions reach it through current. A
 * load hands out a separate copy of the stored records, a save writes that copy back to the
 * document, and a free destroys it. Saving or freeing an unknown handle is noted in faults.
 */
#include "entries/FakeEntryHost.h"

#include <cstring>

#include "host/HostAbi.h"
#include "host/HostFunctionTable.h"
#include "host/RecordBytes.h"

namespace {

namespace frame = hostabi::entry_frame;
namespace entry = hostabi::entry_record;
namespace note = hostabi::note_record;

// Host-private bytes after the header that the module must leave alone.
constexpr size_t kHostTail = 8;

}  // namespace

// The host functions are plain function pointers with no object argument, so this is their only
// way to the fake's state. One fake can be installed at a time.
FakeEntryHost* FakeEntryHost::current = nullptr;

// Builds the raw bytes of one record. Fields not written here stay zero, and note i starts at
// kNotes + i * kSize, so the notes must fit the slots the record has room for.
FakeEntryHost::Bytes FakeEntryHost::Entry(uint16_t duration, int32_t position,
                                          std::initializer_list<Note> notes, uint32_t number) {
  Bytes bytes(entry::kSize, 0);
  uint8_t* r = bytes.data();
  rec::PutU32(r, entry::kEntryNumber, number);
  rec::PutU16(r, entry::kDuration, duration);
  rec::PutI32(r, entry::kMeasurePosition, position);
  // The note flag follows from the list alone: an empty one makes a rest, which is how Rest gets
  // its record.
  rec::PutU32(r, entry::kEntryFlags, notes.size() != 0 ? hostabi::kEntryIsNote : 0);
  rec::PutI16(r, entry::kNoteCount, static_cast<int16_t>(notes.size()));
  size_t slot = 0;
  for (const Note& n : notes) {
    uint8_t* nr = r + entry::kNotes + slot * note::kSize;
    rec::PutI16(nr, note::kPitchWord1, n.word1);
    rec::PutI16(nr, note::kPitchWord2, n.word2);
    rec::PutI16(nr, note::kNoteId, n.id);
    rec::PutU32(nr, note::kNoteFlags, hostabi::kNoteInUse);
    ++slot;
  }
  return bytes;
}

FakeEntryHost::Bytes FakeEntryHost::Rest(uint16_t duration, int32_t position, uint32_t number) {
  return Entry(duration, position, {}, number);
}

// Clears all earlier set-up and recorded calls first, so frames, slots and keys must be set after
// Install; what was set before it is lost. The object becomes current before the function table is
// reset, so that a lookup finds it.
void FakeEntryHost::Install() {
  *this = FakeEntryHost{};
  current = this;
  host::HostFunctionTable::ResetForTesting(&FakeEntryHost::Lookup);
}

// The fake keeps its document and recorded calls, which can still be read until the next Install.
void FakeEntryHost::Uninstall() {
  host::HostFunctionTable::ResetForTesting(nullptr);
  current = nullptr;
}

// A name in absent gives null, as if the host lacked that function. The same goes for a name
// outside the map and for a lookup while no fake is installed.
void* FakeEntryHost::Lookup(const char* name) {
  if (current == nullptr || current->absent.count(name) != 0) return nullptr;
  // Going through a typed pointer first makes the compiler check each signature; the cast to void*
  // below would accept any function.
  const FX_LoadTGF_Fn loadTgf = &LoadTGF;
  const FX_SaveTGF_Fn saveTgf = &SaveTGF;
  const FX_FreeTGF_Fn freeTgf = &FreeTGF;
  const FX_LoadEData_Fn loadEdata = &LoadEData;
  const FX_SlotToInst_Fn slotToInst = &SlotToInst;
  const FX_InstToSlot_Fn instToSlot = &InstToSlot;
  const FX_NoteToMidi_Fn noteToMidi = &NoteToMidi;
  const FX_GetShowLayer_Fn showLayer = &GetShowLayer;
  const FX_GetCurERegions_Fn regions = &GetCurERegions;
  const FX_GetMaxLayers_Fn layers = &GetMaxLayers;
  const std::map<std::string, void*> functions = {
      {"FX_LoadTGF", reinterpret_cast<void*>(loadTgf)},
      {"FX_SaveTGF", reinterpret_cast<void*>(saveTgf)},
      {"FX_FreeTGF", reinterpret_cast<void*>(freeTgf)},
      {"FX_LoadEData", reinterpret_cast<void*>(loadEdata)},
      {"FX_SlotToInst", reinterpret_cast<void*>(slotToInst)},
      {"FX_InstToSlot", reinterpret_cast<void*>(instToSlot)},
      {"FX_NoteToMidi", reinterpret_cast<void*>(noteToMidi)},
      {"FX_GetShowLayer", reinterpret_cast<void*>(showLayer)},
      {"FX_GetCurERegions", reinterpret_cast<void*>(regions)},
      {"FX_GetMaxLayers", reinterpret_cast<void*>(layers)}};
  const auto found = functions.find(name);
  return found != functions.end() ? found->second : nullptr;
}

// Replaces what the place held. An empty list still makes a frame, one with no entries, whereas a
// place never set makes the load return null. Frames already handed out are copies and do not
// change.
void FakeEntryHost::SetFrame(uint16_t slot, int16_t measure, int16_t layer,
                             std::vector<Bytes> entries) {
  document[{slot, measure, layer}] = std::move(entries);
}

// Overrides the entry count and, if asked, the record pointer in frames handed out later. The
// stored records stay as they are, so header and records can be made to disagree.
void FakeEntryHost::SetFrameHeader(uint16_t slot, int16_t measure, int16_t layer,
                                   int16_t entryCount, bool nullEntries) {
  headers[{slot, measure, layer}] = Header{entryCount, nullEntries};
}

// Marks frames of this place handed out from now on as not to be saved; SaveFrames then skips
// them.
void FakeEntryHost::InhibitSave(uint16_t slot, int16_t measure, int16_t layer) {
  inhibited.insert({slot, measure, layer});
}

void FakeEntryHost::SetSlotOfStaff(int16_t staff, int16_t slot) { slotOfStaff[staff] = slot; }

void FakeEntryHost::SetSelectionMeasures(int16_t startMeasure, int16_t endMeasure) {
  selectionStart = startMeasure;
  selectionEnd = endMeasure;
}

void FakeEntryHost::SetCellKey(int16_t staff, int16_t measure, uint16_t keyValue) {
  cellKeys[{staff, measure}] = keyValue;
}

// Returns a copy. An unknown place and a frame without entries both give an empty list.
std::vector<FakeEntryHost::Bytes> FakeEntryHost::Document(uint16_t slot, int16_t measure,
                                                          int16_t layer) const {
  const auto found = document.find({slot, measure, layer});
  return found != document.end() ? found->second : std::vector<Bytes>{};
}

// A simple formula that lets each input show in the result, not real pitch arithmetic. The low key
// byte is signed and the half of word2 is cut toward zero: 60, 3 and 0x00FF give 60 + 1 - 1 = 60.
int16_t FakeEntryHost::MidiOf(int16_t word1, int16_t word2, uint16_t keyValue) {
  return static_cast<int16_t>(word1 + word2 / 2 + static_cast<int8_t>(keyValue & 0xFF));
}

// Makes a new frame with its own copy of the records, so edits reach the document only through
// SaveTGF. Null when the place is unknown, or for a reload while failReloads is set.
void* FakeEntryHost::HandOut(const Place& place, uint16_t slotContext, bool reload) {
  const auto found = document.find(place);
  if (found == document.end() || (reload && failReloads)) return nullptr;
  auto made = std::make_unique<Frame>();
  // The filler is not zero, so header bytes that are not set below, the tail among them, can be
  // told from cleared ones.
  made->header.assign(frame::kHeaderSize + kHostTail, 0xEE);
  for (const Bytes& record : found->second) {
    made->entries.insert(made->entries.end(), record.begin(), record.end());
  }
  auto count = static_cast<int16_t>(found->second.size());
  bool nullEntries = false;
  if (const auto header = headers.find(place); header != headers.end()) {
    count = header->second.entryCount;
    nullEntries = header->second.nullEntries;
  }
  // Comes after the header override and so wins over it on a reload; a negative value means no
  // override.
  if (reload && reloadEntryCount >= 0) count = reloadEntryCount;
  uint8_t* h = made->header.data();
  rec::PutU16(h, frame::kSlotContext, slotContext);
  rec::PutU16(h, frame::kSlot, std::get<0>(place));
  rec::PutI16(h, frame::kMeasure, std::get<1>(place));
  rec::PutI16(h, frame::kLayer, std::get<2>(place));
  rec::PutI16(h, frame::kSaveInhibit, inhibited.count(place) != 0 ? 1 : 0);
  // Taken after the last insert, since a growing vector may move its bytes and leave the pointer
  // stale.
  rec::PutPointer(h, frame::kEntries, nullEntries ? nullptr : made->entries.data());
  rec::PutI16(h, frame::kEntryCount, count);
  void* handle = h;
  // The header's address is both the handle and the key in live. Moving the unique_ptr leaves the
  // frame where it is, so the handle and the record pointer stay valid until FreeTGF.
  live[handle] = std::move(made);
  return handle;
}

// The call is logged before the lookup, so failed loads are counted too. A loadFlag of 0 is taken
// for a reload: ReloadFrameAt passes 0, but so does a first load with requireFrames off.
void* FakeEntryHost::LoadTGF(uint16_t slotContext, uint16_t slot, uint16_t measure, uint16_t layer,
                             uint16_t loadFlag, uint32_t) {
  current->loads.push_back({slotContext, slot, measure, layer, loadFlag});
  const Place place{slot, static_cast<int16_t>(measure), static_cast<int16_t>(layer)};
  return current->HandOut(place, slotContext, loadFlag == 0);
}

// Keeps two versions of the frame: saves gets the records exactly as handed in, the document gets
// them with numbers filled in. The caller's frame is not touched, so new numbers show only after
// another load.
int16_t FakeEntryHost::SaveTGF(void* handle, uint32_t) {
  if (!current->IsLive(handle)) {
    current->faults.push_back("save of a frame not handed out");
    return 0;
  }
  Save saved{rec::U16(handle, frame::kSlot),
             rec::I16(handle, frame::kMeasure),
             rec::I16(handle, frame::kLayer),
             {}};
  const int16_t count = rec::I16(handle, frame::kEntryCount);
  const auto* records = static_cast<const uint8_t*>(rec::Pointer(handle, frame::kEntries));
  for (int16_t j = 0; records != nullptr && j < count; ++j) {
    const uint8_t* r = records + static_cast<size_t>(j) * entry::kSize;
    saved.entries.emplace_back(r, r + entry::kSize);
  }
  std::vector<Bytes> numbered = saved.entries;
  for (size_t j = 0; j < numbered.size(); ++j) {
    if (rec::U32(numbered[j].data(), entry::kEntryNumber) == 0) {
      // The number comes from the position in the frame: unnumbered records at 0 and 2 get 100 and
      // 102, while one that has a number keeps it.
      rec::PutU32(numbered[j].data(), entry::kEntryNumber, static_cast<uint32_t>(100 + j));
    }
  }
  current->document[{saved.slot, saved.measure, saved.layer}] = std::move(numbered);
  current->saves.push_back(std::move(saved));
  // The status is only reported: the document has changed even when it is 0, which SaveFrames
  // counts as a rejection.
  return current->saveStatus;
}

void FakeEntryHost::FreeTGF(void* handle, uint32_t) {
  // Erasing the item destroys the frame, so its header and records are gone at once. A second free
  // finds nothing, is noted as a fault and does not count in frees.
  if (current->live.erase(handle) == 0) {
    current->faults.push_back("free of a frame not handed out or freed before");
    return;
  }
  ++current->frees;
}

// Clears the whole buffer before the tag is looked at, so a false result also leaves zeros. The
// key's first word is a measure or a staff, depending on the tag; only cell details use the
// second.
bool FakeEntryHost::FillEntityRecord(uint32_t tag, const void* key, uint8_t* buffer,
                                     int32_t room) const {
  const auto first = static_cast<int16_t>(rec::U16(key, hostabi::data_key::kFirst));
  const auto second = static_cast<int16_t>(rec::U16(key, hostabi::data_key::kSecond));
  std::memset(buffer, 0, static_cast<size_t>(room));
  if (tag == hostabi::kTagMeasure) {
    const auto found = measureKeys.find(first);
    rec::PutU16(buffer, hostabi::kMeasureKeyValue, found != measureKeys.end() ? found->second : 0);
    // Any measure from 1 up exists, with key value 0 unless one was set.
    return first >= 1;
  }
  if (tag == hostabi::kTagCurrentStaffSpec) {
    const auto found = staffFlags.find(first);
    rec::PutU16(buffer, hostabi::kStaffFlagsWord, found != staffFlags.end() ? found->second : 0);
    return true;
  }
  // Both layouts give the same flag and key and differ only in where the key lies. A cell without
  // its own key has no record at all.
  if (tag == hostabi::kTagCellDetailNew || tag == hostabi::kTagCellDetailOld) {
    const auto found = cellKeys.find({first, second});
    if (found == cellKeys.end()) return false;
    rec::PutU16(buffer, hostabi::kCellDetailFlags, hostabi::kCellHasIndependentKey);
    const size_t offset =
        tag == hostabi::kTagCellDetailNew ? hostabi::kCellDetailKeyNew : hostabi::kCellDetailKeyOld;
    rec::PutU16(buffer, offset, found->second);
    return true;
  }
  return false;
}

int16_t FakeEntryHost::LoadEData(uint32_t tag, void* key, void* buffer, int32_t* size, uint32_t) {
  return current->FillEntityRecord(tag, key, static_cast<uint8_t*>(buffer), *size) ? 1 : 0;
}

// Searches the staff table backwards. A slot that no staff was given counts as its own staff
// number: with staff 3 on slot 5, slot 5 gives 3 and slot 7 gives 7.
int16_t FakeEntryHost::SlotToInst(uint16_t slot, uint16_t, uint32_t) {
  for (const auto& [staff, staffSlot] : current->slotOfStaff) {
    if (staffSlot == static_cast<int16_t>(slot)) return staff;
  }
  return static_cast<int16_t>(slot);
}

int16_t FakeEntryHost::InstToSlot(uint16_t staff, uint16_t, uint32_t) {
  // Counted so that a caller can see how often the slot was asked for, for example once for a
  // whole EntriesInRegion pass.
  ++current->staffToSlotCalls;
  const auto found = current->slotOfStaff.find(static_cast<int16_t>(staff));
  return found != current->slotOfStaff.end() ? found->second : static_cast<int16_t>(staff);
}

int16_t FakeEntryHost::NoteToMidi(void* noteRecord, uint16_t keyValue, uint32_t) {
  // Keeps the key value of each call in order, which shows what key the caller worked out.
  current->midiKeyValues.push_back(keyValue);
  return MidiOf(rec::I16(noteRecord, note::kPitchWord1), rec::I16(noteRecord, note::kPitchWord2),
                keyValue);
}

int16_t FakeEntryHost::GetShowLayer(uint16_t layer, uint32_t) {
  return current->hiddenLayers.count(layer) != 0 ? 0 : 1;
}

// Writes just the four fields below into the third area; the first two areas and the remaining
// bytes keep what the caller had there. The region always covers slot 1 alone.
void FakeEntryHost::GetCurERegions(void*, void*, void* area24b, uint32_t) {
  namespace region = hostabi::region_record;
  rec::PutI16(area24b, region::kStartSlot, 1);
  rec::PutI16(area24b, region::kStartMeasure, current->selectionStart);
  rec::PutI16(area24b, region::kEndSlot, 1);
  rec::PutI16(area24b, region::kEndMeasure, current->selectionEnd);
}

int16_t FakeEntryHost::GetMaxLayers(uint32_t) { return current->maxLayers; }
