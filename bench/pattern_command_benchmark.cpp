// Whole pattern commands over generated orchestral scores of growing size,
// driven through the built module's entry points in the simulated host, each
// timed against the host's floor: the cost of loading, normalising, saving
// and freeing the same frames and nothing else. For every size it reports
// the time per destination entry, the ratio of the command to the floor, the
// host calls per destination entry and the peak heap, and at the end the
// scaling of the largest score against one an eighth of its size. Runs are
// timed with the host's call log and frame accounts off, as a notation
// program keeps neither; the calls are counted, and the command's saves kept
// for the floor, in one more run of each with both on. Every run is made in
// a child process forked for it, which first runs the command and the floor
// once untimed: each starts from the same memory, whatever ran before.
//
//   pattern_command_benchmark [--module=PATH] [benchmark options]
//
// Each size runs nine times unless --benchmark_repetitions says otherwise,
// the repetitions of all sizes interleaved at random; the medians are
// reported, and the scaling also from the fastest runs.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/BenchmarkDefaults.h"
#include "bench/ChildProcess.h"
#include "bench/FrameFloor.h"
#include "bench/HeapGauge.h"
#include "bench/OrchestralScore.h"
#include "bench/SummaryReporter.h"
#include "hostprogram/session/HostSession.h"
#include "simhost/Host.h"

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

hostprogram::HostSession& Session() {
  static hostprogram::HostSession session(sim::TheHost());
  return session;
}

// The score's pristine document, built once for all repetitions of its size
// and kept for the whole program, so that this process's memory stops
// changing once every size has been seen.
const sim::Document& Pristine(const OrchestralScore& score) {
  static std::map<std::pair<int, int>, sim::Document> documents;
  const std::pair size{score.Staves(), score.Measures()};
  auto found = documents.find(size);
  if (found == documents.end()) found = documents.emplace(size, score.Build()).first;
  return found->second;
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
// command and of its floor, and the bytes of each frame the command saved,
// in order (all the floor takes of them).
struct Recorded {
  uint64_t commandCalls = 0;
  uint64_t floorCalls = 0;
  FrameFloor::Saves saves;
};

std::vector<uint8_t> Encode(const Recorded& recorded) {
  std::vector<uint8_t> bytes;
  Append(bytes, recorded.commandCalls);
  Append(bytes, recorded.floorCalls);
  Append(bytes, static_cast<uint64_t>(recorded.saves.size()));
  for (const auto& save : recorded.saves) {
    Append(bytes, static_cast<uint64_t>(save.bytes.size()));
    bytes.insert(bytes.end(), save.bytes.begin(), save.bytes.end());
  }
  return bytes;
}

std::optional<Recorded> DecodeRecorded(const std::vector<uint8_t>& bytes) {
  Recorded recorded;
  size_t at = 0;
  uint64_t saves = 0;
  if (!Take(bytes, at, recorded.commandCalls) || !Take(bytes, at, recorded.floorCalls) ||
      !Take(bytes, at, saves)) {
    return std::nullopt;
  }
  recorded.saves.resize(saves);
  for (auto& save : recorded.saves) {
    uint64_t size = 0;
    if (!Take(bytes, at, size) || bytes.size() - at < size) return std::nullopt;
    save.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  }
  return recorded;
}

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

// The command and its floor on a score, recorded once for all repetitions,
// in a child like the timed runs; null when the child failed.
const Recorded* RecordedRuns(const OrchestralScore& score, const sim::Document& pristine,
                             const FrameFloor& floor, int16_t command) {
  static std::map<std::tuple<int, int, int16_t>, std::optional<Recorded>> known;
  const auto at = std::tuple{score.Staves(), score.Measures(), command};
  auto found = known.find(at);
  if (found == known.end()) {
    const auto bytes = RunInChild([&] {
      Recorded recorded;
      Restore(pristine);
      Session().SetSource(score.Source());
      recorded.commandCalls =
          CountCalls([&] { Session().RunCommand(command, score.Destination()); });
      recorded.saves = sim::TheHost().Frames().Saves();
      Restore(pristine);
      recorded.floorCalls = CountCalls([&] { floor.Run(nullptr); });
      return Encode(recorded);
    });
    found = known.emplace(at, bytes ? DecodeRecorded(*bytes) : std::nullopt).first;
  }
  return found->second ? &*found->second : nullptr;
}

// One repetition as its child measured it: the command, its floor and its
// floor as loaded, and what went wrong, if anything.
struct Repetition {
  Cost command;
  Cost floor;
  Cost loaded;
  char problem[240] = {};
};

// The command, then the floor, as the score's first runs in a child: they
// take the child's first touches of memory it shares with this process, so
// that the timed runs pay for none.
void WarmUp(const OrchestralScore& score, const sim::Document& pristine, const FrameFloor& floor,
            int16_t command) {
  Restore(pristine);
  Session().SetSource(score.Source());
  Session().RunCommand(command, score.Destination());
  Restore(pristine);
  floor.Run(nullptr);
}

Repetition MeasureRepetition(const OrchestralScore& score, const sim::Document& pristine,
                             const FrameFloor& floor, const Recorded& recorded, int16_t command) {
  const int64_t frames = score.DestinationFrames();
  WarmUp(score, pristine, floor, command);
  Repetition run;
  Restore(pristine);
  Session().SetSource(score.Source());
  int16_t answer = 0;
  run.command = Measure([&] { answer = Session().RunCommand(command, score.Destination()); });
  std::string problem = answer == 1 ? Problem("the command", run.command.saves, frames)
                                    : "the command answered " + std::to_string(answer);
  Restore(pristine);
  run.floor = Measure([&] { floor.Run(&recorded.saves); });
  if (problem.empty()) problem = Problem("the floor", run.floor.saves, frames);
  Restore(pristine);
  run.loaded = Measure([&] { floor.Run(nullptr); });
  if (problem.empty()) problem = Problem("the floor as loaded", run.loaded.saves, frames);
  problem.copy(run.problem, sizeof run.problem - 1);
  return run;
}

// A repetition measured in a child of its own; nothing when the child failed.
std::optional<Repetition> MeasureInChild(const OrchestralScore& score,
                                         const sim::Document& pristine, const FrameFloor& floor,
                                         const Recorded& recorded, int16_t command) {
  const auto bytes = RunInChild([&] {
    std::vector<uint8_t> result;
    Append(result, MeasureRepetition(score, pristine, floor, recorded, command));
    return result;
  });
  Repetition run;
  size_t at = 0;
  if (!bytes || !Take(*bytes, at, run)) return std::nullopt;
  return run;
}

void RunCommand(benchmark::State& state, int16_t command) {
  const OrchestralScore score(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const sim::Document& pristine = Pristine(score);
  const FrameFloor floor(1, static_cast<uint16_t>(score.Staves()),
                         static_cast<uint16_t>(score.Measures()), OrchestralScore::kLayers);
  const auto entries = static_cast<double>(score.DestinationEntries());
  const Recorded* recorded = RecordedRuns(score, pristine, floor, command);
  if (recorded == nullptr) {
    state.SkipWithError("the recording run failed");
    return;
  }
  for (auto _ : state) {
    const std::optional<Repetition> run =
        MeasureInChild(score, pristine, floor, *recorded, command);
    if (!run || run->problem[0] != 0) {
      state.SkipWithError(run ? run->problem : "the measuring child failed");
      break;
    }
    state.SetIterationTime(run->command.seconds);
    state.counters["staves"] = score.Staves();
    state.counters["measures"] = score.Measures();
    state.counters["entries"] = entries;
    state.counters["ns_per_entry"] = run->command.seconds * 1e9 / entries;
    state.counters["floor_ns_per_entry"] = run->floor.seconds * 1e9 / entries;
    state.counters["floor_seconds"] = run->floor.seconds;
    state.counters["ratio"] = run->command.seconds / run->floor.seconds;
    state.counters["ratio_as_loaded"] = run->command.seconds / run->loaded.seconds;
    state.counters["calls_per_entry"] = static_cast<double>(recorded->commandCalls) / entries;
    state.counters["floor_calls_per_entry"] = static_cast<double>(recorded->floorCalls) / entries;
    state.counters["peak_MB"] = static_cast<double>(run->command.peakBytes) / kMegabyte;
    state.counters["floor_peak_MB"] = static_cast<double>(run->floor.peakBytes) / kMegabyte;
  }
}

// The least of the runs' values: what a run costs when nothing else slows
// it down, as other programs on the machine only ever add to a run's time.
double Fastest(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

// Every command on every size, the smallest first; unless asked otherwise,
// the repetitions of all of them run interleaved in a random order, so that
// a spell in which other programs slow the machine down falls on all sizes
// alike rather than on whichever size was running then.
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

// The benchmark's arguments without --module=PATH, and with nine
// repetitions, the aggregates-only report and random interleaving unless
// given. The texts are the program's own arguments or the defaults'.
std::vector<char*> BenchmarkArguments(int argc, char** argv, std::string& modulePath) {
  constexpr std::string_view kModule = "--module=";
  modulePath = ZT_BENCH_MODULE_PATH;
  std::vector<char*> arguments{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (StartsWith(argument, kModule)) {
      modulePath = std::string(argument.substr(kModule.size()));
      continue;
    }
    arguments.push_back(argv[i]);
  }
  AddBenchmarkDefaults(arguments, 9);
  return arguments;
}

}  // namespace

// The process keeps the memory it has freed, as a notation program that has
// opened a large score does: otherwise the C library hands the top of the
// heap back to the system whenever a run frees its document or a large
// command's working memory, and the next run pays the system for every page
// again, a cost that depends on what ran before rather than on the run
// itself. Blocks up to the largest the library allows come from the heap.
void KeepFreedMemory() {
  mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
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
