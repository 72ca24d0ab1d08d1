// A visitor over the items of a collection.
#pragma once

#include <cstdint>

class __FCBase;

class __FCItemHandler {
 public:
  virtual ~__FCItemHandler() = default;
  // True to go on with the next item.
  virtual bool Visit(__FCBase* item) = 0;
  // True to go on; index is the item's position.
  virtual bool VisitIndexed(__FCBase* item, int32_t index) = 0;
  // True when this is the item sought.
  virtual bool Matches(__FCBase* item) = 0;
};
