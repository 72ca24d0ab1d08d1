// For tests: the global allocation functions of a test program, able to make
// one chosen allocation fail. While armed, every allocation made outside a
// Pause is counted, and the planned one fails as an exhausted heap would:
// the throwing forms throw std::bad_alloc, the nothrow forms return null.
// The counted blocks still held are counted too, so that a test can tell
// what a command kept.
#pragma once

#include <cstddef>

class AllocationFaults {
 public:
  // Counts from now on and fails the nth allocation counted (from 1); 0
  // fails none.
  static void Arm(size_t nth);
  // Stops counting; Counted and Failed keep their values until Arm.
  static void Disarm();
  // Allocations counted since Arm.
  static size_t Counted();
  // Whether the planned allocation was reached and failed.
  static bool Failed();
  // Blocks from counted allocations not yet freed, whenever counted.
  static size_t Held();

  // While one lives, allocations are neither counted nor failed: a test
  // pauses around the host's own work.
  class Pause {
   public:
    Pause();
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;
  };
};
