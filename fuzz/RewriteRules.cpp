#include "fuzz/RewriteRules.h"

#include <map>
#include <memory>
#include <vector>

#include "fuzz/DocumentComparison.h"
#include "fuzz/Violation.h"
#include "hostprogram/common/ProgramError.h"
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
  const std::string difference = DocumentComparison::FirstDifferenceOfWritten(document, again);
  if (!difference.empty()) {
    Violation(
        ("a score written after a command reads back to another document: " + difference).c_str());
  }
}

// The changed chords' notes span byte ranges of the text as read (each from
// its first note's start to its last note's end), and so do the notes that
// the writing touched besides them (a sign, a tie's other end); the pieces
// between them
// must come in the written text in the same order, the first at its start
// and the last at its end.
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
  for (const auto note : score.TouchedNotes(document)) {
    const auto span = hostprogram::NodeSpan::Of(note, read);
    auto& end = changed[span.start];
    end = std::max(end, span.end);
  }
  std::vector<std::string> kept;
  size_t from = 0;
  for (const auto& [start, end] : changed) {
    // A note touched inside a changed chord's range adds nothing to it.
    if (start < from) {
      from = std::max(from, end);
      continue;
    }
    kept.push_back(read.substr(from, start - from));
    from = end;
  }
  kept.push_back(read.substr(from));
  Require(text.starts_with(kept.front()), "a score written after a command lost its beginning");
  size_t at = kept.front().size();
  for (size_t i = 1; i + 1 < kept.size(); ++i) {
    at = text.find(kept[i], at);
    Require(at != std::string::npos, "a score written after a command lost bytes of its input");
    at += kept[i].size();
  }
  Require(at + kept.back().size() <= text.size() && text.ends_with(kept.back()),
          "a score written after a command lost its end");
}
