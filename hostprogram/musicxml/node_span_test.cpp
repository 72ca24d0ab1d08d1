// Guards the byte ranges that edits replace: for every <note> of every
// fixture (indented with spaces, with CRLF line ends, or written without any
// whitespace) the range holds exactly that element, and its indentation is
// whitespace alone.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "hostprogram/musicxml/MusicXmlFixture.h"
#include "hostprogram/musicxml/NodeSpan.h"
#include "hostprogram/musicxml/ScoreTree.h"

namespace hostprogram {
namespace {

// Prints the node without adding indentation or line breaks, so two nodes from different documents
// can be compared as text.
std::string Raw(pugi::xml_node node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

class NodeSpanTest : public MusicXmlFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(NodeSpanTest, EveryNoteRangeHoldsThatNoteAlone) {
  const std::string text = ScratchFolder::Read(FixturePath(GetParam()));
  const ScoreTree tree(text, GetParam());
  int notes = 0;
  for (auto found : tree.Root().select_nodes("//note")) {
    const auto note = found.node();
    const NodeSpan span = NodeSpan::Of(note, text);
    const std::string range = text.substr(span.start, span.end - span.start);
    pugi::xml_document alone;
    // The cut range is parsed by itself with the tree's flags, so that whitespace is treated alike
    // in both. A range that ends too early or starts inside a tag fails here or differs in the
    // comparison.
    ASSERT_TRUE(alone.load_buffer(range.data(), range.size(), ScoreTree::kParseFlags))
        << tree.Where(note) << ": " << range;
    EXPECT_EQ(Raw(alone.first_child()), Raw(note)) << tree.Where(note);
    // The first byte after spaceStart that is not whitespace must be the note's own. In a file
    // without whitespace both offsets are equal, and the check still holds.
    EXPECT_EQ(text.find_first_not_of(" \t\r\n", span.spaceStart), span.start) << tree.Where(note);
    ++notes;
  }
  // Keeps the test from passing without a single comparison when the query finds no note.
  EXPECT_GT(notes, 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, NodeSpanTest,
                         ::testing::Values("chorale.musicxml", "piano.musicxml",
                                           "transposing.musicxml", "pickup.musicxml"),
                         [](const auto& info) {
                           // A dot is not allowed in a test name, so "chorale.musicxml" becomes
                           // "chorale".
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

// The note is the last child of <b>, and <b> the last of <a>, so no following sibling marks where
// it ends. Spaces inside the closing tags and a comment after the root make a count back from the
// end of the text go wrong. The range expected here runs from offset 27 to 44.
TEST(NodeSpan, LastElementsBeforeClosingTagsWithSpaceInside) {
  const std::string text = "<?xml version=\"1.0\"?><a><b><note><x/></note></b  ></a >\n<!--end-->";
  pugi::xml_document document;
  ASSERT_TRUE(document.load_buffer(text.data(), text.size(), ScoreTree::kParseFlags));
  const auto note = document.child("a").child("b").child("note");
  const NodeSpan span = NodeSpan::Of(note, text);
  EXPECT_EQ(text.substr(span.start, span.end - span.start), "<note><x/></note>");
}

}  // namespace
}  // namespace hostprogram
