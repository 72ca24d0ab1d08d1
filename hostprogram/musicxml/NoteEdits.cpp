/*
 * Records which notes of a parsed score text were changed, removed or added, and turns that record
 * into splices of the text. Spans and offsets are taken in the constructor, so it must run while
 * the tree still matches the text. Splices prints the notes as they stand when it is called, so
 * edits made after Changed or Add are included.
 */
#include "hostprogram/musicxml/NoteEdits.h"

#include <sstream>

namespace hostprogram {

// Only a reference to text is kept, so the string must outlive this object unchanged.
NoteEdits::NoteEdits(const std::string& text, pugi::xml_node root) : text_(text) {
  for (auto found : root.select_nodes("//note")) {
    spans_.emplace(found.node(), NodeSpan::Of(found.node(), text));
    byOffset_.emplace(found.node().offset_debug(), found.node());
  }
}

// A note added since is printed whole with the others added there.
void NoteEdits::Changed(pugi::xml_node note) {
  if (spans_.count(note)) changed_.insert(note);
}

// Only notes of the original text belong here; Splices looks up their span and throws
// std::out_of_range for others.
void NoteEdits::Removed(pugi::xml_node note) { removed_.insert(note); }

pugi::xml_node NoteEdits::Add(pugi::xml_node anchor, pugi::xml_node source) {
  auto& after = added_[anchor];
  // Starting from the last note added keeps call order: adding A, then B gives anchor, A, B.
  const auto last = after.empty() ? anchor : after.back();
  auto parent = anchor.parent();
  auto indent = parent.insert_child_after(pugi::node_pcdata, last);
  indent.set_value(IndentOf(anchor).c_str());
  auto made = parent.insert_copy_after(source, indent);
  after.push_back(made);
  return made;
}

const std::vector<pugi::xml_node>& NoteEdits::AddedAfter(pugi::xml_node anchor) const {
  static const std::vector<pugi::xml_node> kNone;
  const auto found = added_.find(anchor);
  return found == added_.end() ? kNone : found->second;
}

std::vector<Splice> NoteEdits::Splices() const {
  std::vector<Splice> splices;
  for (auto note : changed_) {
    // A removed note gives only its deletion; a replacement too would overlap it.
    if (removed_.count(note)) continue;
    const NodeSpan& span = spans_.at(note);
    splices.push_back({span.start, span.end, Print(note)});
  }
  for (auto note : removed_) {
    const NodeSpan& span = spans_.at(note);
    splices.push_back({span.spaceStart, span.end, ""});
  }
  for (const auto& [anchor, notes] : added_) {
    const NodeSpan& span = spans_.at(anchor);
    std::string text;
    for (auto note : notes) text += IndentOf(anchor) + Print(note);
    // The range is empty, so this inserts right behind the anchor, even when the anchor itself was
    // removed.
    splices.push_back({span.end, span.end, text});
  }
  return splices;
}

std::string NoteEdits::Print(pugi::xml_node node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

// The whitespace before a note of the text on its own line.
std::string NoteEdits::IndentOf(pugi::xml_node note) const {
  const NodeSpan& span = spans_.at(note);
  return text_.substr(span.spaceStart, span.start - span.spaceStart);
}

}  // namespace hostprogram
