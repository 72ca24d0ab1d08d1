/*
 * Turns the structured findings into finished lines of text, layer verdicts first and crowded
 * chords after them. Lines goes through the layers by number and folds neighbours whose text is
 * equal, while LayerLines does the same for the staves within one layer. Both compare the wording
 * itself, so whatever Finding puts into its text decides what is merged. The functions keep no
 * state; staff and measure names and the user's units come in through the Labels callbacks.
 */
#include "hostprogram/explain/ExplanationText.h"

#include <algorithm>
#include <utility>

#include "hostprogram/common/ListText.h"
#include "hostprogram/model/NoteValue.h"

namespace hostprogram {

namespace {

using Outcome = Explanation::Outcome;

// The lengths that labels give count 1024 to a quarter note.
constexpr int64_t kLengthPerQuarter = 1024;

// Only 1 takes the singular, so an empty selection reads "0 entries".
std::string Entries(size_t count) {
  return std::to_string(count) + (count == 1 ? " entry" : " entries");
}

std::string LayerName(uint16_t first, uint16_t last) {
  if (first == last) return "layer " + std::to_string(first);
  return "layers " + std::to_string(first) + "-" + std::to_string(last);
}

// Keeps every part, unlike the staff lists, which ListText may shorten, so that no pitch left out
// goes unnamed.
std::string Joined(const std::vector<std::string>& parts, const char* between) {
  std::string text;
  for (const auto& part : parts) {
    if (!text.empty()) text += between;
    text += part;
  }
  return text;
}

}  // namespace

std::vector<std::string> ExplanationText::Lines(const Explanation& explanation,
                                                const Labels& labels) {
  if (!explanation.sourceOnOneStaff) {
    return {"the source lies on more than one staff; SET SOURCE takes a passage of one staff"};
  }
  // The highest layer number that occurs. It stays 0 without verdicts, and then no layer line is
  // written.
  uint16_t layers = 0;
  for (const auto& layer : explanation.layers) layers = std::max(layers, layer.layer);
  std::vector<std::string> lines;
  uint16_t first = 1;
  std::vector<std::string> run;
  // One step beyond the last layer, with an empty result, writes out the run still held. With
  // layers 2 and 3 alike, layer 3 only extends the run, and step 4 writes "layers 2-3: ...".
  for (uint16_t layer = 1; layer <= layers + 1; ++layer) {
    const auto found =
        layer <= layers ? LayerLines(explanation, layer, labels) : std::vector<std::string>();
    if (layer > 1 && found == run) continue;
    for (const auto& line : run) lines.push_back(LayerName(first, layer - 1) + ": " + line);
    first = layer;
    run = found;
  }
  for (const auto& chord : explanation.crowded) lines.push_back(Crowded(chord, labels));
  return lines;
}

// The staves of one layer grouped by what befalls them, in score order of
// the first staff of each group; a layer the module passes over as a whole
// is one line without staves.
std::vector<std::string> ExplanationText::LayerLines(const Explanation& explanation, uint16_t layer,
                                                     const Labels& labels) {
  std::vector<std::pair<std::string, std::vector<std::string>>> groups;
  for (const auto& verdict : explanation.layers) {
    if (verdict.layer != layer) continue;
    // These outcomes hold for the layer as a whole, so the first such verdict answers for all its
    // staves, and no staff is named.
    if (verdict.outcome == Outcome::LayerHidden || verdict.outcome == Outcome::SourceLayerEmpty) {
      return {Finding(verdict, labels)};
    }
    const std::string finding = Finding(verdict, labels);
    // A linear search keeps the groups in the order they first occur, which a sorted map would
    // lose.
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& g) { return g.first == finding; });
    if (group == groups.end()) group = groups.insert(groups.end(), {finding, {}});
    group->second.push_back(labels.staff(verdict.staff));
  }
  std::vector<std::string> lines;
  for (const auto& [finding, staves] : groups) {
    const bool one = staves.size() == 1;
    std::string line = ListText::Join(staves) + " ";
    // Only the wording for matched layers starts with a verb that changes with the number of
    // staves: "have" becomes "has" for a single one. Rewording it in Finding affects this test.
    if (finding.rfind("have", 0) == 0 && one) {
      line += "has" + finding.substr(4);
    } else {
      line += finding;
    }
    lines.push_back(line);
  }
  return lines;
}

// The text must not name the staff, or LayerLines could no longer group staves by it.
std::string ExplanationText::Finding(const Explanation::Layer& layer, const Labels& labels) {
  switch (layer.outcome) {
    case Outcome::Matched:
      return "have the source's rhythm: rewritten";
    case Outcome::LayerHidden:
      return "passed over: the layer is hidden";
    case Outcome::SourceLayerEmpty:
      return "passed over: the source staff has no entries in the layer";
    case Outcome::OverlapsSource:
      return "skipped: it is the source staff, and the destination overlaps the source";
    case Outcome::Percussion:
      return "passed over: a percussion staff, which holds no pitches";
    case Outcome::EntryCountsDiffer:
      return "passed over: " + Entries(layer.destinationEntries) + " inside the destination, " +
             std::to_string(layer.sourceEntries) + " inside the source";
    case Outcome::DurationsDiffer:
      return "passed over: entry " + std::to_string(layer.entry) + " lasts " +
             Lasting(layer.destination, labels) + ", the source's " + Lasting(layer.source, labels);
  }
  return "";
}

// "512 (an eighth, measure 1, position 1024)": the length, as a note value
// where one has it, and the place.
std::string ExplanationText::Lasting(const Explanation::EntryPlace& place, const Labels& labels) {
  // The note value is looked up from the converted length, not the document's own, and is left out
  // where the length has none.
  const int64_t length = labels.length(place.duration);
  const auto value = NoteValue::Of(length, kLengthPerQuarter);
  return std::to_string(length) + " (" + (value ? value->Words() + ", " : "") +
         Place(place, labels) + ")";
}

std::string ExplanationText::Place(const Explanation::EntryPlace& place, const Labels& labels) {
  return "measure " + labels.measure(place.measure) + ", position " +
         std::to_string(labels.length(place.position));
}

std::string ExplanationText::Crowded(const Explanation::CrowdedChord& chord, const Labels& labels) {
  // The duration is a filler 0, as Place reads only the measure and the position.
  return labels.staff(chord.staff) + " layer " + std::to_string(chord.layer) + ", " +
         Place({chord.measure, chord.position, 0}, labels) + ": the chord has " +
         std::to_string(chord.notes) + " notes; " + Joined(chord.leftOut, ", ") + " not added";
}

}  // namespace hostprogram
