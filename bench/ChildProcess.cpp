/*
 * Forks, runs the work in the child and sends its result through a pipe as an 8-byte size followed
 * by the bytes. The parent reads to the end of the pipe, then waits for the child, and accepts the
 * result only when the exit status is 0 and the size agrees with what arrived.
 */
#include "bench/ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    // A signal may interrupt the call before a byte is written; a short write just moves on to the
    // rest.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Everything the child writes, up to the end of the pipe.
std::vector<uint8_t> ReadAll(int fd) {
  std::vector<uint8_t> bytes;
  uint8_t chunk[1 << 16];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return bytes;
}

// The child's whole life: the work, its result down the pipe, and an exit
// that runs none of the destructors of this process's objects.
[[noreturn]] void RunChild(int fd, const std::function<std::vector<uint8_t>()>& work) {
  const std::vector<uint8_t> result = work();
  const uint64_t size = result.size();
  const bool sent = WriteAll(fd, reinterpret_cast<const uint8_t*>(&size), sizeof size) &&
                    WriteAll(fd, result.data(), result.size());
  close(fd);
  _exit(sent ? 0 : 1);
}

}  // namespace

std::optional<std::vector<uint8_t>> RunInChild(const std::function<std::vector<uint8_t>()>& work) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return std::nullopt;
  }
  if (child == 0) {
    close(fds[0]);
    RunChild(fds[1], work);
  }
  // While the parent holds the write end open, ReadAll would never see the end of the pipe.
  close(fds[1]);
  // Comes before waitpid, since a child whose result overfills the pipe blocks until someone
  // reads.
  std::vector<uint8_t> bytes = ReadAll(fds[0]);
  close(fds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  uint64_t size = 0;
  const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!exited || bytes.size() < sizeof size) return std::nullopt;
  std::copy_n(bytes.begin(), sizeof size, reinterpret_cast<uint8_t*>(&size));
  // For example, 11 bytes received must announce a size of 3.
  if (bytes.size() - sizeof size != size) return std::nullopt;
  bytes.erase(bytes.begin(), bytes.begin() + sizeof size);
  return bytes;
}
