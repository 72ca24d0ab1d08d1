/*
 * Reads a written score and its input by the same rules over the same measures, and keeps the
 * problems that the input does not already show at the same place. Problems parses both texts,
 * asks ChangedMeasures where they differ, then runs one reader on the input against itself and
 * another on the written score against the input. In each run Find goes part by part: the note and
 * reading checks look at changed measures alone, while ties and slurs are paired over the whole
 * part, since a pair may span measures. The checks share found_, which Report fills with a text
 * for people and a place for matching.
 */
#include "hostprogram/musicxml/testing/NotationReader.h"

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>
#include <tuple>

namespace hostprogram {

namespace {

using Note = ScoreNotes::Note;

// The notes of one part in time order (file order kept at a moment), each
// with its measure's index.
struct Timed {
  size_t measure;
  // Points into the part given to Moments, so a Timed must not outlive that score.
  const Note* note;

  // The measure comes first because the same onsets recur in each measure; notes at one onset
  // still fall into different moments when their graceOrder differs.
  auto Moment() const { return std::tuple(measure, note->onset, note->graceOrder); }
};

// Sorts pointers to the notes and cuts the list wherever the moment changes. Two notes at onset 1
// of measure 0 with equal graceOrder share a group; a note at onset 0 of measure 1 opens the next.
std::vector<std::vector<Timed>> Moments(const ScoreNotes::Part& part) {
  std::vector<Timed> notes;
  for (size_t m = 0; m < part.measures.size(); ++m) {
    for (const auto& note : part.measures[m].notes) notes.push_back({m, &note});
  }
  std::stable_sort(notes.begin(), notes.end(),
                   [](const Timed& a, const Timed& b) { return a.Moment() < b.Moment(); });
  std::vector<std::vector<Timed>> moments;
  for (const auto& timed : notes) {
    // Comparing with the front of the last group is enough, since all its notes share one moment.
    // A new group gets its first note right below, so front() has something to return.
    if (moments.empty() || moments.back().front().Moment() != timed.Moment()) {
      moments.emplace_back();
    }
    moments.back().push_back(timed);
  }
  return moments;
}

// Quarter notes of each note type.
std::optional<Quarters> TypeLength(const std::string& type) {
  static const std::map<std::string, Quarters> kLengths = {
      {"1024th", Quarters(1, 256)}, {"512th", Quarters(1, 128)}, {"256th", Quarters(1, 64)},
      {"128th", Quarters(1, 32)},   {"64th", Quarters(1, 16)},   {"32nd", Quarters(1, 8)},
      {"16th", Quarters(1, 4)},     {"eighth", Quarters(1, 2)},  {"quarter", Quarters(1, 1)},
      {"half", Quarters(2, 1)},     {"whole", Quarters(4, 1)},   {"breve", Quarters(8, 1)},
      {"long", Quarters(16, 1)},    {"maxima", Quarters(32, 1)}};
  const auto length = kLengths.find(type);
  // An empty or unknown type has no length, which callers must tell apart from a length of zero.
  if (length == kLengths.end()) return std::nullopt;
  return length->second;
}

// What a note's type, dots and tuplet make it last.
std::optional<Quarters> WrittenLength(const Note& note) {
  const auto length = TypeLength(note.type);
  if (!length) return std::nullopt;
  Quarters dotted = *length;
  Quarters dot = *length;
  // Each dot adds half of what the one before it added: a quarter with two dots lasts 1 + 1/2 +
  // 1/4 = 7/4.
  for (int i = 0; i < note.dots; ++i) {
    dot = dot * Quarters(1, 2);
    dotted = dotted + dot;
  }
  // With a ratio of 2/3, an eighth lasts 1/2 * 2/3 = 1/3 of a quarter note.
  return dotted * note.tupletRatio;
}

// The staves of a part whose notes are all unpitched.
std::set<int> UnpitchedStaves(const ScoreNotes::Part& part) {
  std::map<int, bool> pitched;
  for (const auto& measure : part.measures) {
    for (const auto& note : measure.notes) {
      // Assignment overwrites and try_emplace below does not, so one pitched note settles the
      // staff as pitched whatever the order of the notes. A staff of rests alone gets no entry and
      // is not counted as unpitched.
      if (note.pitch) pitched[note.staff] = true;
      if (note.unpitched) pitched.try_emplace(note.staff, false);
    }
  }
  std::set<int> staves;
  for (const auto& [staff, any] : pitched) {
    if (!any) staves.insert(staff);
  }
  return staves;
}

// Whether any note of the score has a <type>.
bool Typed(const ScoreNotes& score) {
  return std::any_of(score.Parts().begin(), score.Parts().end(), [](const auto& part) {
    return std::any_of(part.measures.begin(), part.measures.end(), [](const auto& measure) {
      return std::any_of(measure.notes.begin(), measure.notes.end(),
                         [](const Note& note) { return !note.type.empty(); });
    });
  });
}

std::string SpanElement(const ScoreNotes::Span& span) {
  // Only slurs show their number, because ties are paired here by staff and pitch instead.
  const std::string number = span.kind == "slur" ? " number=\"" + span.number + "\"" : "";
  return "<" + span.kind + number + " type=\"" + span.type + "\"/>";
}

}  // namespace

std::vector<std::string> NotationReader::Problems(const std::string& written,
                                                  const std::string& input) {
  std::optional<ScoreNotes> output;
  std::optional<ScoreNotes> original;
  try {
    // A text that cannot be parsed ends the check with that single problem, as there is nothing to
    // compare. Exceptions other than runtime_error pass on to the caller.
    output.emplace(written);
  } catch (const std::runtime_error& error) {
    return {std::string("the written score: ") + error.what()};
  }
  try {
    original.emplace(input);
  } catch (const std::runtime_error& error) {
    return {std::string("its input: ") + error.what()};
  }
  std::vector<std::string> problems;
  const Measures changed = ChangedMeasures(*output, *original, problems);
  std::map<std::string, int> inputs;
  // The input is read over the measures changed in the written score, so both runs count the same
  // places. Find returns its list by value, so the loop does not depend on the temporary reader.
  for (const auto& problem : NotationReader(*original, *original, changed).Find()) {
    ++inputs[problem.place];
  }
  for (const auto& problem : NotationReader(*output, *original, changed).Find()) {
    // Each problem of the input excuses one at the same place: with two in the input and three in
    // the written score, the third is reported. A place unknown to the input starts at 0 and
    // excuses none.
    if (inputs[problem.place]-- > 0) continue;
    problems.push_back(problem.text);
  }
  return problems;
}

// Missing parts and differing measure counts go straight into problems, so they are not weighed
// against the input's own faults. Parts that only the written score has are not reported here.
NotationReader::Measures NotationReader::ChangedMeasures(const ScoreNotes& written,
                                                         const ScoreNotes& input,
                                                         std::vector<std::string>& problems) {
  for (const auto& part : input.Parts()) {
    const auto* now = written.PartWithId(part.id);
    if (now == nullptr) {
      problems.push_back("part " + part.id + ": missing from the written score");
    } else if (now->measures.size() != part.measures.size()) {
      problems.push_back("part " + part.id + ": the written score has " +
                         std::to_string(now->measures.size()) + " measures, its input " +
                         std::to_string(part.measures.size()));
    }
  }
  return written.ChangedFrom(input);
}

// The reader keeps references, so both scores and the set of measures must outlive it. Whether
// types are expected is taken from the input, even when the score read is the written one.
NotationReader::NotationReader(const ScoreNotes& score, const ScoreNotes& input,
                               const Measures& changed)
    : score_(score), input_(input), changed_(changed), typed_(Typed(input)) {}

std::vector<NotationReader::Problem> NotationReader::Find() {
  for (const auto& part : score_.Parts()) {
    const auto& reference = Reference(part);
    // Taken from the input's part, so that a pitched note which the command put on a percussion
    // staff cannot make that staff count as pitched. It must be set before CheckMeasure, whose
    // note checks use it.
    unpitchedStaves_ = UnpitchedStaves(reference);
    for (size_t m = 0; m < part.measures.size(); ++m) {
      if (changed_.contains({part.id, m})) CheckMeasure(part, m);
    }
    // The two kinds are paired apart: a <tied> stop does not close a <tie> start.
    CheckTies(part, "tie");
    CheckTies(part, "tied");
    CheckSlurs(part);
  }
  return found_;
}

const ScoreNotes::Part& NotationReader::Reference(const ScoreNotes::Part& part) const {
  const auto* reference = input_.PartWithId(part.id);
  // A part that the input lacks is judged by its own staves.
  return reference != nullptr ? *reference : part;
}

void NotationReader::Report(const ScoreNotes::Part& part, size_t index, const std::string& text,
                            const std::string& place) {
  // The text shows the measure's number as the file writes it, while the place uses the index,
  // which is distinct within the part even where numbers repeat.
  found_.push_back({"part " + part.id + " measure " + part.measures[index].number + ": " + text,
                    part.id + "|" + std::to_string(index) + "|" + place});
}

void NotationReader::CheckMeasure(const ScoreNotes::Part& part, size_t index) {
  std::set<int> staves;
  for (const auto& note : part.measures[index].notes) {
    staves.insert(note.staff);
    CheckNote(part, index, note);
  }
  for (int staff : staves) CheckReadings(part, index, staff);
}

// The reading rule counts moments, so each time becomes its rank among the
// staff's times in the measure.
void NotationReader::CheckReadings(const ScoreNotes::Part& part, size_t index, int staff) {
  const auto& measure = part.measures[index];
  // pitched and notes below run in parallel: the reading at index i is compared with the pitch at
  // index i, so a filter added to one must apply to both.
  std::vector<const Note*> pitched;
  std::vector<Quarters> times;
  for (const auto& note : measure.notes) {
    if (note.staff != staff || !note.pitch || note.cue) continue;
    pitched.push_back(&note);
    times.push_back(note.onset);
  }
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  std::vector<AccidentalRule::Note> notes;
  for (const Note* note : pitched) {
    // Onsets 0, 1/2, 1/2 and 2 leave the times 0, 1/2 and 2, and so the ranks 0, 1, 1 and 2. The
    // search finds an exact match because each onset was put into times.
    const auto rank = std::lower_bound(times.begin(), times.end(), note->onset) - times.begin();
    notes.push_back({rank, note->graceOrder, note->pitch->step, note->pitch->octave,
                     note->pitch->alter, note->sign, note->tiedOver});
  }
  const auto readings = AccidentalRule::Read(notes, measure.keys.Of(staff));
  for (size_t i = 0; i < pitched.size(); ++i) {
    // An empty reading equals no alteration, so it passes this test and is reported as unsure
    // below.
    if (readings[i] == pitched[i]->pitch->alter) continue;
    const std::string name = pitched[i]->pitch->Name();
    if (!readings[i]) {
      Report(part, index,
             pitched[i]->Describe() + " reads unsure: the signs at its moment disagree",
             "reading|" + std::to_string(staff) + "|" + name + "|unsure");
      continue;
    }
    // Only the alteration is replaced, so a B4 read with a flat is named Bb4.
    ScoreNotes::Pitch read = *pitched[i]->pitch;
    read.alter = *readings[i];
    Report(part, index, pitched[i]->Describe() + " reads as " + read.Name(),
           "reading|" + std::to_string(staff) + "|" + name + "|" + read.Name());
  }
}

void NotationReader::CheckNote(const ScoreNotes::Part& part, size_t index, const Note& note) {
  if (note.rest) {
    for (const auto& span : note.spans) {
      Report(part, index, note.Describe() + ": its " + SpanElement(span) + " is on a rest",
             "rest-span|" + span.kind + "|" + span.type);
    }
  }
  if (!note.pitch) return;
  const std::string name = note.pitch->Name();
  if (note.chord) {
    // Each element has its own place, so a <beam> that the input's chord note already carries does
    // not excuse a new <lyric>.
    for (const auto& [carries, element] :
         {std::pair{note.beam, "beam"}, std::pair{note.lyric, "lyric"},
          std::pair{note.stem, "stem"}}) {
      if (!carries) continue;
      Report(part, index, note.Describe() + " is a <chord/> note with <" + element + ">",
             std::string("chord-mark|") + name + "|" + element);
    }
  }
  if (note.instrumentsWithoutId > 0) {
    Report(part, index, note.Describe() + " has an <instrument> without id", "instrument|" + name);
  }
  if (note.percussionClef || unpitchedStaves_.contains(note.staff)) {
    Report(part, index,
           note.Describe() + " has a <pitch> on percussion staff " + std::to_string(note.staff),
           "percussion|" + std::to_string(note.staff) + "|" + name);
  }
  CheckRhythm(part, index, note);
}

// Only where the input writes types at all (a part of measure rests alone
// has none to show it): a file that never does is read by its durations
// alone.
void NotationReader::CheckRhythm(const ScoreNotes::Part& part, size_t index, const Note& note) {
  // note.pitch is set here, since CheckNote returns earlier for notes without one.
  if (note.grace || !typed_) return;
  const std::string name = note.pitch->Name();
  if (note.type.empty()) {
    Report(part, index, note.Describe() + " has no <type>", "no-type|" + name);
    return;
  }
  const auto written = WrittenLength(note);
  // The comparison is exact: a dotted quarter gives 3/2 and matches a duration of 3/2 alone. An
  // unknown type has no length, so it differs from any duration and is reported with "?".
  if (written == note.duration) return;
  const std::string dots = std::to_string(note.dots) + (note.dots == 1 ? " dot" : " dots");
  Report(part, index,
         note.Describe() + ": its <type>" + note.type + "</type> with " + dots + " lasts " +
             (written ? written->Text() : "?") + " quarter notes, its <duration> " +
             note.duration.Text(),
         "length|" + name + "|" + note.type + "|" + dots + "|" + note.duration.Text());
}

// A note with both ends of ties (a tie chain goes on through it) stops the
// one before first; starts wait for a later moment's stop.
void NotationReader::CheckTies(const ScoreNotes::Part& part, const std::string& kind) {
  using Line = std::pair<int, ScoreNotes::Pitch>;
  // Open starts by staff and pitch, earliest first. A queue lets several starts on one line wait
  // at once, as when two voices hold the same pitch.
  std::map<Line, std::deque<Timed>> open;
  // Dereferences TiePitch, so a note must be tested for one before this is called.
  const auto line = [](const Note& note) { return Line{note.staff, *note.TiePitch()}; };
  const auto where = [&](const Note& note) { return "of staff " + std::to_string(note.staff); };
  const auto place = [&](const Note& note, const char* type) {
    return kind + "|" + type + "|" + std::to_string(note.staff) + "|" + note.TiePitch()->Name();
  };
  for (const auto& moment : Moments(part)) {
    // All stops of a moment are handled before its starts. In a chain of three tied notes the
    // second closes the first and then opens its own, which the third closes.
    for (const auto& timed : moment) {
      const Note& note = *timed.note;
      for (const auto& span : note.spans) {
        if (span.kind != kind || span.type != "stop" || !note.TiePitch()) continue;
        auto& starts = open[line(note)];
        if (!starts.empty()) {
          starts.pop_front();
          continue;
        }
        Report(part, timed.measure,
               note.Describe() + ": its " + SpanElement(span) + " ends nothing: no earlier " +
                   note.TiePitch()->Name() + " " + where(note) + " starts it",
               place(note, "stop"));
      }
    }
    for (const auto& timed : moment) {
      for (const auto& span : timed.note->spans) {
        if (span.kind == kind && span.type == "start" && timed.note->TiePitch()) {
          open[line(*timed.note)].push_back(timed);
        }
      }
    }
  }
  // Starts still queued were not stopped by the part's end. They are reported by staff and pitch,
  // not in time order.
  for (const auto& [at, starts] : open) {
    for (const auto& timed : starts) {
      const Note& note = *timed.note;
      Report(part, timed.measure,
             note.Describe() + ": its " + SpanElement({kind, "start", ""}) +
                 " has no stop on a later " + note.TiePitch()->Name() + " " + where(note),
             place(note, "start"));
    }
  }
}

// Slurs pair by number within the part, whatever the voice or staff.
void NotationReader::CheckSlurs(const ScoreNotes::Part& part) {
  // Holds one open slur per number, so a number may be used again once its slur has stopped.
  std::map<std::string, Timed> open;
  const auto unstopped = [&](const Timed& timed, const std::string& number) {
    Report(part, timed.measure,
           timed.note->Describe() + ": its " + SpanElement({"slur", "start", number}) +
               " has no stop on a later note",
           "slur|start|" + number);
  };
  for (const auto& moment : Moments(part)) {
    for (const auto& timed : moment) {
      for (const auto& span : timed.note->spans) {
        if (span.kind != "slur" || span.type != "stop") continue;
        // erase returns how many entries it removed; 0 means that no slur of this number was open.
        if (open.erase(span.number) > 0) continue;
        Report(part, timed.measure,
               timed.note->Describe() + ": its " + SpanElement(span) +
                   " ends nothing: no earlier note starts it",
               "slur|stop|" + span.number);
      }
    }
    for (const auto& timed : moment) {
      for (const auto& span : timed.note->spans) {
        if (span.kind != "slur" || span.type != "start") continue;
        const auto earlier = open.find(span.number);
        // If number 1 starts in measures 2 and 3 and stops in measure 5, the start in measure 2 is
        // reported and the stop closes the one in measure 3.
        if (earlier != open.end()) unstopped(earlier->second, span.number);
        open.insert_or_assign(span.number, timed);
      }
    }
  }
  for (const auto& [number, timed] : open) unstopped(timed, number);
}

}  // namespace hostprogram
