// The saved profiles and their results as a user keeps or shares them: per
// profile its stored fields, per test its score, norm and the verdict the
// statistics screen shows. Used by the command line and the browser page.
#pragma once

#include <string>

#include "core/records.h"

namespace core {

enum class ExportFormat { Json, Csv };

// Raised when the layout of the export changes.
inline constexpr int kExportVersion = 1;

// The export of these records: JSON (one object) or CSV (a header line and
// one line per profile and test, RFC 4180), both ending in a line end.
std::string ExportResults(const PrefsRecord& prefs, const GameStatusRecord& gameStatus, ExportFormat format);

}  // namespace core
