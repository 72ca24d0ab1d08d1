// The host program's own work on a large JSON score file, step by step and
// as whole runs of the program, against the module's part of a command: the
// score is generated (64 staves x 4000 measures unless --staves and
// --measures say otherwise) and written by the program's own writer into a
// scratch folder, then read, opened into the document (read and built),
// written, shown, and run through DIFFERENCES, with and without the grids;
// the module's part is SET SOURCE and DIFFERENCES through the session on
// the opened score. Every run is made in a child process forked for it, so
// that each starts from the same memory; it reports processor time (the
// benchmark's time), time on the wall and the peak heap of the step.
//
//   host_program_benchmark [--staves=N] [--measures=N] [benchmark options]
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchmarkDefaults.h"
#include "bench/ChildProcess.h"
#include "bench/HeapGauge.h"
#include "bench/HostProgramReporter.h"
#include "bench/LargeJsonScore.h"
#include "hostprogram/cli/HostProgram.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/json/JsonScoreFile.h"
#include "hostprogram/run/ScoreFileTypes.h"
#include "hostprogram/run/ScoreRun.h"
#include "hostprogram/session/HostSession.h"
#include "simhost/Host.h"

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr int16_t kDifferences = 1;

struct Size {
  int staves = 64;
  int measures = 4000;
};

// The score file and the names the runs use.
struct Files {
  std::string score;
  std::string output;
};

// What one timed step cost.
struct Cost {
  double seconds = 0;
  double wallSeconds = 0;
  size_t peakBytes = 0;
  bool ok = false;
};

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A step: its untimed preparation, then the timed work, in a child; the
// work's answer says whether it went as it should.
using Work = std::function<bool()>;
using Prepare = std::function<Work()>;

std::optional<Cost> MeasureInChild(const Prepare& prepare) {
  const auto bytes = RunInChild([&] {
    const Work work = prepare();
    const size_t base = HeapGauge::StartMark();
    const auto wallStart = std::chrono::steady_clock::now();
    const double start = ThreadSeconds();
    Cost cost;
    cost.ok = work();
    cost.seconds = ThreadSeconds() - start;
    cost.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    cost.peakBytes = HeapGauge::RiseSince(base);
    std::vector<uint8_t> result(sizeof cost);
    std::memcpy(result.data(), &cost, sizeof cost);
    return result;
  });
  Cost cost;
  size_t at = 0;
  if (!bytes || !Take(*bytes, at, cost)) return std::nullopt;
  return cost;
}

// One whole run of the program, its output to the null device.
bool RunProgram(const std::vector<std::string>& arguments) {
  std::ofstream out("/dev/null");
  std::ofstream err("/dev/null");
  std::vector<const char*> argv{"tonvex-host"};
  for (const auto& argument : arguments) argv.push_back(argument.c_str());
  return hostprogram::HostProgram(sim::TheHost(), out, err)
             .Run(static_cast<int>(argv.size()), argv.data()) == 0;
}

std::vector<std::string> Differences(const Files& files, const Size& size) {
  return {"--score",   files.score,   "--source", "1",
          "--command", "differences", "--staves", "2-" + std::to_string(size.staves),
          "--output",  files.output};
}

// The score opened into the host's fresh document.
std::unique_ptr<hostprogram::OpenedScore> Open(const Files& files) {
  sim::TheHost().Reset();
  return hostprogram::ScoreFileTypes::Open(files.score, sim::TheHost().Doc());
}

struct Step {
  const char* name;
  Prepare prepare;
};

std::vector<Step> Steps(const Files& files, const Size& size) {
  return {
      {"read",
       [=] {
         return Work(
             [=] { return hostprogram::JsonScoreFile::Load(files.score).measureCount != 0; });
       }},
      {"open", [=] { return Work([=] { return Open(files) != nullptr; }); }},
      {"write",
       [=] {
         auto score = std::shared_ptr<hostprogram::OpenedScore>(Open(files));
         return Work([=] {
           score->Save(sim::TheHost().Doc(), files.output);
           return true;
         });
       }},
      {"show", [=] { return Work([=] {
                       return RunProgram({"--score", files.score});
                     }); }},
      {"show --summary",
       [=] { return Work([=] {
               return RunProgram({"--score", files.score, "--summary"});
             }); }},
      {"DIFFERENCES", [=] { return Work([=] { return RunProgram(Differences(files, size)); }); }},
      {"DIFFERENCES --summary",
       [=] {
         auto arguments = Differences(files, size);
         arguments.push_back("--summary");
         return Work([=] { return RunProgram(arguments); });
       }},
      {"module DIFFERENCES",
       [=] {
         auto score = std::shared_ptr<hostprogram::OpenedScore>(Open(files));
         auto session = std::make_shared<hostprogram::HostSession>(sim::TheHost());
         session->Open(hostprogram::ScoreRun::DefaultModulePath());
         return Work([=] {
           const auto measures = static_cast<int16_t>(size.measures);
           session->SetSource(sim::Region::Slots(1, 1, 1, measures));
           const auto staves = static_cast<int16_t>(size.staves);
           return session->RunCommand(kDifferences, sim::Region::Slots(2, staves, 1, measures)) ==
                  1;
         });
       }},
  };
}

void RunStep(benchmark::State& state, const Prepare& prepare) {
  for (auto _ : state) {
    const std::optional<Cost> cost = MeasureInChild(prepare);
    if (!cost || !cost->ok) {
      state.SkipWithError("the step failed");
      break;
    }
    state.SetIterationTime(cost->seconds);
    state.counters["wall_seconds"] = cost->wallSeconds;
    state.counters["peak_MB"] = static_cast<double>(cost->peakBytes) / kMegabyte;
  }
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The benchmark's arguments without the score's size, with five
// repetitions, run interleaved, and the aggregates only unless given.
std::vector<char*> BenchmarkArguments(int argc, char** argv, Size& size) {
  std::vector<char*> arguments{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (StartsWith(argument, "--staves=")) {
      size.staves = std::stoi(std::string(argument.substr(9)));
      continue;
    }
    if (StartsWith(argument, "--measures=")) {
      size.measures = std::stoi(std::string(argument.substr(11)));
      continue;
    }
    arguments.push_back(argv[i]);
  }
  AddBenchmarkDefaults(arguments, 5);
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  Size size;
  std::vector<char*> arguments = BenchmarkArguments(argc, argv, size);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  const hostprogram::ScratchFolder folder;
  const Files files{folder.PathOf("large.json"), folder.PathOf("out.json")};
  hostprogram::JsonScoreFile::Save(LargeJsonScore(size.staves, size.measures).Make(), files.score);
  std::printf("score: %d staves x %d measures, %.1f MB\n", size.staves, size.measures,
              static_cast<double>(std::filesystem::file_size(files.score)) / kMegabyte);
  HostProgramReporter reporter;
  for (const Step& step : Steps(files, size)) {
    reporter.AddStep(step.name);
    const Prepare prepare = step.prepare;
    benchmark::RegisterBenchmark(step.name,
                                 [prepare](benchmark::State& state) { RunStep(state, prepare); })
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  }
  reporter.PairWith("DIFFERENCES", "module DIFFERENCES");
  reporter.PairWith("DIFFERENCES --summary", "module DIFFERENCES");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
