// Loading, normalising, saving and freeing the host's entry frames.
//
// The host allocates every frame; the caller owns the pointer from
// LoadEntryFrame until it hands it to FreeEntryFrame, exactly once.
#pragma once

#include <cstdint>

#include "host/EntryFrameAccess.h"

namespace host {

// The frame of one layer in one measure on one slot, or null (also when the
// host lacks FX_LoadTGF).
EntryFrame* LoadEntryFrame(uint16_t slotContext, uint16_t slot, uint16_t measure, uint16_t layer,
                           uint16_t loadFlag);

// Normalises the frame, then hands it to the host; the host's status, 0 on
// failure or when the host lacks FX_SaveTGF (the frame is normalised anyway).
int16_t SaveEntryFrame(EntryFrame* frame);

// Gives the frame back to the host; it must not be used afterwards.
void FreeEntryFrame(EntryFrame* frame);

// Rewrites the frame's records in place so the host accepts them: distinct
// nonzero note ids with their copy in the note flags, unused note slots
// zeroed, and a placeholder note in every entry without notes.
void NormalizeEntryFrame(EntryFrame* frame);

}  // namespace host
