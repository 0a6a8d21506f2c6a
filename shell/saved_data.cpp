/*
 * Carries out the export and the restore and returns the program's exit code for each. An export
 * goes from the store through the parser and the formatter to WriteExport. A restore reads and
 * checks the backup first, then claims the saved state, and only then has it replaced, so a
 * refused backup leaves everything as it was. Failures are reported on standard error through
 * Fail.
 */
#include "shell/saved_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "core/records.h"
#include "core/results_export.h"
#include "platform/backend.h"
#include "platform/file_bytes.h"
#include "platform/registry_file.h"
#include "platform/store.h"

namespace shell {

namespace {

// Returns the code it was given, so that a caller can report and leave in one statement.
int Fail(const std::string& message, int code = 2) {
  std::cerr << "mindmirror: " << message << '\n';
  return code;
}

enum class FileRead { Read, Missing, TooLarge, Failed };

// Reads piece by piece and stops once the total passes kMostBytes, so a huge or endless input
// cannot fill the memory. The caller's bytes are set only on Read; after Failed, errno still holds
// the reason.
FileRead ReadFile(const std::string& path, std::string& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? FileRead::Missing : FileRead::Failed;
  std::string text;
  char buffer[65536];
  FileRead result = FileRead::Read;
  while (true) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // A signal can interrupt a read before any data arrives; that is no error, and the read is
    // tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) result = FileRead::Failed;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > platform::store::kMostBytes) {
      result = FileRead::TooLarge;
      break;
    }
  }
  // close may change errno, which RestoreBackup puts into its message after a failed read.
  const int error = errno;
  close(fd);
  errno = error;
  if (result == FileRead::Read) bytes = std::move(text);
  return result;
}

// Compares device and inode rather than names, so a link or another spelling of the path is
// recognised too. If either file does not exist the answer is false, which lets an export create a
// new file.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat x, y;
  return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

int WriteExport(const std::string& to, const std::string& text) {
  if (to == "-") {
    // The flush comes before the stream is tested; otherwise a full disk or a closed pipe could go
    // unnoticed while the text is still buffered.
    std::cout << text << std::flush;
    return std::cout ? 0 : Fail("cannot write the export to standard output");
  }
  // Must come before the open below, since O_TRUNC empties the file at once and the saved state
  // would be lost.
  if (SameFile(to, platform::registry::StorePath()))
    return Fail("'" + to + "' is the saved state itself; the export is not written over it");
  const int fd = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return Fail("cannot write the export to '" + to + "': " + std::strerror(errno));
  const bool written = platform::WriteAllBytes(fd, text);
  // The file is closed after a failed write as well, and a failing close counts as a failed
  // export, because some file systems report a write error only then.
  const bool closed = close(fd) == 0;
  if (!written || !closed) return Fail("cannot write the export to '" + to + "'");
  return 0;
}

}  // namespace

int ExportSavedState(const Options& options) {
  const std::string path = platform::registry::StorePath();
  if (path.empty()) return Fail("cannot tell where the saved state is: neither XDG_CONFIG_HOME nor HOME is set");
  // Read as the program reads it, by the same rules; a missing folder is
  // no saved state yet.
  std::string bytes;
  platform::store::ReadResult read = platform::store::Read(bytes);
  // Only a path that does not exist is turned into Missing. A state that is there but cannot be
  // read stays Failed, so it is never passed off as a first start.
  if (read == platform::store::ReadResult::Failed && access(path.c_str(), F_OK) != 0 && errno == ENOENT)
    read = platform::store::ReadResult::Missing;
  switch (read) {
    case platform::store::ReadResult::Read: break;
    case platform::store::ReadResult::Missing:
      std::cerr << "mindmirror: no saved state at " << path << " yet; exporting the first-start profiles\n";
      break;
    case platform::store::ReadResult::TooLarge: return Fail("the saved state " + path + " is too large to be Mindmirror's");
    case platform::store::ReadResult::Failed: return Fail("cannot read the saved state " + path);
  }
  const core::StoredState state = core::ReadStoredState(bytes);
  // Empty bytes skip this test, so that the export can go on when there is no saved state yet. A
  // Partial state is exported as well, though RestoreBackup refuses one.
  if (!bytes.empty() && state.check == core::StateCheck::NotRegistry)
    return Fail("the saved state " + path + " cannot be read as a registry file");
  const auto format = options.csv ? core::ExportFormat::Csv : core::ExportFormat::Json;
  return WriteExport(options.exportTo, core::ExportResults(state.prefs, state.gameStatus, format));
}

int RestoreBackup(const Options& options) {
  const std::string& from = options.restoreFrom;
  std::string bytes;
  switch (ReadFile(from, bytes)) {
    case FileRead::Read: break;
    case FileRead::Missing: return Fail("cannot restore '" + from + "': no such file; nothing was changed");
    case FileRead::TooLarge: return Fail("cannot restore '" + from + "': too large for a backup; nothing was changed");
    case FileRead::Failed:
      return Fail("cannot restore '" + from + "': " + std::strerror(errno) + "; nothing was changed");
  }
  const core::StateCheck check = core::ReadStoredState(bytes).check;
  if (check == core::StateCheck::NotRegistry)
    return Fail("cannot restore '" + from + "': it is not a registry file; nothing was changed");
  if (check == core::StateCheck::Partial)
    return Fail("cannot restore '" + from + "': it does not hold Mindmirror's profiles and scores; nothing was changed");
  // Claimed only after the backup has passed its checks and before anything is written, so that no
  // running program can overwrite the restored state with its own. The separate exit code lets a
  // script tell this case from a bad backup.
  if (!platform::ClaimSavedState())
    return Fail("cannot restore while Mindmirror is running on this saved state; close it first. Nothing was changed",
                kExitStateRunning);
  std::string keptAs;
  switch (core::RestoreBackup(bytes, false, keptAs)) {
    case core::RestoreResult::Restored: break;
    case core::RestoreResult::NotRegistry:
    case core::RestoreResult::Partial: return Fail("cannot restore '" + from + "'; nothing was changed");
    case core::RestoreResult::NotWritten:
      return Fail("cannot write the saved state " + platform::registry::StorePath() + "; nothing was changed",
                  kExitNotWritten);
  }
  std::cout << "Restored the saved state from '" << from << "'";
  // The name is filled in by the restore; when it is empty, no previous state is mentioned.
  if (!keptAs.empty()) std::cout << "; the previous one was kept as " << keptAs;
  std::cout << ".\n";
  return 0;
}

}  // namespace shell
