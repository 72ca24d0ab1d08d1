#include "fuzz/RewriteRules.h"

#include <map>
#include <memory>

#include "fuzz/DocumentComparison.h"
#include "fuzz/Violation.h"
#include "hostprogram/ProgramError.h"
#include "hostprogram/musicxml/NodeSpan.h"

using hostprogram::MusicXmlScore;

void RewriteRules::Check(const MusicXmlScore& score, const sim::Document& document,
                         const std::string& written) {
  if (score.ChangedChords(document).empty()) {
    Require(hostprogram::ScratchFolder::Read(written) == score.File().Bytes(),
            "a score whose chords did not change is not written back as its input");
    return;
  }
  sim::Document again;
  std::unique_ptr<MusicXmlScore> back;
  try {
    back = std::make_unique<MusicXmlScore>(written, again);
  } catch (const hostprogram::ProgramError& error) {
    Violation((std::string("a score written after a command does not read back: ") + error.what())
                  .c_str());
  }
  CheckKeptBytes(score, document, back->File().Text());
  const std::string difference = DocumentComparison::FirstDifference(document, again);
  if (!difference.empty()) {
    Violation(("a score written after a command reads back to another document: " + difference)
                  .c_str());
  }
}

// The changed chords' notes span byte ranges of the text as read (each from
// its first note's start to its last note's end); everything between them
// must come in the written text in the same order, the first piece at its
// start and the last at its end.
void RewriteRules::CheckKeptBytes(const MusicXmlScore& score, const sim::Document& document,
                                  const std::string& text) {
  const std::string& read = score.File().Text();
  std::map<size_t, size_t> changed;
  for (const auto* chord : score.ChangedChords(document)) {
    const size_t start = hostprogram::NodeSpan::Of(chord->notes.front(), read).start;
    size_t end = start;
    for (const auto& note : chord->notes) {
      end = std::max(end, hostprogram::NodeSpan::Of(note, read).end);
    }
    changed[start] = end;
  }
  size_t from = 0;
  size_t at = 0;
  for (const auto& [start, end] : changed) {
    const std::string kept = read.substr(from, start - from);
    const size_t found = from == 0 ? (text.compare(0, kept.size(), kept) == 0 ? 0 : std::string::npos)
                                   : text.find(kept, at);
    Require(found != std::string::npos, "a score written after a command lost bytes of its input");
    at = found + kept.size();
    from = end;
  }
  const std::string tail = read.substr(from);
  Require(text.size() >= at + tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0,
          "a score written after a command lost the end of its input");
}
