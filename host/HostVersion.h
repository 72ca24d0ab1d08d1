// The host version word: the value the host passed to FinaleExtensionVersion,
// 0x19000000 until then. Record layouts and one marking rule depend on it.
#pragma once

#include <cstdint>

namespace host {

uint32_t HostVersion();
void SetHostVersion(uint32_t version);

// Unsigned comparison with a version threshold.
inline bool HostVersionBelow(uint32_t threshold) { return HostVersion() < threshold; }

}  // namespace host
