/*
 * Turns the text of a staff or measure option into a pair of numbers, the first and the last.
 * Staves and Measures share one range reader and differ in the lookup they hand it, which answers
 * 0 for a name it cannot find, so 0 cannot stand for a staff or measure here. The reader also
 * passes back the name that failed, and the error message is built around it. The order of the two
 * ends is checked afterwards, staves by their slots in the document and measures by number.
 */
#include "hostprogram/program/PassageParser.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "hostprogram/ProgramError.h"
#include "hostprogram/common/ListText.h"
#include "hostprogram/common/Suggestion.h"

namespace hostprogram {

namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Five digits are enough for any 16-bit staff number and keep the later conversion to long from
// overflowing. Leading zeros are allowed, so "002" means 2.
bool IsPlainNumber(const std::string& text) {
  return !text.empty() && text.size() <= 5 &&
         std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool SameName(const std::string& a, const std::string& b) {
  // The sizes must be compared first, because std::equal reads as much of b as a is long.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// The ends of a range: the whole text when one thing has that name, else the
// first split at a '-' where both sides name something. The name that could
// not be found is reported when nothing fits.
PassageParser::Range ReadRange(const std::string& text,
                               const std::function<uint16_t(const std::string&)>& find,
                               std::string& missing) {
  const std::string whole = Trimmed(text);
  // The whole text goes first, so that a name with a '-' of its own is not taken apart.
  if (const uint16_t one = find(whole); one != 0) return {one, one};
  missing = whole;
  // "A-B-C" is tried as "A" with "B-C", then as "A-B" with "C". A staff lookup that throws for an
  // ambiguous name ends the search at once.
  for (size_t dash = whole.find('-'); dash != std::string::npos; dash = whole.find('-', dash + 1)) {
    const std::string left = Trimmed(whole.substr(0, dash));
    const std::string right = Trimmed(whole.substr(dash + 1));
    const uint16_t first = find(left);
    const uint16_t last = find(right);
    if (first != 0 && last != 0) return {first, last};
    // Only the first split replaces the whole text as the name to report: with a staff 2 but no
    // staff 99, "2-99" reports "99". When both sides fail, the left one is reported.
    if (missing == whole) missing = first == 0 ? left : right;
  }
  return {0, 0};
}

}  // namespace

PassageParser::Range PassageParser::Staves(const std::string& option,
                                           const std::string& text) const {
  std::string missing;
  const Range range =
      ReadRange(text, [&](const std::string& name) { return FindStaff(option, name); }, missing);
  // The reader returns either two found numbers or two zeros, so testing one end is enough.
  if (range.first == 0) {
    const std::string near = IsPlainNumber(missing) ? "" : Suggestion::Phrase(missing, Names());
    throw ProgramError::OfOption(option, text,
                                 "the score has no staff \"" + missing + "\" (its staves: " +
                                     StaffList() + ")" + near);
  }
  // Slots are compared, not staff numbers, since a staff with a higher number may stand earlier in
  // the score.
  if (document_.SlotOfStaff(range.first, 0) > document_.SlotOfStaff(range.second, 0)) {
    throw ProgramError::OfOption(option, text,
                                 "the first staff comes after the last in score order");
  }
  return range;
}

PassageParser::Range PassageParser::Measures(const std::string& option,
                                             const std::string& text) const {
  std::string missing;
  const Range range =
      ReadRange(text, [&](const std::string& name) { return FindMeasure(name); }, missing);
  if (range.first == 0) {
    throw ProgramError::OfOption(option, text,
                                 "the score has no measure \"" + missing +
                                     "\" (its measures: " + score_.MeasureLabel(1) + "-" +
                                     score_.MeasureLabel(score_.MeasureCount()) + ")");
  }
  if (range.first > range.second) {
    throw ProgramError::OfOption(option, text, "the first measure comes after the last");
  }
  return range;
}

// A plain number is the staff with that number whatever the staves are
// called; only a number that no staff has is looked for among the names.
uint16_t PassageParser::FindStaff(const std::string& option, const std::string& name) const {
  // This copy must live as long as the pointers gathered in named, which point into it.
  const auto staves = score_.Staves();
  if (IsPlainNumber(name)) {
    const long number = std::stol(name);
    for (const auto& staff : staves) {
      // The comparison is made in long, so 70000 matches no staff instead of wrapping round to a
      // small number.
      if (staff.staff == number) return staff.staff;
    }
  }
  std::vector<const OpenedScore::StaffName*> named;
  for (const auto& staff : staves) {
    // A staff is added once even when several of its names match, so the size of named counts
    // staves, not names.
    if (std::any_of(staff.names.begin(), staff.names.end(),
                    [&](const std::string& n) { return SameName(n, name); })) {
      named.push_back(&staff);
    }
  }
  if (named.size() > 1) {
    std::vector<std::string> labels;
    for (const auto* staff : named) labels.push_back(staff->label);
    throw ProgramError::OfOption(option, name,
                                 "more than one staff answers to this name (" +
                                     ListText::Join(labels) + "); give its number");
  }
  return named.empty() ? 0 : named.front()->staff;
}

uint16_t PassageParser::FindMeasure(const std::string& name) const {
  // Splitting "-3" or "3-" leaves an empty side, which counts as not found without asking the
  // score.
  return name.empty() ? 0 : score_.FindMeasure(name);
}

std::string PassageParser::StaffList() const {
  std::vector<std::string> labels;
  for (const auto& staff : score_.Staves()) labels.push_back(staff.label);
  // The word keeps the message readable for a score without staves.
  return labels.empty() ? "none" : ListText::Join(labels);
}

std::vector<std::string> PassageParser::Names() const {
  std::vector<std::string> names;
  for (const auto& staff : score_.Staves()) {
    for (const auto& name : staff.names) {
      if (!IsPlainNumber(name)) names.push_back(name);
    }
  }
  return names;
}

}  // namespace hostprogram
