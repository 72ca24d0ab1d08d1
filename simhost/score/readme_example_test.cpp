// Guards the score file example in the README: the example file reads with
// every rule kept, is written back byte for byte, and is what the README
// shows.
#include <gtest/gtest.h>

#include "simhost/score/JsonScoreFile.h"
#include "simhost/score/JsonScoreFormat.h"
#include "simhost/score/ScratchFolder.h"

namespace sim {
namespace {

const std::string kExample = std::string(ZT_SOURCE_DIR) + "/simhost/score/examples/duet.json";

TEST(ReadmeExample, ReadsAndIsWrittenBackUnchanged) {
  const std::string bytes = ScratchFolder::Read(kExample);
  ASSERT_FALSE(bytes.empty()) << kExample;
  EXPECT_EQ(JsonScoreFormat::Write(JsonScoreFile::Load(kExample)), bytes);
}

TEST(ReadmeExample, IsTheOneTheReadmeShows) {
  const std::string readme = ScratchFolder::Read(std::string(ZT_SOURCE_DIR) + "/README.md");
  EXPECT_NE(readme.find("```json\n" + ScratchFolder::Read(kExample) + "```\n"), std::string::npos);
}

}  // namespace
}  // namespace sim
