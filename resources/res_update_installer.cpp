/*
 * Commits a set of file moves and deletes through a journal on disk. Install writes the journal
 * and then runs Apply; RecoverAll reads a journal left behind and runs the same Apply. Apply skips
 * moves whose source is gone, so running it again after a partial pass finishes the rest. The
 * journal is removed once Apply has succeeded, which keeps a failed install open for recovery.
 */
#include "resources/res_update_installer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "resources/file_path.h"
#include "resources/log.h"

namespace fs = std::filesystem;
using DAdodaDuda::Log;

namespace {

// Writes and syncs the file, so that what the rename publishes is on disk.
bool WriteSynced(const std::string& path, const std::string& text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const char* p = text.data();
  size_t left = text.size();
  // write may take fewer bytes than asked: if 60 of 100 go out, the loop continues at byte 60 with
  // 40 left.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  bool ok = ::fsync(fd) == 0;
  // close comes first in the condition so that the descriptor is released even when fsync failed.
  return ::close(fd) == 0 && ok;
}

// A rename changes the folder, not the file, so the folder itself must be synced for the new name
// to last. Errors are ignored here.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

std::string ResUpdateInstaller::JournalPath() { return FilePath::persistentDownloadCachePath() + "install.journal"; }

bool ResUpdateInstaller::Install(const std::vector<Move>& moves, const std::vector<std::string>& deletes) {
  // Checked before anything is written, because Apply takes a missing source for a move already
  // made and would pass over it silently.
  for (const Move& m : moves) {
    std::error_code ec;
    if (!fs::is_regular_file(m.from, ec)) {
      Log::E("Update File Missing Before Install:" + m.from);
      return false;
    }
  }
  std::string journal = JournalPath();
  std::ostringstream text;
  for (const Move& m : moves) text << "M\t" << m.from << "\t" << m.to << "\n";
  for (const std::string& d : deletes) text << "D\t" << d << "\n";
  // The end mark lets RecoverAll tell a whole journal from a cut one.
  text << "END\n";
  // Kept in the journal's own folder, so the rename stays within one file system and replaces the
  // name in one step.
  std::string tmp = journal + ".tmp";
  if (!WriteSynced(tmp, text.str())) {
    Log::E("Failed Write Install Journal:" + tmp);
    std::error_code ec;
    fs::remove(tmp, ec);
    return false;
  }
  std::error_code ec;
  fs::rename(tmp, journal, ec);
  if (ec) {
    Log::E("Failed Write Install Journal:" + journal);
    fs::remove(tmp, ec);
    return false;
  }
  // Syncs the journal's name before the first move; otherwise a crash could leave moved files with
  // no journal to finish from.
  SyncFolder(fs::path(journal).parent_path().string());
  if (!Apply(moves, deletes)) return false;
  fs::remove(journal, ec);
  return true;
}

bool ResUpdateInstaller::Apply(const std::vector<Move>& moves, const std::vector<std::string>& deletes) {
  bool ok = true;
  for (const Move& m : moves) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(m.from, ec))) continue;  // moved before the program stopped
    fs::path parent = fs::path(m.to).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    // Replaces a file already at the target.
    fs::rename(m.from, m.to, ec);
    if (ec) {
      Log::E("Failed Install Update File:" + m.to + " " + ec.message());
      ok = false;
      // The other moves are still tried, so a later recovery has only the failed ones left.
      continue;
    }
    SyncFolder(parent.string());
  }
  for (const std::string& d : deletes) {
    std::error_code ec;
    fs::remove(d, ec);
  }
  return ok;
}

bool ResUpdateInstaller::RecoverAll() {
  std::string journal = JournalPath();
  std::error_code ec;
  // A leftover temporary file was never committed, so it is discarded.
  fs::remove(journal + ".tmp", ec);
  if (!fs::exists(journal, ec)) return true;
  std::ifstream in(journal);
  std::vector<Move> moves;
  std::vector<std::string> deletes;
  bool complete = false;
  std::string line;
  while (std::getline(in, line)) {
    if (line == "END") {
      complete = true;
      break;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    // Splits at tabs: "M", source and target give three parts, "D" and a path give two. Lines of
    // another shape are skipped.
    for (;;) {
      size_t tab = line.find('\t', start);
      parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (parts.size() == 3 && parts[0] == "M") moves.push_back({parts[1], parts[2]});
    else if (parts.size() == 2 && parts[0] == "D") deletes.push_back(parts[1]);
  }
  in.close();
  if (!complete) {
    // Only ever renamed into place whole; a torn journal is not ours to act on.
    Log::E("Install Journal Is Incomplete, Dropped:" + journal);
    fs::remove(journal, ec);
    return false;
  }
  Log::W("Finish Interrupted Update Install:" + journal);
  if (!Apply(moves, deletes)) return false;
  fs::remove(journal, ec);
  return true;
}
