// Guards the reading of compressed scores from anywhere: the sizes an
// archive declares are not believed, every entry is read to its end with
// its checksum checked and no more than the bound unpacked, and a damaged
// archive is refused when it is read, naming the archive and the entry.
#include <gtest/gtest.h>
#include <zip.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/musicxml/MusicXmlFixture.h"
#include "hostprogram/musicxml/MxlArchive.h"

namespace hostprogram {
namespace {

class UntrustedArchiveTest : public MusicXmlFixture {
 protected:
  // The message of opening an archive, or "read" when it opens.
  std::string MessageOf(const std::filesystem::path& archive) {
    try {
      Open(archive);
    } catch (const ProgramError& error) {
      return error.what();
    }
    return "read";
  }

  // A sound archive of the pickup score whose bytes change is then made to.
  std::filesystem::path Spoilt(const std::function<void(std::string&)>& change) {
    const auto sound = WriteArchive("sound.mxl", "score.musicxml",
                                    ScratchFolder::Read(FixturePath("pickup.musicxml")));
    std::string bytes = ScratchFolder::Read(sound);
    change(bytes);
    return WriteScratch("spoilt.mxl", bytes);
  }
};

struct Hostile {
  const char* what;
  const char* fixture;
  std::vector<std::string> said;
};

const Hostile kHostile[] = {
    {"RootDeclaresAHugeSize",
     "huge_entry.mxl",
     {"huge_entry.mxl: score.musicxml in the archive is damaged (it declares "
      "4611686018427387904 bytes and holds 168)"}},
    {"OtherEntryFailsItsChecksum",
     "damaged.mxl",
     {"damaged.mxl: notes.txt in the archive is damaged (CRC error)"}},
};

void PrintTo(const Hostile& c, std::ostream* out) { *out << c.what; }

class HostileArchiveTest : public UntrustedArchiveTest,
                           public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileArchiveTest, RefusedWhenRead) {
  const std::string message = MessageOf(FixturePath(GetParam().fixture));
  for (const auto& part : GetParam().said) {
    EXPECT_NE(message.find(part), std::string::npos) << "'" << part << "' not in: " << message;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, HostileArchiveTest, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(UntrustedArchiveTest, CutShortArchiveIsNoArchive) {
  const auto archive = Spoilt([](std::string& bytes) { bytes.resize(bytes.size() / 2); });
  EXPECT_NE(MessageOf(archive).find("spoilt.mxl: not a readable compressed score"),
            std::string::npos)
      << MessageOf(archive);
}

TEST_F(UntrustedArchiveTest, RootFileWithAChangedByteIsDamaged) {
  const auto archive = Spoilt([](std::string& bytes) {
    const size_t root = bytes.find("score.musicxml");
    bytes[root + 200] = static_cast<char>(bytes[root + 200] ^ 0x55);
  });
  EXPECT_NE(MessageOf(archive).find("spoilt.mxl: score.musicxml in the archive is damaged"),
            std::string::npos)
      << MessageOf(archive);
}

// An entry that unpacks to more than the bound is refused after the bound's
// bytes, whatever it declares.
TEST_F(UntrustedArchiveTest, EntryPastTheBoundIsRefused) {
  const auto path = Scratch("large.mxl");
  const std::string zeros(MxlArchive::kMostBytes + 1, '\0');
  int error = 0;
  zip_t* archive = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  zip_source_t* source = zip_source_buffer(archive, zeros.data(), zeros.size(), 0);
  const zip_int64_t index = zip_file_add(archive, "zeros", source, 0);
  ASSERT_GE(index, 0);
  zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
  ASSERT_EQ(zip_close(archive), 0);
  EXPECT_NE(MessageOf(path).find("large.mxl: zeros unpacks to more than the 256 MB that a "
                                 "compressed score may hold"),
            std::string::npos)
      << MessageOf(path);
}

}  // namespace
}  // namespace hostprogram
