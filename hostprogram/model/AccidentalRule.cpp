#include "hostprogram/model/AccidentalRule.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <string_view>
#include <utility>

namespace hostprogram {

namespace {

using Line = std::pair<char, int>;

Line LineOf(const AccidentalRule::Note& note) { return {note.letter, note.octave}; }

bool SameMoment(const AccidentalRule::Note& a, const AccidentalRule::Note& b) {
  return a.position == b.position && a.graceOrder == b.graceOrder;
}

// The indices of the notes in time order, file order kept within a moment.
std::vector<size_t> TimeOrder(const std::vector<AccidentalRule::Note>& notes) {
  std::vector<size_t> order(notes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return std::pair(notes[a].position, notes[a].graceOrder) <
           std::pair(notes[b].position, notes[b].graceOrder);
  });
  return order;
}

}  // namespace

// The state of the reading while it goes through a measure moment by moment:
// for each line, the alteration its last signs set (none where they
// disagreed).
struct AccidentalRule::Pass {
  const std::vector<Note>& notes;
  int keyFifths;
  std::map<Line, std::optional<int>> inEffect;

  // The reading of note i of a moment (the notes of indices group).
  std::optional<int> Reading(size_t i, const std::vector<size_t>& group) const {
    const Note& note = notes[i];
    if (note.sign) return note.sign;
    if (note.tiedOver) return note.alteration;
    std::optional<int> there;
    bool signed_ = false;
    for (size_t other : group) {
      const Note& o = notes[other];
      if (other == i || !o.sign || LineOf(o) != LineOf(note)) continue;
      if (signed_ && there != o.sign) return std::nullopt;
      there = o.sign;
      signed_ = true;
    }
    if (signed_) return there;
    const auto known = inEffect.find(LineOf(note));
    if (known != inEffect.end()) return known->second;
    return KeyAlteration(keyFifths, note.letter);
  }

  // The signs of a moment hold for the moments after it.
  void Close(const std::vector<size_t>& group) {
    std::map<Line, std::optional<int>> set;
    std::map<Line, bool> seen;
    for (size_t i : group) {
      const Note& note = notes[i];
      if (!note.sign) continue;
      const Line line = LineOf(note);
      if (seen[line] && set[line] != note.sign) {
        set[line] = std::nullopt;
      } else if (!seen[line]) {
        set[line] = note.sign;
      }
      seen[line] = true;
    }
    for (const auto& [line, alteration] : set) inEffect[line] = alteration;
  }
};

int AccidentalRule::KeyAlteration(int keyFifths, char letter) {
  // Sharps come in the order F C G D A E B, flats in the reverse order.
  constexpr std::string_view kSharpOrder = "FCGDAEB";
  const auto order = static_cast<int>(kSharpOrder.find(letter));
  if (order < 0) return 0;
  if (keyFifths > 0) return order < keyFifths ? 1 : 0;
  return 6 - order < -keyFifths ? -1 : 0;
}

std::vector<std::optional<int>> AccidentalRule::Read(const std::vector<Note>& notes,
                                                     int keyFifths) {
  std::vector<std::optional<int>> readings(notes.size());
  Pass pass{notes, keyFifths, {}};
  const auto order = TimeOrder(notes);
  for (size_t start = 0; start < order.size();) {
    size_t end = start;
    while (end < order.size() && SameMoment(notes[order[start]], notes[order[end]])) ++end;
    const std::vector<size_t> group(order.begin() + static_cast<ptrdiff_t>(start),
                                    order.begin() + static_cast<ptrdiff_t>(end));
    for (size_t i : group) readings[i] = pass.Reading(i, group);
    pass.Close(group);
    start = end;
  }
  return readings;
}

std::vector<size_t> AccidentalRule::PlaceSigns(std::vector<Note>& notes, int keyFifths,
                                               const std::vector<Expectation>& expected) {
  std::vector<size_t> placed;
  Pass pass{notes, keyFifths, {}};
  const auto order = TimeOrder(notes);
  const auto needsSign = [&](size_t i, const std::vector<size_t>& group) {
    const auto reading = pass.Reading(i, group);
    if (reading == notes[i].alteration) return false;
    return expected[i].written || reading != expected[i].before;
  };
  for (size_t start = 0; start < order.size();) {
    size_t end = start;
    while (end < order.size() && SameMoment(notes[order[start]], notes[order[end]])) ++end;
    const std::vector<size_t> group(order.begin() + static_cast<ptrdiff_t>(start),
                                    order.begin() + static_cast<ptrdiff_t>(end));
    // A sign given to one note of the moment changes how the others there
    // read, so the moment is gone over until no note needs another.
    for (bool added = true; added;) {
      added = false;
      for (size_t i : group) {
        if (notes[i].sign || !needsSign(i, group)) continue;
        notes[i].sign = notes[i].alteration;
        placed.push_back(i);
        added = true;
      }
    }
    pass.Close(group);
    start = end;
  }
  std::sort(placed.begin(), placed.end());
  return placed;
}

}  // namespace hostprogram
