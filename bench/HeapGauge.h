// Heap in use by the whole benchmark process, module and host alike: the
// program replaces the global allocation functions and keeps the bytes in
// use and their highest mark. Single-threaded, as the host is.
#pragma once

#include <cstddef>

class HeapGauge {
 public:
  // Starts a new high mark at the bytes in use now, which it returns.
  static size_t StartMark();
  // How far the bytes in use rose above base since the last StartMark.
  static size_t RiseSince(size_t base);

  static void Allocated(size_t bytes);
  static void Released(size_t bytes);

 private:
  static size_t inUse;
  static size_t highMark;
};
