/*
 * Picks the text to engrave by the kind of opened score, so that callers need only the base class.
 */
#include "hostprogram/run/EngravingText.h"

#include "hostprogram/engraving/ScoreEngraving.h"
#include "hostprogram/run/JsonOpenedScore.h"
#include "hostprogram/run/MusicXmlOpenedScore.h"

namespace hostprogram {

std::string EngravingText::Of(const OpenedScore& score, const sim::Document& document) {
  if (const auto* musicXml = dynamic_cast<const MusicXmlOpenedScore*>(&score)) {
    return musicXml->Score().EditedText(document);
  }
  // A cast to a reference throws std::bad_cast for a score of a third kind instead of giving null.
  const auto& json = dynamic_cast<const JsonOpenedScore&>(score);
  return ScoreEngraving::Of(json.WithEntriesOf(document));
}

}  // namespace hostprogram
