// The binary interface between the module and its host: record layouts
// (byte offsets into little-endian, packed records), flag bits, the lists of
// the seven entry points and of the host's FX_ functions, and the function
// type of each with its contract: who calls it and when, who owns each
// pointer, which may be null, and what a failure returns.
//
// This header, with RecordBytes.h and the system's part that it includes
// (platform/SystemInterface.h: the calling convention, the export marking and
// the message box's signature), is all the module and a host program share.
// Beyond a few constexpr helpers of the flag bits it holds no code; records
// are read and written through RecordBytes.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/SystemInterface.h"

// Named hostabi, not abi: the C++ runtime already has a namespace abi.
namespace hostabi {

// Version words.
constexpr uint32_t kFrameworkVersion = 0x19000000;
constexpr uint32_t kHostVersion11 = 0x11000000;
constexpr uint32_t kHostVersion12 = 0x12000000;

// Command records filled by the two Enumerate entry points.
namespace command_record {
constexpr size_t kFieldBytes = 64;
constexpr size_t kName = 0;
constexpr size_t kDescription = 64;
constexpr size_t kMenuPath = 128;
constexpr size_t kFlags = 192;
constexpr size_t kSize = 196;
}  // namespace command_record

namespace command_record_utf16 {
constexpr size_t kFieldUnits = 128;
constexpr size_t kName = 0;
constexpr size_t kDescription = 256;
constexpr size_t kMenuPath = 512;
constexpr size_t kFlags = 768;
constexpr size_t kSize = 772;
}  // namespace command_record_utf16

// RegionRecord: the host's selection, 20 bytes.
namespace region_record {
constexpr size_t kStartSlotContext = 0;  // u16
constexpr size_t kStartSlot = 2;         // i16
constexpr size_t kStartMeasure = 4;      // i16
constexpr size_t kStartPosition = 6;     // i32
constexpr size_t kEndSlotContext = 10;   // u16
constexpr size_t kEndSlot = 12;          // i16
constexpr size_t kEndMeasure = 14;       // i16
constexpr size_t kEndPosition = 16;      // i32
constexpr size_t kSize = 20;
}  // namespace region_record

// Sizes of the three areas FX_GetCurERegions fills; the region record is the
// first 20 bytes of the third.
constexpr size_t kCurrentRegionArea1 = 8;
constexpr size_t kCurrentRegionArea2 = 24;
constexpr size_t kCurrentRegionArea3 = 24;

// EntryFrame header; the module reads the first 24 bytes, the rest is the
// host's own.
namespace entry_frame {
constexpr size_t kSlotContext = 0;   // u16
constexpr size_t kSlot = 2;          // u16
constexpr size_t kUnused4 = 4;       // 2 bytes, never touched
constexpr size_t kMeasure = 6;       // i16
constexpr size_t kLayer = 8;         // i16
constexpr size_t kSaveInhibit = 10;  // i16
constexpr size_t kUnused12 = 12;     // 2 bytes, never touched
constexpr size_t kEntries = 14;      // 8-byte address of the first EntryRecord
constexpr size_t kEntryCount = 22;   // i16
constexpr size_t kHeaderSize = 24;
}  // namespace entry_frame

// EntryRecord, 146 bytes.
namespace entry_record {
constexpr size_t kEntryNumber = 0;        // u32
constexpr size_t kDuration = 4;           // u16
constexpr size_t kUnused6 = 6;            // 2 bytes
constexpr size_t kEntryFlags = 8;         // u32
constexpr size_t kEntryFlags2 = 12;       // u16
constexpr size_t kNoteCount = 14;         // i16
constexpr size_t kNotes = 16;             // 12 NoteRecords
constexpr size_t kMeasurePosition = 136;  // i32
constexpr size_t kUnused140 = 140;        // 6 bytes
constexpr size_t kSize = 146;
}  // namespace entry_record

// NoteRecord, 10 bytes.
namespace note_record {
constexpr size_t kPitchWord1 = 0;  // i16
constexpr size_t kPitchWord2 = 2;  // i16
constexpr size_t kNoteId = 4;      // i16
constexpr size_t kNoteFlags = 6;   // u32
constexpr size_t kSize = 10;
}  // namespace note_record

constexpr int kMaxNotesPerEntry = 12;

// Flag bits the module reads or writes; every other bit is the host's.
constexpr uint32_t kEntryIsNote = 0x40000000;
constexpr uint32_t kEntryNoteOnlyBits = 0x00400000 | 0x00200000 | 0x00001000;
constexpr uint32_t kEntryPlaceholder = 0x01000000;
constexpr uint16_t kEntryLegacyEdited = 0x0004;
constexpr uint32_t kNoteInUse = 0x80000000;
constexpr uint32_t kNoteIdCopy = 0x001F0000;

// The entry flag bits above, of each flag word, that the module may change.
constexpr uint32_t kEntryFlagsOfModule = kEntryIsNote | kEntryNoteOnlyBits | kEntryPlaceholder;
constexpr uint16_t kEntryFlags2OfModule = kEntryLegacyEdited;

// The copy of a note's id in its note flags: the id's low five bits, in the
// bits of kNoteIdCopy.
constexpr uint32_t EncodeNoteIdCopy(int16_t id) { return (static_cast<uint32_t>(id) & 0x1F) << 16; }
constexpr uint32_t DecodeNoteIdCopy(uint32_t noteFlags) { return (noteFlags & kNoteIdCopy) >> 16; }
constexpr uint32_t WithNoteIdCopy(uint32_t noteFlags, int16_t id) {
  return (noteFlags & ~kNoteIdCopy) | EncodeNoteIdCopy(id);
}
constexpr bool NoteIdCopyMatches(uint32_t noteFlags, int16_t id) {
  return (noteFlags & kNoteIdCopy) == EncodeNoteIdCopy(id);
}

// Entity data record kinds.
constexpr uint32_t kTagMeasure = 0x534F4D53;
constexpr uint32_t kTagStaff = 0x534F4953;
constexpr uint32_t kTagCurrentStaffSpec = 0x534F5343;
constexpr uint32_t kTagCellDetailNew = 0x5344464C;
constexpr uint32_t kTagCellDetailOld = 0x4402464C;

// Entity data key: u16 first, u16 second, 32 bits third.
namespace data_key {
constexpr size_t kFirst = 0;
constexpr size_t kSecond = 2;
constexpr size_t kThird = 4;
constexpr size_t kSize = 8;
}  // namespace data_key

// Entity data layouts by host version word: record sizes and the version
// words that name the older layouts (the newer ones are named by the host
// version words above).
namespace measure_record {
constexpr size_t kSizeOld = 26;
constexpr size_t kSizeNew = 30;
constexpr uint32_t kVersionOld = 0x0A000000;
}  // namespace measure_record

namespace staff_record {
constexpr size_t kSizeOld = 114;
constexpr size_t kSize11 = 132;
constexpr size_t kSize12 = 136;
constexpr uint32_t kVersionOld = 0x0F000000;
}  // namespace staff_record

namespace cell_detail_record {
constexpr size_t kSize = 20;
constexpr uint32_t kVersionOld = 0x0F000000;
}  // namespace cell_detail_record

// Offsets inside entity data records that the module reads.
constexpr size_t kMeasureKeyValue = 2;  // measure record, both layouts
constexpr size_t kStaffFlagsWord = 22;  // staff / staff spec record
constexpr uint16_t kStaffIgnoresKey = 0x0001;
constexpr uint16_t kStaffIndependentKeys = 0x8000;
constexpr size_t kCellDetailFlags = 8;  // independent cell detail
constexpr uint16_t kCellHasIndependentKey = 0x0800;
constexpr size_t kCellDetailKeyOld = 0;
constexpr size_t kCellDetailKeyNew = 14;

// A key value, the 16-bit word that measure records, cell details and key
// signature objects hold: the low byte is the number of sharps (positive) or
// flats (negative) as a signed byte, bits 8-13 the mode (0 major, 1 minor,
// others nonstandard), and a key with either of the top two bits set is no
// key the module reads.
namespace key_word {
constexpr uint16_t kFifthsBits = 0x00FF;
constexpr int kModeShift = 8;
constexpr uint16_t kModeBits = 0x3F;
constexpr uint16_t kInvalidBits = 0xC000;
constexpr uint16_t kMajor = 0;
constexpr uint16_t kMinor = 1;

// The signed count of sharps (flats below zero).
constexpr int Fifths(uint16_t key) { return static_cast<int8_t>(key & kFifthsBits); }
constexpr uint16_t Mode(uint16_t key) { return (key >> kModeShift) & kModeBits; }
constexpr bool IsInvalid(uint16_t key) { return (key & kInvalidBits) != 0; }
constexpr uint16_t Of(int fifths, uint16_t mode) {
  return static_cast<uint16_t>(static_cast<uint8_t>(static_cast<int8_t>(fifths)) |
                               (mode << kModeShift));
}
}  // namespace key_word

// The message box's type for an error alert: error icon, OK button only.
constexpr uint32_t kAlertType = platform::kErrorBoxType;

}  // namespace hostabi

// Declares the exported function name with the type name##_Fn points to; as
// X of the lists below (ZT_ENTRY_POINTS(ZT_DECLARE_EXPORT)) it declares a
// whole list. A definition that strays from its type then fails to compile.
#define ZT_DECLARE_EXPORT(name, ...) ZT_EXPORT std::remove_pointer_t<name##_Fn> name;

// The entry points the module exports, each once as X(name, field): the
// name it is exported under (its function type is name##_Fn below) and the
// field that holds it in a host's table of entry points. The module's export
// lists (the Linux version script, the Windows .def file) are made from
// these lines when the build is configured.
#define ZT_ENTRY_POINTS(X)                          \
  X(FinaleExtensionVersion, version)                \
  X(FinaleExtensionInit, init)                      \
  X(FinaleExtensionEnumerate, enumerate)            \
  X(FinaleExtensionEnumerate_UTF16, enumerateUtf16) \
  X(FinaleExtensionGetMenuStatus, getMenuStatus)    \
  X(FinaleExtensionInvoke, invoke)                  \
  X(FinaleExtensionTerminate, terminate)

// The host functions the module may call, each once as X(name, id): the name
// the host exports it under (its function type is name##_Fn below) and a
// short identifier for tables indexed by function.
#define ZT_HOST_FUNCTIONS(X)           \
  X(FX_LoadTGF, LoadTGF)               \
  X(FX_SaveTGF, SaveTGF)               \
  X(FX_FreeTGF, FreeTGF)               \
  X(FX_LoadEData, LoadEData)           \
  X(FX_SaveEData, SaveEData)           \
  X(FX_CreateEData, CreateEData)       \
  X(FX_DeleteEData, DeleteEData)       \
  X(FX_NextEData, NextEData)           \
  X(FX_SlotToInst, SlotToInst)         \
  X(FX_InstToSlot, InstToSlot)         \
  X(FX_NoteToMidi, NoteToMidi)         \
  X(FX_GetShowLayer, GetShowLayer)     \
  X(FX_GetCurERegions, GetCurERegions) \
  X(FX_GetMaxLayers, GetMaxLayers)

extern "C" {

// ---------------------------------------------------------------------------
// Entry points: the host calls them, the module implements them.
//
// [main-thread] The host calls every entry point on its main thread, one call
// at a time; no call starts while another runs, and none comes from inside a
// host function. The order, for each load of the module:
//   Version (once, first), Init (once), Enumerate and Enumerate_UTF16 (for
//   index 0, 1, ... until one returns 0), then GetMenuStatus and Invoke any
//   number of times, and Terminate (once, last, before the module is
//   unloaded).
// Every pointer the host passes is the host's and valid during the call only;
// the module keeps none of them. No C++ exception leaves an entry point: a
// call that fails inside the module returns the failure value named below.
// ---------------------------------------------------------------------------

// [main-thread, once, first]
// hostVersion: the host's version word (kHostVersion11, kHostVersion12, ...);
//   the module reads the host's records in that version's layouts from now on.
// Returns hostVersion unchanged; 0 on failure.
typedef uint32_t(ZT_CALL* FinaleExtensionVersion_Fn)(uint32_t hostVersion);

// [main-thread, once, after Version]
// ignored: not read; may be null.
// flags: the host's word, or null; the module sets bit 0 and no other bit.
// Returns 1; 0 on failure.
typedef int32_t(ZT_CALL* FinaleExtensionInit_Fn)(void* ignored, uint32_t* flags);

// [main-thread, after Init, for index 0, 1, ... until it returns 0]
// ignored: not read; may be null.
// record: the host's CommandRecord (command_record::kSize bytes), or null;
//   written during the call only, never past its end.
// Returns 1 with the record filled for index 0..3; 0, with nothing written,
// for any other index or a null record; 0 on failure.
typedef int16_t(ZT_CALL* FinaleExtensionEnumerate_Fn)(void* ignored, int16_t index, void* record);

// [main-thread, after Init] As Enumerate, with a CommandRecordUTF16
// (command_record_utf16::kSize bytes).
typedef int16_t(ZT_CALL* FinaleExtensionEnumerate_UTF16_Fn)(void* ignored, int16_t index,
                                                            void* record);

// [main-thread, after Init, any number of times]
// index: a command index from Enumerate.
// Returns 1 for an enabled command, 0 for a greyed one (the pattern commands
// 1..3 while no source is set); 0 on failure.
typedef int32_t(ZT_CALL* FinaleExtensionGetMenuStatus_Fn)(int16_t index);

// [main-thread, after Init, when the user chooses a command]
// window: the host's window handle, not owned, the owner of any alert; may
//   be null.
// command: a command index from Enumerate.
// region: the host's RegionRecord (region_record::kSize bytes) of the
//   current selection, only read during the call; null reads as an empty
//   selection.
// During the call the module calls host functions and may show one modal
// alert; every frame it loads it frees before returning.
// Returns 0 for SET SOURCE (index 0); for a pattern command 1 when done and 0
// when refused (after its alert). 0 on failure, without an alert: frames the
// module saved before the failure stay saved, each whole, and nothing else is
// written.
typedef int16_t(ZT_CALL* FinaleExtensionInvoke_Fn)(void* window, int16_t command, void* region);

// [main-thread, once, last, before unloading]
// No call reaches the module after it; the module holds nothing to release.
typedef void(ZT_CALL* FinaleExtensionTerminate_Fn)(void);

// ---------------------------------------------------------------------------
// Host functions: the module calls them, the host implements them.
//
// [main-thread, during Invoke] The module calls host functions only from
// inside a call of FinaleExtensionInvoke, on the thread that made it. Every
// one ends with a 32-bit version word: for the entity data functions
// (FX_...EData) the word that names the record's layout, for the others the
// framework's (kFrameworkVersion). Keys, buffers
// and records the module passes are the module's, read or filled by the host
// during the call only. A status result is nonzero for success and 0 for
// failure; on failure the host writes nothing the module passed.
// ---------------------------------------------------------------------------

// [main-thread, during Invoke]
// The frame of one cell: layer (from 0) of the staff in slot `slot` of
// slotContext, at measure. loadFlag: 1 for a first load, 0 for the reload
// after a save.
// Returns a frame the host allocated, owned by the module until it passes it
// to FX_FreeTGF; null when there is no such cell or the host cannot load it.
typedef void*(ZT_CALL* FX_LoadTGF_Fn)(uint16_t slotContext, uint16_t slot, uint16_t measure,
                                      uint16_t layer, uint16_t loadFlag, uint32_t version);

// [main-thread, during Invoke]
// frame: one the module holds from FX_LoadTGF; only read. The host stores
//   the frame's entries into the document, all or none.
// Returns 1; 0 when the host rejects the frame (the document unchanged).
typedef int16_t(ZT_CALL* FX_SaveTGF_Fn)(void* frame, uint32_t version);

// [main-thread, during Invoke]
// frame: one the module holds from FX_LoadTGF; the host takes it back and
//   the module never touches it again. Each frame is freed exactly once.
typedef void(ZT_CALL* FX_FreeTGF_Fn)(void* frame, uint32_t version);

// [main-thread, during Invoke]
// tag: the record kind (kTag...); key: data_key::kSize bytes;
// buffer: room for the record; size: in, the room buffer offers, out, the
//   record's size. None may be null.
// Returns 1 with the record in buffer; 0, nothing written, when there is no
// such record or the room is too small for its layout.
typedef int16_t(ZT_CALL* FX_LoadEData_Fn)(uint32_t tag, void* key, void* buffer, int32_t* size,
                                          uint32_t version);

// [main-thread, during Invoke]
// key and buffer: read; size: the layout's exact size. None may be null.
// Returns 1 with the record replaced; 0 when it does not exist.
typedef int16_t(ZT_CALL* FX_SaveEData_Fn)(uint32_t tag, void* key, void* buffer, int32_t size,
                                          uint32_t version);

// [main-thread, during Invoke]
// key: read, and on success rewritten with the new record's key; buffer:
// read. Neither may be null.
// Returns 1 with the record made; 0 when it cannot be made there.
typedef int16_t(ZT_CALL* FX_CreateEData_Fn)(uint32_t tag, void* key, void* buffer, int32_t size,
                                            uint32_t version);

// [main-thread, during Invoke]
// key: read; not null.
// Returns 1 with the record removed; 0 when there is none.
typedef int16_t(ZT_CALL* FX_DeleteEData_Fn)(uint32_t tag, void* key, uint32_t version);

// [main-thread, during Invoke]
// key: moved in place to the next record of the kind; not null. zero1 and
//   zero2: not read; null.
// Returns 1; 0, key unchanged, past the last record.
typedef int16_t(ZT_CALL* FX_NextEData_Fn)(uint32_t tag, void* key, void* zero1, void* zero2,
                                          uint32_t version);

// [main-thread, during Invoke]
// Returns the staff number in slot `slot` of slotContext; 0 for none.
typedef int16_t(ZT_CALL* FX_SlotToInst_Fn)(uint16_t slot, uint16_t slotContext, uint32_t version);

// [main-thread, during Invoke]
// Returns the slot of staff in slotContext; below 1 for none.
typedef int16_t(ZT_CALL* FX_InstToSlot_Fn)(uint16_t staff, uint16_t slotContext, uint32_t version);

// [main-thread, during Invoke]
// noteRecord: note_record::kSize bytes, only read; not null.
// Returns the MIDI key of the note under keyValue (a measure or cell key).
typedef int16_t(ZT_CALL* FX_NoteToMidi_Fn)(void* noteRecord, uint16_t keyValue, uint32_t version);

// [main-thread, during Invoke]
// Returns 1 when the host shows layer (from 0), 0 when it hides it.
typedef int16_t(ZT_CALL* FX_GetShowLayer_Fn)(uint16_t layer, uint32_t version);

// [main-thread, during Invoke]
// The three areas (kCurrentRegionArea1, 2 and 3 bytes; none null), filled
// during the call, the current selection's region record at the start of
// the third.
typedef void(ZT_CALL* FX_GetCurERegions_Fn)(void* area8, void* area24a, void* area24b,
                                            uint32_t version);

// [main-thread, during Invoke]
// Returns the number of layers of every cell.
typedef int16_t(ZT_CALL* FX_GetMaxLayers_Fn)(uint32_t version);
}
