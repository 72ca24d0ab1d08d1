/*
 * Has MuseScore import scores and export them again, and compares the sounds of each file with
 * those of its export. Problems sends both the input and the output of a pair through ImportAll,
 * then Compare goes through parts and measures and CompareMeasure through staves and onsets. The
 * input's own mismatches serve as a baseline: what MuseScore already reads differently there, at
 * the same place or as a known misreading of a pitch, is not held against the output.
 */
#include "hostprogram/musicxml/testing/MuseScoreCheck.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/musicxml/ScoreFile.h"
#include "hostprogram/musicxml/testing/ProgramRuns.h"

namespace hostprogram {

namespace {

constexpr std::chrono::seconds kLimit(120);

// The multiset is sorted, so equal sounds always give equal text. The place of a mismatch is built
// from this text and depends on that.
std::string Joined(const std::multiset<std::pair<std::string, std::string>>& sounds) {
  std::string text;
  for (const auto& [pitch, length] : sounds) {
    text += (text.empty() ? "" : ", ") + pitch + " " + length;
  }
  return text.empty() ? "nothing" : text;
}

// Both sides must be sorted, as multisets are. Duplicates count: two equal sounds without one of
// them leave one.
template <typename Items>
Items Without(const Items& items, const Items& others) {
  Items rest;
  std::set_difference(items.begin(), items.end(), others.begin(), others.end(),
                      std::inserter(rest, rest.end()));
  return rest;
}

// The end of a log, for a message.
std::string Tail(const std::string& log) {
  return log.size() > 400 ? "..." + log.substr(log.size() - 400) : log;
}

}  // namespace

MuseScoreCheck::MuseScoreCheck(std::filesystem::path program, std::filesystem::path scratch)
    : program_(std::move(program)), scratch_(std::move(scratch)) {}

std::vector<std::string> MuseScoreCheck::Problems(
    const std::vector<WrittenScores::Pair>& pairs) const {
  std::vector<std::filesystem::path> files;
  std::map<std::string, size_t> indexOf;
  std::vector<std::pair<size_t, size_t>> imported;  // input's and output's files per pair
  for (const auto& pair : pairs) {
    const auto index = [&](const std::filesystem::path& file) {
      // Files with the same content and extension share one import, which saves a run of the
      // program. The extension belongs to the key because it tells how the bytes are to be read.
      // The value offered is the index that the file gets if it is new.
      const auto [at, fresh] = indexOf.try_emplace(
          file.extension().string() + ":" + ScratchFolder::Read(file), files.size());
      if (fresh) files.push_back(file);
      return at->second;
    };
    // The two calls may run in either order; the indices stay right, since each call returns the
    // place of its own file.
    imported.emplace_back(index(pair.input), index(pair.output));
  }
  const auto imports = ImportAll(files);
  std::vector<std::string> problems;
  for (size_t i = 0; i < pairs.size(); ++i) {
    const Import& input = imports[imported[i].first];
    const Import& output = imports[imported[i].second];
    const std::string& name = pairs[i].name;
    // Checked before the input, so a written score that cannot be imported is reported even when
    // its input fails too.
    if (!output.failure.empty()) {
      problems.push_back(name + ": the written score: " + output.failure);
      continue;
    }
    // Without a readable input there is no baseline to tell MuseScore's own readings from changes
    // in the output.
    if (!input.failure.empty()) continue;
    const auto changed = output.file->ChangedFrom(*input.file);
    // The whole input is compared, not just the changed measures, so that misreadings can be
    // learnt from anywhere in it.
    const auto inputs = Compare(input, nullptr);
    const auto misreadings = MisreadingsOf(inputs);
    std::map<std::string, int> before;
    for (const auto& mismatch : inputs) ++before[mismatch.place];
    for (const auto& mismatch : Compare(output, &changed)) {
      // Each mismatch of the input excuses one equal mismatch of the output: a place counted once
      // lets the first through and not a second. A place not seen before starts at 0.
      if (before[mismatch.place]-- > 0 || Explained(mismatch, misreadings)) continue;
      problems.push_back(name + ": " + mismatch.text);
    }
  }
  return problems;
}

std::vector<MuseScoreCheck::Import> MuseScoreCheck::ImportAll(
    const std::vector<std::filesystem::path>& files) const {
  // Settings, caches and the runtime folder of its own, so that the runs
  // touch nothing of the user's.
  const auto home = scratch_ / "home";
  std::filesystem::create_directories(home / "runtime");
  // The XDG rules want the runtime folder open to its owner only.
  std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
  // The offscreen platform lets Qt run without a display.
  const std::vector<std::string> environment = {
      "QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + (home / "runtime").string(),
      "XDG_CONFIG_HOME=" + (home / "config").string(), "XDG_DATA_HOME=" + (home / "data").string(),
      "XDG_CACHE_HOME=" + (home / "cache").string()};
  std::vector<ProgramRuns::Command> commands;
  for (size_t i = 0; i < files.size(); ++i) {
    const auto back = scratch_ / ("back-" + std::to_string(i) + ".musicxml");
    // The export's path must stay the third argument, since it is read back from there after the
    // runs.
    commands.push_back({{program_.string(), "-o", back.string(), files[i].string()},
                        environment,
                        scratch_ / ("back-" + std::to_string(i) + ".log")});
  }
  const auto outcomes = ProgramRuns::RunAll(commands, kLimit);
  std::vector<Import> imports(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    const auto& back = commands[i].arguments[2];
    const std::string log = ScratchFolder::Read(commands[i].log);
    // Both are asked for: a run may end well and leave no file, or leave one and fail.
    if (!outcomes[i].Succeeded() || !std::filesystem::exists(back)) {
      imports[i].failure =
          "MuseScore could not import it (" + outcomes[i].Text() + "): " + Tail(log);
      continue;
    }
    try {
      // If either read throws, failure is set and the import may be half filled, so callers look
      // at failure before they use file or exported.
      imports[i].file.emplace(ScoreFile::Read(files[i]).Text());
      imports[i].exported.emplace(ScratchFolder::Read(back));
    } catch (const std::runtime_error& error) {
      imports[i].failure = std::string("its export by MuseScore cannot be read: ") + error.what();
    }
  }
  return imports;
}

// MuseScore names parts P1, P2 ... in score order, so parts pair by their
// place in the score.
std::vector<MuseScoreCheck::Mismatch> MuseScoreCheck::Compare(
    const Import& import, const std::set<std::pair<std::string, size_t>>* measures) {
  const auto& parts = import.file->Parts();
  const auto& exported = import.exported->Parts();
  // Parts are paired by index below, which needs equal counts.
  if (exported.size() != parts.size()) {
    return {{"MuseScore reads " + std::to_string(exported.size()) + " parts, the file has " +
                 std::to_string(parts.size()),
             "parts",
             0,
             {},
             {}}};
  }
  std::vector<Mismatch> mismatches;
  for (size_t p = 0; p < parts.size(); ++p) {
    for (size_t m = 0; m < parts[p].measures.size(); ++m) {
      // A null set means every measure; otherwise only those named by part id and index are
      // compared.
      if (measures != nullptr && !measures->contains({parts[p].id, m})) continue;
      const std::string where = "part " + parts[p].id + " measure " + parts[p].measures[m].number;
      if (m >= exported[p].measures.size()) {
        mismatches.push_back({where + ": MuseScore reads no such measure", where, p, {}, {}});
        continue;
      }
      for (auto& mismatch :
           CompareMeasure(parts[p].measures[m], exported[p].measures[m], where, p, m)) {
        mismatches.push_back(std::move(mismatch));
      }
    }
  }
  return mismatches;
}

std::vector<MuseScoreCheck::Mismatch> MuseScoreCheck::CompareMeasure(
    const ScoreNotes::Measure& file, const ScoreNotes::Measure& read, const std::string& where,
    size_t part, size_t index) {
  const Sounding has = SoundingOf(file);
  const Sounding reads = SoundingOf(read);
  // Times from both sides, so that a sound found only in the export is seen as well as one that it
  // lacks.
  std::set<std::pair<int, Quarters>> times;
  for (const auto& [time, sounds] : has) times.insert(time);
  for (const auto& [time, sounds] : reads) times.insert(time);
  std::vector<Mismatch> mismatches;
  for (const auto& time : times) {
    const auto there = has.contains(time) ? has.at(time) : std::multiset<Sound>();
    const auto heard = reads.contains(time) ? reads.at(time) : std::multiset<Sound>();
    if (there == heard) continue;
    const std::string at =
        " staff " + std::to_string(time.first) + " at quarter " + time.second.Text();
    Mismatch mismatch{
        where + at + ": the file has " + Joined(there) + "; MuseScore reads " + Joined(heard), "",
        part, Without(there, heard), Without(heard, there)};
    // Identifies the mismatch across input and output. It uses the differing sounds only, so an
    // edit to another note at the same time, which MuseScore reads rightly, leaves the place
    // unchanged.
    mismatch.place = std::to_string(part) + "|" + std::to_string(index) + "|" + at + "|" +
                     Joined(mismatch.missing) + "|" + Joined(mismatch.extra);
    mismatches.push_back(std::move(mismatch));
  }
  return mismatches;
}

// Learnt where one pitch alone is read as one other of its length.
MuseScoreCheck::Misreadings MuseScoreCheck::MisreadingsOf(const std::vector<Mismatch>& mismatches) {
  Misreadings misreadings;
  for (const auto& mismatch : mismatches) {
    // With several sounds on a side it would be open which one was read as which.
    if (mismatch.missing.size() != 1 || mismatch.extra.size() != 1) continue;
    const Sound& missing = *mismatch.missing.begin();
    const Sound& extra = *mismatch.extra.begin();
    if (missing.second == extra.second) {
      misreadings.insert({mismatch.part, missing.first, extra.first});
    }
  }
  return misreadings;
}

// Pairs each missing sound with an extra one of the same length that this part is known to be
// misread as.
bool MuseScoreCheck::Explained(const Mismatch& mismatch, const Misreadings& misreadings) {
  auto extra = mismatch.extra;
  for (const auto& [pitch, length] : mismatch.missing) {
    const auto read = std::find_if(extra.begin(), extra.end(), [&](const Sound& sound) {
      return sound.second == length && misreadings.contains({mismatch.part, pitch, sound.first});
    });
    if (read == extra.end()) return false;
    // Used up, so that one extra sound cannot account for two missing ones.
    extra.erase(read);
  }
  return extra.empty();
}

// Groups pitches by staff and onset and leaves voices out, so notes that only change voice still
// compare as equal. Rests have no pitch and are skipped.
MuseScoreCheck::Sounding MuseScoreCheck::SoundingOf(const ScoreNotes::Measure& measure) {
  Sounding sounding;
  for (const auto& note : measure.notes) {
    if (!note.pitch) continue;
    // Grace notes get a word in place of a length, which keeps them apart from ordinary notes at
    // the same onset.
    const std::string length = note.grace ? "grace" : "for " + note.duration.Text();
    sounding[{note.staff, note.onset}].insert({note.pitch->Name(), length});
  }
  return sounding;
}

}  // namespace hostprogram
