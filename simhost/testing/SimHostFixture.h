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

// Resets the host before each case; offers a three-staff document.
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
