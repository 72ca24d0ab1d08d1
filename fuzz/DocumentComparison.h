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
  // The same where b is a score written from a and read back: a note whose
  // length no single note value has is written as tied notes, so an entry
  // of a may come back as a run of entries of its pitches, one after the
  // other from its position, that together last as long.
  static std::string FirstDifferenceOfWritten(const sim::Document& a, const sim::Document& b);
  // The same for two entries: "another duration", "other pitches" ...
  static std::string EntryDifference(const sim::Entry& a, const sim::Entry& b);

 private:
  static std::string KeyDifference(const sim::Document& a, const sim::Document& b);
  static std::string Difference(const sim::Document& a, const sim::Document& b, bool tiedRuns);
  // Compares the entries of one cell; a run of tied pieces counts as one
  // entry where tiedRuns is true.
  static std::string CellDifference(const std::vector<sim::Entry>& a,
                                    const std::vector<sim::Entry>& b, bool tiedRuns);
};
