/*
 * Turns the text of a staff or measure option into a pair of document numbers, or throws a
 * ProgramError. Staves and Measures each hand ReadRange a lookup, which it tries on the whole text
 * and then on the two sides of each hyphen, taking {0, 0} to mean that nothing has the name. For
 * staves the lookup goes from numbers to staff names to group names. The two callers then turn a
 * miss into a message with a suggestion and refuse a range that runs backwards.
 */
#include "hostprogram/run/PassageParser.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "hostprogram/common/ListText.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/Suggestion.h"

namespace hostprogram {

namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  // Text of spaces alone must return here, since substr throws when it is given npos as its start.
  // Tabs are kept.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsPlainNumber(const std::string& text) {
  // Five digits hold every uint16_t number and keep std::stol in FindStaves within range. A longer
  // run of digits counts as a name.
  return !text.empty() && text.size() <= 5 &&
         std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool SameName(const std::string& a, const std::string& b) {
  // The sizes must match first, because std::equal reads as many characters of b as a has. The
  // lambda takes unsigned char because std::tolower is undefined for negative values.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// The ends of a range: what the whole text names when something has that
// name, else the first split at a '-' where both sides name something, from
// the start of what the left side names to the end of what the right side
// names. The name that could not be found is reported when nothing fits.
PassageParser::Range ReadRange(const std::string& text,
                               const std::function<PassageParser::Range(const std::string&)>& find,
                               std::string& missing) {
  const std::string whole = Trimmed(text);
  // Trying the whole text first lets a name that itself contains a hyphen be found before it is
  // split.
  if (const auto one = find(whole); one.first != 0) return one;
  missing = whole;
  // With staves "Alto-Sax" and "Oboe", the text "Alto-Sax-Oboe" fails at the first hyphen, as
  // nothing is called "Alto", and fits at the second. A find that throws, as FindStaves does for
  // an ambiguous name, ends the search at once.
  for (size_t dash = whole.find('-'); dash != std::string::npos; dash = whole.find('-', dash + 1)) {
    const std::string left = Trimmed(whole.substr(0, dash));
    const std::string right = Trimmed(whole.substr(dash + 1));
    const auto first = find(left);
    const auto last = find(right);
    if (first.first != 0 && last.first != 0) return {first.first, last.second};
    // Only the first split that fails replaces the whole text here, so "2-9" in a score without
    // staff 9 reports "9". Later splits leave that name alone.
    if (missing == whole) missing = first.first == 0 ? left : right;
  }
  return {0, 0};
}

bool AnswersTo(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return SameName(n, name); });
}

}  // namespace

PassageParser::Range PassageParser::Staves(const std::string& option,
                                           const std::string& text) const {
  std::string missing;
  const Range range = ReadRange(
      text, [&](const std::string& name) { return FindStaves(option, name); }, missing);
  if (range.first == 0) {
    // A mistyped number gets no suggestion, since Names leaves plain numbers out.
    const std::string near = IsPlainNumber(missing) ? "" : Suggestion::Phrase(missing, Names());
    throw ProgramError::OfOption(
        option, text,
        "the score has no staff \"" + missing + "\" (its staves: " + StaffList() + ")" + near);
  }
  // The order is judged by slot and not by staff number, so "4-2" is a valid range where staff 4
  // stands above staff 2.
  if (document_.SlotOfStaff(range.first, 0) > document_.SlotOfStaff(range.second, 0)) {
    throw ProgramError::OfOption(option, text,
                                 "the first staff comes after the last in score order");
  }
  return range;
}

PassageParser::Range PassageParser::Measures(const std::string& option,
                                             const std::string& text) const {
  std::string missing;
  const Range range = ReadRange(
      text,
      [&](const std::string& name) {
        const uint16_t measure = FindMeasure(name);
        // A measure that is not found becomes {0, 0}, which ReadRange takes as a miss.
        return Range{measure, measure};
      },
      missing);
  if (range.first == 0) {
    const std::string near =
        IsPlainNumber(missing) ? "" : Suggestion::CasedPhrase(missing, MeasureLabels());
    throw ProgramError::OfOption(option, text,
                                 "the score has no measure \"" + missing +
                                     "\" (its measures: " + score_.MeasureLabel(1) + "-" +
                                     score_.MeasureLabel(score_.MeasureCount()) + ")" + near);
  }
  // These are document measures and not labels, so the comparison holds even where the labels are
  // not in numeric order.
  if (range.first > range.second) {
    throw ProgramError::OfOption(option, text, "the first measure comes after the last");
  }
  return range;
}

// A plain number is the staff with that number whatever the staves are
// called; only a number that no staff has is looked for among the names,
// and a name that no staff answers to among the groups' names.
PassageParser::Range PassageParser::FindStaves(const std::string& option,
                                               const std::string& name) const {
  const auto staves = score_.Staves();
  if (IsPlainNumber(name)) {
    // The number stays a long for the comparison. Cut to uint16_t, 70000 would become 4464 and
    // could pick the wrong staff.
    const long number = std::stol(name);
    for (const auto& staff : staves) {
      if (staff.staff == number) return {staff.staff, staff.staff};
    }
  }
  std::vector<const OpenedScore::StaffName*> named;
  for (const auto& staff : staves) {
    if (AnswersTo(staff.names, name)) named.push_back(&staff);
  }
  // A name shared by several staves is refused instead of taking the first, and the message offers
  // the numbers, which FindStaves tries before any name.
  if (named.size() > 1) {
    std::vector<std::string> labels;
    std::vector<std::string> numbers;
    for (const auto* staff : named) {
      labels.push_back(staff->label);
      numbers.push_back(std::to_string(staff->staff));
    }
    throw ProgramError::OfOption(option, name,
                                 "more than one staff answers to this name (" +
                                     ListText::Join(labels) +
                                     "); give its number: " + ListText::Either(numbers));
  }
  if (!named.empty()) return {named.front()->staff, named.front()->staff};
  return FindGroup(option, name);
}

PassageParser::Range PassageParser::FindGroup(const std::string& option,
                                              const std::string& name) const {
  std::vector<OpenedScore::StaffGroup> named;
  // The groups are a temporary copy that lives as long as the loop, so they can be moved from.
  for (auto& group : score_.Groups()) {
    if (AnswersTo(group.names, name)) named.push_back(std::move(group));
  }
  if (named.empty()) return {0, 0};
  if (named.size() > 1) {
    std::vector<std::string> groups;
    for (const auto& group : named) {
      groups.push_back("the " + group.kind + " of " + GroupText(group.staves));
    }
    throw ProgramError::OfOption(option, name,
                                 "more than one group of staves answers to this name (" +
                                     ListText::Join(groups, 4) + "); name the staves instead");
  }
  const OpenedScore::StaffGroup& group = named.front();
  std::vector<uint16_t> slots;
  for (const uint16_t staff : group.staves) slots.push_back(document_.SlotOfStaff(staff, 0));
  std::sort(slots.begin(), slots.end());
  // Sorted slots without a gap span exactly as many places as there are staves. Slots 3, 4, 5 give
  // 5 - 3 + 1 = 3 and pass, while 3, 4, 6 give 4 for three staves and are refused.
  if (slots.back() - slots.front() + 1 != static_cast<int>(slots.size())) {
    throw ProgramError::OfOption(option, name,
                                 "the " + group.kind + "'s staves (" + GroupText(group.staves) +
                                     ") are not next to each other in score order, and a "
                                     "selection takes staves next to each other; name them one "
                                     "at a time");
  }
  // The ends are taken by slot, so the range runs from the top staff to the bottom one whatever
  // order the group lists them in.
  return {document_.StaffAtSlot(slots.front(), 0), document_.StaffAtSlot(slots.back(), 0)};
}

uint16_t PassageParser::FindMeasure(const std::string& name) const {
  // Splitting "5-" or "-5" leaves an empty side, which counts as not found without asking the
  // score.
  return name.empty() ? 0 : score_.FindMeasure(name);
}

std::vector<std::string> PassageParser::MeasureLabels() const {
  std::vector<std::string> labels;
  // The counter is wider than the measure number, because a uint16_t would wrap to 0 after 65535
  // and the loop would not end at that count.
  for (uint32_t measure = 1; measure <= score_.MeasureCount(); ++measure) {
    labels.push_back(score_.MeasureLabel(static_cast<uint16_t>(measure)));
  }
  return labels;
}

std::string PassageParser::GroupText(const std::vector<uint16_t>& staves) const {
  std::vector<std::string> labels;
  for (const uint16_t staff : staves) labels.push_back(score_.StaffLabel(staff));
  return ListText::Join(labels);
}

std::string PassageParser::StaffList() const {
  std::vector<std::string> labels;
  for (const auto& staff : score_.Staves()) labels.push_back(staff.label);
  return labels.empty() ? "none" : ListText::Join(labels);
}

std::vector<std::string> PassageParser::Names() const {
  std::vector<std::string> names;
  for (const auto& staff : score_.Staves()) {
    for (const auto& name : staff.names) {
      if (!IsPlainNumber(name)) names.push_back(name);
    }
  }
  for (const auto& group : score_.Groups()) {
    names.insert(names.end(), group.names.begin(), group.names.end());
  }
  return names;
}

}  // namespace hostprogram
