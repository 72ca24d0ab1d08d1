// The host's window on Linux: the object's own address, unique while it lives.
#include "hostprogram/session/HostWindow.h"

namespace hostprogram {

HostWindow::HostWindow() : handle_(this) {}

HostWindow::~HostWindow() = default;

}  // namespace hostprogram
