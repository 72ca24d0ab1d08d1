/*
 * Finds near names by edit distance: For keeps the nearest known name within an allowance, and the
 * two phrase methods word it for the end of a message. Distance ignores case and For skips names
 * at distance 0, so CasedPhrase looks for names that differ in case alone itself, before it asks
 * For.
 */
#include "hostprogram/common/Suggestion.h"

#include <algorithm>

#include "hostprogram/common/LetterCase.h"

namespace hostprogram {

namespace {

std::string Lower(const std::string& text) { return LetterCase::Lower(text); }

}  // namespace

std::optional<std::string> Suggestion::For(const std::string& text,
                                           const std::vector<std::string>& known) {
  // Up to 7 letters allow one change, 8 allow two. As bestDistance starts one above this, the
  // strict comparison below turns away anything farther.
  const size_t allowed = std::max<size_t>(1, text.size() / 4);
  std::optional<std::string> best;
  size_t bestDistance = allowed + 1;
  bool tie = false;
  for (const auto& name : known) {
    const size_t distance = Distance(text, name);
    if (distance == 0) continue;
    if (distance < bestDistance) {
      best = name;
      bestDistance = distance;
      // A nearer name settles a tie between farther ones.
      tie = false;
    } else if (distance == bestDistance && best && Lower(*best) != Lower(name)) {
      tie = true;
    }
  }
  if (tie) return std::nullopt;
  return best;
}

std::string Suggestion::Phrase(const std::string& text, const std::vector<std::string>& known) {
  const auto near = For(text, known);
  return near ? "; did you mean " + *near + "?" : "";
}

std::string Suggestion::CasedPhrase(const std::string& text,
                                    const std::vector<std::string>& known) {
  std::vector<std::string> cased;
  for (const auto& name : known) {
    if (name != text && Lower(name) == Lower(text)) cased.push_back(name);
  }
  if (cased.size() == 1) return "; did you mean " + cased.front() + "?";
  // Several names differ from text in case alone, so none is singled out.
  if (!cased.empty()) return "";
  const auto near = For(text, known);
  if (!near) return "";
  // For takes names alike but for case as one; here they are two.
  const bool alike = std::any_of(known.begin(), known.end(), [&](const std::string& name) {
    return name != *near && Lower(name) == Lower(*near);
  });
  return alike ? "" : "; did you mean " + *near + "?";
}

size_t Suggestion::Distance(const std::string& a, const std::string& b) {
  const std::string x = Lower(a);
  const std::string y = Lower(b);
  // Three rows of the table of distances between prefixes, for the swaps.
  std::vector<size_t> before(y.size() + 1);
  std::vector<size_t> last(y.size() + 1);
  std::vector<size_t> row(y.size() + 1);
  for (size_t j = 0; j <= y.size(); ++j) last[j] = j;
  for (size_t i = 1; i <= x.size(); ++i) {
    row[0] = i;
    for (size_t j = 1; j <= y.size(); ++j) {
      const size_t changed = last[j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1);
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, changed});
      // Swapped neighbours cost one: "ab" to "ba" takes before[0] + 1 = 1, where single-letter
      // changes need 2.
      if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1]) {
        row[j] = std::min(row[j], before[j - 2] + 1);
      }
    }
    // Rotates the rows: before gets row i - 1, last the row just filled, and row the oldest, to be
    // overwritten.
    before.swap(last);
    last.swap(row);
  }
  return last[y.size()];
}

}  // namespace hostprogram
