// Prints the benchmark's usual console report and, at the end, one table of
// the medians of every size (time per destination entry, the ratio of the
// command to the host's floor, host calls per destination entry, peak heap)
// and the scaling of the largest score against the one an eighth of its size,
// from the medians and from the fastest runs (the "min" aggregate).
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override;
  void Finalize() override;

 private:
  struct Row {
    std::string command;
    double seconds = 0;
    benchmark::UserCounters counters;

    double Counter(const char* name) const;
  };

  void PrintRow(const Row& row) const;
  static void PrintScaling(const std::string& command, const std::vector<Row>& of,
                           const char* which);
  static const Row* Largest(const std::string& command, const std::vector<Row>& of);

  std::vector<Row> rows;
  std::vector<Row> fastest;
};
