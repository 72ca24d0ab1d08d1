// The temporary files and folders of a run, listed from before they are
// made until they are put in place or removed, so that a run that is
// interrupted can remove every one of them (see Interrupts). The list is
// guarded by one lock: a path is listed and made under it, so that an
// interrupt either comes before the path exists or finds it listed, and
// whatever puts a listed file in place or writes into a listed folder runs
// under it, so that an interrupt waits until that is done. Once the list is
// removed for an interrupt, it stays locked: nothing more is made.
#pragma once

#include <filesystem>
#include <functional>

namespace hostprogram {

// The process's list of temporary paths.
class TemporaryFiles {
 public:
  // Lists path and runs make, which makes the file or folder there; path
  // goes off the list again when make throws.
  static void Make(const std::filesystem::path& path, const std::function<void()>& make);
  // Takes path off the list, once it is put in place or removed.
  static void Drop(const std::filesystem::path& path);
  // Runs work under the list's lock.
  static void Hold(const std::function<void()>& work);

  // Removes every listed file and folder with all it holds, and keeps the
  // list locked for good: the end of an interrupted run.
  static void RemoveAll();

#ifndef _WIN32
  // From now on a crash (a bad memory access, an abort ...) removes the
  // listed files before the program ends as it would have: their names are
  // kept spelled out for it as they are listed, as all that may be done
  // then is to unlink what is spelled out already. A folder, or a file whose
  // name is too long to keep, stays.
  static void RemoveOnCrash();
#endif
};

}  // namespace hostprogram
