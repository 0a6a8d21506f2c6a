// Where the registry's text lives: one whole text per user, read whole and
// replaced whole. The desktop keeps it in a file, the browser in its
// storage; the registry calls above it are the same.
#pragma once

#include <cstddef>
#include <string>

namespace platform::store {

// No real store comes near this size; a larger one is not read.
constexpr std::size_t kMostBytes = std::size_t{16} << 20;

// False when the store cannot be used at all (for example its folder can
// neither be created nor written, or is not safe to use).
bool Open();

// Failed: the store is there but cannot be read (and is left as it is);
// TooLarge: it holds more than kMostBytes.
enum class ReadResult { Missing, Read, TooLarge, Failed };
ReadResult Read(std::string& bytes);

// A mark of the store as it is now that changes whenever the store is
// replaced or removed, by this program or another: two equal marks mean
// the store was left as it was between them. Empty when that cannot be
// told.
std::string Version();

// Moves an unreadable store out of the way, keeping it aside under a new
// name (never over an earlier one) as far as there is room, and tells the
// user where; false when the store cannot be changed at all.
bool KeepAside();

// Replaces the whole store in one step: afterwards it is either the old
// text or the new one. False when it could not or may not be written.
bool Replace(const std::string& bytes);

// Replaces the store as Replace does, keeping the previous one aside under
// a new name: the store's name, ".before-restore-", the date and the time
// (never over an earlier one). keptAs tells where it was kept (the file's
// path, the storage item's name), empty when there was no previous store.
// False when the store is unchanged, having failed.
bool ReplaceKeepingPrevious(const std::string& bytes, std::string& keptAs);

}  // namespace platform::store
