// Guards the excerpts that pictures are made of: only the chosen measures of
// every part, the first of them carrying the attributes in effect there.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>

#include "hostprogram/musicxml/MeasureExcerpt.h"
#include "hostprogram/musicxml/MusicXmlFixture.h"

namespace hostprogram {
namespace {

class MeasureExcerptTest : public MusicXmlFixture {};

// The arguments are the first and the last measure to keep, both included, so 2, 2 leaves a single
// measure. Taken alone, it must still say how its durations, key, staves and clefs are to be read.
TEST_F(MeasureExcerptTest, KeepsTheMeasuresAndTheAttributesInEffect) {
  const std::string excerpt =
      MeasureExcerpt::Of(ScratchFolder::Read(FixturePath("piano.musicxml")), 2, 2);
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(excerpt.c_str()));
  const auto part = document.document_element().child("part");
  ASSERT_EQ(std::distance(part.children("measure").begin(), part.children("measure").end()), 1);
  const auto measure = part.child("measure");
  EXPECT_STREQ(measure.attribute("number").value(), "2");
  const auto attributes = measure.child("attributes");
  EXPECT_STREQ(attributes.child_value("divisions"), "6");
  EXPECT_STREQ(attributes.child("key").child_value("fifths"), "2");
  EXPECT_STREQ(attributes.child_value("staves"), "2");
  // One clef for each of the two staves. Keeping only the last clef found would leave one staff
  // without its own.
  EXPECT_EQ(std::distance(attributes.children("clef").begin(), attributes.children("clef").end()),
            2);
  // The twelve are the measure's notes over both staves, with the grace note, the chord member and
  // the rest counted.
  EXPECT_EQ(NotesOf(excerpt, "P1", "2").size(), 12u);
}

TEST_F(MeasureExcerptTest, FirstMeasureKeepsItsOwnAttributesOnly) {
  const std::string excerpt =
      MeasureExcerpt::Of(ScratchFolder::Read(FixturePath("chorale.musicxml")), 1, 2);
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(excerpt.c_str()));
  // Attributes belong to a part, so the check runs for each part and not just for the first.
  for (auto part : document.document_element().children("part")) {
    EXPECT_EQ(std::distance(part.children("measure").begin(), part.children("measure").end()), 2);
    const auto attributes = part.child("measure").child("attributes");
    // Nothing is in effect before measure 1, so its own key must be the only one. A count of 2
    // would mean that collected attributes were added on top of it.
    EXPECT_EQ(std::distance(attributes.children("key").begin(), attributes.children("key").end()),
              1);
  }
}

}  // namespace
}  // namespace hostprogram
