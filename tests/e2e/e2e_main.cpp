// Runs the end-to-end tests against the module that ModulePath names.
#include <gtest/gtest.h>

#include <iostream>

#include "tests/e2e/ModulePath.h"

int main(int argc, char** argv) {
  ModulePath::FromArguments(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  std::cout << "module under test: " << ModulePath::Get() << "\n";
  return RUN_ALL_TESTS();
}
