/*
 * Sorts the children of a <note> by name against fixed lists, and strips <notations> elements by
 * that sorting. The name tests are plain lookups, and a name in none of the lists answers false to
 * each test. FilterNotations can leave a <notations> with nothing in it, so RemoveEmptyNotations
 * belongs after it. SignOf and EndsATie only read the note.
 */
#include "hostprogram/musicxml/NoteContent.h"

#include <algorithm>
#include <array>

#include "hostprogram/model/AccidentalSigns.h"
#include "hostprogram/musicxml/TreeEdit.h"

namespace hostprogram {

namespace {

constexpr std::array<std::string_view, 8> kRhythm = {"grace", "cue", "duration",          "voice",
                                                     "type",  "dot", "time-modification", "staff"};
constexpr std::array<std::string_view, 3> kChordLevel = {"stem", "beam", "lyric"};
constexpr std::array<std::string_view, 10> kNoteNotations = {
    "tied", "glissando", "slide",    "fingering", "string",
    "fret", "hammer-on", "pull-off", "bend",      "tap"};
constexpr std::array<std::string_view, 2> kRestNotations = {"fermata", "tuplet"};

template <size_t N>
bool Holds(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool HasElementChild(pugi::xml_node node) {
  for (auto child : node.children()) {
    if (child.type() == pugi::node_element) return true;
  }
  return false;
}

}  // namespace

bool NoteContent::IsRhythm(std::string_view name) { return Holds(kRhythm, name); }

bool NoteContent::IsChordLevel(std::string_view name) { return Holds(kChordLevel, name); }

bool NoteContent::IsNoteNotation(std::string_view name) { return Holds(kNoteNotations, name); }

bool NoteContent::IsRestNotation(std::string_view name) { return Holds(kRestNotations, name); }

// The test compares the list lookup with keepNote, so one pass serves both directions. With
// keepNote false, a <technical> holding <fingering> and <up-bow> loses the <fingering> and stays
// for the <up-bow>; with keepNote true it is the other way round.
void NoteContent::FilterNotations(pugi::xml_node notations, bool keepNote) {
  TreeEdit::RemoveChildrenBut(notations, [&](pugi::xml_node child) {
    if (std::string_view(child.name()) != "technical") {
      return IsNoteNotation(child.name()) == keepNote;
    }
    // The nested items go first, because whether <technical> itself stays depends on what is left
    // in it.
    TreeEdit::RemoveChildrenBut(
        child, [&](pugi::xml_node item) { return IsNoteNotation(item.name()) == keepNote; });
    return HasElementChild(child);
  });
}

void NoteContent::RemoveEmptyNotations(pugi::xml_node note) {
  for (auto notations = note.child("notations"); notations;) {
    // The next sibling is fetched before the removal, since a removed node no longer leads to its
    // siblings.
    const auto next = notations.next_sibling("notations");
    if (!HasElementChild(notations)) TreeEdit::Remove(notations);
    notations = next;
  }
}

std::optional<int> NoteContent::SignOf(pugi::xml_node note) {
  const auto accidental = note.child("accidental");
  if (!accidental || std::string_view(accidental.attribute("print-object").value()) == "no") {
    return std::nullopt;
  }
  const auto alteration = AccidentalSigns::AlterationOf(accidental.child_value());
  // A sign without an alteration of its own falls back to <alter>, and a missing <alter> counts as
  // 0.
  return alteration ? *alteration : note.child("pitch").child("alter").text().as_int(0);
}

bool NoteContent::EndsATie(pugi::xml_node note) {
  for (auto tie : note.children("tie")) {
    if (std::string_view(tie.attribute("type").value()) == "stop") return true;
  }
  for (auto notations : note.children("notations")) {
    for (auto tied : notations.children("tied")) {
      if (std::string_view(tied.attribute("type").value()) == "stop") return true;
    }
  }
  return false;
}

}  // namespace hostprogram
