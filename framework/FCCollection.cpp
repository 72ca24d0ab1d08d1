/*
 * Keeps an array of item pointers, of which the first count positions are in use and may hold
 * null. Adding goes through Grow when the array is full, while deleting shortens the count and
 * keeps the capacity. The array may be room lent by a derived object, so each place that frees it
 * checks itemsInline first.
 */
#include "framework/FCCollection.h"

#include <new>

namespace {

int32_t StepFor(int32_t count) {
  if (count <= 100) return 10;
  if (count <= 1000) return 50;
  if (count <= 10000) return 100;
  return 1000;
}

}  // namespace

int32_t __FCCollection::ClassNumber() const { return 0; }

const char* __FCCollection::NameOfClass() const { return "__FCCollection"; }

__FCCollection::~__FCCollection() {
  DeleteAll();
  if (!itemsInline) delete[] items;
  items = nullptr;
  count = 0;
}

int32_t __FCCollection::VisitAll(__FCItemHandler& handler) {
  int32_t visited = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (items[i] == nullptr) continue;
    // The item that stops the walk is not counted.
    if (!handler.Visit(items[i])) break;
    ++visited;
  }
  return visited;
}

__FCBase* __FCCollection::FindMatch(__FCItemHandler& handler) {
  for (int32_t i = 0; i < count; ++i) {
    if (items[i] != nullptr && handler.Matches(items[i])) return items[i];
  }
  return nullptr;
}

int32_t __FCCollection::VisitAllIndexed(__FCItemHandler& handler) {
  int32_t visited = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (items[i] == nullptr) continue;
    if (!handler.VisitIndexed(items[i], i)) break;
    ++visited;
  }
  return visited;
}

void __FCCollection::Grow(int32_t extra) {
  const int64_t wanted = static_cast<int64_t>(count) + extra;
  const int32_t step = StepFor(count);
  // Rounds to the next multiple of step strictly above wanted: count 110 plus 1 gives (111 + 50) /
  // 50 * 50 = 150. The sum is 64-bit, so it can be checked before narrowing.
  const int64_t newCapacity = ((wanted + step) / step) * step;
  if (newCapacity > INT32_MAX) throw std::bad_alloc();
  // Allocated before the old array is freed, so a failed allocation leaves the items in place.
  auto** newItems = new __FCBase*[newCapacity]();
  for (int32_t i = 0; i < count; ++i) newItems[i] = items[i];
  if (!itemsInline) delete[] items;
  itemsInline = false;
  items = newItems;
  capacity = static_cast<int32_t>(newCapacity);
}

void __FCCollection::UseInlineRoom(__FCBase** room, int32_t size) {
  if (items != nullptr || room == nullptr || size <= 0) return;
  items = room;
  itemsInline = true;
  capacity = size;
}

void __FCCollection::DeleteAll() { DeleteFrom(0); }

void __FCCollection::DeleteFrom(int32_t index) {
  if (index < 0) index = 0;
  // Deleting null does nothing, so empty positions need no test.
  for (int32_t i = index; i < count; ++i) delete items[i];
  DropFrom(index);
}

void __FCCollection::DropFrom(int32_t index) {
  if (index < 0) index = 0;
  for (int32_t i = index; i < count; ++i) items[i] = nullptr;
  if (index < count) count = index;
}
