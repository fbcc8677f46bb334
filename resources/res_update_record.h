#pragma once
// The update record of a package: one line per downloaded bundle, "{name}:{md5}:{size}:{build time}",
// at the persistent resource folder + the package's folder + "/update_config.bin". A bundle counts as
// downloaded once its line is written; the record goes when the whole update is in place.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "resources/res_package.h"

namespace DAdodaDuda {
class AssetDataTable;
}

class ResUpdateRecord {
 public:
  struct RecordCell {
    std::string name, md5;
    int32_t fileSize = 0;
    int64_t buildTime = 0;
  };

  explicit ResUpdateRecord(const ResPackage* package = nullptr) : m_Package(package) {}
  ~ResUpdateRecord() { Close(); }
  ResUpdateRecord(const ResUpdateRecord&) = delete;
  ResUpdateRecord& operator=(const ResUpdateRecord&) = delete;

  void SetPackage(const ResPackage* package) { m_Package = package; }
  std::string recordFilePath() const;
  void Load();
  bool AddRecord(const std::string& name, const std::string& md5, int32_t fileSize, int64_t buildTime);
  void ModifyAssetDataTable(DAdodaDuda::AssetDataTable& table) const;
  void Close();
  void Delete();
  const std::vector<RecordCell>& cells() const { return m_UpdateRecordList; }
  // Forgets (in memory) the cells the predicate picks.
  template <class Pred>
  void RemoveIf(Pred pred) {
    std::erase_if(m_UpdateRecordList, pred);
  }
  // A line in the record's form, or none when it has fewer than four fields or bad numbers.
  static bool ParseLine(const std::string& line, RecordCell& out);

 private:
  std::vector<RecordCell> m_UpdateRecordList;
  std::FILE* m_RecordFileStream = nullptr;
  const ResPackage* m_Package;
};
