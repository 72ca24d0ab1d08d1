// Time of a pattern command against the number of entries in the source and
// destination passages; the pairing walks each layer's entries once, so the
// time should grow linearly.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Beat.h"
#include "engine/PatternRun.h"
#include "entries/FakeEntryHost.h"
#include "score/FCMusicRegion.h"

namespace {

constexpr int kEntriesPerMeasure = 100;

FCMusicRegion Passage(int16_t slot, int16_t measures) {
  FCMusicRegion region;
  region.startSlot = slot;
  region.endSlot = slot;
  region.startMeasure = 1;
  region.endMeasure = measures;
  region.endPosition = kEntriesPerMeasure;
  return region;
}

void BM_MergeOverEntries(benchmark::State& state) {
  const auto measures = static_cast<int16_t>(state.range(0) / kEntriesPerMeasure);
  const std::vector<Beat> beats(kEntriesPerMeasure, Beat{1, 60});
  FakeEntryHost fake;
  for (auto _ : state) {
    state.PauseTiming();
    fake.Install();
    fake.SetMaxLayers(1);
    for (int16_t m = 1; m <= measures; ++m) {
      PutBeats(fake, 1, m, 0, beats);
      PutBeats(fake, 2, m, 0, beats);
    }
    std::string message;
    state.ResumeTiming();
    benchmark::DoNotOptimize(
        ApplyPattern(Passage(1, measures), Passage(2, measures), message, PatternOperation::Merge));
  }
  fake.Uninstall();
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_MergeOverEntries)->RangeMultiplier(4)->Range(100, 25600)->Complexity();

}  // namespace

BENCHMARK_MAIN();
