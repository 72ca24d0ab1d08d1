// The host's score-wide queries, each with the default it yields when the
// host does not export the function. Every call passes the framework version
// word last.
#pragma once

#include <cstdint>

namespace host {

// Staff number of a slot in a slot context; 0 when the host lacks it.
int16_t SlotToStaff(uint16_t slot, uint16_t slotContext);

// Slot of a staff in a slot context, below 1 meaning none; 0 when missing.
int16_t StaffToSlot(uint16_t staff, uint16_t slotContext);

// MIDI key number of a note record (read by the host during the call, owned by
// the caller) under a key value; 0 when the host lacks it.
int16_t NoteToMidiKey(const void* noteRecord, uint16_t keyValue);

// Whether the host shows a layer; false when the host lacks it.
bool IsLayerShown(uint16_t layer);

// Fills the three caller-owned areas (8, 24 and 24 bytes) with the current
// selection; writes nothing when the host lacks the function.
void GetCurrentRegionRecord(void* area8, void* area24a, void* area24b);

// Number of layers; 4 when the host lacks it.
int16_t MaxLayers();

}  // namespace host
