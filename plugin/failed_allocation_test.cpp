// Guards the entry points' firewall: a command whose allocation fails must
// end with 0 and reach the host no exception, free every frame it loaded,
// leave every cell either as it was or as a complete run leaves it, with
// every save accepted whole, and show no alert. Each case runs its command
// once to count its allocations, then once more for each of them, failing
// that one. The module's code and its entry points are linked into this
// program, whose allocation functions count and fail; the host's own work
// inside its FX_ functions is never failed.
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/HostAbi.h"
#include "host/HostFunctionTable.h"
#include "plugin/EntryPoints.h"
#include "plugin/testing/AllocationFaults.h"
#include "simhost/Host.h"
#include "simhost/HostExports.h"
#include "simhost/Region.h"
#include "tests/unit/StrictHostFixture.h"

namespace {

using Cells = std::map<sim::CellAddress, std::vector<sim::Entry>>;

constexpr int16_t kSetSource = 0;
constexpr int16_t kDifferences = 1;
constexpr int16_t kMerge = 2;
constexpr int16_t kUnisons = 3;
constexpr uint16_t kQuarter = 256;
// Staves 3, 1 and 7 stand in slots 1, 2 and 3.
constexpr uint16_t kSourceStaff = 3;
constexpr uint16_t kUpperStaff = 1;
constexpr uint16_t kLowerStaff = 7;
const sim::Region kSource = sim::Region::Slots(1, 1, 1, 2);

// A host function that runs with allocation failures paused: only the
// module's own allocations fail.
template <auto function>
struct Paused;

template <typename Result, typename... Args, Result(ZT_CALL* function)(Args...)>
struct Paused<function> {
  static Result ZT_CALL Call(Args... args) {
    const AllocationFaults::Pause pause;
    return function(args...);
  }
};

// The module's lookup of host functions: the host's exports, each behind its
// pause. The module finds the host's alert by name past this lookup, so the
// allocations of an alert's texts in the host count as the command's; a
// failure there leaves through the module as any other, before the alert is
// recorded.
void* PausedHostFunction(const char* name) {
  void* exported = sim::ExportedFunction(name);
#define ZT_PAUSED(function, id)                       \
  if (exported == reinterpret_cast<void*>(&function)) \
    return reinterpret_cast<void*>(&Paused<&function>::Call);
  ZT_HOST_FUNCTIONS(ZT_PAUSED)
#undef ZT_PAUSED
  return nullptr;
}

struct CommandCase {
  const char* name;
  int16_t command;
  sim::Region region;
  int16_t completeResult;
  bool completeAlerts;
};

// Each pattern command runs after a SET SOURCE of slot 1, measures 1 and 2.
const CommandCase kCases[] = {
    {"refused SET SOURCE", kSetSource, sim::Region::Slots(1, 2, 1, 2), 0, true},
    {"DIFFERENCES", kDifferences, sim::Region::Slots(2, 3, 1, 2), 1, false},
    {"MERGE", kMerge, sim::Region::Slots(2, 3, 1, 2), 1, false},
    {"UNISONS", kUnisons, sim::Region::Slots(2, 3, 1, 2), 1, false},
    {"DIFFERENCES without a matching layer", kDifferences, sim::Region::Slots(2, 2, 3, 3), 0, true},
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

// One run of a command: the cells before it, and what it left.
struct Outcome {
  Cells before;
  int16_t result = 0;
  Cells cells;
  size_t alerts = 0;
};

class FailedAllocationTest : public StrictHostFixture<testing::TestWithParam<CommandCase>> {
 protected:
  void SetUp() override {
    StrictHostFixture::SetUp();
    host::HostFunctionTable::ResetForTesting(&PausedHostFunction);
    host().Log().SetRecording(false);
    // The host's alert list takes its room now, uncounted; an alert then
    // makes in the host only its texts, which the host keeps.
    sim::AlertBox(nullptr, u"", u"", hostabi::kAlertType);
    host().Alerts().Clear();
  }

  void TearDown() override {
    host().Log().SetRecording(true);
    StrictHostFixture::TearDown();
  }

  // A fresh document, the module told the host's version, the source set
  // (for a pattern command), then the command with the nth allocation
  // failing (none for 0). The alerts are counted and dropped.
  Outcome Run(const CommandCase& c, size_t nth) {
    host().Reset();
    LayDocument();
    EXPECT_EQ(FinaleExtensionVersion(host().Version()), host().Version());
    if (c.command != kSetSource) {
      EXPECT_EQ(Invoke(kSetSource, kSource), 0);
    }
    Cells before = doc().AllEntries();
    AllocationFaults::Arm(nth);
    const int16_t result = Invoke(c.command, c.region);
    AllocationFaults::Disarm();
    Outcome outcome{std::move(before), result, doc().AllEntries(), host().Alerts().Alerts().size()};
    host().Alerts().Clear();
    return outcome;
  }

  int16_t Invoke(int16_t command, const sim::Region& region) {
    doc().SetSelection(region);
    uint8_t record[hostabi::region_record::kSize];
    region.WriteTo(record);
    int16_t result = 0;
    EXPECT_NO_THROW(result = FinaleExtensionInvoke(window_, command, record))
        << "an exception reached the host";
    return result;
  }

  // Every frame freed, no violation, every save accepted.
  void ExpectHostAccountsClean() {
    EXPECT_EQ(host().Frames().Outstanding(), 0u) << "frames never freed";
    EXPECT_TRUE(host().Frames().Audit().empty()) << host().Frames().Violations().front();
    for (const auto& save : host().Frames().Saves()) {
      EXPECT_TRUE(save.accepted) << "rejected save of " << save.cell.ToString();
    }
  }

 private:
  // Layer 0: five quarters on each staff over measures 1 and 2, one of them
  // unnumbered, so that its frame is reloaded after the save; a half note on
  // the upper staff in measure 3. Layer 1: two halves on the source and
  // upper staves, one whole rest on the lower staff, which does not match.
  void LayDocument() {
    for (const uint16_t staff : {kSourceStaff, kUpperStaff, kLowerStaff}) doc().AddStaff(staff);
    doc().SetMeasureCount(4);
    Write({kSourceStaff, 1, 0}, {{"C4", "E4", "G4"}, {}, {"D5"}});
    Write({kSourceStaff, 2, 0}, {{"G4"}, {"B4", "D5"}});
    Write({kUpperStaff, 1, 0}, {{"E4"}, {"C5", "E5"}, {}});
    Write({kUpperStaff, 2, 0}, {{"G4", "B4"}, {"D4"}});
    Write({kLowerStaff, 1, 0}, {{}, {"D5", "F5"}, {"A4"}});
    Write({kLowerStaff, 2, 0}, {{"B4"}});
    sim::Entry unnumbered = doc().Entries({kLowerStaff, 2, 0}).front();
    unnumbered.measurePosition = kQuarter;
    doc().AddUnnumberedEntry({kLowerStaff, 2, 0}, unnumbered);
    doc().AppendChord({kUpperStaff, 3, 0}, 2 * kQuarter, {"C4"});
    doc().AppendChord({kSourceStaff, 1, 1}, 2 * kQuarter, {"C3"});
    doc().AppendChord({kSourceStaff, 1, 1}, 2 * kQuarter, {"G3"});
    doc().AppendChord({kUpperStaff, 1, 1}, 2 * kQuarter, {"E3", "G3"});
    doc().AppendChord({kUpperStaff, 1, 1}, 2 * kQuarter, {});
    doc().AppendChord({kLowerStaff, 1, 1}, 4 * kQuarter, {});
  }

  void Write(sim::CellAddress cell, const std::vector<std::vector<std::string>>& chords) {
    for (const auto& pitches : chords) doc().AppendChord(cell, kQuarter, pitches);
  }

  void* window_ = reinterpret_cast<void*>(uintptr_t{0x5A10});
};

const std::vector<sim::Entry>& EntriesOf(const Cells& cells, const sim::CellAddress& cell) {
  static const std::vector<sim::Entry> kNone;
  const auto it = cells.find(cell);
  return it == cells.end() ? kNone : it->second;
}

// Every cell that has entries in one of the documents.
std::set<sim::CellAddress> CellsOf(std::initializer_list<const Cells*> documents) {
  std::set<sim::CellAddress> cells;
  for (const Cells* document : documents) {
    for (const auto& [cell, entries] : *document) cells.insert(cell);
  }
  return cells;
}

TEST_P(FailedAllocationTest, EndsTheCommandWithNothingHeldHalfSavedOrShown) {
  const CommandCase& c = GetParam();
  const Outcome complete = Run(c, 0);
  const size_t allocations = AllocationFaults::Counted();
  ASSERT_GT(allocations, 0u) << "the command allocates nothing: the case tests nothing";
  ASSERT_EQ(AllocationFaults::Held(), 0u) << "memory the command kept";
  EXPECT_EQ(complete.result, c.completeResult);
  EXPECT_EQ(complete.alerts, c.completeAlerts ? 1u : 0u);
  if (c.completeResult == 1) {
    EXPECT_NE(complete.cells, complete.before) << "the command changed nothing";
  }
  ExpectHostAccountsClean();

  for (size_t nth = 1; nth <= allocations; ++nth) {
    SCOPED_TRACE(testing::Message() << "allocation " << nth << " of " << allocations);
    const Outcome failed = Run(c, nth);
    ASSERT_TRUE(AllocationFaults::Failed()) << "the run made fewer allocations than the first";
    ASSERT_EQ(AllocationFaults::Held(), 0u) << "memory the failed command kept";
    EXPECT_EQ(failed.result, 0);
    EXPECT_EQ(failed.alerts, 0u) << "an alert after a failure";
    ExpectHostAccountsClean();
    for (const sim::CellAddress& cell : CellsOf({&failed.before, &complete.cells, &failed.cells})) {
      const auto& entries = EntriesOf(failed.cells, cell);
      EXPECT_TRUE(entries == EntriesOf(failed.before, cell) ||
                  entries == EntriesOf(complete.cells, cell))
          << cell.ToString() << " is neither as before nor as a complete run leaves it";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, FailedAllocationTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CommandCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p != 0; ++p) {
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

}  // namespace
