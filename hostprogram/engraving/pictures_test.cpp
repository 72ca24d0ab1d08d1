// Guards the pictures of changed measures: an excerpt becomes an SVG and a
// PNG through Verovio under Node with the changed notes in colour, a missing
// tool is named, and an excerpt the engraver cannot read is an error with no
// picture left behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "hostprogram/ProgramError.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/engraving/NoteMarks.h"
#include "hostprogram/engraving/VerovioPictures.h"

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

}  // namespace
}  // namespace hostprogram
