// Whole pattern commands over generated orchestral scores of growing size,
// driven through the built module's entry points in the simulated host, each
// timed against the host's floor: the cost of loading, normalising, saving
// and freeing the same frames and nothing else. For every size it reports
// the time per destination entry, the ratio of the command to the floor, the
// host calls per destination entry and the peak heap, and at the end the
// scaling of the largest score against one an eighth of its size. Runs are
// timed with the host's call log and frame accounts off, as a notation
// program keeps neither; the calls are counted, and the command's saves kept
// for the floor, in one more run of each with both on.
//
//   pattern_command_benchmark [--module=PATH] [benchmark options]
//
// Each size runs nine times unless --benchmark_repetitions says otherwise;
// the medians are reported, and the scaling also from the fastest runs.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/FrameFloor.h"
#include "bench/HeapGauge.h"
#include "bench/OrchestralScore.h"
#include "bench/SummaryReporter.h"
#include "simhost/Host.h"
#include "simhost/HostSession.h"

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

// Staves and measures of each score; the last is eight times the fourth.
constexpr std::pair<int, int> kSizes[] = {{8, 32},   {16, 64},  {32, 128}, {64, 64},
                                          {64, 128}, {64, 256}, {64, 512}};

struct Command {
  const char* name;
  int16_t index;
};

constexpr Command kCommands[] = {{"DIFFERENCES", 1}, {"MERGE", 2}, {"UNISONS", 3}};

sim::HostSession& Session() {
  static sim::HostSession session(sim::TheHost());
  return session;
}

// The score's pristine document, built once for all repetitions of a size.
const sim::Document& Pristine(const OrchestralScore& score) {
  static std::unique_ptr<sim::Document> document;
  static std::pair<int, int> size;
  if (!document || size != std::pair{score.Staves(), score.Measures()}) {
    document.reset();
    document = std::make_unique<sim::Document>(score.Build());
    size = {score.Staves(), score.Measures()};
  }
  return *document;
}

// The host as it was before any command: the pristine document, no frames,
// an empty call log. The document is copied afresh rather than assigned over
// the last run's, so that every run finds it laid out in memory alike.
void Restore(const sim::Document& pristine) {
  sim::Host& host = sim::TheHost();
  host.Frames().Clear();
  host.Log().Clear();
  host.Doc() = sim::Document();
  host.Doc() = pristine;
}

// What one timed run cost.
struct Cost {
  double seconds = 0;
  size_t peakBytes = 0;
  int64_t saves = 0;
};

// Processor time of this thread, which alone runs the host and the module:
// unlike the time on the wall it does not count while other programs of a
// busy machine have the processor.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs work with the call log and the frame accounts off; the saves are
// those the host accepted.
template <typename Work>
Cost Measure(Work work) {
  sim::Host& host = sim::TheHost();
  host.Log().SetRecording(false);
  host.Frames().SetAccounts(false);
  const size_t base = HeapGauge::StartMark();
  const double start = ThreadSeconds();
  work();
  Cost cost;
  cost.seconds = ThreadSeconds() - start;
  cost.peakBytes = HeapGauge::RiseSince(base);
  cost.saves = static_cast<int64_t>(host.Frames().AcceptedSaves());
  host.Frames().SetAccounts(true);
  host.Log().SetRecording(true);
  return cost;
}

// The host calls work makes, from an empty log.
template <typename Work>
size_t CountCalls(Work work) {
  sim::CallLog& log = sim::TheHost().Log();
  log.Clear();
  work();
  return log.Calls().size() + log.Dropped();
}

// What the runs with the log and accounts on found: the host calls of the
// command and of its floor, and the command's saves.
struct Recorded {
  size_t commandCalls = 0;
  size_t floorCalls = 0;
  FrameFloor::Saves saves;
};

// A problem with the run just made that makes its time meaningless, or
// empty: it must have saved the expected number of frames, every one
// accepted, and freed every frame.
std::string Problem(const char* what, int64_t saves, int64_t expected) {
  sim::Host& host = sim::TheHost();
  if (saves != expected) {
    return std::string(what) + " saved " + std::to_string(saves) + " frames, not " +
           std::to_string(expected);
  }
  if (!host.Frames().Violations().empty()) return host.Frames().Violations().front();
  if (host.Frames().Outstanding() != 0) return std::string(what) + " left frames unfreed";
  return "";
}

// The command and its floor on a score, recorded once for all repetitions
// (kept until the next score or command).
const Recorded& RecordedRuns(const OrchestralScore& score, const sim::Document& pristine,
                             const FrameFloor& floor, int16_t command) {
  static std::tuple<int, int, int16_t> known{0, 0, 0};
  static Recorded recorded;
  const auto at = std::tuple{score.Staves(), score.Measures(), command};
  if (at == known) return recorded;
  Restore(pristine);
  Session().SetSource(score.Source());
  recorded.commandCalls =
      CountCalls([&] { Session().RunCommand(command, score.Destination()); });
  recorded.saves = sim::TheHost().Frames().Saves();
  Restore(pristine);
  recorded.floorCalls = CountCalls([&] { floor.Run(nullptr); });
  known = at;
  return recorded;
}

void RunCommand(benchmark::State& state, int16_t command) {
  const OrchestralScore score(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const sim::Document& pristine = Pristine(score);
  const FrameFloor floor(1, static_cast<uint16_t>(score.Staves()),
                         static_cast<uint16_t>(score.Measures()), OrchestralScore::kLayers);
  const auto entries = static_cast<double>(score.DestinationEntries());
  const int64_t frames = score.DestinationFrames();
  sim::HostSession& session = Session();
  const Recorded& recorded = RecordedRuns(score, pristine, floor, command);
  for (auto _ : state) {
    Restore(pristine);
    session.SetSource(score.Source());
    int16_t answer = 0;
    const Cost run = Measure([&] { answer = session.RunCommand(command, score.Destination()); });
    std::string problem = answer == 1 ? Problem("the command", run.saves, frames)
                                      : "the command answered " + std::to_string(answer);
    Restore(pristine);
    const Cost base = Measure([&] { floor.Run(&recorded.saves); });
    if (problem.empty()) problem = Problem("the floor", base.saves, frames);
    Restore(pristine);
    const Cost loaded = Measure([&] { floor.Run(nullptr); });
    if (problem.empty()) problem = Problem("the floor as loaded", loaded.saves, frames);
    if (!problem.empty()) {
      state.SkipWithError(problem.c_str());
      break;
    }
    state.SetIterationTime(run.seconds);
    state.counters["staves"] = score.Staves();
    state.counters["measures"] = score.Measures();
    state.counters["entries"] = entries;
    state.counters["ns_per_entry"] = run.seconds * 1e9 / entries;
    state.counters["floor_ns_per_entry"] = base.seconds * 1e9 / entries;
    state.counters["floor_seconds"] = base.seconds;
    state.counters["ratio"] = run.seconds / base.seconds;
    state.counters["ratio_as_loaded"] = run.seconds / loaded.seconds;
    state.counters["calls_per_entry"] = static_cast<double>(recorded.commandCalls) / entries;
    state.counters["floor_calls_per_entry"] = static_cast<double>(recorded.floorCalls) / entries;
    state.counters["peak_MB"] = static_cast<double>(run.peakBytes) / kMegabyte;
    state.counters["floor_peak_MB"] = static_cast<double>(base.peakBytes) / kMegabyte;
  }
}

// The least of the runs' values: what a run costs when nothing else slows
// it down, as other programs on the machine only ever add to a run's time.
double Fastest(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

// Size by size, every command on a size before the next: a score that
// follows a larger one lies scattered through the holes the larger one left
// in the heap, and the host and module run measurably slower on it, so that
// each size is measured after sizes no larger than itself.
void RegisterCommands() {
  for (const auto& [staves, measures] : kSizes) {
    for (const Command& command : kCommands) {
      const int16_t index = command.index;
      benchmark::RegisterBenchmark(command.name,
                                   [index](benchmark::State& state) { RunCommand(state, index); })
          ->Args({staves, measures})
          ->ArgNames({"staves", "measures"})
          ->UseManualTime()
          ->ComputeStatistics("min", Fastest)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
    }
  }
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The benchmark's arguments without --module=PATH, and with the default
// repetitions and the aggregates-only report unless given. The texts are
// the program's own arguments or string literals.
std::vector<char*> BenchmarkArguments(int argc, char** argv, std::string& modulePath) {
  constexpr std::string_view kModule = "--module=";
  modulePath = ZT_BENCH_MODULE_PATH;
  std::vector<char*> arguments{argv[0]};
  bool repetitions = false;
  bool aggregates = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (StartsWith(argument, kModule)) {
      modulePath = std::string(argument.substr(kModule.size()));
      continue;
    }
    repetitions = repetitions || StartsWith(argument, "--benchmark_repetitions");
    aggregates = aggregates || StartsWith(argument, "--benchmark_report_aggregates_only");
    arguments.push_back(argv[i]);
  }
  static char kRepetitionsArgument[] = "--benchmark_repetitions=9";
  static char kAggregatesArgument[] = "--benchmark_report_aggregates_only=true";
  if (!repetitions) arguments.push_back(kRepetitionsArgument);
  if (!aggregates) arguments.push_back(kAggregatesArgument);
  return arguments;
}

}  // namespace

// The process keeps the memory it has freed, as a notation program that has
// opened a large score does: otherwise the C library hands the top of the
// heap and every large block back to the system when a run frees its
// document, and the next run pays the system for every page again, a cost
// that depends on what ran before rather than on the run itself.
void KeepFreedMemory() {
  constexpr int kLargest = 32 * 1024 * 1024;
  mallopt(M_TRIM_THRESHOLD, kLargest);
  mallopt(M_MMAP_THRESHOLD, kLargest);
}

int main(int argc, char** argv) {
  KeepFreedMemory();
  std::string modulePath;
  std::vector<char*> arguments = BenchmarkArguments(argc, argv, modulePath);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  if (!Session().Open(modulePath)) {
    std::fprintf(stderr, "cannot load %s: %s\n", modulePath.c_str(), Session().Error().c_str());
    return 1;
  }
  std::printf("module: %s\n", modulePath.c_str());
  RegisterCommands();
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  Session().Close();
  benchmark::Shutdown();
  return 0;
}
