// Guards the tabs' histories and sessions: undo and redo move through the
// states, each given back whole from the changes kept, and a new command
// drops what was undone; the engraving the page is sent is the change from
// the version it holds, which turns it into the whole state; sessions stay
// apart, and the longest unused one goes when there are too many.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hostprogram/studio/StudioTabs.h"
#include "hostprogram/studio/TextPatch.h"

namespace hostprogram {
namespace {

StudioStep Step(const std::string& bytes) { return {bytes, "", {}, "", {}, nullptr}; }

TEST(StudioTab, UndoRedoAndANewStepAfterUndo) {
  StudioTab tab("a.json", "application/json", {}, Step("0"));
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

TEST(TextPatch, CutsBetweenCharactersAndCountsThemAsThePageDoes) {
  const std::pair<std::string, std::string> cases[] = {
      {"Clarinet in B\u266d", "Clarinet in B\u266f"},
      {"\u266d\u266d", "\u266f\u266d"},
      {"a\U0001D11E b", "a\U0001D122 b"},
      {"\u00e9t\u00e9", "\u00e9t\u00e8"},
  };
  for (const auto& [from, to] : cases) {
    const TextPatch patch = TextPatch::BetweenCharacters(from, to);
    EXPECT_EQ(patch.AppliedTo(from), to) << from << " -> " << to;
    const auto starts = [](const std::string& text, size_t at) {
      return at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
    };
    EXPECT_TRUE(starts(from, patch.prefix) && starts(to, patch.prefix)) << from << " -> " << to;
    EXPECT_TRUE(starts(from, from.size() - patch.suffix) && starts(to, to.size() - patch.suffix))
        << from << " -> " << to;
  }
  const std::string text = "a\u266d\U0001D11E.";
  EXPECT_EQ(TextPatch::Utf16Length(text, 0, text.size()), 5u);
  EXPECT_EQ(TextPatch::Utf16Length(text, 1, 3), 1u);
}

// A note of an engraving as the tab is given it: its id after its other
// attributes.
std::string Note(const std::string& id, const std::string& pitch) {
  return "<note default-x=\"1\" id=\"" + id + "\"><pitch>" + pitch + "</pitch><notehead/></note>";
}

// Three measures of one note each, the notes' ids numbered from prefix.
std::string Engraving(const std::string& prefix, const std::string& middle) {
  return "<score-partwise><part id=\"P1\"><measure>" + Note(prefix + "1", "C") +
         "</measure><measure>" + middle + "</measure><measure>" + Note(prefix + "3", "E") +
         "</measure></part></score-partwise>";
}

// What the page does with a patch of the engraving (the texts here are
// ASCII, so UTF-16 units are bytes).
std::string Applied(const StudioTab::Shown& held, const nlohmann::json& patch) {
  const std::string& base = patch["from"] == "after" ? held.after : *held.before;
  return base.substr(0, patch["at"]) + patch["insert"].get<std::string>() +
         base.substr(patch["at"].get<size_t>() + patch["remove"].get<size_t>());
}

// The page holds each version as patches made it; every one is the whole
// engraving the tab has, without the notes' ids, whose prefix it is told.
TEST(StudioTab, PatchesFromTheVersionHeldGiveTheWholeEngraving) {
  StudioTab tab("a.musicxml", "application/json", {},
                {"0", Engraving("score-", Note("score-2", "D")), {}, "", {}, {}});
  StudioTab::Shown held = *tab.Engraving();
  EXPECT_EQ(held.after.find("\"score-"), std::string::npos) << held.after;
  EXPECT_NE(held.after.find("<part id=\"P1\">"), std::string::npos)
      << "only the notes lose their ids";
  EXPECT_NE(held.after.find("<note default-x=\"1\"><pitch>C"), std::string::npos) << held.after;
  EXPECT_NE(held.after.find("<notehead/>"), std::string::npos);
  EXPECT_EQ(held.afterIds, "score-");
  EXPECT_FALSE(held.before);
  const auto step = [&](int i) {
    const std::string was = tab.Current().engraving;
    std::string prefix = "after" + std::to_string(i) + "-";
    return StudioStep{
        std::to_string(i), Engraving(prefix, Note(prefix + "2", "F" + std::to_string(i))),
        {prefix + "2"},    was,
        {"before-2"},      {{"command", i}}};
  };
  const auto walk = [&](const std::function<void()>& act) {
    act();
    const nlohmann::json state = tab.StateSince(held);
    const auto& engraving = state["engraving"];
    EXPECT_EQ(engraving["base"], held.version);
    EXPECT_EQ(engraving["version"], tab.Version());
    StudioTab::Shown now = *tab.Engraving();
    EXPECT_EQ(Applied(held, engraving["after"]), now.after);
    EXPECT_LT(engraving["after"]["insert"].get<std::string>().size(), 60u)
        << "only the changed measure: " << engraving["after"];
    EXPECT_EQ(engraving["before"].is_null(), !now.before);
    if (now.before) {
      EXPECT_EQ(Applied(held, engraving["before"]), *now.before);
    }
    EXPECT_EQ(engraving["changed"], tab.Current().changed);
    EXPECT_EQ(tab.State()["engraving"]["after"], now.after);
    held = now;
  };
  walk([&] { tab.Push(step(1)); });
  walk([&] { tab.Push(step(2)); });
  walk([&] { ASSERT_TRUE(tab.Undo()); });
  walk([&] { ASSERT_TRUE(tab.Undo()); });
  walk([&] { ASSERT_TRUE(tab.Redo()); });
  walk([&] { tab.SetSource(std::nullopt, ""); });
  EXPECT_EQ(tab.StateSince(held)["engraving"]["after"]["insert"], "");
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
  StudioTab tab("a.musicxml", "application/json", {}, states[0]);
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

// A command that adds a note renumbers every note after it; the history
// gives back each engraving with its ids as they were, and so it does for
// a text whose ids are not where the tab would number them again.
TEST(StudioTab, EngravingsComeBackWithTheirIds) {
  const auto engraving = [](const std::string& prefix, int added, bool idFirst) {
    std::string text = "<score-partwise><part id=\"P1\"><measure>";
    for (int i = 1; i <= 40 + added; ++i) {
      const std::string id = "id=\"" + prefix + std::to_string(i) + "\"";
      text += idFirst ? "<note " + id + " x=\"1\">" : "<note x=\"1\" " + id + ">";
      text += "<pitch/></note>";
    }
    return text + "<note/></measure></part></score-partwise>";
  };
  for (const bool idFirst : {false, true}) {
    std::vector<StudioStep> states;
    for (int i = 0; i < 4; ++i) {
      states.push_back({std::to_string(i),
                        engraving(i == 0 ? "score-" : "after-", i, idFirst),
                        {},
                        i == 0 ? "" : engraving("before-", i - 1, idFirst),
                        {},
                        nullptr});
    }
    StudioTab tab("a.musicxml", "application/json", {}, states[0]);
    for (size_t i = 1; i < states.size(); ++i) tab.Push(states[i]);
    for (size_t i = states.size() - 1; i > 0; --i) {
      ASSERT_TRUE(tab.Undo());
      EXPECT_EQ(tab.Current().engraving, states[i - 1].engraving) << i << idFirst;
      EXPECT_EQ(tab.Current().engravingBefore, states[i - 1].engravingBefore) << i << idFirst;
    }
    ASSERT_TRUE(tab.Redo());
    EXPECT_EQ(tab.Current().engraving, states[1].engraving) << idFirst;
  }
}

TEST(StudioTabs, SessionsStayApartAndTheLongestUnusedGoes) {
  StudioTabs tabs;
  const std::string first = tabs.Create(StudioTab("a.json", "application/json", {}, Step("a")));
  const std::string second = tabs.Create(std::nullopt);
  EXPECT_NE(first, second);
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(tabs.Find(second), nullptr);
  tabs.Open(second, StudioTab("b.json", "application/json", {}, Step("b")));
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
