/*
 * Searches the arguments for three options by their leading text and appends a default for each
 * one that is absent, as pointers to static storage.
 */
#include "bench/BenchmarkDefaults.h"

#include <string>
#include <string_view>

namespace {

// Compares the beginning of each argument only, so --benchmark_repetitions=5 counts as given;
// element 0, the program's name, is skipped.
bool Given(const std::vector<char*>& arguments, std::string_view option) {
  for (size_t i = 1; i < arguments.size(); ++i) {
    if (std::string_view(arguments[i]).substr(0, option.size()) == option) return true;
  }
  return false;
}

}  // namespace

void AddBenchmarkDefaults(std::vector<char*>& arguments, int repetitions) {
  // Static because the vector holds bare pointers, which must still be valid after the return.
  static std::string repetitionsArgument;
  static char kAggregatesArgument[] = "--benchmark_report_aggregates_only=true";
  static char kInterleavingArgument[] = "--benchmark_enable_random_interleaving=true";
  const bool repetitionsGiven = Given(arguments, "--benchmark_repetitions");
  const bool aggregatesGiven = Given(arguments, "--benchmark_report_aggregates_only");
  const bool interleavingGiven = Given(arguments, "--benchmark_enable_random_interleaving");
  if (!repetitionsGiven) {
    repetitionsArgument = "--benchmark_repetitions=" + std::to_string(repetitions);
    arguments.push_back(repetitionsArgument.data());
  }
  if (!aggregatesGiven) arguments.push_back(kAggregatesArgument);
  if (!interleavingGiven) arguments.push_back(kInterleavingArgument);
}
