#include "hostprogram/musicxml/MeasureExcerpt.h"

#include <map>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

namespace hostprogram {

namespace {

// The attributes in effect, by kind (and by staff number where a kind is
// given per staff).
using Attributes = std::map<std::string, pugi::xml_node>;

std::string KindOf(pugi::xml_node child) {
  return std::string(child.name()) + "#" + child.attribute("number").value();
}

void Collect(pugi::xml_node measure, Attributes& attributes) {
  for (auto element : measure.children("attributes")) {
    for (auto child : element.children()) {
      if (child.type() == pugi::node_element) attributes[KindOf(child)] = child;
    }
  }
}

// Puts the attributes in effect at the start of measure into its first
// <attributes>, where the measure does not give them itself.
void CarryInto(pugi::xml_node measure, const Attributes& attributes) {
  auto target = measure.child("attributes");
  if (!target) target = measure.prepend_child("attributes");
  Attributes own;
  Collect(measure, own);
  static const std::vector<std::string> kOrder = {"divisions", "key",  "time",
                                                  "staves",    "clef", "transpose"};
  pugi::xml_node last;
  for (const auto& name : kOrder) {
    for (const auto& [kind, node] : attributes) {
      if (node.name() != name || own.count(kind) != 0) continue;
      last = last ? target.insert_copy_after(node, last) : target.prepend_copy(node);
    }
  }
}

}  // namespace

std::string MeasureExcerpt::Of(const std::string& text, uint16_t first, uint16_t last) {
  pugi::xml_document document;
  document.load_buffer(text.data(), text.size());
  for (auto part : document.document_element().children("part")) {
    Attributes attributes;
    std::vector<pugi::xml_node> dropped;
    uint16_t index = 0;
    for (auto measure : part.children("measure")) {
      ++index;
      if (index < first) Collect(measure, attributes);
      if (index == first) CarryInto(measure, attributes);
      if (index < first || index > last) dropped.push_back(measure);
    }
    for (auto measure : dropped) part.remove_child(measure);
  }
  std::ostringstream out;
  document.save(out, "  ");
  return out.str();
}

}  // namespace hostprogram
