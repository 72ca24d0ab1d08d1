/*
 * Maps session ids to tabs and drops the least recently used session beyond the limit. tabs_ and
 * used_ must hold the same ids, so both change together.
 */
#include "hostprogram/studio/StudioTabs.h"

#include <cstdio>
#include <random>

namespace hostprogram {

namespace {

std::string RandomId() {
  std::random_device random;
  std::string id;
  for (int i = 0; i < 4; ++i) {
    // Eight hex digits and the terminating zero.
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
    id += part;
  }
  return id;
}

}  // namespace

std::string StudioTabs::Create(std::optional<StudioTab> tab) {
  std::string id = RandomId();
  while (tabs_.count(id) != 0) id = RandomId();
  tabs_.emplace(id, std::move(tab));
  used_.push_front(id);
  while (used_.size() > kMostSessions) {
    // Erased from the map first, while used_ still holds the id. The new id is at the front, so it
    // stays.
    tabs_.erase(used_.back());
    used_.pop_back();
  }
  return id;
}

bool StudioTabs::Has(const std::string& id) {
  if (tabs_.count(id) == 0) return false;
  Touch(id);
  return true;
}

// Callers that must tell an unknown id from an empty session ask Has first.
StudioTab* StudioTabs::Find(const std::string& id) {
  if (!Has(id)) return nullptr;
  auto& tab = tabs_.at(id);
  return tab ? &*tab : nullptr;
}

void StudioTabs::Open(const std::string& id, StudioTab tab) {
  // The new tab brings its own history and source; an unknown id is ignored.
  if (Has(id)) tabs_.at(id).emplace(std::move(tab));
}

void StudioTabs::Touch(const std::string& id) {
  used_.remove(id);
  used_.push_front(id);
}

}  // namespace hostprogram
