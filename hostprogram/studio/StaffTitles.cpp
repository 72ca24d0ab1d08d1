#include "hostprogram/studio/StaffTitles.h"

#include <cctype>

#include "hostprogram/common/LetterCase.h"

namespace hostprogram {

namespace {

std::string Lower(std::string text) { return LetterCase::Lower(std::move(text)); }

// Whether the parts that share a name are told apart by their numbers among
// them: not where the name ends in a number already, nor where a numbered
// name would read as another part's name.
bool Numbered(const std::string& name, int parts, const std::map<std::string, int>& sharing) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name.back()))) return false;
  for (int n = 1; n <= parts; ++n) {
    if (sharing.count(name + " " + std::to_string(n)) != 0) return false;
  }
  return true;
}

// Each part's name, told apart from the names of other parts: a name that
// several parts share takes the part's number among them ("Trombone 2"),
// else the part's id ("Horn 1 (P3)").
std::map<std::string, std::string> PartTitles(const std::vector<OpenedScore::StaffName>& staves) {
  std::vector<const OpenedScore::StaffName*> parts;
  std::map<std::string, int> sharing;
  for (const auto& staff : staves) {
    if (staff.partStaff != 1) continue;
    parts.push_back(&staff);
    ++sharing[Lower(staff.part)];
  }
  std::map<std::string, std::string> titles;
  std::map<std::string, int> counted;
  for (const auto* part : parts) {
    const std::string name = Lower(part->part);
    const int count = sharing[name];
    std::string& title = titles[part->partId];
    title = part->part;
    if (count == 1) continue;
    if (Numbered(name, count, sharing)) {
      title.append(" ").append(std::to_string(++counted[name]));
    } else {
      title.append(" (").append(part->partId).append(")");
    }
  }
  return titles;
}

std::string PlaceInPart(const OpenedScore::StaffName& staff) {
  if (staff.partStaves == 1) return "";
  if (staff.partStaff == 1) return ", upper staff";
  if (staff.partStaff == 2) return ", lower staff";
  return ", staff " + std::to_string(staff.partStaff);
}

}  // namespace

StaffTitles::StaffTitles(const std::vector<OpenedScore::StaffName>& staves) {
  const auto parts = PartTitles(staves);
  for (const auto& staff : staves) {
    const auto part = parts.find(staff.partId);
    const std::string title = part == parts.end() ? staff.part : part->second;
    titles_[staff.staff] = title + PlaceInPart(staff);
  }
}

std::string StaffTitles::Of(uint16_t staff) const {
  const auto found = titles_.find(staff);
  return found == titles_.end() ? std::to_string(staff) : found->second;
}

std::string StaffTitles::Describe(const Passage& passage, const OpenedScore& score) const {
  std::string text = Of(passage.firstStaff);
  if (passage.lastStaff != passage.firstStaff) text += " to " + Of(passage.lastStaff);
  const std::string first = score.MeasureLabel(passage.firstMeasure);
  text += passage.firstMeasure == passage.lastMeasure
              ? ", measure " + first
              : ", measures " + first + "-" + score.MeasureLabel(passage.lastMeasure);
  if (passage.startPosition != 0)
    text += ", from position " + std::to_string(passage.startPosition);
  if (passage.endPosition != Passage::kMeasureEnd) {
    text += ", to position " + std::to_string(passage.endPosition);
  }
  return text;
}

}  // namespace hostprogram
