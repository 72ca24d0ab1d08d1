// The pitch operation a pattern command applies to each pair of entries.
#pragma once

enum class PatternOperation {
  // The destination keeps the pitches that occur in only one of the two.
  Differences = 0,
  // The destination keeps its pitches and gains the source's it lacks.
  Merge = 1,
  // The destination keeps only the pitches the source has too.
  Unisons = 2,
};
