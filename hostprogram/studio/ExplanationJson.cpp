/*
 * Turns an explanation of a pattern command into the JSON of the studio's answer. Of walks the
 * layers and the crowded chords in the order the explanation holds them, and adds the given words
 * as one text. Staves, measures and lengths are worded through the caller's label functions, while
 * the numbers of changed entries come from the ChangeReport, so both must describe the same
 * command on the same score.
 */
#include "hostprogram/studio/ExplanationJson.h"

namespace hostprogram {

namespace {

nlohmann::json PlaceOf(const Explanation::EntryPlace& place,
                       const ExplanationText::Labels& labels) {
  return {{"measure", labels.measure(place.measure)},
          {"position", labels.length(place.position)},
          {"duration", labels.length(place.duration)}};
}

nlohmann::json LayerOf(const Explanation::Layer& layer, const ExplanationText::Labels& labels,
                       const ChangeReport& changes) {
  // Both sides count layers from 1 here, so the number passes through unshifted. "rewritten" below
  // follows from the outcome alone and the changed counts from the report; neither is derived from
  // the other.
  const ChangeReport::LayerChanges changed = changes.Of(layer.staff, layer.layer);
  nlohmann::json json = {{"staff", layer.staff},
                         {"staffLabel", labels.staff(layer.staff)},
                         {"layer", layer.layer},
                         {"outcome", ExplanationJson::OutcomeName(layer.outcome)},
                         {"rewritten", layer.outcome == Explanation::Outcome::Matched},
                         {"sourceEntries", layer.sourceEntries},
                         {"destinationEntries", layer.destinationEntries},
                         {"changedEntries", changed.entries},
                         {"changedMeasures", changed.measures}};
  // The three keys exist for this outcome alone, so a reader of the JSON must look at "outcome"
  // before asking for them.
  if (layer.outcome == Explanation::Outcome::DurationsDiffer) {
    json["entry"] = layer.entry;
    json["source"] = PlaceOf(layer.source, labels);
    json["destination"] = PlaceOf(layer.destination, labels);
  }
  return json;
}

}  // namespace

nlohmann::json ExplanationJson::Of(const Explanation& explanation,
                                   const std::vector<std::string>& words,
                                   const ExplanationText::Labels& labels,
                                   const ChangeReport& changes) {
  // An explicit array, since a default json value is null: an explanation without layers must
  // still give [] to a page that loops over it. The same holds for crowded.
  nlohmann::json layers = nlohmann::json::array();
  for (const auto& layer : explanation.layers) layers.push_back(LayerOf(layer, labels, changes));
  nlohmann::json crowded = nlohmann::json::array();
  for (const auto& chord : explanation.crowded) {
    crowded.push_back({{"staff", chord.staff},
                       {"staffLabel", labels.staff(chord.staff)},
                       {"layer", chord.layer},
                       {"measure", labels.measure(chord.measure)},
                       {"position", labels.length(chord.position)},
                       {"notes", chord.notes},
                       {"leftOut", chord.leftOut}});
  }
  std::string text;
  // Every line ends in a newline, the last one too; no words give an empty text.
  for (const auto& line : words) text += line + "\n";
  return {{"sourceOnOneStaff", explanation.sourceOnOneStaff},
          {"layers", layers},
          {"crowded", crowded},
          {"text", text}};
}

std::string ExplanationJson::OutcomeName(Explanation::Outcome outcome) {
  switch (outcome) {
    case Explanation::Outcome::Matched:
      return "matched";
    case Explanation::Outcome::LayerHidden:
      return "layerHidden";
    case Explanation::Outcome::SourceLayerEmpty:
      return "sourceLayerEmpty";
    case Explanation::Outcome::OverlapsSource:
      return "overlapsSource";
    case Explanation::Outcome::EntryCountsDiffer:
      return "entryCountsDiffer";
    case Explanation::Outcome::DurationsDiffer:
      return "durationsDiffer";
    case Explanation::Outcome::Percussion:
      return "percussion";
  }
  // Reached only by a value outside the cases above. Leaving out a default lets a compiler warn
  // when a new outcome has no name here.
  return "";
}

}  // namespace hostprogram
