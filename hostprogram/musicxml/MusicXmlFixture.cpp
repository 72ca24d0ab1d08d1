/*
 * Test support that opens scores, builds scratch inputs, edits entries and checks the scores a
 * case writes. Open remembers its input, and each scratch score written afterwards is read back
 * and compared with that input at the next Open or at TearDown. The set of inputs keeps the case's
 * own source files out of that check, and the remembered bytes keep an unchanged output from being
 * checked twice.
 */
#include "hostprogram/musicxml/MusicXmlFixture.h"

#include <zip.h>

#include <algorithm>
#include <pugixml.hpp>

#include "host/HostAbi.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/musicxml/MxlArchive.h"
#include "hostprogram/musicxml/ScoreFile.h"
#include "hostprogram/musicxml/testing/NotationReader.h"
#include "hostprogram/musicxml/testing/WrittenScores.h"
#include "simhost/PitchSpelling.h"

namespace hostprogram {

namespace {

// Builds a short text to compare in tests: the markers, then step, alteration and octave, then the
// sign shown. A chord note F altered by 1 in octave 4 with a sharp reads "chord F#4 sharp".
std::string Describe(pugi::xml_node note) {
  std::string text;
  if (note.child("grace")) text += "grace ";
  if (note.child("chord")) text += "chord ";
  const auto pitch = note.child("pitch");
  if (!pitch) return text + "rest";
  text += pitch.child_value("step");
  const int alter = pitch.child("alter").text().as_int(0);
  // An alteration of 0 takes the second branch and adds nothing; -2 adds "bb".
  text += alter > 0 ? std::string(static_cast<size_t>(alter), '#')
                    : std::string(static_cast<size_t>(-alter), 'b');
  text += pitch.child_value("octave");
  if (note.child("accidental")) text += std::string(" ") + note.child_value("accidental");
  return text;
}

}  // namespace

std::filesystem::path MusicXmlFixture::FixturePath(const std::string& name) {
  return std::filesystem::path(ZT_MUSICXML_FIXTURES) / name;
}

// A part or measure that is not found gives an empty list, since pugixml lets a null node be
// searched and iterated.
std::vector<std::string> MusicXmlFixture::NotesOf(const std::string& text,
                                                  const std::string& partId,
                                                  const std::string& measure) {
  pugi::xml_document document;
  EXPECT_TRUE(document.load_buffer(text.data(), text.size())) << "the written score is not XML";
  const auto part =
      document.document_element().find_child_by_attribute("part", "id", partId.c_str());
  const auto element = part.find_child_by_attribute("measure", "number", measure.c_str());
  std::vector<std::string> notes;
  for (auto note : element.children("note")) notes.push_back(Describe(note));
  return notes;
}

std::string MusicXmlFixture::EntryOf(const std::filesystem::path& archive,
                                     const std::string& entry) {
  const std::string bytes = ScratchFolder::Read(archive);
  return MxlArchive(bytes, archive.string()).Entry(entry);
}

void MusicXmlFixture::ExpectReadsRight(const std::string& written, const std::string& input,
                                       const std::string& name) {
  // The problems are joined first so that one failure lists them all.
  std::string said;
  for (const auto& problem : NotationReader::Problems(written, input)) said += "\n  " + problem;
  EXPECT_TRUE(said.empty()) << name << " does not read right:" << said;
}

// Outputs written since the last Open have no later Open to check them, so they are checked here.
void MusicXmlFixture::TearDown() { CheckWrittenScores(); }

MusicXmlScore& MusicXmlFixture::Open(const std::filesystem::path& path) {
  // Registered before the check, so a scratch file that is now opened counts as an input and is
  // not compared with the score opened before it.
  inputs_.insert(path);
  // Must run while opened_ still names the earlier input, which the outputs written so far are
  // compared with.
  CheckWrittenScores();
  // The old score was built on document_, so it goes before the document is replaced.
  score_.reset();
  document_ = sim::Document();
  opened_ = path;
  ++opens_;
  score_ = std::make_unique<MusicXmlScore>(path, document_);
  return *score_;
}

void MusicXmlFixture::CheckWrittenScores() {
  for (const auto& item : std::filesystem::directory_iterator(scratch_.Path())) {
    const auto& path = item.path();
    if (!item.is_regular_file() || !ScoreFile::IsMusicXmlPath(path) || inputs_.contains(path)) {
      continue;
    }
    std::string bytes = ScratchFolder::Read(path);
    // An output overwritten with other bytes is checked again; one left as it was is skipped.
    if (read_[path] == bytes) continue;
    read_[path] = std::move(bytes);
    CheckWrittenScore(path);
  }
}

void MusicXmlFixture::CheckWrittenScore(const std::filesystem::path& output) {
  const std::string name = output.filename().string();
  if (opened_.empty()) {
    ADD_FAILURE() << "the case wrote " << name << " without opening its input through Open";
    return;
  }
  try {
    ExpectReadsRight(ScoreFile::Read(output).Text(), ScoreFile::Read(opened_).Text(), name);
  } catch (const ProgramError& error) {
    ADD_FAILURE() << name << " cannot be read back: " << error.what();
    // An output that cannot be read back is not collected either.
    return;
  }
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // The count of opens keeps outputs of the same name apart when a case opens several scores.
  std::string collected = std::string(test->test_suite_name()) + "." + test->name() + "." +
                          std::to_string(opens_) + "." + output.stem().string();
  // Names of parameterized tests contain slashes, which would act as folder separators in a file
  // name.
  std::replace(collected.begin(), collected.end(), '/', '-');
  WrittenScores::Collect(collected, opened_, output);
}

std::filesystem::path MusicXmlFixture::WriteScratch(const std::string& name,
                                                    const std::string& bytes) const {
  // Marks the file as an input, so the check of written scores passes over it.
  inputs_.insert(Scratch(name));
  return scratch_.Write(name, bytes);
}

// A containerRoot that differs from rootName makes the container point to an entry other than the
// one the text is stored under; when empty, the two agree.
std::filesystem::path MusicXmlFixture::WriteArchive(const std::string& name,
                                                    const std::string& rootName,
                                                    const std::string& text,
                                                    const std::string& containerRoot) const {
  const auto path = Scratch(name);
  inputs_.insert(path);
  int error = 0;
  zip_t* archive = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  const std::string container =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<container><rootfiles><rootfile full-path=\"" +
      (containerRoot.empty() ? rootName : containerRoot) + "\"/></rootfiles></container>\n";
  const std::string mimeType = "application/vnd.recordare.musicxml";
  // The loop holds pointers to the strings because libzip does not copy a source buffer: the bytes
  // must stay alive until zip_close reads them.
  for (const auto& [entry, bytes] :
       {std::pair{std::string("mimetype"), &mimeType},
        std::pair{std::string("META-INF/container.xml"), &container}, std::pair{rootName, &text}}) {
    zip_source_t* source = zip_source_buffer(archive, bytes->data(), bytes->size(), 0);
    EXPECT_GE(zip_file_add(archive, entry.c_str(), source, 0), 0);
  }
  EXPECT_EQ(zip_close(archive), 0);
  return path;
}

void MusicXmlFixture::SetNotes(sim::CellAddress cell, size_t index,
                               const std::vector<std::string>& names) {
  auto entries = document_.Entries(cell);
  sim::Entry& entry = entries.at(index);
  // The names are turned into pitch words under the cell's own key, so that they can be compared
  // with the words the entry's notes hold.
  const uint16_t key = document_.KeyInEffect(cell.staff, cell.measure);
  // Each old note can be matched once. If the entry holds one C4 and the names ask for two, the
  // first keeps the old note and the second becomes a new one.
  std::vector<sim::Note> unused = entry.notes;
  std::vector<sim::Note> notes;
  for (const auto& name : names) {
    const auto words = sim::PitchSpelling::FromName(name, key);
    const auto same = std::find_if(unused.begin(), unused.end(), [&](const sim::Note& n) {
      return n.pitchWord1 == words.pitchWord1 && n.pitchWord2 == words.pitchWord2;
    });
    // A kept note is copied whole, with its id and flags; an id of 0 marks a new note for the loop
    // below.
    notes.push_back(same != unused.end() ? *same
                                         : sim::Note{words.pitchWord1, words.pitchWord2, 0, 0});
    // Erased only after the copy above, since erasing invalidates the iterator.
    if (same != unused.end()) unused.erase(same);
  }
  // New notes take the smallest ids that no note of the entry carries now,
  // so an id of a removed note comes back with another pitch.
  for (auto& note : notes) {
    if (note.noteId != 0) continue;
    int16_t id = 1;
    // The search covers kept notes and those numbered in earlier rounds, so ids stay distinct:
    // beside kept ids 1 and 3, two new notes get 2 and 4.
    while (std::any_of(notes.begin(), notes.end(),
                       [&](const sim::Note& n) { return n.noteId == id; })) {
      ++id;
    }
    note.noteId = id;
    note.noteFlags = hostabi::kNoteInUse;
  }
  entry.notes = notes;
  // An empty list of names clears the note flag along with the notes, and any other flags go too.
  entry.entryFlags = notes.empty() ? 0 : hostabi::kEntryIsNote;
  document_.StoreEntries(cell, entries);
}

}  // namespace hostprogram
