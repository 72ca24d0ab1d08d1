// The host functions the simulated host exports by name, with the signatures
// of the binary interface. All of them work on sim::TheHost() and log every
// call. On Windows they are exported from the host program's executable; on
// Linux from the executable's global symbol scope, together with the
// MessageBoxW alert.
#pragma once

#include <cstdint>

#include "host/HostAbi.h"

#if defined(_WIN32)
#define SIM_EXPORT __declspec(dllexport)
#else
#define SIM_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// The frame is allocated by the host and owned by the caller until it passes
// it to FX_FreeTGF.
SIM_EXPORT void* ZT_CALL FX_LoadTGF(uint16_t slotContext, uint16_t slot, uint16_t measure,
                                    uint16_t layer, uint16_t loadFlag, uint32_t version);
// frame: one the caller holds from FX_LoadTGF; read during the call.
SIM_EXPORT int16_t ZT_CALL FX_SaveTGF(void* frame, uint32_t version);
// frame: ownership returns to the host.
SIM_EXPORT void ZT_CALL FX_FreeTGF(void* frame, uint32_t version);
// key, buffer and size: the caller's, read and written during the call.
SIM_EXPORT int16_t ZT_CALL FX_LoadEData(uint32_t tag, void* key, void* buffer, int32_t* size,
                                        uint32_t version);
// key and buffer: the caller's, read during the call.
SIM_EXPORT int16_t ZT_CALL FX_SaveEData(uint32_t tag, void* key, void* buffer, int32_t size,
                                        uint32_t version);
// key: the caller's, rewritten with the new record's number; buffer: read.
SIM_EXPORT int16_t ZT_CALL FX_CreateEData(uint32_t tag, void* key, void* buffer, int32_t size,
                                          uint32_t version);
// key: the caller's, read during the call.
SIM_EXPORT int16_t ZT_CALL FX_DeleteEData(uint32_t tag, void* key, uint32_t version);
// key: the caller's, moved in place to the next record; zero1, zero2 unused.
SIM_EXPORT int16_t ZT_CALL FX_NextEData(uint32_t tag, void* key, void* zero1, void* zero2,
                                        uint32_t version);
SIM_EXPORT int16_t ZT_CALL FX_SlotToInst(uint16_t slot, uint16_t slotContext, uint32_t version);
SIM_EXPORT int16_t ZT_CALL FX_InstToSlot(uint16_t staff, uint16_t slotContext, uint32_t version);
// noteRecord: the caller's 10-byte note record, read during the call.
SIM_EXPORT int16_t ZT_CALL FX_NoteToMidi(void* noteRecord, uint16_t keyValue, uint32_t version);
SIM_EXPORT int16_t ZT_CALL FX_GetShowLayer(uint16_t layer, uint32_t version);
// The three areas are the caller's (8, 24 and 24 bytes), filled during the call.
SIM_EXPORT void ZT_CALL FX_GetCurERegions(void* area8, void* area24a, void* area24b,
                                          uint32_t version);
SIM_EXPORT int16_t ZT_CALL FX_GetMaxLayers(uint32_t version);

#if !defined(_WIN32)
// The module's message box on Linux, found by name: AlertBox.
SIM_EXPORT int32_t ZT_CALL MessageBoxW(void* owner, const char16_t* text, const char16_t* title,
                                       uint32_t type);
#endif
}

namespace sim {

// The host's stand-in for the system message box, with its signature: on
// Linux the exported MessageBoxW, on Windows the target of the module's
// redirected import of user32's MessageBoxW. text and title: the caller's
// zero-terminated UTF-16, read during the call. The alert is recorded (and
// shown by the host program); the answer is 1, OK.
int32_t ZT_CALL AlertBox(void* owner, const char16_t* text, const char16_t* title, uint32_t type);

// The host function exported under name, as a lookup by name finds it; null
// for a name the host does not export or one its fault plan has it lack.
void* ExportedFunction(const char* name);

}  // namespace sim
