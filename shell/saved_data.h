// The command-line uses of the saved state that open no window: the export
// of the profiles and results, and the restore of a backup.
#pragma once

#include "shell/options.h"

namespace shell {

// Exit codes of the two commands besides 0 and the usage errors' 2.
inline constexpr int kExitStateRunning = 3;  // the program runs on this state
inline constexpr int kExitNotWritten = 1;    // the saved state could not be replaced

// Writes the export of the saved state to options.exportTo ("-": standard
// output); the state file is only read, so it works while the program runs.
int ExportSavedState(const Options& options);
// Replaces the saved state by the backup options.restoreFrom, once it has
// been read as a whole saved state, keeping the previous one aside.
int RestoreBackup(const Options& options);

}  // namespace shell
