// Guards the score file example in the README: the example file reads with
// every rule kept, is written back byte for byte, and is what the README
// shows.
#include <gtest/gtest.h>

#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/json/JsonScoreFile.h"
#include "hostprogram/json/JsonScoreWriter.h"

namespace hostprogram {
namespace {

const std::string kExample = std::string(ZT_SOURCE_DIR) + "/hostprogram/json/examples/duet.json";

TEST(ReadmeExample, ReadsAndIsWrittenBackUnchanged) {
  const std::string bytes = ScratchFolder::Read(kExample);
  ASSERT_FALSE(bytes.empty()) << kExample;
  EXPECT_EQ(JsonScoreWriter::Write(JsonScoreFile::Load(kExample)), bytes);
}

TEST(ReadmeExample, IsTheOneTheReadmeShows) {
  const std::string readme = ScratchFolder::Read(std::string(ZT_SOURCE_DIR) + "/README.md");
  EXPECT_NE(readme.find("```json\n" + ScratchFolder::Read(kExample) + "```\n"), std::string::npos);
}

}  // namespace
}  // namespace hostprogram
