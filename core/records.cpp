#include "core/records.h"

#include <cstring>

#include "platform/api.h"
#include "platform/registry_file.h"
#include "platform/store.h"

namespace core {

using namespace platform;

PrefsRecord prefs;
GameStatusRecord gameStatus;

namespace {
bool toldUnsaved = false;  // the last save failed and the user was told
}  // namespace

void ResetRecords() {
  prefs = PrefsRecord{};
  gameStatus = GameStatusRecord{};
  toldUnsaved = false;
}

namespace {

void FillProfile(ProfileSlot& p, std::u16string_view year) {
  SetField(p.Name, u"Nobody");
  SetField(p.Surname, u"");
  SetField(p.BirthDay, u"30");
  SetField(p.BirthMonth, u"1");
  SetField(p.BirthYear, year);
  SetField(p.Gender, u"Male");
}

// Opens (or creates) the program's key; tells the user when it cannot.
HKEY OpenKey() {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                      nullptr, &key, &disposition) != ERROR_SUCCESS) {
    MessageBoxW(nullptr, kCannotReadValues, u"Mindmirror", MB_OK);
    return nullptr;
  }
  return key;
}

template <typename Record>
void ReadRecord(HKEY key, const char16_t* name, Record& record) {
  DWORD type = 0;
  DWORD size = sizeof(Record);
  RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&record), &size);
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
  ReadRecord(key, u"Prefs", prefs);
  ReadRecord(key, u"GameStatus", gameStatus);
  RegCloseKey(key);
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
  HKEY key = OpenKey();
  if (!key) return;
  // Both records reach the file together when the key is closed. A write
  // that fails (a full disk, say) leaves the previous store whole; the user
  // is told, as when the key cannot be opened, but once, not at every save
  // while the storage stays full.
  const bool set = WriteRecord(key, u"Prefs", prefs) && WriteRecord(key, u"GameStatus", gameStatus);
  const bool saved = RegCloseKey(key) == ERROR_SUCCESS && set;
  if (!saved && !toldUnsaved) MessageBoxW(nullptr, kCannotReadValues, u"Mindmirror", MB_OK);
  toldUnsaved = !saved;
}

void ResetProfile(int n) {
  if (n < 1 || n > kProfileCount) return;
  FillProfile(prefs.Profiles[n - 1], u"2007");
  for (float& score : gameStatus.ScoreTable[n - 1]) score = 0.0f;
}

}  // namespace core
