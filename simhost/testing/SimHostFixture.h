// A test fixture over the process's simulated host: a fresh host for every
// case, a small document, and byte access to the frames it hands out.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "host/HostAbi.h"
#include "host/RecordBytes.h"
#include "simhost/Host.h"
#include "simhost/HostExports.h"

namespace sim {

// Resets the host before each case; offers a three-staff document and the
// normalisation a correct module applies before a save.
class SimHostFixture : public ::testing::Test {
 public:
  static constexpr uint32_t kFrameworkVersion = 0x19000000;
  // The cell BuildDocument fills: staff 3 (slot 1), measure 1, layer 0.
  static constexpr CellAddress kCell{3, 1, 0};

  static void* Load(uint16_t slot, uint16_t measure, uint16_t layer = 0, uint16_t slotContext = 0,
                    uint16_t loadFlag = 1) {
    return FX_LoadTGF(slotContext, slot, measure, layer, loadFlag, kFrameworkVersion);
  }

  static uint8_t* EntryOf(void* frame, int index) {
    return static_cast<uint8_t*>(rec::Pointer(frame, hostabi::entry_frame::kEntries)) +
           index * hostabi::entry_record::kSize;
  }

  static uint8_t* NoteOf(uint8_t* entry, int index) {
    return entry + hostabi::entry_record::kNotes + index * hostabi::note_record::kSize;
  }

  static int EntryCount(const void* frame) {
    return rec::I16(frame, hostabi::entry_frame::kEntryCount);
  }

  // What a correct module does before a save, for frames whose notes already
  // have distinct ids: rests become placeholders, free slots are cleared.
  static void Normalize(void* frame) {
    namespace er = hostabi::entry_record;
    for (int i = 0; i < EntryCount(frame); ++i) {
      uint8_t* entry = EntryOf(frame, i);
      const int count = rec::I16(entry, er::kNoteCount);
      for (int j = count; j < hostabi::kMaxNotesPerEntry; ++j) {
        rec::Zero(NoteOf(entry, j), 0, hostabi::note_record::kSize);
      }
      if (count == 0) {
        rec::PutI16(entry, er::kNoteCount, 1);
        rec::PutU32(NoteOf(entry, 0), hostabi::note_record::kNoteFlags, hostabi::kNoteInUse);
        rec::PutU32(entry, er::kEntryFlags,
                    rec::U32(entry, er::kEntryFlags) | hostabi::kEntryPlaceholder);
      }
    }
  }

 protected:
  void SetUp() override { TheHost().Reset(); }

  Host& host() { return TheHost(); }
  Document& doc() { return TheHost().Doc(); }

  // Staves 3, 1, 7 in slots 1, 2, 3; four measures; in kCell a chord C4 E4
  // G4, a rest and a single D5, all of duration 256.
  void BuildDocument() {
    doc().AddStaff(3);
    doc().AddStaff(1);
    doc().AddStaff(7);
    doc().SetMeasureCount(4);
    doc().AppendChord(kCell, 256, {"C4", "E4", "G4"});
    doc().AppendChord(kCell, 256, {});
    doc().AppendChord(kCell, 256, {"D5"});
  }
};

}  // namespace sim
