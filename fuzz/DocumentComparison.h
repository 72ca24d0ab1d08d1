// Whether two documents hold the same music, for the fuzz targets that read a
// score twice or read back what was written.
#pragma once

#include <string>

#include "simhost/Document.h"

// Compares what a reader puts into a document and a writer must keep: the
// staves, the measures, the key in effect at every cell, and every cell's
// entries with their durations, positions and pitches (as pitch words, in
// order). Entry numbers, note ids and flag bits other than the note bit are
// the host's bookkeeping and not compared.
class DocumentComparison {
 public:
  // The first difference, such as "staff 2 measure 1 layer 0 entry 3: other
  // pitches"; empty when the two hold the same music.
  static std::string FirstDifference(const sim::Document& a, const sim::Document& b);
  // The same for two entries: "another duration", "other pitches" ...
  static std::string EntryDifference(const sim::Entry& a, const sim::Entry& b);

 private:
  static std::string KeyDifference(const sim::Document& a, const sim::Document& b);
};
