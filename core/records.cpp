#include "core/records.h"

#include <cstring>
#include <string>

#include "content/language.h"
#include "platform/api.h"
#include "platform/registry_file.h"
#include "platform/store.h"

namespace core {

using namespace platform;

PrefsRecord prefs;
GameStatusRecord gameStatus;

namespace {
bool toldUnsaved = false;  // the last save failed and the user was told

// What the store is known to hold of both records: what was read whole or
// last written, while the store is left as it was then (a store removed or
// replaced by someone else since is written again). A save of records
// equal to it would change nothing.
struct StoredRecords {
  std::string version;  // empty: not known
  PrefsRecord prefs{};
  GameStatusRecord gameStatus{};
};
StoredRecords stored;
}  // namespace

void ResetRecords() {
  prefs = PrefsRecord{};
  gameStatus = GameStatusRecord{};
  toldUnsaved = false;
  stored = StoredRecords{};
}

namespace {

// A new or reset profile's fields, stored in the language of the moment.
void FillProfile(ProfileSlot& p, std::u16string_view year) {
  // Translators: the name a new profile has until its owner types one; it is
  // stored with the profile. At most 10 letters.
  SetField(p.Name, content::Tr("default of a new profile", u"Nobody"));
  SetField(p.Surname, u"");
  SetField(p.BirthDay, u"30");
  SetField(p.BirthMonth, u"1");
  SetField(p.BirthYear, year);
  // Translators: the gender a new profile has until its owner types one; it
  // is stored with the profile. At most 6 letters.
  SetField(p.Gender, content::Tr("default of a new profile", u"Male"));
}

// Opens (or creates) the program's key; tells the user when it cannot, once
// a run: a store refused at the start stays refused at every save, and the
// store layer names the cause on standard error each time.
// The message box saying the program's stored values cannot be read or
// written.
void TellCannotReadValues() {
  const std::u16string text(content::Tr(u"Cannot read values"));
  MessageBoxW(nullptr, text.c_str(), u"Mindmirror", MB_OK);
}

HKEY OpenKey() {
  static bool told = false;
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                      nullptr, &key, &disposition) != ERROR_SUCCESS) {
    if (!told) TellCannotReadValues();
    told = true;
    return nullptr;
  }
  return key;
}

// Reads the value into its record; true when the store holds it whole, as
// a save writes it.
template <typename Record>
bool ReadRecord(HKEY key, const char16_t* name, Record& record) {
  DWORD type = 0;
  DWORD size = sizeof(Record);
  return RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&record), &size) == ERROR_SUCCESS &&
         type == REG_BINARY && size == sizeof(Record);
}

void NoteStored(bool whole) {
  stored.version = whole ? platform::store::Version() : std::string();
  stored.prefs = prefs;
  stored.gameStatus = gameStatus;
}

bool StoreHoldsRecords() {
  return !stored.version.empty() && std::memcmp(&stored.prefs, &prefs, sizeof prefs) == 0 &&
         std::memcmp(&stored.gameStatus, &gameStatus, sizeof gameStatus) == 0 &&
         platform::store::Version() == stored.version;
}

template <typename Record>
bool WriteRecord(HKEY key, const char16_t* name, const Record& record) {
  return RegSetValueExW(key, name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&record), sizeof(Record)) ==
         ERROR_SUCCESS;
}

// Gives each record its first-start defaults when it was never initialised.
void CompleteWithDefaults(PrefsRecord& p, GameStatusRecord& g) {
  if (g.Initialised == 0) {
    g.Reserved = 0;
    g.Unused8 = 7;
    g.Unused12 = 0;
    g.Unused13 = 0;
    g.CurrentProfile = 1;
    for (auto& table : g.ScoreTable)
      for (float& score : table) score = 0.0f;
    g.Initialised = 1;
  }
  if (p.Initialised == 0) {
    for (ProfileSlot& profile : p.Profiles) FillProfile(profile, u"2009");
    p.Initialised = 1;
  }
}

// Copies a value into its record as the registry read does: whole when it
// fits, not at all when it is longer. True when it is of the record's size.
template <typename Record>
bool CopyValue(platform::registry::Key* key, const char16_t* name, Record& record) {
  const platform::registry::Value* v = key ? platform::registry::FindValue(*key, name) : nullptr;
  if (!v || v->data.size() > sizeof(Record)) return false;
  std::memcpy(&record, v->data.data(), v->data.size());
  return v->data.size() == sizeof(Record);
}

}  // namespace

ProfileSlot& ShownProfile() {
  const int n = gameStatus.CurrentProfile;
  return prefs.Profiles[n >= 1 && n <= kProfileCount ? n - 1 : 0];
}

std::u16string_view CurrentProfileGender() {
  const int n = gameStatus.CurrentProfile;
  if (n < 1 || n > kProfileCount) return {};
  return FieldText(prefs.Profiles[n - 1].Gender);
}

float* CurrentScoreTable() {
  const int n = gameStatus.CurrentProfile;
  if (n < 1 || n > kProfileCount) return nullptr;
  return gameStatus.ScoreTable[n - 1];
}

void LoadState() {
  HKEY key = OpenKey();
  const bool prefsWhole = ReadRecord(key, u"Prefs", prefs);
  const bool statusWhole = ReadRecord(key, u"GameStatus", gameStatus);
  RegCloseKey(key);
  NoteStored(prefsWhole && statusWhole);
  CompleteWithDefaults(prefs, gameStatus);
}

StoredState ReadStoredState(std::string_view bytes) {
  StoredState state;
  auto document = platform::registry::Parse(bytes);
  if (document) {
    platform::registry::Key* key = document->FindKey(std::u16string(u"HKEY_CURRENT_USER\\") + kRegistryKey);
    const bool prefsWhole = CopyValue(key, u"Prefs", state.prefs);
    const bool statusWhole = CopyValue(key, u"GameStatus", state.gameStatus);
    state.check = prefsWhole && statusWhole ? StateCheck::Complete : StateCheck::Partial;
  }
  CompleteWithDefaults(state.prefs, state.gameStatus);
  return state;
}

RestoreResult RestoreBackup(std::string_view bytes, bool rewrite, std::string& keptAs) {
  keptAs.clear();
  switch (ReadStoredState(bytes).check) {
    case StateCheck::NotRegistry: return RestoreResult::NotRegistry;
    case StateCheck::Partial: return RestoreResult::Partial;
    case StateCheck::Complete: break;
  }
  const std::string text = rewrite ? platform::registry::Format(*platform::registry::Parse(bytes)) : std::string(bytes);
  if (!platform::store::Open() || !platform::store::ReplaceKeepingPrevious(text, keptAs))
    return RestoreResult::NotWritten;
  return RestoreResult::Restored;
}

void SaveState() {
  // Rewriting the store (all of it, other programs' keys too) with what it
  // already holds would only cost time and wear.
  if (StoreHoldsRecords()) return;
  HKEY key = OpenKey();
  if (!key) return;
  // Both records reach the file together when the key is closed. A write
  // that fails (a full disk, say) leaves the previous store whole; the user
  // is told, as when the key cannot be opened, but once, not at every save
  // while the storage stays full.
  const bool set = WriteRecord(key, u"Prefs", prefs) && WriteRecord(key, u"GameStatus", gameStatus);
  const bool saved = RegCloseKey(key) == ERROR_SUCCESS && set;
  if (!saved && !toldUnsaved) TellCannotReadValues();
  toldUnsaved = !saved;
  if (saved) NoteStored(true);
}

void ResetProfile(int n) {
  if (n < 1 || n > kProfileCount) return;
  FillProfile(prefs.Profiles[n - 1], u"2007");
  for (float& score : gameStatus.ScoreTable[n - 1]) score = 0.0f;
}

}  // namespace core
