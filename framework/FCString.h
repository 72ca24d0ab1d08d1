// A growable, zero-terminated text of 16-bit code units, for texts that go to
// the system in UTF-16. Storage grows in steps that widen with the capacity,
// so long runs of appends reallocate rarely.
#pragma once

#include <cstdint>

#include "framework/FCBase.h"

class FCString : public __FCBase {
 public:
  FCString();
  FCString(const FCString&) = delete;
  FCString& operator=(const FCString&) = delete;

  int32_t ClassNumber() const override;
  const char* NameOfClass() const override;
  ~FCString() override;

  void MakeEmpty();
  // Room for n code units and the terminator; grows only when the capacity
  // falls short, and keeps the text and its terminator.
  void EnsureCapacity(uint64_t n);
  // text: zero-terminated 8-bit text (each byte one code unit, read as
  // unsigned), or null for no text at all.
  void SetFromBytes(const char* text);
  void CopyFrom(const FCString& other);

  uint64_t Length() const { return length; }
  uint64_t Capacity() const { return capacity; }
  const char16_t* Units() const { return buffer; }

 private:
  uint64_t length = 0;
  uint64_t capacity = 0;
  char16_t* buffer = nullptr;
};
