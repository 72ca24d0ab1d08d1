#include "hostprogram/document/EntrySnapshot.h"

#include <algorithm>

namespace hostprogram {

EntrySnapshot::EntrySnapshot(const sim::Document& document) {
  document.ForEachCell(
      [&](const sim::CellAddress& address, const std::vector<sim::Entry>& entries) {
        cells_.push_back(address);
        starts_.push_back(words_.size());
        Pack(entries, words_);
      });
  starts_.push_back(words_.size());
}

std::vector<sim::CellAddress> EntrySnapshot::ChangedIn(const sim::Document& document) const {
  std::vector<sim::CellAddress> changed;
  const sim::LayerMajorOrder before;
  size_t next = 0;  // the snapshot's next cell
  std::vector<uint32_t> words;
  document.ForEachCell(
      [&](const sim::CellAddress& address, const std::vector<sim::Entry>& entries) {
        for (; next < cells_.size() && before(cells_[next], address); ++next) {
          changed.push_back(cells_[next]);
        }
        words.clear();
        Pack(entries, words);
        const bool known = next < cells_.size() && cells_[next] == address;
        const bool same =
            known && std::equal(words.begin(), words.end(), words_.begin() + starts_[next],
                                words_.begin() + starts_[next + 1]);
        if (!same) changed.push_back(address);
        if (known) ++next;
      });
  for (; next < cells_.size(); ++next) changed.push_back(cells_[next]);
  std::sort(changed.begin(), changed.end(), before);
  return changed;
}

// An entry as its position, its duration with its note count, and each
// note's two pitch words.
void EntrySnapshot::Pack(const std::vector<sim::Entry>& entries, std::vector<uint32_t>& words) {
  for (const sim::Entry& entry : entries) {
    words.push_back(static_cast<uint32_t>(entry.measurePosition));
    words.push_back(static_cast<uint32_t>(entry.duration) << 16 |
                    static_cast<uint32_t>(entry.notes.size()));
    for (const sim::Note& note : entry.notes) {
      words.push_back(static_cast<uint32_t>(static_cast<uint16_t>(note.pitchWord1)) << 16 |
                      static_cast<uint16_t>(note.pitchWord2));
    }
  }
}

}  // namespace hostprogram
