// Guards the tabs' histories and sessions: undo and redo move through the
// states, each given back whole from the changes kept, and a new command
// drops what was undone; sessions stay apart, and the longest unused one
// goes when there are too many.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "hostprogram/studio/StudioTabs.h"
#include "hostprogram/studio/TextPatch.h"

namespace hostprogram {
namespace {

StudioStep Step(const std::string& bytes) { return {bytes, "", {}, "", {}, nullptr}; }

TEST(StudioTab, UndoRedoAndANewStepAfterUndo) {
  StudioTab tab("a.json", {}, Step("0"));
  EXPECT_FALSE(tab.Undo());
  tab.Push(Step("1"));
  tab.Push(Step("2"));
  ASSERT_TRUE(tab.Undo());
  ASSERT_TRUE(tab.Undo());
  EXPECT_EQ(tab.Current().bytes, "0");
  EXPECT_FALSE(tab.Undo());
  ASSERT_TRUE(tab.Redo());
  EXPECT_EQ(tab.Current().bytes, "1");
  tab.Push(Step("3"));
  EXPECT_FALSE(tab.Redo());
  ASSERT_TRUE(tab.Undo());
  EXPECT_EQ(tab.Current().bytes, "1");
}

TEST(TextPatch, TurnsOneTextIntoTheOther) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},      {"same", "same"},    {"", "new"},
      {"old", ""},   {"abcdef", "abXef"}, {"abcdef", "abcXYZdef"},
      {"aaa", "aa"}, {"aa", "aaa"},       {"xab", "ab"},
      {"ab", "abx"}, {"abc", "xyz"},      {"abab", "ab"},
  };
  for (const auto& [from, to] : cases) {
    const TextPatch patch = TextPatch::Between(from, to);
    EXPECT_EQ(patch.AppliedTo(from), to) << from << " -> " << to;
  }
  const std::string score(100000, 'n');
  std::string changed = score;
  changed.replace(50000, 10, "MEASURE 12");
  EXPECT_EQ(TextPatch::Between(score, changed).middle.size(), 10u)
      << "a change in one place keeps that place alone";
}

// Every state comes back whole, with its engravings, marks and answer,
// however often the history is walked.
TEST(StudioTab, EveryStateComesBackWhole) {
  std::vector<StudioStep> states;
  std::string text(5000, '.');
  for (int i = 0; i < 6; ++i) {
    text[static_cast<size_t>(i) * 700] = static_cast<char>('A' + i);
    states.push_back({text,
                      "<engraved " + text,
                      {"n" + std::to_string(i)},
                      i == 0 ? "" : "<before " + states.back().bytes,
                      {"r" + std::to_string(i)},
                      i == 0 ? nlohmann::json(nullptr) : nlohmann::json{{"command", i}}});
  }
  StudioTab tab("a.musicxml", {}, states[0]);
  for (size_t i = 1; i < states.size(); ++i) tab.Push(states[i]);
  const auto same = [&](size_t i) {
    const StudioStep& now = tab.Current();
    EXPECT_EQ(now.bytes, states[i].bytes) << i;
    EXPECT_EQ(now.engraving, states[i].engraving) << i;
    EXPECT_EQ(now.engravingBefore, states[i].engravingBefore) << i;
    EXPECT_EQ(now.changed, states[i].changed) << i;
    EXPECT_EQ(now.removed, states[i].removed) << i;
    EXPECT_EQ(now.answer, states[i].answer) << i;
  };
  for (int walk = 0; walk < 2; ++walk) {
    for (size_t i = states.size() - 1; i > 0; --i) {
      ASSERT_TRUE(tab.Undo());
      same(i - 1);
    }
    for (size_t i = 1; i < states.size(); ++i) {
      ASSERT_TRUE(tab.Redo());
      same(i);
    }
  }
}

TEST(StudioTabs, SessionsStayApartAndTheLongestUnusedGoes) {
  StudioTabs tabs;
  const std::string first = tabs.Create(StudioTab("a.json", {}, Step("a")));
  const std::string second = tabs.Create(std::nullopt);
  EXPECT_NE(first, second);
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(tabs.Find(second), nullptr);
  tabs.Open(second, StudioTab("b.json", {}, Step("b")));
  tabs.Find(first)->Push(Step("a2"));
  EXPECT_EQ(tabs.Find(second)->Current().bytes, "b");
  EXPECT_EQ(tabs.Find(first)->Current().bytes, "a2");

  std::vector<std::string> others;
  for (size_t i = 0; i + 2 < StudioTabs::kMostSessions; ++i)
    others.push_back(tabs.Create(std::nullopt));
  EXPECT_TRUE(tabs.Has(first));
  tabs.Create(std::nullopt);
  EXPECT_FALSE(tabs.Has(second));
  EXPECT_TRUE(tabs.Has(first));
  EXPECT_FALSE(tabs.Has("not a session"));
}

}  // namespace
}  // namespace hostprogram
