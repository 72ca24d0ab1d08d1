// Fuzz target: the module driven through its entry points against the hostile
// host, every host answer and every entry point call taken from the input.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "fuzz/ModuleDriver.h"

// data: libFuzzer's input, owned by libFuzzer and read during the call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  ModuleDriver driver(input);
  driver.Run();
  return 0;
}
