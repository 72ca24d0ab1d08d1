// Guards the pictures of changed measures: an excerpt becomes an SVG and a
// PNG through Verovio under Node with the changed notes in colour, a missing
// tool is named, an excerpt the engraver cannot read is an error with no
// picture left behind, and the key changes of an engraved JSON score draw the
// naturals that cancel the signs they drop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/engraving/NoteMarks.h"
#include "hostprogram/engraving/ScoreEngraving.h"
#include "hostprogram/engraving/VerovioPictures.h"
#include "hostprogram/model/KeyCode.h"

namespace hostprogram {
namespace {

std::string Fixture(const std::string& name) {
  return ScratchFolder::Read(std::string(ZT_MUSICXML_FIXTURES) + "/" + name);
}

TEST(VerovioPictures, MissingToolIsNamed) {
  const char* saved = std::getenv("PATH");
  const std::string path = saved == nullptr ? "" : saved;
  const ScratchFolder empty;
  setenv("PATH", empty.Path().c_str(), 1);
  std::string message;
  try {
    VerovioPictures::CheckAvailable();
  } catch (const ProgramError& error) {
    message = error.what();
  }
  setenv("PATH", path.c_str(), 1);
  EXPECT_NE(message.find("node on the PATH"), std::string::npos) << message;
}

TEST(VerovioPictures, ExcerptBecomesSvgAndPngWithTheChangedNotesInColour) {
  VerovioPictures::CheckAvailable();
  const ScratchFolder scratch;
  const auto marks = NoteMarks::Between(Fixture("chorale.musicxml"),
                                        Fixture("chorale_merge_alto.musicxml"), "#D62728");
  VerovioPictures::Render(marks.after.text, scratch.Path() / "after.svg",
                          scratch.Path() / "after.png");
  const std::string svg = ScratchFolder::Read(scratch.Path() / "after.svg");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("#D62728"), std::string::npos);
  EXPECT_EQ(ScratchFolder::Read(scratch.Path() / "after.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST(VerovioPictures, EngravingFailureIsAnError) {
  VerovioPictures::CheckAvailable();
  const ScratchFolder scratch;
  EXPECT_THROW(VerovioPictures::Render("not a score", scratch.Path() / "broken.svg",
                                       scratch.Path() / "broken.png"),
               ProgramError);
  EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "broken.png"));
}

// The signs of each key signature drawn in an SVG, in their order: 'b' for a
// flat, 'n' for a natural, '#' for a sharp (by their glyphs' code points).
std::vector<std::string> KeySignaturesDrawn(const std::string& svg) {
  pugi::xml_document document;
  EXPECT_TRUE(document.load_string(svg.c_str()));
  std::vector<std::string> signatures;
  for (const auto& signature : document.select_nodes("//g[@class='keySig']")) {
    std::string signs;
    for (const auto& use : signature.node().select_nodes(".//use")) {
      const std::string glyph = use.node().attribute("xlink:href").value();
      signs += glyph.starts_with("#E260")   ? 'b'
               : glyph.starts_with("#E261") ? 'n'
               : glyph.starts_with("#E262") ? '#'
                                            : '?';
    }
    signatures.push_back(signs);
  }
  return signatures;
}

TEST(VerovioPictures, KeyChangesDrawTheNaturalsThatCancelTheDroppedSigns) {
  VerovioPictures::CheckAvailable();
  Score score;
  score.measureCount = 4;
  score.keys = {{1, KeyCode::FromFifths(3, false)},
                {2, KeyCode::FromFifths(1, false)},
                {3, KeyCode::FromFifths(-2, false)},
                {4, KeyCode::FromFifths(0, false)}};
  Score::Staff staff;
  staff.number = 1;
  score.staves = {staff};
  const ScratchFolder scratch;
  VerovioPictures::Render(ScoreEngraving::Of(score), scratch.Path() / "keys.svg",
                          scratch.Path() / "keys.png");
  EXPECT_EQ(KeySignaturesDrawn(ScratchFolder::Read(scratch.Path() / "keys.svg")),
            (std::vector<std::string>{"###", "nn#", "nbb", "nn"}));
}

}  // namespace
}  // namespace hostprogram
