// The parts, staves and measures of a partwise score, and how the user names
// them.
#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "hostprogram/musicxml/ScoreTree.h"

namespace hostprogram {

// Document staves are numbered 1, 2, ... in score order: the parts in file
// order and within a part its staves in order, so that staff n sits in slot
// n. Document measures are numbered 1, 2, ... in file order; the user sees
// and names them by the file's measure numbers.
class ScoreLayout {
 public:
  struct Part {
    std::string id;
    std::string name;  // the <part-name>, on one line
    uint16_t staffCount = 1;
    uint16_t firstStaff = 1;  // document staff of the part's staff 1
    pugi::xml_node element;   // the <part>
  };

  // A part group of the part list that has a name (its <group-name>, on
  // one line): the document staves of its parts, in the part list's order.
  struct Group {
    std::string name;
    std::vector<uint16_t> staves;
  };

  // Document staves first..last.
  struct StaffRange {
    uint16_t first = 0;
    uint16_t last = 0;
  };

  // Throws ProgramError when a part has no entry in the part list or the
  // parts have different numbers of measures.
  explicit ScoreLayout(const ScoreTree& tree);

  const std::vector<Part>& Parts() const { return parts_; }
  // The named part groups, in the order they start.
  const std::vector<Group>& Groups() const { return groups_; }
  uint16_t StaffCount() const { return staffCount_; }
  uint16_t MeasureCount() const { return static_cast<uint16_t>(measureNumbers_.size()); }
  // The file's number of document measure m (1-based).
  const std::string& MeasureNumber(uint16_t measure) const { return measureNumbers_[measure - 1]; }

  const Part& PartOfStaff(uint16_t staff) const;
  // "part P2 (Piano) staff 1"
  std::string DescribeStaff(uint16_t staff) const;

  // Staves by part id or part name, optionally with ":n" for the part's staff
  // n: "P1", "Soprano", "Piano:2". A part without a staff number gives all its
  // staves. Throws ProgramError naming the file for an unknown part or
  // staff.
  StaffRange FindStaves(std::string_view name) const;
  // The document measure of the file's measure number (the first measure that
  // carries it). Throws ProgramError when no measure has it.
  uint16_t FindMeasure(std::string_view number) const;
  // The same, 0 when no measure has it.
  uint16_t MeasureOf(std::string_view number) const;

 private:
  const Part* FindPart(std::string_view name) const;
  // The groups of the part list: each <part-group type="start"> opens the
  // group of its number, which takes every part listed until the
  // <part-group type="stop"> of that number.
  void ReadGroups(pugi::xml_node list);
  std::string PartList() const;

  std::string fileName_;
  std::vector<Part> parts_;
  std::vector<Group> groups_;
  std::vector<std::string> measureNumbers_;
  uint16_t staffCount_ = 0;
};

}  // namespace hostprogram
