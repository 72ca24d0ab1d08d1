// The <note> elements that a writing changed, removed or added.
#pragma once

#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "hostprogram/musicxml/NodeSpan.h"
#include "hostprogram/musicxml/Splice.h"

namespace hostprogram {

// Keeps account of the edits made to the notes of a tree parsed from a score
// text, and gives the edits of the text that do the same to the bytes of
// those notes alone. A removed note stays in the tree (so that the nodes
// that refer to it stay valid) but no longer counts; a new note goes into
// the tree after the note it follows.
class NoteEdits {
 public:
  // The spans of every note of the tree are taken before anything changes.
  NoteEdits(const std::string& text, pugi::xml_node root);

  // The note of this tree that stands where a note of another tree parsed
  // from the same text stands.
  pugi::xml_node Counterpart(pugi::xml_node note) const {
    return byOffset_.at(note.offset_debug());
  }

  // A note whose content changed.
  void Changed(pugi::xml_node note);
  void Removed(pugi::xml_node note);
  bool IsRemoved(pugi::xml_node note) const { return removed_.count(note) > 0; }
  // Puts a copy of source after note of the text anchor (after the notes
  // added there before), indented like anchor, and returns it.
  pugi::xml_node Add(pugi::xml_node anchor, pugi::xml_node source);
  // The notes added after anchor, in order.
  const std::vector<pugi::xml_node>& AddedAfter(pugi::xml_node anchor) const;

  // The edits of the text; each changed note is printed as the tree holds it.
  std::vector<Splice> Splices() const;

 private:
  static std::string Print(pugi::xml_node node);
  std::string IndentOf(pugi::xml_node note) const;

  const std::string& text_;
  std::map<pugi::xml_node, NodeSpan> spans_;
  std::map<ptrdiff_t, pugi::xml_node> byOffset_;
  std::set<pugi::xml_node> changed_;
  std::set<pugi::xml_node> removed_;
  std::map<pugi::xml_node, std::vector<pugi::xml_node>> added_;
};

}  // namespace hostprogram
