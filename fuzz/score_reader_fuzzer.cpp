// Fuzz target: the host program's JSON score reader on arbitrary bytes, with
// the rules every score must keep. Bytes it cannot use must end in a
// ProgramError with a message (any other exception escapes and counts as a
// crash); a score it accepts must write out, read back and write out again
// to the same bytes. The reader works on bytes alone and opens no file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/Violation.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/json/JsonScoreReader.h"
#include "hostprogram/json/JsonScoreWriter.h"
#include "hostprogram/model/ScoreCheck.h"

namespace {

// The checked score the bytes hold, or nothing when the reader refuses them.
std::optional<hostprogram::Score> ReadChecked(std::string_view bytes) {
  try {
    hostprogram::Score score = hostprogram::JsonScoreReader::Read(bytes);
    hostprogram::ScoreCheck::Check(score);
    return score;
  } catch (const hostprogram::ProgramError& error) {
    Require(error.what()[0] != '\0', "score file error without a message");
    return std::nullopt;
  }
}

}  // namespace

// data: libFuzzer's input, owned by libFuzzer and read during the call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<hostprogram::Score> score = ReadChecked(bytes);
  if (!score) return 0;
  const std::string written = hostprogram::JsonScoreWriter::Write(*score);
  const std::optional<hostprogram::Score> again = ReadChecked(written);
  Require(again.has_value(), "a score the reader accepted does not read back once written");
  Require(hostprogram::JsonScoreWriter::Write(*again) == written,
          "a score read back writes different bytes");
  return 0;
}
