/*
 * Shows alerts through the platform's error box; the 8-bit overload converts its texts and hands
 * them to the FCString one, which settles the title.
 */
#include "plugin/FCUI.h"

#include "platform/Platform.h"

const char* FCUI::NameOfClass() const { return "FCUI"; }

void FCUI::ShowErrorAlert(const char* message, const char* title) const {
  FCString messageText;
  messageText.SetFromBytes(message);
  FCString titleText;
  titleText.SetFromBytes(title != nullptr ? title : "");
  ShowErrorAlert(messageText, &titleText);
}

void FCUI::ShowErrorAlert(const FCString& message, const FCString* title) const {
  FCString titleText;
  if (title != nullptr) titleText.CopyFrom(*title);
  // A null title left the copy empty, so null and empty both end here.
  if (titleText.Length() == 0) titleText.SetFromBytes("Error");
  platform::ShowErrorBox(windowHandle, message.Units(), titleText.Units());
}
