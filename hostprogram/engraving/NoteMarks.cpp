#include "hostprogram/engraving/NoteMarks.h"

#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string_view>

#include "hostprogram/common/ProgramError.h"

namespace hostprogram {

namespace {

// The declaration and the doctype are kept as nodes so that saving writes them out again.
constexpr unsigned kParse = pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype;

using Notes = std::vector<pugi::xml_node>;
using Measures = std::vector<Notes>;

void Parse(pugi::xml_document& document, const std::string& text, const std::string& which) {
  const auto result = document.load_buffer(text.data(), text.size(), kParse);
  if (!result || !document.child("score-partwise")) {
    throw ProgramError(which, "not a partwise MusicXML score");
  }
}

// The note elements of every measure of every part, parts and measures in
// file order.
Measures MeasuresOf(const pugi::xml_document& document) {
  Measures measures;
  for (const auto& part : document.child("score-partwise").children("part")) {
    for (const auto& measure : part.children("measure")) {
      Notes notes;
      for (const auto& note : measure.children("note")) notes.push_back(note);
      measures.push_back(std::move(notes));
    }
  }
  return measures;
}

// Each note as compact XML, the form in which notes are compared. A difference in any child or
// attribute makes two notes unequal, but white space between elements does not, since parsing
// drops it.
std::vector<std::string> Texts(const Notes& notes) {
  std::vector<std::string> texts;
  for (const auto& note : notes) {
    std::ostringstream text;
    note.print(text, "", pugi::format_raw);
    texts.push_back(text.str());
  }
  return texts;
}

// The text of each measure, in file order: from its start tag to the next
// measure's (the last to the end of the text); empty where the parser kept
// no place.
std::vector<std::string_view> MeasureTexts(const pugi::xml_document& document,
                                           const std::string& text) {
  std::vector<ptrdiff_t> starts;
  for (const auto& part : document.child("score-partwise").children("part")) {
    for (const auto& measure : part.children("measure")) starts.push_back(measure.offset_debug());
  }
  std::vector<std::string_view> texts;
  for (size_t i = 0; i < starts.size(); ++i) {
    const ptrdiff_t end =
        i + 1 < starts.size() ? starts[i + 1] : static_cast<ptrdiff_t>(text.size());
    const bool placed = starts[i] >= 0 && end >= starts[i];
    texts.push_back(placed ? std::string_view(text).substr(starts[i], end - starts[i])
                           : std::string_view());
  }
  return texts;
}

// Adds to changed the notes of each side that a longest common sequence of
// equal elements leaves out.
void MarkUnmatched(const Notes& a, const Notes& b, std::set<pugi::xml_node>& changed) {
  const auto x = Texts(a);
  const auto y = Texts(b);
  // common[i][j] is the length of the longest common sequence of x from i on and y from j on. The
  // extra row and column of zeros stand for a side used up, and filling from the end lets the walk
  // below go forwards.
  std::vector<std::vector<size_t>> common(x.size() + 1, std::vector<size_t>(y.size() + 1, 0));
  for (size_t i = x.size(); i-- > 0;) {
    for (size_t j = y.size(); j-- > 0;) {
      common[i][j] =
          x[i] == y[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  size_t i = 0;
  size_t j = 0;
  while (i < x.size() && j < y.size()) {
    if (x[i] == y[j]) {
      ++i;
      // On equal prospects the note of a is given up first. With P, Q against Q, P both ways keep
      // one note: P of a is marked, Q matches, and P of b is marked as left over.
      ++j;
    } else if (common[i + 1][j] >= common[i][j + 1]) {
      changed.insert(a[i++]);
    } else {
      changed.insert(b[j++]);
    }
  }
  for (; i < x.size(); ++i) changed.insert(a[i]);
  for (; j < y.size(); ++j) changed.insert(b[j]);
}

// Gives every note its id and the changed ones the colour; the text.
NoteMarks::Marked Mark(pugi::xml_document& document, const std::string& prefix,
                       const std::set<pugi::xml_node>& changed, const std::string& colour) {
  NoteMarks::Marked marked;
  size_t count = 0;
  // The numbers follow document order and count unchanged notes too, so an id tells a note's place
  // in its own text.
  for (const auto& found : document.select_nodes("//note")) {
    pugi::xml_node note = found.node();
    const std::string id = prefix + std::to_string(++count);
    // An id already there is removed first, as an element may not carry the same attribute twice.
    note.remove_attribute("id");
    note.append_attribute("id") = id.c_str();
    if (changed.count(note) == 0) continue;
    marked.changed.push_back(id);
    if (colour.empty()) continue;
    note.remove_attribute("color");
    note.append_attribute("color") = colour.c_str();
  }
  std::ostringstream text;
  // The flag stops pugixml from adding a declaration to a text that had none; one that was parsed
  // is still written.
  document.save(text, "", pugi::format_raw | pugi::format_no_declaration);
  marked.text = text.str();
  return marked;
}

}  // namespace

NoteMarks::Pair NoteMarks::Between(const std::string& before, const std::string& after,
                                   const std::string& colour) {
  pugi::xml_document was;
  pugi::xml_document now;
  Parse(was, before, "the score before");
  Parse(now, after, "the score after");
  const Measures a = MeasuresOf(was);
  const Measures b = MeasuresOf(now);
  // A measure whose text is the same on both sides holds the same notes.
  const auto aTexts = MeasureTexts(was, before);
  const auto bTexts = MeasureTexts(now, after);
  std::set<pugi::xml_node> changed;
  for (size_t m = 0; m < std::max(a.size(), b.size()); ++m) {
    if (m < a.size() && m < b.size() && !aTexts[m].empty() && aTexts[m] == bTexts[m]) continue;
    MarkUnmatched(m < a.size() ? a[m] : Notes{}, m < b.size() ? b[m] : Notes{}, changed);
  }
  return {Mark(was, "before-", changed, colour), Mark(now, "after-", changed, colour)};
}

std::string NoteMarks::Ids(const std::string& text) {
  pugi::xml_document document;
  Parse(document, text, "the score");
  return Mark(document, "score-", {}, "").text;
}

}  // namespace hostprogram
