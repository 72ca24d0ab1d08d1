// An owning, growable array of framework objects. Every non-null item belongs
// to the collection, which deletes it through its virtual destructor. Storage
// grows in steps that widen with the count. A derived class whose item count
// is small and bounded can hand the collection room for its first items
// inside its own object, so that the items' addresses lie beside it.
#pragma once

#include <cstdint>

#include "framework/FCItemHandler.h"
#include "framework/FCIteratorBase.h"

class __FCCollection : public __FCIteratorBase {
 public:
  __FCCollection() = default;
  __FCCollection(const __FCCollection&) = delete;
  __FCCollection& operator=(const __FCCollection&) = delete;

  int32_t ClassNumber() const override;
  const char* NameOfClass() const override;
  ~__FCCollection() override;
  // Number of handler.Visit calls that returned true.
  virtual int32_t VisitAll(__FCItemHandler& handler);
  // The first item the handler matches, or null; the collection keeps it.
  virtual __FCBase* FindMatch(__FCItemHandler& handler);
  virtual int32_t VisitAllIndexed(__FCItemHandler& handler);

  // Room for count + extra positions.
  void MakeRoom(int32_t extra) {
    if (capacity < static_cast<int64_t>(count) + extra) Grow(extra);
  }
  // Takes ownership of item.
  void Add(__FCBase* item) {
    MakeRoom(1);
    items[count] = item;
    ++count;
  }
  // The item at index, still owned by the collection; null when out of range.
  __FCBase* ItemAt(int32_t index) const {
    if (items == nullptr || index < 0 || index >= count) return nullptr;
    return items[index];
  }
  void DeleteAll();
  // Deletes the items from index on; the count becomes index. Nothing when
  // index is at or past the count.
  void DeleteFrom(int32_t index);

  int32_t Count() const { return count; }
  int32_t Capacity() const { return capacity; }

 protected:
  // Gives a collection that has never held storage the room of room (size
  // positions, owned by the derived object, which keeps it for the
  // collection's life); growing past it moves the items to storage of the
  // collection's own. Nothing once the collection has storage.
  void UseInlineRoom(__FCBase** room, int32_t size);
  // Forgets the items from index on without deleting them, for a derived
  // class that has deleted them itself; the count becomes index.
  void DropFrom(int32_t index);

 private:
  // Moves the items to new storage with room for count + extra positions.
  void Grow(int32_t extra);

  int32_t count = 0;
  int32_t capacity = 0;
  __FCBase** items = nullptr;
  // True while items is the room a derived object handed over, which the
  // collection must never release.
  bool itemsInline = false;
};
