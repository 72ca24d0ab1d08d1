/*
 * Sends the three pattern commands and one deliberate mismatch through the same helper, which
 * empties the host's document and frames and opens the demo score into them before each job. The
 * loaded module and the host are shared by the four runs, so that emptying has to come first. An
 * answer of 0 stands for a refusal, and Run folds the four answers into one verdict.
 */
#include "hostprogram/cli/Demo.h"

#include "hostprogram/cli/DemoScore.h"
#include "hostprogram/run/JsonOpenedScore.h"
#include "hostprogram/run/PatternJob.h"

namespace hostprogram {

namespace {

// Sets the staves and both measures; the positions within them stay as Passage initialises them.
Passage Staves(uint16_t first, uint16_t last) {
  Passage passage;
  passage.firstStaff = first;
  passage.lastStaff = last;
  passage.firstMeasure = 1;
  passage.lastMeasure = 2;
  return passage;
}

}  // namespace

bool Demo::Run() {
  out_ << "\nThe demo score (built in): four staves in G major, two measures, 1024 to a quarter\n"
          "note. The source is the Flute; the Oboe and the Clarinet have its rhythm, the Bassoon\n"
          "another, which the commands pass over. Each run starts from a fresh copy.\n";
  bool expected = true;
  for (const auto command :
       {PatternCommand::Differences, PatternCommand::Merge, PatternCommand::Unisons}) {
    out_ << "\n=== " << PatternCommands::Name(command) << " ===\n";
    const Passage destination = Staves(DemoScore::kFirstDestination, DemoScore::kLastDestination);
    // The call stands left of && so that a failed command does not keep the later ones from
    // running.
    expected = RunOnCopy(destination, command) != 0 && expected;
  }
  out_ << "\n=== MERGE onto a staff whose rhythm does not match the source's ===\n";
  const Passage mismatch = Staves(DemoScore::kOtherRhythm, DemoScore::kOtherRhythm);
  // Here the refusal, answer 0, is the expected result.
  expected = RunOnCopy(mismatch, PatternCommand::Merge) == 0 && expected;
  return expected;
}

int16_t Demo::RunOnCopy(const Passage& destination, PatternCommand command) {
  sim::Host& host = run_.Host();
  host.Doc() = sim::Document();
  host.Frames().Clear();
  const JsonOpenedScore score(DemoScore::Make(), host.Doc());
  const Passage source = Staves(DemoScore::kSourceStaff, DemoScore::kSourceStaff);
  Progress unseen(out_, out_);
  PatternJob job(run_, out_, unseen);
  job.ShowAlerts(true);
  return job.Run(score, source, destination, command).Answer();
}

}  // namespace hostprogram
