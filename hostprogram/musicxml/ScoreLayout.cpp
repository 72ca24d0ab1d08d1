/*
 * Builds the table of a score's parts, staves and measures once, at construction, and answers
 * lookups from it afterwards. The constructor gives each part an unbroken run of document staves,
 * then resolves the part groups, which need those runs, and then takes the measure numbers of the
 * first part as those of the whole score. It throws unless there is at least one part and one
 * measure, and the lookups rely on both. User input is matched as text against the ids, names and
 * measure numbers of the file.
 */
#include "hostprogram/musicxml/ScoreLayout.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/model/ScoreGrid.h"

namespace hostprogram {

namespace {

// The whole text has to be a number: "2" gives 2, while "2.0", " 2" and the empty text of a
// missing element give the fallback.
int NumberOf(pugi::xml_node node, int fallback) {
  const std::string text = node.text().as_string();
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

// The highest staff the part uses: its <staves> counts and the <staff> of
// its notes that start a chord. A chord's further notes stand on its first
// note's staff, and a command may take them away.
uint16_t StaffCountOf(pugi::xml_node part) {
  // Starting at 1 gives a part without any staff information one staff, and keeps zero or negative
  // numbers from lowering the count.
  int count = 1;
  for (auto measure : part.children("measure")) {
    for (auto attributes : measure.children("attributes")) {
      count = std::max(count, NumberOf(attributes.child("staves"), 1));
    }
    for (auto note : measure.children("note")) {
      if (!note.child("chord")) count = std::max(count, NumberOf(note.child("staff"), 1));
    }
  }
  // The limit is applied before the narrowing, so a huge number in the file cannot wrap round to a
  // small count.
  return static_cast<uint16_t>(std::min(count, 64));
}

}  // namespace

ScoreLayout::ScoreLayout(const ScoreTree& tree) : fileName_(tree.FileName()) {
  const auto root = tree.Root();
  const auto list = root.child("part-list");
  uint16_t next = 1;
  for (auto element : root.children("part")) {
    Part part;
    part.id = element.attribute("id").value();
    const auto entry = list.find_child_by_attribute("score-part", "id", part.id.c_str());
    if (!entry) {
      throw ProgramError(tree.Where(element), "part " + part.id + " has no entry in the part list");
    }
    part.name = ScoreGrid::OneLine(entry.child("part-name").text().as_string());
    part.staffCount = StaffCountOf(element);
    part.firstStaff = next;
    part.element = element;
    // The sum is computed as an int, so it is tested before it is narrowed to 16 bits below.
    if (next + part.staffCount > std::numeric_limits<int16_t>::max()) {
      throw ProgramError(tree.Where(element), "too many staves");
    }
    next = static_cast<uint16_t>(next + part.staffCount);
    parts_.push_back(part);
  }
  // next is one past the last staff given out: parts of 2 and 1 staves move it from 1 to 3 to 4,
  // which makes 3 staves.
  staffCount_ = static_cast<uint16_t>(next - 1);
  if (parts_.empty()) throw ProgramError(fileName_, "the score has no parts");
  // The groups are stored as document staves, so parts_ has to be complete, with every firstStaff
  // set, before this call.
  ReadGroups(list);
  for (auto measure : parts_.front().element.children("measure")) {
    measureNumbers_.push_back(measure.attribute("number").value());
  }
  if (measureNumbers_.empty()) throw ProgramError(fileName_, "the score has no measures");
  if (measureNumbers_.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max())) {
    throw ProgramError(fileName_, "too many measures");
  }
  // Only the number of measures is compared. Where the parts number their measures differently,
  // the first part's numbers count.
  for (const auto& part : parts_) {
    const auto measures = static_cast<size_t>(std::distance(
        part.element.children("measure").begin(), part.element.children("measure").end()));
    if (measures != measureNumbers_.size()) {
      throw ProgramError(tree.Where(part.element),
                         "part " + part.id + " has " + std::to_string(measures) +
                             " measures, part " + parts_.front().id + " has " +
                             std::to_string(measureNumbers_.size()));
    }
  }
}

// The runs of staves adjoin, so at most one part matches. A staff outside all of them, 0 included,
// gives the last part.
const ScoreLayout::Part& ScoreLayout::PartOfStaff(uint16_t staff) const {
  for (const auto& part : parts_) {
    if (staff >= part.firstStaff && staff < part.firstStaff + part.staffCount) return part;
  }
  return parts_.back();
}

std::string ScoreLayout::DescribeStaff(uint16_t staff) const {
  const Part& part = PartOfStaff(staff);
  std::string text = "part " + part.id;
  if (!part.name.empty() && part.name != part.id) text += " (" + part.name + ")";
  // Turns the document staff back into the part's own: with firstStaff 3, document staff 4 is
  // staff 2.
  return text + " staff " + std::to_string(staff - part.firstStaff + 1);
}

ScoreLayout::StaffRange ScoreLayout::FindStaves(std::string_view name) const {
  const size_t colon = name.rfind(':');
  // The whole name is tried before it is split, so a part that is itself called "Piano:2" is found
  // under that name. The split is at the last colon, which leaves earlier colons to the part's
  // name.
  const Part* part = FindPart(name);
  if (part != nullptr) {
    return {part->firstStaff, static_cast<uint16_t>(part->firstStaff + part->staffCount - 1)};
  }
  if (colon != std::string_view::npos) part = FindPart(name.substr(0, colon));
  if (part == nullptr) {
    throw ProgramError(fileName_, "no part with the id or name '" + std::string(name) +
                                      "' (parts: " + PartList() + ")");
  }
  const std::string_view number = name.substr(colon + 1);
  int staff = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), staff);
  // The test against end refuses trailing characters, as in "2x"; an empty number, as in "Piano:",
  // already fails in from_chars.
  if (error != std::errc() || end != number.data() + number.size() || staff < 1 ||
      staff > part->staffCount) {
    throw ProgramError(fileName_, "part " + part->id + " has no staff '" + std::string(number) +
                                      "' (staves 1-" + std::to_string(part->staffCount) + ")");
  }
  const auto document = static_cast<uint16_t>(part->firstStaff + staff - 1);
  return {document, document};
}

uint16_t ScoreLayout::MeasureOf(std::string_view number) const {
  const auto it = std::find(measureNumbers_.begin(), measureNumbers_.end(), number);
  // The index is moved up by one, which leaves 0 free to mean not found. Numbers are compared as
  // text, so "01" does not find measure "1".
  return it == measureNumbers_.end() ? 0 : static_cast<uint16_t>(it - measureNumbers_.begin() + 1);
}

uint16_t ScoreLayout::FindMeasure(std::string_view number) const {
  const uint16_t measure = MeasureOf(number);
  if (measure == 0) {
    throw ProgramError(fileName_, "measure " + std::string(number) +
                                      " is not in the score (measures " + measureNumbers_.front() +
                                      " to " + measureNumbers_.back() + ")");
  }
  return measure;
}

const ScoreLayout::Part* ScoreLayout::FindPart(std::string_view name) const {
  // Ids are searched through all parts before any name, so a part whose name equals a later part's
  // id does not hide that part.
  for (const auto& part : parts_) {
    if (part.id == name) return &part;
  }
  for (const auto& part : parts_) {
    if (part.name == name) return &part;
  }
  return nullptr;
}

void ScoreLayout::ReadGroups(pugi::xml_node list) {
  // Holds indexes rather than pointers, because groups_ may reallocate as it grows.
  std::map<std::string, size_t> open;  // the groups open, by their numbers
  for (auto child : list.children()) {
    const std::string tag = child.name();
    const std::string number = child.attribute("number").as_string("1");
    const std::string type = child.attribute("type").value();
    if (tag == "part-group" && type == "start") {
      // A start whose number is still open takes the number over: the earlier group stays in
      // groups_ but receives no further parts.
      open[number] = groups_.size();
      groups_.push_back({ScoreGrid::OneLine(child.child("group-name").text().as_string()), {}});
    } else if (tag == "part-group" && type == "stop") {
      open.erase(number);
    } else if (tag == "score-part") {
      const auto part = std::find_if(parts_.begin(), parts_.end(), [&](const Part& p) {
        return p.id == child.attribute("id").value();
      });
      if (part == parts_.end()) continue;
      // Groups may nest or overlap, so the part's staves go to every group open at this point.
      for (const auto& [ignored, index] : open) {
        for (uint16_t n = 0; n < part->staffCount; ++n) {
          groups_[index].staves.push_back(static_cast<uint16_t>(part->firstStaff + n));
        }
      }
    }
  }
  // Done only after the loop, since removing a group earlier would shift the indexes held in open.
  // Until then unnamed groups are collected like the others.
  std::erase_if(groups_,
                [](const Group& group) { return group.name.empty() || group.staves.empty(); });
}

std::string ScoreLayout::PartList() const {
  std::string text;
  for (const auto& part : parts_) {
    if (!text.empty()) text += ", ";
    text += part.id;
    if (!part.name.empty()) text += " " + part.name;
  }
  return text;
}

}  // namespace hostprogram
