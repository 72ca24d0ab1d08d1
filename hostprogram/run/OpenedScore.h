// A score file opened into the simulated host's document, whatever its
// format: the names by which the user picks its staves and measures, the
// host version word it asks for, and writing the file back from the document
// after the module's commands. Each score file format provides one (see
// ScoreFileTypes); the host program knows nothing else of the format.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hostprogram/common/ProgramError.h"
#include "simhost/Document.h"

namespace hostprogram {

// One opened score; the document it filled is the host's.
class OpenedScore {
 public:
  // One staff of the document: its staff number, the label the grids show,
  // and every text by which the command line may pick it (case ignored);
  // and the part it belongs to as a musician names it (its name, else its
  // id), the part's id, unique in the score, and the staff's place among
  // the part's staves (staff 1 of 1 for a part of one staff).
  struct StaffName {
    uint16_t staff = 0;
    std::string label;
    std::vector<std::string> names;
    std::string part;
    std::string partId;
    uint16_t partStaff = 1;
    uint16_t partStaves = 1;
  };

  virtual ~OpenedScore() = default;

  // The kind of file the score is and is written as: its format's name
  // ("json", "musicxml"), the media type of the file, and its extension
  // (".json", ".musicxml", ".mxl").
  struct FileKind {
    std::string format;
    std::string mediaType;
    std::string extension;
  };
  virtual FileKind Kind() const = 0;

  // The staves, in slot order.
  virtual std::vector<StaffName> Staves() const = 0;

  // The label of a staff, its number when the score has no such staff.
  std::string StaffLabel(uint16_t staff) const {
    for (const auto& name : Staves()) {
      if (name.staff == staff) return name.label;
    }
    return std::to_string(staff);
  }

  // A remark the grids show with a staff's label, such as that a
  // transposing staff is shown at concert pitch; empty for none.
  virtual std::string StaffRemark(uint16_t /*staff*/) const { return ""; }

  // A named group of staves, such as a MusicXML part group ("Horns in
  // F") or a part of several staves ("Piano"): what it is ("part group",
  // "part"), the names the command line picks its staves by, as a range
  // (case ignored), and its staves.
  struct StaffGroup {
    std::string kind;
    std::vector<std::string> names;
    std::vector<uint16_t> staves;
  };
  virtual std::vector<StaffGroup> Groups() const { return {}; }

  // What the list of staves shows of a staff besides its number: its part's
  // id, its name, how it is written where it transposes, and its first
  // clef; each empty where the score gives none.
  struct StaffFacts {
    std::string partId;
    std::string name;
    std::string transposition;
    std::string clef;
  };
  virtual StaffFacts FactsOf(uint16_t /*staff*/) const { return {}; }

  // The document's measures run from 1 to MeasureCount(); the user names
  // them by their labels.
  virtual uint16_t MeasureCount() const = 0;
  virtual std::string MeasureLabel(uint16_t measure) const = 0;
  // The measure a label names, or 0 when none has it.
  virtual uint16_t FindMeasure(const std::string& label) const = 0;

  // The host version word the file asks for, if any.
  virtual std::optional<uint32_t> HostVersion() const = 0;

  // The percussion staves: they hold no pitches, so the document holds none
  // of their entries and no command writes into them.
  virtual std::set<uint16_t> PercussionStaves() const { return {}; }

  // Throws a ProgramError when a passage chosen as the source lies on one
  // staff that is a percussion staff, which holds no pitches for SET SOURCE
  // to take (a source over several staves is the module's to refuse).
  void CheckSourceHasPitches(const std::vector<uint16_t>& staves) const {
    if (staves.size() == 1 && PercussionStaves().count(staves.front())) {
      const uint16_t staff = staves.front();
      throw ProgramError("SET SOURCE", "staff " + StaffLabel(staff) +
                                           " is a percussion staff: it holds no pitches to take "
                                           "as the source");
    }
  }

  // Remarks to show the user once the score is open, such as what the
  // reader left out.
  virtual std::vector<std::string> Notices() const { return {}; }
  // The same remarks in one short line each, for a summary.
  virtual std::vector<std::string> BriefNotices() const { return Notices(); }

  // The document position of a position given on the command line, which
  // counts 1024 to a quarter note; a format whose document counts time in
  // other units converts it.
  virtual int32_t DocumentPosition(int32_t position) const { return position; }
  // A duration or position of the document in the command line's units,
  // for messages.
  virtual int64_t UserLength(int64_t length) const { return length; }

  // Throws a ProgramError unless pictures of the changed measures can be made
  // under the name prefix (before anything is run); SavePictures makes them
  // and returns the files it wrote. Only formats that can be engraved make
  // pictures.
  virtual void CheckPictures(const std::string& prefix) const {
    throw ProgramError(prefix, "pictures are made of MusicXML scores only");
  }
  virtual std::vector<std::string> SavePictures(const sim::Document&,
                                                const std::string& prefix) const {
    CheckPictures(prefix);
    return {};
  }

  // The notes that writing the score gives a sign although the command did
  // not write them, as a change before them altered how they read: one
  // place and pitch each.
  virtual std::vector<std::string> AddedSigns(const sim::Document&) const { return {}; }

  // Throws a ProgramError naming path when the score cannot be written there
  // (a name for another format, say), before anything is run.
  virtual void CheckOutputPath(const std::string& path) const = 0;

  // Writes the score as the document now holds it to path, whole or not at
  // all; throws a ProgramError naming path when that fails.
  virtual void Save(const sim::Document& document, const std::string& path) const = 0;

  // The bytes that Save writes to a file of the score's own kind.
  virtual std::string Written(const sim::Document& document) const = 0;

  // The score as the document now holds it in MusicXML for the engraver;
  // throws a ProgramError where the build does not engrave.
  virtual std::string EngravingText(const sim::Document& document) const = 0;

  // Whether a staff is written at another pitch than it sounds in a
  // measure, and the names of concert pitches (as the document holds them)
  // as that staff writes them there.
  virtual bool Transposes(uint16_t /*staff*/, uint16_t /*measure*/) const { return false; }
  virtual std::vector<std::string> WrittenNames(uint16_t /*staff*/, uint16_t /*measure*/,
                                                const std::vector<std::string>& concert) const {
    return concert;
  }
};

}  // namespace hostprogram
