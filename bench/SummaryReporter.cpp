/*
 * Gathers the median and the min aggregates in two lists while the library reports, and evaluates
 * them in Finalize. There the medians are sorted, the command names are taken from them, and the
 * table is printed, followed by the scaling of each command from both lists. Apart from the time,
 * the figures are counters attached to the runs and read by name.
 */
#include "bench/SummaryReporter.h"

#include <algorithm>
#include <cstdio>
#include <utility>

double SummaryReporter::Row::Counter(const char* name) const {
  const auto it = counters.find(name);
  // A counter that a run lacks reads as 0, so its column is still printed.
  return it == counters.end() ? 0.0 : it->second.value;
}

void SummaryReporter::ReportRuns(const std::vector<Run>& reports) {
  ConsoleReporter::ReportRuns(reports);
  for (const Run& run : reports) {
    if (run.run_type != Run::RT_Aggregate) continue;
    const double seconds =
        run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    if (run.aggregate_name == "median") {
      rows.push_back({run.run_name.function_name, seconds, run.counters});
    } else if (run.aggregate_name == "min") {
      fastest.push_back({run.run_name.function_name, seconds, run.counters});
    }
  }
}

void SummaryReporter::Finalize() {
  ConsoleReporter::Finalize();
  std::printf(
      "\nMedians per size (the floor's figures in brackets)\n\n"
      "| Command | Staves x measures | Destination entries | ns per entry | Floor ns per entry "
      "| Command / floor | Command / floor as loaded | Host calls per entry | Peak heap MB |\n"
      "|---|---|---|---|---|---|---|---|---|\n");
  // The runs may have come in any order; the table goes by command and size.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return std::pair(a.command, a.Counter("entries")) < std::pair(b.command, b.Counter("entries"));
  });
  std::vector<std::string> commands;
  for (const Row& row : rows) {
    // The sort has put the rows of a command side by side, so comparing with the last name lists
    // each command once.
    if (commands.empty() || commands.back() != row.command) commands.push_back(row.command);
  }
  for (const Row& row : rows) PrintRow(row);
  std::printf("\n");
  for (const auto& command : commands) PrintScaling(command, rows, "medians");
  // The fastest runs stay unsorted; PrintScaling and Largest search the whole list.
  for (const auto& command : commands) PrintScaling(command, fastest, "fastest runs");
}

void SummaryReporter::PrintRow(const Row& row) const {
  std::printf(
      "| %s | %.0f x %.0f | %.0f | %.0f | %.0f | %.2f | %.2f | %.2f (%.2f) | %.0f (%.0f) |\n",
      row.command.c_str(), row.Counter("staves"), row.Counter("measures"), row.Counter("entries"),
      row.Counter("ns_per_entry"), row.Counter("floor_ns_per_entry"), row.Counter("ratio"),
      row.Counter("ratio_as_loaded"), row.Counter("calls_per_entry"),
      row.Counter("floor_calls_per_entry"), row.Counter("peak_MB"), row.Counter("floor_peak_MB"));
}

// The result points into the list passed in, so that list must not change while it is in use. Null
// means that the command has no row there.
const SummaryReporter::Row* SummaryReporter::Largest(const std::string& command,
                                                     const std::vector<Row>& of) {
  const Row* largest = nullptr;
  for (const Row& row : of) {
    if (row.command != command) continue;
    if (largest == nullptr || row.Counter("entries") > largest->Counter("entries")) {
      largest = &row;
    }
  }
  return largest;
}

void SummaryReporter::PrintScaling(const std::string& command, const std::vector<Row>& of,
                                   const char* which) {
  const Row* largest = Largest(command, of);
  if (largest == nullptr) return;
  for (const Row& row : of) {
    // Only a size with exactly an eighth of the entries is compared, such as 800 against 6400;
    // without one, no line is printed for the command.
    if (row.command != command || row.Counter("entries") * 8 != largest->Counter("entries")) {
      continue;
    }
    const auto factor = [&](const char* name) {
      return largest->Counter(name) / row.Counter(name);
    };
    // A time that grows in step with the entries shows as about 8x; a clearly higher figure than
    // the floor's means that the command itself scales worse than the host's work.
    std::printf(
        "%s (%s): %.0f x %.0f against %.0f x %.0f, 8x the entries: %.2fx the time (the floor "
        "%.2fx); command / floor %.2f on the largest\n",
        command.c_str(), which, largest->Counter("staves"), largest->Counter("measures"),
        row.Counter("staves"), row.Counter("measures"), largest->seconds / row.seconds,
        factor("floor_seconds"), largest->seconds / largest->Counter("floor_seconds"));
  }
}
