/*
 * Inserts, removes and replaces child elements together with the whitespace text around them. Both
 * insertions let SpotFor choose the place and the whitespace, put the element into the tree, and
 * leave it to Indent to add the text nodes. The indentation is read from sibling text nodes, so
 * the tree must have been parsed with its whitespace kept.
 */
#include "hostprogram/musicxml/TreeEdit.h"

namespace hostprogram {

namespace {

constexpr const char* kStep = "  ";

bool IsSpaceText(pugi::xml_node node) {
  if (node.type() != pugi::node_pcdata) return false;
  for (const char* c = node.value(); *c != 0; ++c) {
    if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n') return false;
  }
  return true;
}

pugi::xml_node LastElement(pugi::xml_node parent) {
  for (auto node = parent.last_child(); node; node = node.previous_sibling()) {
    if (node.type() == pugi::node_element) return node;
  }
  return {};
}

void AddText(pugi::xml_node parent, pugi::xml_node next, const std::string& text) {
  // No node is made for empty text, which keeps an unindented file unindented.
  if (text.empty()) return;
  auto node = next ? parent.insert_child_before(pugi::node_pcdata, next)
                   : parent.append_child(pugi::node_pcdata);
  node.set_value(text.c_str());
}

}  // namespace

std::string TreeEdit::IndentOf(pugi::xml_node node) {
  const auto before = node.previous_sibling();
  return before && IsSpaceText(before) ? before.value() : "";
}

void TreeEdit::Remove(pugi::xml_node child) {
  auto parent = child.parent();
  const auto before = child.previous_sibling();
  // The whitespace after child stays and now indents whatever follows, be it a sibling or the
  // parent's closing tag.
  if (before && IsSpaceText(before)) parent.remove_child(before);
  parent.remove_child(child);
}

pugi::xml_node TreeEdit::InsertBefore(pugi::xml_node parent, pugi::xml_node child,
                                      const char* name) {
  const Spot spot = SpotFor(parent, child);
  if (spot.before) return Indent(parent.insert_child_before(name, spot.before), spot);
  if (spot.after) return Indent(parent.insert_child_after(name, spot.after), spot);
  return Indent(parent.append_child(name), spot);
}

pugi::xml_node TreeEdit::InsertCopyBefore(pugi::xml_node parent, pugi::xml_node child,
                                          pugi::xml_node source) {
  const Spot spot = SpotFor(parent, child);
  if (spot.before) return Indent(parent.insert_copy_before(source, spot.before), spot);
  if (spot.after) return Indent(parent.insert_copy_after(source, spot.after), spot);
  return Indent(parent.append_copy(source), spot);
}

pugi::xml_node TreeEdit::Replace(pugi::xml_node child, const char* name) {
  auto parent = child.parent();
  // The new element goes in while child still marks the place; the whitespace on both sides is
  // left alone.
  auto made = parent.insert_child_before(name, child);
  parent.remove_child(child);
  return made;
}

TreeEdit::Spot TreeEdit::SpotFor(pugi::xml_node parent, pugi::xml_node child) {
  Spot spot;
  if (child) {
    spot.before = child;
    // The new element takes over the whitespace already before child, so child needs a copy of it:
    // "\n  <b/>" becomes "\n  <a/>\n  <b/>".
    spot.trailing = IndentOf(child);
    return spot;
  }
  const auto last = LastElement(parent);
  if (last) {
    spot.after = last;
    spot.leading = IndentOf(last);
    return spot;
  }
  spot.leading = ChildIndent(parent);
  // Without child elements, the closing tag needs an indentation of its own unless whitespace
  // already ends the parent. In that case the new element goes before that whitespace, which then
  // serves the closing tag.
  if (!spot.leading.empty() && !(parent.last_child() && IsSpaceText(parent.last_child()))) {
    spot.trailing = IndentOf(parent);
  }
  if (parent.last_child() && IsSpaceText(parent.last_child())) spot.before = parent.last_child();
  return spot;
}

pugi::xml_node TreeEdit::Indent(pugi::xml_node made, const Spot& spot) {
  auto parent = made.parent();
  AddText(parent, made, spot.leading);
  AddText(parent, made.next_sibling(), spot.trailing);
  return made;
}

std::string TreeEdit::ChildIndent(pugi::xml_node parent) {
  const std::string own = IndentOf(parent);
  if (own.empty()) return "";
  const std::string outer = IndentOf(parent.parent());
  if (!outer.empty() && own.size() > outer.size() && own.compare(0, outer.size(), outer) == 0) {
    // One step is what the parent has beyond its own parent: with "\n  " outside and "\n    "
    // here, children get a line feed and six spaces.
    return own + own.substr(outer.size());
  }
  return own + kStep;
}

}  // namespace hostprogram
