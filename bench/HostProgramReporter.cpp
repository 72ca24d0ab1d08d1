/*
 * Collects one row from each median aggregate as the library reports it and leaves the printing of
 * the table and the shares to Finalize, when the rows are in. Rows are found by step name, so the
 * order in which runs arrive does not matter. A step or a pair without its median is left out of
 * the output.
 */
#include "bench/HostProgramReporter.h"

#include <cstdio>

void HostProgramReporter::ReportRuns(const std::vector<Run>& reports) {
  ConsoleReporter::ReportRuns(reports);
  for (const Run& run : reports) {
    if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
    const auto counter = [&](const char* name) {
      const auto it = run.counters.find(name);
      return it == run.counters.end() ? 0.0 : it->second.value;
    };
    // The adjusted time is in the run's own unit, so 2500 in milliseconds becomes 2500 / 1000 =
    // 2.5 seconds.
    rows_.push_back({run.run_name.function_name,
                     run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit),
                     counter("wall_seconds"), counter("peak_MB")});
  }
}

const HostProgramReporter::Row* HostProgramReporter::Find(const std::string& step) const {
  for (const Row& row : rows_) {
    if (row.step == step) return &row;
  }
  return nullptr;
}

void HostProgramReporter::Finalize() {
  ConsoleReporter::Finalize();
  std::printf(
      "\nMedians\n\n| Step | Seconds | Seconds on the wall | Peak heap MB |\n|---|---|---|---|\n");
  for (const std::string& step : steps_) {
    const Row* row = Find(step);
    if (row == nullptr) continue;
    std::printf("| %s | %.2f | %.2f | %.0f |\n", row->step.c_str(), row->seconds, row->wallSeconds,
                row->peakMegabytes);
  }
  for (const auto& [whole, module] : pairs_) {
    const Row* run = Find(whole);
    const Row* part = Find(module);
    if (run == nullptr || part == nullptr) continue;
    std::printf("%s: the host program's own share %.2f s, the module's %.2f s\n", whole.c_str(),
                run->seconds - part->seconds, part->seconds);
  }
}
