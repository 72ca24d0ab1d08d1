// Where the end-to-end tests find the module under test: the --module=PATH
// argument, else the ZT_MODULE environment variable, else zenktonvex64.fxt
// beside the test program.
#pragma once

#include <string>

// The module path of this test run, set once from the command line.
class ModulePath {
 public:
  // Takes --module=PATH out of the arguments; the others stay in order.
  static void FromArguments(int& argc, char** argv);
  static const std::string& Get();

 private:
  static std::string& Stored();
};
