// The files of one run, put in place together once everything that can fail
// has run: while a batch lives, WholeFile leaves each file it writes as a
// temporary file beside its target (or, for a target that is no regular
// file, aside) and hands it to the batch. Commit puts them all in place; a
// batch that ends without Commit removes them, and every target is as it
// was. One batch at a time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hostprogram {

// The pending files of a run.
class FileBatch {
 public:
  FileBatch();
  FileBatch(const FileBatch&) = delete;
  FileBatch& operator=(const FileBatch&) = delete;
  ~FileBatch();

  // The batch that lives now, or null.
  static FileBatch* Current();

  // A written temporary file for the target named path (as the user gave
  // it): renamed to target, or, when copied, its bytes written into target.
  void Add(std::string path, std::filesystem::path temporary, std::filesystem::path target,
           bool copied);

  // Puts every file in place, the ones written into first (they can still
  // fail); throws a ProgramError naming the file that cannot be put there,
  // the files not yet in place removed.
  void Commit();

  // The user's names of the files, in the order they were added.
  std::vector<std::string> Names() const;

 private:
  struct Pending {
    std::string path;
    std::filesystem::path temporary;
    std::filesystem::path target;
    bool copied = false;
  };

  // Puts the first file in place and takes it off the batch.
  void PutFirstInPlace();
  static void PutInPlace(const Pending& file);
  // Writes the temporary file of a file that is copied into its target.
  static void CopyInto(const Pending& file);
  void RemoveAll();

  std::vector<Pending> files_;
};

}  // namespace hostprogram
