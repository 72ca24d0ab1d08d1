// A window of the host program's own, handed to the module as the owner of
// its alerts. Host programs only.
#pragma once

namespace hostprogram {

// On Windows a message-only window: it needs no display and is never shown,
// yet it is a real window, so the module's check that its alert owner still
// names a window passes and the owner reaches the message box as given.
// Elsewhere the address of the object stands for a window. The handle lives
// as long as the object.
class HostWindow {
 public:
  HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;
  ~HostWindow();

  // Null only when Windows refused to make the window.
  void* Handle() const { return handle_; }

 private:
  void* handle_ = nullptr;
};

}  // namespace hostprogram
