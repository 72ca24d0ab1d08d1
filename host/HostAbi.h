// The binary interface between the module and its host: record layouts
// (byte offsets into little-endian, packed records), flag bits, and the
// function types of the seven entry points and of the host's FX_ functions.
//
// This header is the only one the module and a host program share. It holds
// no code that runs; records are read and written through RecordBytes.h.
#pragma once

#include <cstddef>
#include <cstdint>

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
constexpr size_t kEntryNumber = 0;       // u32
constexpr size_t kDuration = 4;          // u16
constexpr size_t kUnused6 = 6;           // 2 bytes
constexpr size_t kEntryFlags = 8;        // u32
constexpr size_t kEntryFlags2 = 12;      // u16
constexpr size_t kNoteCount = 14;        // i16
constexpr size_t kNotes = 16;            // 12 NoteRecords
constexpr size_t kMeasurePosition = 136; // i32
constexpr size_t kUnused140 = 140;       // 6 bytes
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
constexpr size_t kMeasureKeyValue = 2;      // measure record, both layouts
constexpr size_t kStaffFlagsWord = 22;      // staff / staff spec record
constexpr uint16_t kStaffIgnoresKey = 0x0001;
constexpr uint16_t kStaffIndependentKeys = 0x8000;
constexpr size_t kCellDetailFlags = 8;      // independent cell detail
constexpr uint16_t kCellHasIndependentKey = 0x0800;
constexpr size_t kCellDetailKeyOld = 0;
constexpr size_t kCellDetailKeyNew = 14;

// MessageBoxW type for an error alert: error icon, OK button only.
constexpr uint32_t kAlertType = 0x10;

}  // namespace hostabi

// Calling convention of every function crossing the interface. On 64-bit
// Windows there is one convention; the macro keeps the declarations honest.
#if defined(_WIN32)
#define ZT_CALL __cdecl
#else
#define ZT_CALL
#endif

extern "C" {

// Entry points the module exports.
// Version: stores hostVersion and returns it unchanged.
typedef uint32_t(ZT_CALL* FinaleExtensionVersionFn)(uint32_t hostVersion);
// Init: flags is owned by the host; the module sets its bit 0. Returns 1.
typedef int32_t(ZT_CALL* FinaleExtensionInitFn)(void* ignored, uint32_t* flags);
// Enumerate: record is a host-owned CommandRecord (196 bytes), filled for
// index 0..3 (result 1); any other index or a null record writes nothing (0).
typedef int16_t(ZT_CALL* FinaleExtensionEnumerateFn)(void* ignored, int16_t index,
                                                     void* record);
// Enumerate_UTF16: as Enumerate with a CommandRecordUTF16 (772 bytes).
typedef int16_t(ZT_CALL* FinaleExtensionEnumerateUtf16Fn)(void* ignored, int16_t index,
                                                          void* record);
// GetMenuStatus: 1 = enabled, 0 = disabled.
typedef int32_t(ZT_CALL* FinaleExtensionGetMenuStatusFn)(int16_t index);
// Invoke: window is the host's window handle (used as alert owner); region is
// a host-owned RegionRecord (20 bytes) read during the call, or null.
typedef int16_t(ZT_CALL* FinaleExtensionInvokeFn)(void* window, int16_t command,
                                                  void* region);
// Terminate: called once before unloading.
typedef void(ZT_CALL* FinaleExtensionTerminateFn)(void);

// The host functions the module may call, each once as X(name, id): the name
// the host exports it under (its function type is name##_Fn below) and a
// short identifier for tables indexed by function.
#define ZT_HOST_FUNCTIONS(X)          \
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

// Host functions. Every one ends with a 32-bit version word. Frames are
// allocated by the host and owned by the caller from FX_LoadTGF until it
// passes them to FX_FreeTGF; keys and buffers are the caller's and are only
// read or filled during the call.
typedef void*(ZT_CALL* FX_LoadTGF_Fn)(uint16_t slotContext, uint16_t slot, uint16_t measure,
                                      uint16_t layer, uint16_t loadFlag, uint32_t version);
typedef int16_t(ZT_CALL* FX_SaveTGF_Fn)(void* frame, uint32_t version);
typedef void(ZT_CALL* FX_FreeTGF_Fn)(void* frame, uint32_t version);
typedef int16_t(ZT_CALL* FX_LoadEData_Fn)(uint32_t tag, void* key, void* buffer, int32_t* size,
                                          uint32_t version);
typedef int16_t(ZT_CALL* FX_SaveEData_Fn)(uint32_t tag, void* key, void* buffer, int32_t size,
                                          uint32_t version);
typedef int16_t(ZT_CALL* FX_CreateEData_Fn)(uint32_t tag, void* key, void* buffer, int32_t size,
                                            uint32_t version);
typedef int16_t(ZT_CALL* FX_DeleteEData_Fn)(uint32_t tag, void* key, uint32_t version);
typedef int16_t(ZT_CALL* FX_NextEData_Fn)(uint32_t tag, void* key, void* zero1, void* zero2,
                                          uint32_t version);
typedef int16_t(ZT_CALL* FX_SlotToInst_Fn)(uint16_t slot, uint16_t slotContext, uint32_t version);
typedef int16_t(ZT_CALL* FX_InstToSlot_Fn)(uint16_t staff, uint16_t slotContext, uint32_t version);
typedef int16_t(ZT_CALL* FX_NoteToMidi_Fn)(void* noteRecord, uint16_t keyValue, uint32_t version);
typedef int16_t(ZT_CALL* FX_GetShowLayer_Fn)(uint16_t layer, uint32_t version);
typedef void(ZT_CALL* FX_GetCurERegions_Fn)(void* area8, void* area24a, void* area24b,
                                            uint32_t version);
typedef int16_t(ZT_CALL* FX_GetMaxLayers_Fn)(uint32_t version);

// The alert a host offers on Linux under the same name as the Windows call.
typedef int32_t(ZT_CALL* MessageBoxW_Fn)(void* owner, const char16_t* text, const char16_t* title,
                                         uint32_t type);
}
