// The host's entity data records, reached by record kind (tag), an 8-byte key
// and a version word naming the layout. Each operation returns the host's
// 16-bit status, nonzero meaning success, and 0 when the host lacks the
// function. Key and buffer belong to the caller; the host reads them, and on
// a load or next fills them, during the call only.
#pragma once

#include <cstdint>

namespace host {

// size: in, the room buffer offers; out, the size the host delivered.
int16_t LoadEntityData(uint32_t tag, void* key, void* buffer, int32_t* size, uint32_t version);
int16_t SaveEntityData(uint32_t tag, void* key, void* buffer, int32_t size, uint32_t version);
int16_t CreateEntityData(uint32_t tag, void* key, void* buffer, int32_t size, uint32_t version);
int16_t DeleteEntityData(uint32_t tag, void* key, uint32_t version);
// Moves key in place to the next record of the kind.
int16_t NextEntityData(uint32_t tag, void* key, uint32_t version);

}  // namespace host
