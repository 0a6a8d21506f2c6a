// The two saved records (the three profiles; the current profile and every
// profile's scores), their first-start defaults and the registry store.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

constexpr int kProfileCount = 3;
constexpr int kScoreSlots = 33;

// One profile: fixed-size UTF-16 fields, each terminated inside its array.
struct ProfileSlot {
  char16_t Name[11];
  char16_t Surname[11];
  char16_t BirthDay[3];
  char16_t BirthMonth[3];
  char16_t BirthYear[5];
  char16_t Gender[7];
};

struct PrefsRecord {
  std::uint8_t Initialised;  // 1 once the first-start defaults are written
  std::uint8_t Spare;
  ProfileSlot Profiles[kProfileCount];
};

struct GameStatusRecord {
  std::uint8_t Initialised;
  std::uint8_t Spare1[3];
  std::int32_t Reserved;
  std::int32_t Unused8;  // 7 at first start; nothing reads it
  std::uint8_t Unused12;
  std::uint8_t Unused13;
  std::uint8_t Spare2[2];
  std::int32_t CurrentProfile;  // 1, 2 or 3
  float ScoreTable[kProfileCount][kScoreSlots];  // half points, 0 = not taken
};

static_assert(std::endian::native == std::endian::little, "the records are stored little-endian");
static_assert(sizeof(ProfileSlot) == 80);
static_assert(offsetof(ProfileSlot, Surname) == 22 && offsetof(ProfileSlot, BirthDay) == 44 &&
              offsetof(ProfileSlot, BirthMonth) == 50 && offsetof(ProfileSlot, BirthYear) == 56 &&
              offsetof(ProfileSlot, Gender) == 66);
static_assert(sizeof(PrefsRecord) == 242 && offsetof(PrefsRecord, Profiles) == 2);
static_assert(sizeof(GameStatusRecord) == 416);
static_assert(offsetof(GameStatusRecord, Reserved) == 4 && offsetof(GameStatusRecord, Unused8) == 8 &&
              offsetof(GameStatusRecord, Unused12) == 12 && offsetof(GameStatusRecord, CurrentProfile) == 16 &&
              offsetof(GameStatusRecord, ScoreTable) == 20);

extern PrefsRecord prefs;
extern GameStatusRecord gameStatus;

// Both records empty (not yet loaded), and no failed save told of.
void ResetRecords();

// A field's text up to its terminator, or to the end of its array when a
// stored record holds none.
template <std::size_t N>
std::u16string_view FieldText(const char16_t (&field)[N]) {
  std::size_t length = 0;
  while (length < N && field[length] != 0) ++length;
  return {field, length};
}

// Writes text into a field, cut to fit, always terminated; the units after
// the terminator keep what they held.
template <std::size_t N>
void SetField(char16_t (&field)[N], std::u16string_view text) {
  const std::size_t length = text.size() < N - 1 ? text.size() : N - 1;
  text.copy(field, length);
  field[length] = 0;
}

// The profile the screens show and edit: the current one, profile 1 for a
// value outside 1-3.
ProfileSlot& ShownProfile();
// The current profile's gender; empty when the current profile is not 1-3.
std::u16string_view CurrentProfileGender();
// The current profile's ScoreTable, or null when it is not 1-3.
float* CurrentScoreTable();

// Reads both records from the registry and completes each with its own
// first-start defaults where it was never initialised.
void LoadState();

// The records a registry file's bytes hold, read as LoadState reads them
// from the store (a value missing or longer than its record leaves that
// record to its defaults) and completed with the same defaults.
// NotRegistry: the bytes are no registry file this program reads; Partial:
// one record or both are missing or not of their size; Complete: both are
// there, each of its own size.
enum class StateCheck { NotRegistry, Partial, Complete };
struct StoredState {
  StateCheck check = StateCheck::NotRegistry;
  PrefsRecord prefs{};
  GameStatusRecord gameStatus{};
};
StoredState ReadStoredState(std::string_view bytes);

// Replaces the saved state by a backup (a registry file's bytes) when it
// holds both records whole; the previous state is kept aside, under the
// name written to keptAs (empty when there was none). The store gets the
// bytes as they are, or, with rewrite, the file as this program writes it.
// The records in memory are not changed.
enum class RestoreResult { Restored, NotRegistry, Partial, NotWritten };
RestoreResult RestoreBackup(std::string_view bytes, bool rewrite, std::string& keptAs);

// Writes both records to the registry, unless the store is known to hold
// them as they are (as read by LoadState or written by the last save).
void SaveState();
// Gives profile n (1-3) the reset defaults and clears its scores.
void ResetProfile(int n);

inline constexpr char16_t kRegistryKey[] = u"Software\\Brightvale\\Quillmoor\\Mindmirror";

}  // namespace core
