// Prints the host program benchmark's usual console report and, at the end,
// one table of the medians of every step (processor time, time on the wall,
// peak heap) and the host program's own share of each whole command: the
// command's run less the module's part of it.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

class HostProgramReporter : public benchmark::ConsoleReporter {
 public:
  // The steps in the order of the table, whatever order their runs come in
  // (they are interleaved).
  void AddStep(const std::string& step) { steps_.push_back(step); }
  // The name of the module's part of a whole run named whole.
  void PairWith(const std::string& whole, const std::string& module) {
    pairs_.push_back({whole, module});
  }

  void ReportRuns(const std::vector<Run>& reports) override;
  void Finalize() override;

 private:
  struct Row {
    std::string step;
    double seconds = 0;
    double wallSeconds = 0;
    double peakMegabytes = 0;
  };

  const Row* Find(const std::string& step) const;

  std::vector<std::string> steps_;
  std::vector<Row> rows_;
  std::vector<std::pair<std::string, std::string>> pairs_;
};
