// The host's window on Windows: a message-only child of HWND_MESSAGE.
#include <windows.h>

#include "hostprogram/session/HostWindow.h"

namespace hostprogram {

HostWindow::HostWindow()
    : handle_(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr)) {}

HostWindow::~HostWindow() {
  if (handle_ != nullptr) DestroyWindow(static_cast<HWND>(handle_));
}

}  // namespace hostprogram
