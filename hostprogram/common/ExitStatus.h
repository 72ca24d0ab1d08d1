// The exit statuses of the host program, the same for every job: the command
// line's and the studio's.
#pragma once

namespace hostprogram {

// What a run of the program came to, as its exit status.
struct ExitStatus {
  static constexpr int kOk = 0;
  // The command line, the score file or the output file cannot be used.
  static constexpr int kBadInput = 1;
  // The module cannot be loaded or lacks one of its commands.
  static constexpr int kNoModule = 2;
  // The module refused the command (its alert says why) or the demo did
  // not go as a working module makes it go.
  static constexpr int kRefused = 3;
};

}  // namespace hostprogram
