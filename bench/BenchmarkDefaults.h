// The benchmarks' own defaults for the benchmark library's options: a number
// of repetitions, the aggregates only in the report, and the repetitions of
// all runs interleaved in a random order (so that a spell in which a shared
// machine is slow falls on every run alike), each added unless the command
// line gives it.
#pragma once

#include <vector>

// Adds the defaults that arguments (the program's name, then the options for
// the library) do not give. The texts added live as long as the program.
void AddBenchmarkDefaults(std::vector<char*>& arguments, int repetitions);
