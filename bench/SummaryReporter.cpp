#include "bench/SummaryReporter.h"

#include <cstdio>

namespace {

double Counter(const benchmark::UserCounters& counters, const char* name) {
  const auto it = counters.find(name);
  return it == counters.end() ? 0.0 : it->second.value;
}

}  // namespace

void SummaryReporter::ReportRuns(const std::vector<Run>& reports) {
  ConsoleReporter::ReportRuns(reports);
  for (const Run& run : reports) {
    if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
    const double seconds =
        run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    rows.push_back({run.run_name.function_name, seconds, run.counters});
  }
}

void SummaryReporter::Finalize() {
  ConsoleReporter::Finalize();
  std::printf("\nMedians per size\n\n");
  std::printf(
      "| Command | Staves x measures | Destination entries | ns per entry | Floor ns per entry "
      "| Command / floor | Command / floor as loaded | Host calls per entry (floor) "
      "| Peak heap MB (floor) |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|\n");
  for (const Row& row : rows) {
    const auto& c = row.counters;
    std::printf(
        "| %s | %.0f x %.0f | %.0f | %.0f | %.0f | %.2f | %.2f | %.2f (%.2f) | %.0f (%.0f) |\n",
        row.command.c_str(), Counter(c, "staves"), Counter(c, "measures"), Counter(c, "entries"),
        Counter(c, "ns_per_entry"), Counter(c, "floor_ns_per_entry"), Counter(c, "ratio"),
        Counter(c, "ratio_as_loaded"), Counter(c, "calls_per_entry"),
        Counter(c, "floor_calls_per_entry"), Counter(c, "peak_MB"), Counter(c, "floor_peak_MB"));
  }
  std::vector<std::string> commands;
  for (const Row& row : rows) {
    bool known = false;
    for (const auto& name : commands) known = known || name == row.command;
    if (!known) commands.push_back(row.command);
  }
  for (const auto& command : commands) PrintScaling(command);
}

void SummaryReporter::PrintScaling(const std::string& command) const {
  const Row* largest = nullptr;
  for (const Row& row : rows) {
    if (row.command != command) continue;
    if (largest == nullptr ||
        Counter(row.counters, "entries") > Counter(largest->counters, "entries")) {
      largest = &row;
    }
  }
  if (largest == nullptr) return;
  const double entries = Counter(largest->counters, "entries");
  for (const Row& row : rows) {
    if (row.command != command || Counter(row.counters, "entries") * 8 != entries) continue;
    std::printf(
        "\n%s: %.0f x %.0f against %.0f x %.0f, 8x the entries: %.2fx the time "
        "(command / floor %.2f on the largest)\n",
        command.c_str(), Counter(largest->counters, "staves"),
        Counter(largest->counters, "measures"), Counter(row.counters, "staves"),
        Counter(row.counters, "measures"), largest->seconds / row.seconds,
        Counter(largest->counters, "ratio"));
  }
}
