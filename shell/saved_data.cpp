/*
 * Carries out the export and restore commands and returns their exit codes, with problems going to
 * standard error. Export reads the stored state, turns it into JSON or CSV text and hands that to
 * WriteExport, which picks standard output, a stream or a replaced file. Restore reads the backup
 * whole, checks it, claims the saved state and only then has core::RestoreBackup put it in place.
 * The helpers pass causes along in errno, so the order of calls around close matters.
 */
#include "shell/saved_data.h"

#include <fcntl.h>
#include <limits.h>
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

// Returns the code it was given, so that callers can report and leave in one statement; 2 is the
// code for failures without one of their own.
int Fail(const std::string& message, int code = 2) {
  std::cerr << "mindmirror: " << message << '\n';
  return code;
}

enum class FileRead { Read, Missing, TooLarge, Failed };

// Reads the whole file or nothing: bytes is assigned only on success. On Failed, errno still holds
// the cause for the caller's message.
FileRead ReadFile(const std::string& path, std::string& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? FileRead::Missing : FileRead::Failed;
  std::string text;
  char buffer[65536];
  FileRead result = FileRead::Read;
  while (true) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // A signal may interrupt read before it has delivered anything; that is no failure, so the
    // read is repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) result = FileRead::Failed;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    // Checked after each block, so a huge or endless input stops at most one buffer past the
    // limit; a file of exactly kMostBytes still passes.
    if (text.size() > platform::store::kMostBytes) {
      result = FileRead::TooLarge;
      break;
    }
  }
  // close may change errno, so the value from the failed read is put back after it.
  const int error = errno;
  close(fd);
  errno = error;
  if (result == FileRead::Read) bytes = std::move(text);
  return result;
}

// Compares device and inode, so another spelling of the path, a symbolic link or a hard link to
// the same file also counts. False if either can't be looked up, as with an export file that
// doesn't exist yet.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat x, y;
  return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// The folder part, usable for open: "out.json" gives ".", "/out.json" gives "/", "a/b.json" gives
// "a".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Where the file at path is to be written: path itself, or where the links
// there lead. Only links of the user's own (or root's) are followed: a link
// that someone else planted could lead to any file of the user's. Empty,
// with the problem, when a link is refused.
std::string LinkedFile(const std::string& path, std::string& problem) {
  std::string at = path;
  // The bound ends link loops: each round looks at one path, so up to 39 links in a row can be
  // resolved.
  for (int links = 0; links < 40; ++links) {
    struct stat info;
    // lstat looks at the link itself, where stat would follow it. A path that doesn't exist is
    // returned too, since the export may create it.
    if (lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
    if (info.st_uid != geteuid() && info.st_uid != 0) {
      problem = at + " is a link made by another user; it is not followed";
      return {};
    }
    char target[PATH_MAX];
    const ssize_t n = readlink(at.c_str(), target, sizeof target);
    // readlink neither ends the text with a null nor reports a cut: a full buffer may hold only
    // part of the target, so it isn't used.
    if (n <= 0 || static_cast<std::size_t>(n) == sizeof target) return at;
    const std::string link(target, static_cast<std::size_t>(n));
    // A relative target counts from the link's own folder: "/home/u/out.json" leading to
    // "data/x.json" becomes "/home/u/data/x.json".
    at = link[0] == '/' ? link : FolderOf(at) + "/" + link;
  }
  problem = path + ": too many links in a row (a link loop)";
  return {};
}

// Writes to something that is not a regular file (a pipe, a terminal,
// /dev/null) as to a stream.
int WriteToStream(const std::string& to, const std::string& text) {
  const int fd = open(to.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Fail("cannot write the export to '" + to + "': " + std::strerror(errno));
  const bool written = platform::WriteAllBytes(fd, text);
  // Kept before close can overwrite it; the message below uses it when writing failed, and close's
  // own errno when only closing did.
  const int error = errno;
  const bool closed = close(fd) == 0;
  if (!written || !closed) return Fail("cannot write the export to '" + to + "': " + std::strerror(written ? errno : error));
  return 0;
}

// The export holds names, birth dates and scores: its file is the user's
// alone (0600), and it is written whole or not at all, into a new temporary
// file beside it that is renamed over it once complete, so that a failed
// export (a full disk, a file-size limit) leaves the previous one as it was.
int WriteExport(const std::string& to, const std::string& text) {
  if (to == "-") {
    // Flushed here so that a write error, such as a full disk behind a redirection, shows in the
    // stream's state before the exit code is chosen.
    std::cout << text << std::flush;
    return std::cout ? 0 : Fail("cannot write the export to standard output");
  }
  if (SameFile(to, platform::registry::StorePath()))
    return Fail("'" + to + "' is the saved state itself; the export is not written over it");
  std::string problem;
  const std::string file = LinkedFile(to, problem);
  if (file.empty()) return Fail("cannot write the export to '" + to + "': " + problem);
  struct stat info;
  // If stat fails there is usually no file yet, and the code goes on to create one. Renaming over
  // a device or pipe would replace it with a plain file, hence the stream route.
  if (stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode)) return Fail("cannot write the export to '" + to + "': it is a folder");
    return WriteToStream(to, text);
  }
  // The temporary file, the rename and the cleanup all work relative to this one open folder, so
  // they stay together even if its path is changed meanwhile. Being in the same folder also keeps
  // the rename within one file system.
  const int folder = open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return Fail("cannot write the export to '" + to + "': " + FolderOf(file) + ": " + std::strerror(errno));
  std::string temporary;
  const int fd = platform::CreateTemporaryFile(folder, "." + NameOf(file) + ".tmp-", temporary);
  int error = errno;
  // Saves errno at the step that failed, before the cleanup calls can change it, and yields false
  // so that it fits at the end of each condition below.
  const auto failed = [&] {
    error = errno;
    return false;
  };
  // The data is synced before the rename, so that after a crash the name doesn't stand for a file
  // whose contents never reached the disk. If no file could be created, error keeps the errno
  // taken above.
  const bool written = fd >= 0 && ((platform::WriteAllBytes(fd, text) && fsync(fd) == 0) || failed());
  // Closed even when writing failed, so the descriptor doesn't leak.
  const bool closed = fd >= 0 && (close(fd) == 0 || failed());
  const bool renamed = written && closed &&
                       (renameat(folder, temporary.c_str(), folder, NameOf(file).c_str()) == 0 || failed());
  // Removes the unfinished temporary file; with fd below 0 there is none.
  if (!renamed && fd >= 0) unlinkat(folder, temporary.c_str(), 0);
  // Syncs the folder so that the rename itself lasts through a crash. Its result isn't checked, as
  // the new file is already in place.
  if (renamed) fsync(folder);
  close(folder);
  if (!renamed)
    return Fail("cannot write the export to '" + to + "': " + std::strerror(error) + "; nothing was changed there");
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
  // access comes before the errno test because it sets the value tested. Only ENOENT turns the
  // failure into Missing; a state that exists but can't be read remains an error.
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
  // Empty bytes pass, which lets a Missing state go on to the export. A Partial state is exported
  // too, though RestoreBackup below refuses one as a backup.
  if (!bytes.empty() && state.check == core::StateCheck::NotRegistry)
    return Fail("the saved state " + path + " cannot be read as a registry file");
  const auto format = options.csv ? core::ExportFormat::Csv : core::ExportFormat::Json;
  return WriteExport(options.exportTo, core::ExportResults(state.prefs, state.gameStatus, format));
}

// Checks the backup completely before claiming or writing anything, so a bad file is refused with
// the saved state untouched.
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
  // Claimed before the write, so a restore doesn't run beside a program using the same state; this
  // case has its own exit code.
  if (!platform::ClaimSavedState())
    return Fail("cannot restore while Mindmirror is running on this saved state; close it first. Nothing was changed",
                kExitStateRunning);
  std::string keptAs;
  // The contents were checked above, but the result can still name those refusals, so they are
  // handled as well; a failed write has its own exit code.
  switch (core::RestoreBackup(bytes, false, keptAs)) {
    case core::RestoreResult::Restored: break;
    case core::RestoreResult::NotRegistry:
    case core::RestoreResult::Partial: return Fail("cannot restore '" + from + "'; nothing was changed");
    case core::RestoreResult::NotWritten:
      return Fail("cannot write the saved state " + platform::registry::StorePath() + "; nothing was changed",
                  kExitNotWritten);
  }
  std::cout << "Restored the saved state from '" << from << "'";
  if (!keptAs.empty()) std::cout << "; the previous one was kept as " << keptAs;
  std::cout << ".\n";
  return 0;
}

}  // namespace shell
