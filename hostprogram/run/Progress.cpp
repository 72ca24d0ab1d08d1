#include "hostprogram/run/Progress.h"

namespace hostprogram {

namespace {

// Back to the start of the line and the line's rest erased, on a terminal.
constexpr const char* kRestart = "\r\x1b[K";

}  // namespace

void Progress::Step(const std::string& what) {
  if (!shown_) return;
  out_.flush();
  err_ << kRestart << what << " ..." << std::flush;
  showing_ = true;
}

void Progress::Clear() {
  if (!showing_) return;
  err_ << kRestart << std::flush;
  showing_ = false;
}

}  // namespace hostprogram
