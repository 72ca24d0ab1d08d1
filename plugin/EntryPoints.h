// The module's seven entry points, declared from ZT_ENTRY_POINTS with their
// types from host/HostAbi.h, where their contract is. Included by their
// definitions and by programs that link the module's code in and call them
// directly.
#pragma once

#include "host/HostAbi.h"

ZT_ENTRY_POINTS(ZT_DECLARE_EXPORT)
