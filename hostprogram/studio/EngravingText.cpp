/*
 * Picks the way to MusicXML from the score's dynamic type, and in both cases takes the music from
 * the document passed in.
 */
#include "hostprogram/studio/EngravingText.h"

#include "hostprogram/engraving/ScoreEngraving.h"
#include "hostprogram/program/JsonOpenedScore.h"
#include "hostprogram/program/MusicXmlOpenedScore.h"

namespace hostprogram {

std::string EngravingText::Of(const OpenedScore& score, const sim::Document& document) {
  if (const auto* musicXml = dynamic_cast<const MusicXmlOpenedScore*>(&score)) {
    return musicXml->Score().EditedText(document);
  }
  // The cast is to a reference, so a score of any third type throws std::bad_cast here.
  const auto& json = dynamic_cast<const JsonOpenedScore&>(score);
  return ScoreEngraving::Of(json.WithEntriesOf(document));
}

}  // namespace hostprogram
