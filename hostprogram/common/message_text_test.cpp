// Guards the parts of messages that name things: a long list is cut after
// its first names with its last name and a count, so that an error about a
// score of many staves stays one readable line; and a misspelt name is
// answered with the one known name within a slip of it, never with a guess
// among several or a name too far off.
#include <gtest/gtest.h>

#include "hostprogram/common/ListText.h"
#include "hostprogram/common/Suggestion.h"

namespace hostprogram {
namespace {

std::vector<std::string> Staves(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(std::to_string(i) + " Staff");
  return names;
}

TEST(MessageText, LongListsAreCutWithTheirLastNameAndACount) {
  EXPECT_EQ(ListText::Join({}), "");
  EXPECT_EQ(ListText::Join({"1 Flute"}), "1 Flute");
  EXPECT_EQ(ListText::Join(Staves(10)),
            "1 Staff, 2 Staff, 3 Staff, 4 Staff, 5 Staff, 6 Staff, 7 Staff, 8 Staff, 9 Staff, 10 Staff");
  EXPECT_EQ(ListText::Join(Staves(64)),
            "1 Staff, 2 Staff, 3 Staff, 4 Staff, 5 Staff, 6 Staff, 7 Staff, 8 Staff, 9 Staff, ... "
            "64 Staff (and 54 more)");
  EXPECT_EQ(ListText::Join(Staves(4), 3), "1 Staff, 2 Staff, ... 4 Staff (and 1 more)");
}

TEST(MessageText, ASlipIsAnsweredWithTheNameMeant) {
  const std::vector<std::string> options{"--score", "--source", "--staves", "--start", "--summary"};
  const std::vector<std::string> commands{"differences", "merge", "unisons"};
  const std::vector<std::string> staves{"Violin", "Viola", "Cello"};
  const struct {
    const char* text;
    const std::vector<std::string>* known;
    const char* expected;  // null: no suggestion
  } cases[] = {
      {"--scores", &options, "--score"},     // a letter added
      {"--scroe", &options, "--score"},      // two letters swapped
      {"--sorce", &options, "--source"},     // a letter left out
      {"--stave", &options, "--staves"},
      {"--summery", &options, "--summary"},  // a letter changed
      {"--stat", &options, "--start"},
      {"Violn", &staves, nullptr},           // near two names alike
      {"cello ", &staves, "Cello"},
      {"--output", &options, nullptr},       // near none
      {"MERG", &commands, "merge"},          // case ignored
      {"unisns", &commands, "unisons"},
      {"unite", &commands, nullptr},         // too far for a slip
      {"merge", &commands, nullptr},         // known already
  };
  for (const auto& c : cases) {
    const auto found = Suggestion::For(c.text, *c.known);
    if (c.expected == nullptr) {
      EXPECT_EQ(found, std::nullopt) << c.text;
    } else {
      EXPECT_EQ(found, std::optional<std::string>(c.expected)) << c.text;
    }
  }
  EXPECT_EQ(Suggestion::Phrase("--scores", options), "; did you mean --score?");
  EXPECT_EQ(Suggestion::Phrase("--zzz", options), "");
}

}  // namespace
}  // namespace hostprogram
