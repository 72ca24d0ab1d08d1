/*
 * Stores each alert with its texts converted from UTF-16 to UTF-8, then passes the stored entry to
 * the listener, if one is set.
 */
#include "simhost/AlertLog.h"

#include "simhost/Utf8.h"

namespace sim {

namespace {

bool IsHigh(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

}  // namespace

void AlertLog::Add(void* owner, const char16_t* text, const char16_t* title, uint32_t type) {
  alerts_.push_back({owner, ToUtf8(text), ToUtf8(title), type});
  if (listener_) listener_(alerts_.back());
}

std::string AlertLog::ToUtf8(const char16_t* text) {
  std::string out;
  if (text == nullptr) return out;
  for (const char16_t* p = text; *p != 0; ++p) {
    // Reading p[1] stays in bounds, as *p is not the terminator. The pair D83D DE00 gives 0x10000
    // + 0xF400 + 0x200 = 0x1F600.
    if (IsHigh(p[0]) && IsLow(p[1])) {
      AppendUtf8(out, 0x10000 + ((static_cast<uint32_t>(p[0]) - 0xD800) << 10) + (p[1] - 0xDC00));
      ++p;
    } else {
      // A surrogate without its partner becomes U+FFFD.
      AppendUtf8(out, IsHigh(*p) || IsLow(*p) ? 0xFFFD : *p);
    }
  }
  return out;
}

}  // namespace sim
