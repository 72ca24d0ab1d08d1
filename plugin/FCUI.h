// The user interface of one host command: shows modal error alerts owned by
// the host's window.
#pragma once

#include "framework/FCBase.h"
#include "framework/FCString.h"

class FCUI : public __FCBase {
 public:
  // windowHandle: the host's window, not owned; the owner of every alert.
  explicit FCUI(void* windowHandle) : windowHandle(windowHandle) {}

  const char* NameOfClass() const override;

  // message: zero-terminated 8-bit text; title: the same or null. An absent or
  // empty title shows "Error".
  void ShowErrorAlert(const char* message, const char* title) const;
  void ShowErrorAlert(const FCString& message, const FCString* title) const;

 private:
  void* windowHandle;
};
