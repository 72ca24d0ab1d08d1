// notation_check INPUT OUTPUT: reads a score file that a command wrote from
// INPUT as notation (NotationReader) and prints each problem on a line of
// its own. Exit status 0 when it reads right, 1 when it does not, 2 when a
// file cannot be read. For the tests that run the host program.
#include <iostream>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/musicxml/ScoreFile.h"
#include "hostprogram/musicxml/testing/NotationReader.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: notation_check INPUT OUTPUT\n";
    return 2;
  }
  try {
    const auto input = hostprogram::ScoreFile::Read(argv[1]);
    const auto output = hostprogram::ScoreFile::Read(argv[2]);
    const auto problems = hostprogram::NotationReader::Problems(output.Text(), input.Text());
    for (const auto& problem : problems) std::cout << argv[2] << ": " << problem << "\n";
    return problems.empty() ? 0 : 1;
  } catch (const hostprogram::ProgramError& error) {
    std::cerr << "error: " << error.what() << "\n";
    return 2;
  }
}
