// The folder of the studio's files that the build lays out beside the host
// program: the page, Verovio (its WebAssembly module and its toolkit) and the
// engraver script that the pictures run under Node.
#pragma once

#include <string>

namespace hostprogram {

// Where the studio's files are.
class StudioFolder {
 public:
  // "studio" beside the program when it is there, else the one the build
  // made.
  static std::string Path();
};

}  // namespace hostprogram
