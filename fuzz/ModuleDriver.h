// Drives the module through its seven entry points as the actions tape says,
// against the hostile host, and checks what each entry point answers: the
// version word echoed, bit 0 of the Init word set and nothing else touched,
// command records filled for indices 0..3 only and never past their end, the
// menu state following the last SET SOURCE, and for Invoke the result, the
// alerts and that a refused or unset source leaves the host untouched.
//
// Every run starts with FinaleExtensionVersion and a SET SOURCE from the
// input, so the module-wide state left by an earlier input does not matter.
#pragma once

#include <cstdint>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "fuzz/HostileHost.h"

class ModuleDriver {
 public:
  // Entry point calls per input after the two opening ones.
  static constexpr int kMaxSteps = 64;

  // input is owned by the caller and outlives the driver.
  explicit ModuleDriver(FuzzInput& input);

  void Run();

 private:
  void Step();
  void CallVersion();
  void CallInit();
  void CallEnumerate(bool utf16);
  void CallMenuStatus();
  void CallInvoke(int16_t command);
  int16_t ReadCommand();
  int16_t ReadIndex();
  // Fills region with a record from the tape; false for a null record.
  bool ReadRegion(std::vector<uint8_t>& region);
  void CheckInvoke(int16_t command, int16_t result, const InvokeReport& report, bool accepted);

  FuzzTape& tape_;
  HostileHost host_;
  bool sourceIsSet_ = false;
};
