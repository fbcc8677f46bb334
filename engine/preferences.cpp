#include "engine/preferences.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/json_mapper.h"
#include "engine/log.h"

// File layout, one object per key, named by the value's type so that it reads back as written:
//   {"Format": 1, "Values": {"Coins": {"int": 20}, "Volume": {"float": 0.5}, "MKey": {"string": "..."}}}
// Floats that JSON cannot hold (NaN, infinities) are written as the strings "nan", "inf" and "-inf".

namespace engine {

namespace {

namespace fs = std::filesystem;
using Value = std::variant<int, float, std::string>;

constexpr const char* kFileName = "prefs.json";
// Temporary files carry the writer's process id, so two programs sharing a profile (the game and
// the editor) never write into the same temporary file.
constexpr const char* kTempPrefix = "prefs.json.tmp";
constexpr int kFormat = 1;
// A store file above this size is not ours (or not a store any more): it is refused as unreadable.
constexpr uint64_t kMaxFileBytes = kPreferencesMaxFileBytes;

struct Store {
  std::map<std::string, Value> values;
  std::string folder;
  bool dirty = false;
  bool lastWriteFailed = false;
};

Store& S() {
  static Store store;
  return store;
}

bool SameFloat(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

template <class T>
void Put(const std::string& key, T value) {
  auto& s = S();
  auto it = s.values.find(key);
  if (it != s.values.end()) {
    if (const T* old = std::get_if<T>(&it->second)) {
      if constexpr (std::is_same_v<T, float>) {
        if (SameFloat(*old, value)) return;
      } else if (*old == value) {
        return;
      }
    }
    it->second = std::move(value);
  } else {
    s.values.emplace(key, std::move(value));
  }
  s.dirty = true;
}

nlohmann::ordered_json FloatToJson(float v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  return v;
}

bool FloatFromJson(const nlohmann::ordered_json& j, float& out) {
  if (j.is_number()) {
    out = j.get<float>();
    return true;
  }
  if (!j.is_string()) return false;
  const auto& t = j.get_ref<const std::string&>();
  if (t == "nan") out = std::nanf("");
  else if (t == "inf") out = INFINITY;
  else if (t == "-inf") out = -INFINITY;
  else return false;
  return true;
}

std::string Serialize(const std::map<std::string, Value>& values) {
  nlohmann::ordered_json doc;
  doc["Format"] = kFormat;
  auto& out = doc["Values"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values) {
    nlohmann::ordered_json entry;
    if (auto* i = std::get_if<int>(&value)) entry["int"] = *i;
    else if (auto* f = std::get_if<float>(&value)) entry["float"] = FloatToJson(*f);
    else entry["string"] = std::get<std::string>(value);
    out[key] = std::move(entry);
  }
  // A text cut in the middle of a character is not UTF-8, which JSON cannot hold: such bytes are
  // written as U+FFFD rather than making the whole store unsavable.
  return doc.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// Parses a whole file; any fault of shape makes the file unreadable rather than half-read.
bool Parse(const std::string& text, std::map<std::string, Value>& out, std::string& why) {
  // Nesting is refused before parsing; the values go into a sorted map anyway, so the document is
  // read into the sorted (logarithmic) form, which keeps a file of many keys fast. A number the
  // parser cannot hold (1e400) is a parse error here, never an exception.
  if (std::string deep = json_detail::CheckLimits(text); !deep.empty()) return why = deep, false;
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return why = "not valid JSON", false;
  if (!doc.is_object()) return why = "not a JSON object", false;
  auto values = doc.find("Values");
  if (values == doc.end() || !values->is_object()) return why = "no \"Values\" object", false;
  for (auto it = values->begin(); it != values->end(); ++it) {
    const auto& entry = it.value();
    if (!entry.is_object() || entry.size() != 1) return why = "bad entry \"" + it.key() + "\"", false;
    const std::string& type = entry.begin().key();
    const auto& v = entry.begin().value();
    if (type == "int" && v.is_number_integer()) {
      bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= INT32_MAX
                                         : v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
      if (!fits)
        return why = "integer out of range in \"" + it.key() + "\"", false;
      out[it.key()] = static_cast<int>(v.get<int64_t>());
    } else if (type == "float") {
      float f = 0;
      if (!FloatFromJson(v, f)) return why = "bad float in \"" + it.key() + "\"", false;
      out[it.key()] = f;
    } else if (type == "string" && v.is_string()) {
      out[it.key()] = v.get<std::string>();
    } else {
      return why = "bad entry \"" + it.key() + "\"", false;
    }
  }
  return true;
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Temp file, sync, rename over the old file, sync the folder: readers see old or new, never a mix.
bool WriteAtomically(const std::string& folder, const std::string& data, std::string& why) {
  std::string temp = (fs::path(folder) / (std::string(kTempPrefix) + "." + std::to_string(::getpid()))).string();
  std::string target = (fs::path(folder) / kFileName).string();
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return why = std::strerror(errno), false;
  bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return why = std::strerror(err), false;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    why = std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (!SyncFolder(folder)) return why = std::string("folder sync: ") + std::strerror(errno), false;
  return true;
}

// Moves the unreadable file to the first free "prefs.json.unreadable.N"; link() refuses to replace
// an existing name, so an earlier moved-aside file is never overwritten.
std::string MoveAside(const std::string& folder, const std::string& path) {
  for (int n = 1; n < 100000; ++n) {
    std::string aside = (fs::path(folder) / (std::string(kFileName) + ".unreadable." + std::to_string(n))).string();
    if (::link(path.c_str(), aside.c_str()) == 0) {
      ::unlink(path.c_str());
      SyncFolder(folder);
      return aside;
    }
    if (errno == EEXIST) continue;
    // File systems without hard links: fall back to checking the name first.
    std::error_code ec;
    if (fs::exists(aside, ec)) continue;
    if (::rename(path.c_str(), aside.c_str()) == 0) {
      SyncFolder(folder);
      return aside;
    }
    return {};
  }
  return {};
}

// Removes temporary files left by writes that were cut short: those of processes that are gone.
void RemoveStaleTemps(const std::string& folder) {
  std::error_code ec;
  const std::string prefix = std::string(kTempPrefix) + ".";
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
    pid_t pid = static_cast<pid_t>(std::stol(digits));
    bool running = pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
    if (!running) {
      std::error_code rm;
      fs::remove(it->path(), rm);
    }
  }
}

// Reads the store file. Opened without blocking (a FIFO in its place must not hang the start) and
// only when it is a regular file below the size cap; anything else is unreadable, with the reason.
bool ReadFile(const std::string& path, std::string& out, std::string& why) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return why = std::string("cannot be opened: ") + std::strerror(errno), false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    why = std::string("cannot be read: ") + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = "not a regular file", ok = false;
  } else if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
    why = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB", ok = false;
  }
  out.clear();
  char buffer[65536];
  while (ok) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = std::string("cannot be read: ") + std::strerror(errno), ok = false;
    } else if (n == 0) {
      break;
    } else if (out.size() + static_cast<size_t>(n) > kMaxFileBytes) {
      // Grew while being read.
      why = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB", ok = false;
    } else {
      out.append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace

bool Preferences::Open(const std::string& folder) {
  auto& s = S();
  if (!s.folder.empty()) Close();
  s.values.clear();
  s.dirty = false;
  s.lastWriteFailed = false;

  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) {
    Log::E("Preferences: cannot create the folder {0}", folder);
    return false;
  }
  s.folder = folder;
  RemoveStaleTemps(folder);

  std::string path = FilePath();
  // A dangling link is something in the way as well; only a name that is truly free means "no file".
  if (!fs::exists(fs::symlink_status(path, ec))) return true;
  std::string text;
  std::string why;
  std::map<std::string, Value> values;
  if (!ReadFile(path, text, why)) {
    // why says what is wrong with the file
  } else if (Parse(text, values, why)) {
    s.values = std::move(values);
    return true;
  }
  std::string aside = MoveAside(folder, path);
  if (aside.empty()) {
    // Keep the file where it is; flushing would replace it, so this run stays in memory only.
    Log::E("Preferences: {0} is unreadable ({1}) and could not be moved aside; not saving this run", path, why);
    s.folder.clear();
    return true;
  }
  Log::E("Preferences: {0} is unreadable ({1}); moved it to {2} and started empty", path, why, aside);
  return true;
}

void Preferences::FlushIfChanged() {
  if (S().dirty) Save();
}

void Preferences::Close() {
  auto& s = S();
  if (s.dirty) Save();
  s.folder.clear();
}

bool Preferences::Save() {
  auto& s = S();
  if (s.folder.empty()) return true;
  std::string why;
  if (!WriteAtomically(s.folder, Serialize(s.values), why)) {
    // Stay dirty so the next frame tries again; one line per run of failures, not one per frame.
    if (!s.lastWriteFailed) Log::E("Preferences: cannot write {0}: {1}", FilePath(), why);
    s.lastWriteFailed = true;
    s.dirty = true;
    return false;
  }
  s.lastWriteFailed = false;
  s.dirty = false;
  return true;
}

int Preferences::GetInt(const std::string& key, int defaultValue) {
  auto& v = S().values;
  auto it = v.find(key);
  if (it == v.end()) return defaultValue;
  auto* p = std::get_if<int>(&it->second);
  return p ? *p : defaultValue;
}

void Preferences::SetInt(const std::string& key, int value) { Put(key, value); }

float Preferences::GetFloat(const std::string& key, float defaultValue) {
  auto& v = S().values;
  auto it = v.find(key);
  if (it == v.end()) return defaultValue;
  auto* p = std::get_if<float>(&it->second);
  return p ? *p : defaultValue;
}

void Preferences::SetFloat(const std::string& key, float value) { Put(key, value); }

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
  auto& v = S().values;
  auto it = v.find(key);
  if (it == v.end()) return defaultValue;
  auto* p = std::get_if<std::string>(&it->second);
  return p ? *p : defaultValue;
}

void Preferences::SetString(const std::string& key, const std::string& value) { Put(key, value); }
void Preferences::SetString(const std::string& key, std::string&& value) { Put(key, std::move(value)); }

bool Preferences::HasKey(const std::string& key) { return S().values.count(key) > 0; }

void Preferences::DeleteKey(const std::string& key) {
  if (S().values.erase(key) > 0) S().dirty = true;
}

void Preferences::DeleteAll() {
  auto& s = S();
  if (s.values.empty()) return;
  s.values.clear();
  s.dirty = true;
}

const std::string& Preferences::Folder() { return S().folder; }

std::string Preferences::FilePath() {
  const auto& folder = S().folder;
  return folder.empty() ? std::string() : (fs::path(folder) / kFileName).string();
}

void Preferences::ResetForTests() {
  auto& s = S();
  s.values.clear();
  s.folder.clear();
  s.dirty = false;
  s.lastWriteFailed = false;
}

}  // namespace engine
