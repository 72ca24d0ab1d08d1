// The rules every document that the MusicXML reader fills keeps, whatever
// file it read: what the host itself would hold.
#pragma once

#include "hostprogram/musicxml/MusicXmlScore.h"
#include "simhost/Document.h"

// Checks a freshly read document and the score that filled it; a broken rule
// aborts through Violation.
class DocumentRules {
 public:
  // Staves 1 to N in score order, as many measures as the layout names,
  // every cell inside them and in a layer the host has, every cell's entries
  // in position order with a duration, 1 to 12 notes with distinct ids 1 to
  // 12 or a rest, entry numbers unique, and no chord the score counts as
  // changed.
  static void Check(const sim::Document& document, const hostprogram::MusicXmlScore& score);

 private:
  static void CheckStaves(const sim::Document& document, const hostprogram::MusicXmlScore& score);
  static void CheckEntry(const sim::Entry& entry);
};
