// Edits of an element's children that keep the file's indentation.
#pragma once

#include <pugixml.hpp>
#include <string>

namespace hostprogram {

// Removes and inserts child elements so that the result reads as if the file
// had been written that way: a removed child takes its indentation with it,
// an inserted child gets the indentation of its neighbours, and the first
// child of an element that had none is indented one step deeper than the
// element. A file written without indentation stays without.
class TreeEdit {
 public:
  // The whitespace-only text right before node, or "".
  static std::string IndentOf(pugi::xml_node node);

  static void Remove(pugi::xml_node child);
  // Inserts a new element (by name) or a copy of source before child, or at
  // the end when child is null.
  static pugi::xml_node InsertBefore(pugi::xml_node parent, pugi::xml_node child, const char* name);
  static pugi::xml_node InsertCopyBefore(pugi::xml_node parent, pugi::xml_node child,
                                         pugi::xml_node source);
  // Puts a new element in the place of child, which goes.
  static pugi::xml_node Replace(pugi::xml_node child, const char* name);
  // Removes, as Remove does, each element child of parent that keep (a
  // function of the child) does not keep.
  template <typename Keep>
  static void RemoveChildrenBut(pugi::xml_node parent, Keep keep) {
    for (auto child = parent.first_child(); child;) {
      const auto next = child.next_sibling();
      if (child.type() == pugi::node_element && !keep(child)) Remove(child);
      child = next;
    }
  }

 private:
  // Where an inserted element goes and the whitespace around it.
  struct Spot {
    pugi::xml_node before;  // insert before this node, else
    pugi::xml_node after;   // after this one, else append
    std::string leading;
    std::string trailing;
  };

  static Spot SpotFor(pugi::xml_node parent, pugi::xml_node child);
  static pugi::xml_node Indent(pugi::xml_node made, const Spot& spot);
  static std::string ChildIndent(pugi::xml_node parent);
};

}  // namespace hostprogram
