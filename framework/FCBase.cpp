/*
 * Supplies the root's defaults; two objects match when their name texts are equal, wherever
 * stored.
 */
#include "framework/FCBase.h"

#include <cstring>

int32_t __FCBase::ClassNumber() const { return 0; }

const char* __FCBase::NameOfClass() const { return "__FCBase"; }

bool __FCBase::IsSameClassAs(const __FCBase* other) const {
  return other != nullptr && std::strcmp(NameOfClass(), other->NameOfClass()) == 0;
}
