// Guards running a helper program: its exit status and its words in the
// log come back, a program that cannot be started is named, and a helper
// starts with the interrupts and a broken pipe at their defaults whatever
// the program blocks or ignores, so that Ctrl+C reaches it as it reaches
// the program.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "hostprogram/common/ChildProcess.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/ScratchFolder.h"

namespace hostprogram {
namespace {

TEST(ChildProcess, GivesTheHelpersStatusAndWords) {
  const ScratchFolder folder;
  const auto log = folder.Path() / "log.txt";
  const struct {
    const char* script;
    int status;
    const char* said;
  } cases[] = {
      {"echo engraved", 0, "engraved\n"},
      {"echo failed >&2; exit 3", 3, "failed\n"},
      {"kill -s KILL $$", -1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChildProcess::Run({"sh", "-c", c.script}, log), c.status) << c.script;
    EXPECT_EQ(ScratchFolder::Read(log), c.said) << c.script;
  }
  try {
    ChildProcess::Run({"no-such-helper-program"}, log);
    FAIL() << "a missing program was started";
  } catch (const ProgramError& error) {
    EXPECT_EQ(std::string(error.what()),
              "no-such-helper-program: cannot be started: No such file or directory");
  }
}

TEST(ChildProcess, StartsTheHelperWithTheInterruptsAtTheirDefaults) {
  sigset_t interrupts;
  sigemptyset(&interrupts);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&interrupts, signal);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &interrupts, &before);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction pipe {};
  sigaction(SIGPIPE, &ignore, &pipe);
  const ScratchFolder folder;
  const auto log = folder.Path() / "log.txt";
  const int status = ChildProcess::Run({"grep", "-E", "^Sig(Blk|Ign)", "/proc/self/status"}, log);
  sigaction(SIGPIPE, &pipe, nullptr);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  EXPECT_EQ(status, 0);
  // The masks of blocked and ignored signals, in hex, bit n - 1 for signal n.
  const std::string said = ScratchFolder::Read(log);
  for (const char* mask : {"SigBlk:\t", "SigIgn:\t"}) {
    const size_t at = said.find(mask);
    ASSERT_NE(at, std::string::npos) << said;
    const unsigned long long bits = std::stoull(said.substr(at + 8, 16), nullptr, 16);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
      EXPECT_EQ(bits >> (signal - 1) & 1, 0u) << mask << signal;
    }
  }
}

}  // namespace
}  // namespace hostprogram
