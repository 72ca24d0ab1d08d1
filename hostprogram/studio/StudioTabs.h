// The open tabs of the studio, each under a session id that its page got
// when it loaded; tabs stay apart, and the longest unused go when there are
// too many.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "hostprogram/studio/StudioTab.h"

namespace hostprogram {

// Tabs by session id.
class StudioTabs {
 public:
  static constexpr size_t kMostSessions = 64;

  // A new session, without a score or with a copy of the given one; its id
  // (32 hex digits from the system's random source).
  std::string Create(std::optional<StudioTab> tab);
  // Whether a session of that id is known; it counts as used.
  bool Has(const std::string& id);
  // The session's tab, null when none is open in it (or the id is unknown).
  StudioTab* Find(const std::string& id);
  // Opens a score in a known session, in place of the one it had.
  void Open(const std::string& id, StudioTab tab);

 private:
  void Touch(const std::string& id);

  std::map<std::string, std::optional<StudioTab>> tabs_;
  // Ids, the most recently used first.
  std::list<std::string> used_;
};

}  // namespace hostprogram
