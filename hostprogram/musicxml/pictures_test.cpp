// Guards the pictures of changed measures: LilyPond is looked for on the
// PATH (the program works without it), and where it is installed an
// excerpt becomes a PNG picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "hostprogram/ProgramError.h"
#include "hostprogram/musicxml/LilyPondPreview.h"
#include "hostprogram/musicxml/MeasureExcerpt.h"
#include "hostprogram/musicxml/MusicXmlFixture.h"

namespace hostprogram {
namespace {

class PicturesTest : public MusicXmlFixture {};

TEST_F(PicturesTest, NoLilyPondOnAnEmptyPath) {
  const char* saved = std::getenv("PATH");
  const std::string path = saved == nullptr ? "" : saved;
  setenv("PATH", Scratch("").c_str(), 1);
  const bool available = LilyPondPreview::Available();
  setenv("PATH", path.c_str(), 1);
  EXPECT_FALSE(available);
}

TEST_F(PicturesTest, ExcerptBecomesAPicture) {
  if (!LilyPondPreview::Available()) GTEST_SKIP() << "LilyPond is not installed";
  const auto png = Scratch("excerpt.png");
  LilyPondPreview::Render(
      MeasureExcerpt::Of(ScratchFolder::Read(FixturePath("pickup.musicxml")), 1, 2), png);
  EXPECT_EQ(ScratchFolder::Read(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(PicturesTest, EngravingFailureIsAnError) {
  if (!LilyPondPreview::Available()) GTEST_SKIP() << "LilyPond is not installed";
  EXPECT_THROW(LilyPondPreview::Render("not a score", Scratch("broken.png")), ProgramError);
  EXPECT_FALSE(std::filesystem::exists(Scratch("broken.png")));
}

}  // namespace
}  // namespace hostprogram
