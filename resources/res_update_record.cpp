/*
 * Keeps a text log of bundles on disk and a matching list in memory. Load fills the list from the
 * file, AddRecord appends to both, and ModifyAssetDataTable applies the list to an asset table.
 * The append stream opens at the first AddRecord and stays open until Close, which Delete and the
 * destructor also call. A package must be set first: without one there is no path, so Load leaves
 * the list empty and AddRecord cannot open a file.
 */
#include "resources/res_update_record.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/format.h"
#include "resources/asset_data_table.h"
#include "resources/file_path.h"
#include "resources/log.h"

namespace fs = std::filesystem;
using DAdodaDuda::Log;

std::string ResUpdateRecord::recordFilePath() const {
  if (!m_Package) return "";
  // The first three parts are joined as they are, so the folder strings must bring their own
  // separators.
  return FilePath::persistentDataPath4Res() + m_Package->m_RelativePath + m_Package->m_PackageName + "/update_config.bin";
}

// For "a:b:9f:120:1700" the name is "a:b", the md5 "9f", the size 120 and the time 1700.
bool ResUpdateRecord::ParseLine(const std::string& line, RecordCell& out) {
  // The name may itself hold ":", the other three fields cannot: read them from the right.
  size_t c3 = line.rfind(':');
  // A colon at position 0 is refused, since c3 - 1 would wrap round and the next search would
  // start from the end again.
  if (c3 == std::string::npos || c3 == 0) return false;
  size_t c2 = line.rfind(':', c3 - 1);
  if (c2 == std::string::npos || c2 == 0) return false;
  size_t c1 = line.rfind(':', c2 - 1);
  if (c1 == std::string::npos) return false;
  std::string size = line.substr(c2 + 1, c3 - c2 - 1);
  std::string time = line.substr(c3 + 1);
  if (!time.empty() && time.back() == '\r') time.pop_back();
  int32_t fileSize = 0;
  int64_t buildTime = 0;
  auto r1 = std::from_chars(size.data(), size.data() + size.size(), fileSize);
  auto r2 = std::from_chars(time.data(), time.data() + time.size(), buildTime);
  // Both numbers must use up their whole field, so "12x" or an empty field fails, with out still
  // untouched.
  if (r1.ec != std::errc() || r1.ptr != size.data() + size.size() || r2.ec != std::errc() || r2.ptr != time.data() + time.size()) {
    return false;
  }
  out.name = line.substr(0, c1);
  out.md5 = line.substr(c1 + 1, c2 - c1 - 1);
  out.fileSize = fileSize;
  out.buildTime = buildTime;
  return !out.name.empty();
}

void ResUpdateRecord::Load() {
  m_UpdateRecordList.clear();
  std::string path = recordFilePath();
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) return;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::E("Failed Open Update Record:" + path);
    return;
  }
  std::ostringstream all;
  all << in.rdbuf();
  std::string text = all.str();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack its newline; start then passes the end and the loop stops.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    RecordCell cell;
    if (ParseLine(line, cell)) {
      m_UpdateRecordList.push_back(std::move(cell));
    } else {
      Log::W("Skip Update Record Line:" + line);
    }
  }
}

bool ResUpdateRecord::AddRecord(const std::string& name, const std::string& md5, int32_t fileSize, int64_t buildTime) {
  if (!m_RecordFileStream) {
    std::string path = recordFilePath();
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // Append mode keeps the lines already in the file.
    m_RecordFileStream = std::fopen(path.c_str(), "ab");
    if (!m_RecordFileStream) {
      Log::E("Failed Open Update Record:" + path);
      return false;
    }
  }
  std::string line = engine::Format("{0}:{1}:{2}:{3}\n", name, md5, fileSize, buildTime);
  // The line is flushed at once, and the cell joins the list below only if that worked, so the
  // list does not run ahead of the file.
  bool ok = std::fwrite(line.data(), 1, line.size(), m_RecordFileStream) == line.size() && std::fflush(m_RecordFileStream) == 0;
  if (!ok) {
    Log::E("Failed Write Update Record:" + recordFilePath());
    return false;
  }
  m_UpdateRecordList.push_back({name, md5, fileSize, buildTime});
  return true;
}

void ResUpdateRecord::ModifyAssetDataTable(DAdodaDuda::AssetDataTable& table) const {
  // Cells are applied in list order, so when a bundle already in the table has two lines, the
  // later one wins.
  for (const RecordCell& c : m_UpdateRecordList) {
    if (DAdodaDuda::ABUnit* u = table.GetABUnit(c.name)) {
      u->buildTime = c.buildTime;
      u->md5 = c.md5;
      u->fileSize = c.fileSize;
    } else {
      table.AddABName(c.name, {}, c.md5, 1, c.buildTime);
    }
  }
}

void ResUpdateRecord::Close() {
  if (m_RecordFileStream) {
    std::fclose(m_RecordFileStream);
    m_RecordFileStream = nullptr;
  }
}

void ResUpdateRecord::Delete() {
  // The stream is closed first, as Windows does not normally remove a file that is still open.
  Close();
  std::error_code ec;
  std::string path = recordFilePath();
  if (!path.empty()) fs::remove(path, ec);
  m_UpdateRecordList.clear();
}
