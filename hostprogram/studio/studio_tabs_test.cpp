// Guards the tabs' histories and sessions: undo and redo move through the
// states and a new command drops what was undone; sessions stay apart, and
// the longest unused one goes when there are too many.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostprogram/studio/StudioTabs.h"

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
