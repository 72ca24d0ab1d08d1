/*
 * Walks each part once in document order, matches starts of ties and slurs with their stops, and
 * stores each pair under both notes. PartnersOf reads that map, and CutPartnersOf uses it to edit
 * the partner notes through NoteEditor. The map is built once and only MoveSlurs alters it, so
 * cutting changes the tree but leaves the stored links as they were.
 */
#include "hostprogram/musicxml/NoteLinks.h"

#include <set>
#include <tuple>

#include "hostprogram/musicxml/NoteEditor.h"

namespace hostprogram {

namespace {

// The types of a note's ties, from its <tie> and its <tied> notations.
std::set<std::string> TieTypes(pugi::xml_node note) {
  // A set, so a tie written both as <tie> and as <tied> counts once.
  std::set<std::string> types;
  for (auto tie : note.children("tie")) types.insert(tie.attribute("type").value());
  for (auto notations : note.children("notations")) {
    for (auto tied : notations.children("tied")) types.insert(tied.attribute("type").value());
  }
  return types;
}

using TieKey = std::tuple<std::string, std::string, std::string, std::string>;

// Missing parts get defaults so that equal pitches compare equal: F with <alter>1 in octave 4 and
// no <staff> gives "1", "F", "1", "4". The voice is not part of the key.
TieKey TieKeyOf(pugi::xml_node note) {
  const auto pitch = note.child("pitch");
  return {note.child("staff") ? note.child_value("staff") : "1", pitch.child_value("step"),
          pitch.child("alter") ? pitch.child_value("alter") : "0", pitch.child_value("octave")};
}

std::string SlurNumber(pugi::xml_node slur) {
  return slur.attribute("number") ? slur.attribute("number").value() : "1";
}

}  // namespace

NoteLinks::NoteLinks(pugi::xml_node root) {
  for (auto part : root.children("part")) Pair(part);
}

// The open lists span the whole part, so links cross barlines. A stop takes the latest open start;
// one without a partner is left unlinked.
void NoteLinks::Pair(pugi::xml_node part) {
  std::map<TieKey, std::vector<pugi::xml_node>> openTies;
  std::map<std::string, std::vector<pugi::xml_node>> openSlurs;
  for (auto measure : part.children("measure")) {
    for (auto note : measure.children("note")) {
      if (note.child("pitch")) {
        const auto types = TieTypes(note);
        auto& open = openTies[TieKeyOf(note)];
        // The stop is handled before the start. In a run of three tied notes the middle one closes
        // the first tie and then opens the second; the other order would link it to itself.
        if (types.count("stop") && !open.empty()) {
          Link(open.back(), note, true, "");
          open.pop_back();
        }
        if (types.count("start")) open.push_back(note);
      }
      for (auto notations : note.children("notations")) {
        for (auto slur : notations.children("slur")) {
          const std::string type = slur.attribute("type").value();
          auto& open = openSlurs[SlurNumber(slur)];
          if (type == "stop" && !open.empty()) {
            Link(open.back(), note, false, SlurNumber(slur));
            open.pop_back();
          } else if (type == "start") {
            open.push_back(note);
          }
        }
      }
    }
  }
}

void NoteLinks::Link(pugi::xml_node start, pugi::xml_node stop, bool tie,
                     const std::string& number) {
  // Each record describes the far end, so the start note stores a "stop" and the stop note a
  // "start".
  partners_[start].push_back({stop, tie, number, "stop"});
  partners_[stop].push_back({start, tie, number, "start"});
}

std::vector<NoteLinks::End> NoteLinks::PartnersOf(pugi::xml_node note, Kinds kinds) const {
  std::vector<End> ends;
  const auto found = partners_.find(note);
  if (found == partners_.end()) return ends;
  for (const End& end : found->second) {
    const bool counts = end.tie ? kinds != Kinds::kSlurs : kinds != Kinds::kTies;
    if (counts) ends.push_back(end);
  }
  return ends;
}

// The note itself is not edited. A partner joined by both a tie and a slur appears twice in the
// result.
std::vector<pugi::xml_node> NoteLinks::CutPartnersOf(pugi::xml_node note, Kinds kinds) const {
  std::vector<pugi::xml_node> changed;
  for (const End& end : PartnersOf(note, kinds)) {
    NoteEditor partner(end.note);
    if (end.tie) {
      partner.RemoveTie(end.type);
    } else {
      partner.RemoveSlur(end.number, end.type);
    }
    changed.push_back(end.note);
  }
  return changed;
}

// Rewrites only the stored links, not the XML; ties stay with from. to must be a different note,
// because its list grows while from's is being walked.
void NoteLinks::MoveSlurs(pugi::xml_node from, pugi::xml_node to) {
  auto& own = partners_[from];
  for (auto end = own.begin(); end != own.end();) {
    if (end->tie) {
      ++end;
      continue;
    }
    // The partner's record has to point to the new note too, or the two directions would disagree.
    for (End& back : partners_[end->note]) {
      if (!back.tie && back.note == from) back.note = to;
    }
    partners_[to].push_back(*end);
    end = own.erase(end);
  }
}

}  // namespace hostprogram
