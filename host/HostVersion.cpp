/*
 * Keeps the version word in one file-local variable, which each SetHostVersion call overwrites.
 */
#include "host/HostVersion.h"

#include "host/HostAbi.h"

namespace host {

namespace {
uint32_t hostVersion = hostabi::kFrameworkVersion;
}

uint32_t HostVersion() { return hostVersion; }

void SetHostVersion(uint32_t version) { hostVersion = version; }

}  // namespace host
