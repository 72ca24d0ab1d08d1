// The kinds of score file the host program opens, chosen by the file's
// extension. A new kind of file is one more OpenedScore and one more branch
// in Open (and a line in KnownExtensions). A build without the MusicXML
// reader (the Windows build) says so of a MusicXML score's name.
#pragma once

#include <memory>
#include <string>

#include "hostprogram/run/OpenedScore.h"
#include "simhost/Document.h"

namespace hostprogram {

// Opening score files of every known kind.
class ScoreFileTypes {
 public:
  // Opens the file at path into an empty document. Throws a ProgramError whose
  // message starts with path when the name fits no kind of score file or the
  // file cannot be read; the document may then hold part of the score.
  static std::unique_ptr<OpenedScore> Open(const std::string& path, sim::Document& document);
  // The same for a score file's bytes already in memory (an upload), whose
  // name tells its kind and names it in messages.
  static std::unique_ptr<OpenedScore> FromBytes(const std::string& name, std::string bytes,
                                                sim::Document& document);

  // ".json" (and the MusicXML extensions where the program reads them), for
  // messages and the help text.
  static std::string KnownExtensions();

 private:
  static void CheckKind(const std::string& name);
};

}  // namespace hostprogram
