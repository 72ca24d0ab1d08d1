// What the MusicXML writer must give for a score after a command changed its
// document.
#pragma once

#include <string>

#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/musicxml/MusicXmlScore.h"
#include "simhost/Document.h"

// Checks the file that MusicXmlScore::Save wrote: the input's very bytes
// when no chord changed; else a root score of well-formed XML in which every
// byte outside the changed chords' notes, and the notes the writing touched
// besides them, is as it came (so every other note keeps its bytes), and
// which reads back to the document that the command left (a note written as
// tied notes reading back as those notes).
class RewriteRules {
 public:
  // score: the score as read; document: as the command left it; written:
  // the path Save wrote to, of the same kind as the input.
  static void Check(const hostprogram::MusicXmlScore& score, const sim::Document& document,
                    const std::string& written);

 private:
  static void CheckKeptBytes(const hostprogram::MusicXmlScore& score, const sim::Document& document,
                             const std::string& text);
};
