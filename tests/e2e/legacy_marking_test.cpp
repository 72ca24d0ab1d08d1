// Guards the edit mark of the older hosts: under a host version word below
// 0x12000000 the pitch operations set EntryLegacyEdited on the destination
// entries they edit note by note, and on no other; from 0x12000000 on no
// entry is marked.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>

#include "host/HostAbi.h"
#include "tests/e2e/PluginFixture.h"

namespace {

// One pitch operation on one entry pair, and whether an old host sees the
// destination marked.
struct Marking {
  const char* what;
  int16_t command;
  const char* source;
  const char* destination;
  const char* result;
  bool markedByOldHost;
};

void PrintTo(const Marking& c, std::ostream* os) { *os << c.what; }

const Marking kMarkings[] = {
    {"MergeOfPresentPitch", 2, "C4", "C4 E4", "C4 E4", false},
    {"MergeAppending", 2, "C4 G4", "C4 E4", "C4 E4 G4", true},
    {"MergeIntoFullEntry", 2, "C4", "D4 E4 F4 G4 A4 B4 D5 E5 F5 G5 A5 B5",
     "D4 E4 F4 G4 A4 B4 D5 E5 F5 G5 A5 B5", true},
    {"MergeFromRest", 2, "rest", "C4", "C4", false},
    {"MergeIntoRest", 2, "C4 E4", "rest", "C4 E4", false},
    {"UnisonsKeepingAll", 3, "C4 G4", "C4 G4", "C4 G4", false},
    {"UnisonsRemoving", 3, "C4 G4", "C4 E4", "C4", true},
    {"UnisonsFromRest", 3, "rest", "C4 E4", "rest", false},
    {"UnisonsIntoRest", 3, "C4", "rest", "rest", false},
    {"DifferencesEmptying", 1, "C4", "C4", "rest", true},
    {"DifferencesAppending", 1, "E4", "C4", "C4 E4", true},
    {"DifferencesFromRest", 1, "rest", "C4", "C4", false},
    {"DifferencesIntoRest", 1, "C4 E4", "rest", "C4 E4", false},
};

// Each marking case under old and current host version words.
class LegacyMarkingTest : public PluginFixture,
                          public ::testing::WithParamInterface<std::tuple<Marking, uint32_t>> {};

TEST_P(LegacyMarkingTest, OnlyNoteByNoteEditsOfOldHostsAreMarked) {
  const auto& [c, version] = GetParam();
  ReopenWithHostVersion(version);
  ASSERT_EQ(session().VersionAnswer(), version);
  score().Write(Score::Cell(1, 1, 0), {c.source});
  score().Write(Score::Cell(2, 1, 0), {c.destination});
  EXPECT_EQ(RunFrom(Score::Slot(1, 1, 1), c.command, Score::Slot(2, 1, 1)), 1);
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 0)), c.result);
  const bool marked =
      (doc().Entries(Score::Cell(2, 1, 0))[0].entryFlags2 & hostabi::kEntryLegacyEdited) != 0;
  EXPECT_EQ(marked, c.markedByOldHost && version < hostabi::kHostVersion12);
  EXPECT_EQ(doc().Entries(Score::Cell(1, 1, 0))[0].entryFlags2 & hostabi::kEntryLegacyEdited, 0)
      << "the source was marked";
}

INSTANTIATE_TEST_SUITE_P(HostVersions, LegacyMarkingTest,
                         ::testing::Combine(::testing::ValuesIn(kMarkings),
                                            ::testing::Values(0x10000000u, hostabi::kHostVersion11,
                                                              0x11FFFFFFu,
                                                              hostabi::kHostVersion12)),
                         [](const auto& info) {
                           char version[16];
                           std::snprintf(version, sizeof version, "_%08X", std::get<1>(info.param));
                           return std::string(std::get<0>(info.param).what) + version;
                         });

// Version words reported after start-up.
using HostVersionTest = PluginFixture;

// The word a host reports later replaces the one of start-up.
TEST_F(HostVersionTest, LaterVersionCallDecidesTheMarking) {
  ReopenWithHostVersion(hostabi::kHostVersion11);
  ASSERT_EQ(entry().version(hostabi::kHostVersion12), hostabi::kHostVersion12);
  score().Write(Score::Cell(1, 1, 0), {"C4 G4"});
  score().Write(Score::Cell(2, 1, 0), {"C4 E4"});
  ASSERT_EQ(RunFrom(Score::Slot(1, 1, 1), kMerge, Score::Slot(2, 1, 1)), 1);
  EXPECT_EQ(score().Passage(Score::Cell(2, 1, 0)), "C4 E4 G4");
  EXPECT_EQ(doc().Entries(Score::Cell(2, 1, 0))[0].entryFlags2 & hostabi::kEntryLegacyEdited, 0);
}

}  // namespace
