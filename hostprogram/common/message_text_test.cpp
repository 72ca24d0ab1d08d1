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
  EXPECT_EQ(
      ListText::Join(Staves(10)),
      "1 Staff, 2 Staff, 3 Staff, 4 Staff, 5 Staff, 6 Staff, 7 Staff, 8 Staff, 9 Staff, 10 Staff");
  EXPECT_EQ(ListText::Join(Staves(64)),
            "1 Staff, 2 Staff, 3 Staff, 4 Staff, 5 Staff, 6 Staff, 7 Staff, 8 Staff, 9 Staff, ... "
            "64 Staff (and 54 more)");
  EXPECT_EQ(ListText::Join(Staves(4), 3), "1 Staff, 2 Staff, ... 4 Staff (and 1 more)");
}

TEST(MessageText, ChoicesAreJoinedWithOrAndCutLikeLists) {
  const struct {
    std::vector<std::string> names;
    size_t most;
    const char* expected;
  } cases[] = {
      {{}, ListText::kMostShown, ""},
      {{"8"}, ListText::kMostShown, "8"},
      {{"8", "9"}, ListText::kMostShown, "8 or 9"},
      {{"1", "2", "3"}, ListText::kMostShown, "1, 2 or 3"},
      {{"1", "2", "3", "4", "5"}, 3, "1, 2, ... or 5 (and 2 more)"},
      {{"1", "2", "3"}, 3, "1, 2 or 3"},
  };
  for (const auto& c : cases) EXPECT_EQ(ListText::Either(c.names, c.most), c.expected);
}

// Measure numbers are told apart by case ("X1" is not "x1"): a name that
// differs from one of them in case alone is answered with it, before any
// name a slip away.
TEST(MessageText, ANameOfTheWrongCaseIsAnsweredWhereCaseMatters) {
  const std::vector<std::string> measures{"X1", "X2", "2", "3a", "3A"};
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"x1", "; did you mean X1?"},  // not X2, a letter away once case is ignored
      {"x2", "; did you mean X2?"},
      {"3b", ""},                   // as near 3a as 3A
      {"X3", ""},                   // near X1, X2 and 3a alike
      {"2b", "; did you mean 2?"},  // a slip
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Suggestion::CasedPhrase(c.text, measures), c.expected) << c.text;
  }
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
      {"--scores", &options, "--score"},  // a letter added
      {"--scroe", &options, "--score"},   // two letters swapped
      {"--sorce", &options, "--source"},  // a letter left out
      {"--stave", &options, "--staves"}, {"--summery", &options, "--summary"},  // a letter changed
      {"--stat", &options, "--start"},   {"Violn", &staves, nullptr},      // near two names alike
      {"cello ", &staves, "Cello"},      {"--output", &options, nullptr},  // near none
      {"MERG", &commands, "merge"},                                        // case ignored
      {"unisns", &commands, "unisons"},  {"unite", &commands, nullptr},    // too far for a slip
      {"merge", &commands, nullptr},                                       // known already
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
