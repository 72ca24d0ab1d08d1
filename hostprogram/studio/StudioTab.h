// The score of one browser tab: its file as opened and after every command,
// the engraving of each state with the notes the command changed, the source
// the module accepted, and the place in the history that undo and redo move.
// Only the current state is held whole; every other state is kept as the
// change that leads back (or forward) to it, so that a long history of
// commands on a large score costs what the commands changed. Each state has
// a version number, so that an answer can carry the engraving as the change
// from the version the page holds.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "hostprogram/run/Passage.h"
#include "hostprogram/studio/TextPatch.h"

namespace hostprogram {

// One state of a tab's score.
struct StudioStep {
  // The score file's bytes, as the command line would have written them.
  std::string bytes;
  // MusicXML to engrave, with an id on every note; the ids of the notes the
  // step's command added or changed.
  std::string engraving;
  std::vector<std::string> changed;
  // The state before the step's command, engraved, and the ids of the notes
  // the command took away or changed; empty for the score as opened.
  std::string engravingBefore;
  std::vector<std::string> removed;
  // The command's answer; null for the score as opened.
  nlohmann::json answer;
};

// One tab's score and its history.
class StudioTab {
 public:
  // name is the file's name (no folder), mediaType that of the file it
  // saves, layout the description of its staves and measures.
  StudioTab(std::string name, std::string mediaType, nlohmann::json layout, StudioStep opened);

  const std::string& Name() const { return name_; }
  const std::string& MediaType() const { return mediaType_; }
  const nlohmann::json& Layout() const { return layout_; }
  // The current state whole, its engravings with their ids.
  StudioStep Current() const;
  // The current score file's bytes.
  const std::string& Bytes() const { return current_.bytes; }

  // The step becomes the current state; the states undone before it are
  // dropped.
  void Push(StudioStep step);
  bool CanUndo() const { return !back_.empty(); }
  bool CanRedo() const { return !forward_.empty(); }
  // false when there is nothing to undo (redo).
  bool Undo();
  bool Redo();

  // The source passage, set when the module accepted it.
  const std::optional<Passage>& Source() const { return source_; }
  void SetSource(std::optional<Passage> source, std::string text);

  // The engraving as the page holds it: the texts without their notes' ids,
  // which the page numbers itself from the ids' prefix, so that the change
  // of a command holds the measures it changed and not every id after them.
  struct Shown {
    uint64_t version = 0;
    std::string after;
    std::string afterIds;
    std::optional<std::string> before;
    std::string beforeIds;
  };
  // Worked out once per version, and kept while it is the current one.
  std::shared_ptr<const Shown> Engraving() const;
  uint64_t Version() const { return version_; }
  // An id of the current state that no other state of any tab of the
  // process has had: a new one with every step, undo and redo.
  uint64_t StateId() const { return stateId_; }

  // What the page shows: the layout, the source, undo and redo, the current
  // engraving whole with the last command's changes and answer.
  nlohmann::json State() const;
  // The same without the layout (which stays as the score was opened) and
  // with the engraving as patches that turn the one shown (the version the
  // page holds) into the current one: each text as the change
  // from the held text nearest it, {"from": "after" or "before", "at",
  // "remove", "insert"}, counted in UTF-16 units as the page's strings are
  // (nothing to work out where the version is the held one).
  nlohmann::json StateSince(const Shown& shown) const;

 private:
  // What turns one state into a neighbour: the patches of its texts, and
  // the neighbour's own changes and answer, which are small.
  // The change of an engraving, made on the texts without their notes' ids
  // (which a command renumbers after every note it adds or takes away),
  // with the prefix of the ids to number them again by; or, for a text that
  // numbering would not give back, on the texts as they are.
  //
  // An engraving as the tab keeps it: without its notes' ids and with the
  // prefix that numbering them gives the text back by, or, for a text that
  // numbering would not give back, as it is. Kept so, a state's texts are
  // taken apart once, when the state comes, and undo and redo only patch
  // them.
  struct Engraved {
    std::string text;
    std::optional<std::string> ids;

    static Engraved Of(const std::string& given);
    // The text as it was given.
    std::string Given() const;
  };
  struct EngravingChange {
    TextPatch patch;
    std::optional<std::string> ids;
  };
  // An engraving as the page holds it, without its notes' ids, and their
  // prefix.
  static std::string PlainOf(const Engraved& engraved, std::string& prefix);
  static EngravingChange EngravingBetween(const Engraved& from, const Engraved& to);
  static Engraved EngravingApplied(const Engraved& from, const EngravingChange& change);

  // One state as the tab keeps it.
  struct Held {
    std::string bytes;
    Engraved engraving;
    std::vector<std::string> changed;
    Engraved engravingBefore;
    std::vector<std::string> removed;
    nlohmann::json answer;
  };
  static Held HeldOf(StudioStep step);

  struct Change {
    TextPatch bytes;
    EngravingChange engraving;
    EngravingChange engravingBefore;
    std::vector<std::string> changed;
    std::vector<std::string> removed;
    nlohmann::json answer;
  };
  static Change Between(const Held& from, Held to);
  static Held Applied(const Held& from, Change change);
  // The state without its engraving, with or without the layout.
  nlohmann::json Outline(bool withLayout) const;
  // Moves to the state that the last change of from leads to, keeping the
  // way back in to.
  void Move(std::vector<Change>& from, std::vector<Change>& to);

  std::string name_;
  std::string mediaType_;
  nlohmann::json layout_;
  Held current_;
  // The changes back to the earlier states (the last leads to the one just
  // before), and forward to the states undone.
  std::vector<Change> back_;
  std::vector<Change> forward_;
  uint64_t version_ = 1;
  uint64_t stateId_;
  mutable std::shared_ptr<const Shown> shown_;
  std::optional<Passage> source_;
  std::string sourceText_;
};

}  // namespace hostprogram
