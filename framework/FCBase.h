// The root of every framework object: a class name, a class number and a
// same-class test, all virtual so that any object answers for its real class.
#pragma once

#include <cstdint>

class __FCBase {
 public:
  __FCBase() = default;
  __FCBase(const __FCBase&) = default;
  __FCBase& operator=(const __FCBase&) = default;

  // A small number for each data class; 0 for every other class.
  virtual int32_t ClassNumber() const;
  // The class's own name as a constant text.
  virtual const char* NameOfClass() const;
  // Inline, so that ending the life of a small object that holds nothing
  // to release need not touch its memory.
  virtual ~__FCBase() = default;
  // True when other is given and reports the same class name.
  virtual bool IsSameClassAs(const __FCBase* other) const;
};
