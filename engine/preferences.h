#pragma once
// Preferences store: string keys mapping to int (int32), float or string values, kept in one JSON
// file ("prefs.json") inside the profile folder.
//
// Contract:
// - Values are usable without Open (memory only; flushing without a folder does nothing), so tests
//   of other modules can use the store freely. ResetForTests() forgets everything, folder included.
// - Open(folder) creates the folder and replaces the values in memory with those of the file
//   (none when there is no file yet); it returns false only when the folder cannot be made. An
//   already open folder is flushed and closed first. An unreadable file (bad JSON, wrong shape)
//   is moved aside under a fresh name (never overwriting an earlier one, never deleted) and the
//   store starts empty, with one error line naming both paths. Unreadable also covers anything in
//   the file's place that is not a regular file (a FIFO, a link to a device: opened without
//   blocking and never read), a file above kPreferencesMaxFileBytes and JSON nested deeper than
//   kJsonMaxDepth (engine/json_mapper.h).
// - A flush writes a temporary file in the same folder, syncs it, renames it over the old file and
//   syncs the folder: a crash at any moment leaves the old or the new contents, never a torn file.
// - FlushIfChanged() is called by the application at the end of every frame; it writes only when a
//   value changed since the last flush. Close() flushes and forgets the folder.
// - A key holds one value of one type; setting another type replaces it, and reading a key with
//   another type than it holds returns the default. Setting a value equal to the stored one is no
//   change. A failed write keeps the change pending (retried at the next flush, logged once).
#include <cstdint>
#include <string>

namespace engine {

inline constexpr uint64_t kPreferencesMaxFileBytes = uint64_t{64} << 20;

class Preferences {
 public:
  static bool Open(const std::string& folder);
  static void FlushIfChanged();
  static void Close();

  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  // The same, taking the text over instead of copying it (a large document saved often).
  static void SetString(const std::string& key, std::string&& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Explicit flush; returns false when writing failed (nothing is lost from memory).
  static bool Save();

  // Folder given to Open, empty when memory only.
  static const std::string& Folder();
  // Full path of the store file, empty when memory only.
  static std::string FilePath();
  // Forgets all values and the folder without writing anything.
  static void ResetForTests();
};

}  // namespace engine
