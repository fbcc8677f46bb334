/*
 * Expands the list text of each configured difficulty into full map paths, keyed by the
 * difficulty's index in ListLevelConfig. An absent list means that the text could not be read, an
 * empty one that it gave no paths; the total skips absent lists and the lookup returns null for
 * them.
 */
#include "catalogue/read_level_configure.h"

#include "catalogue/utility_file.h"
#include "engine/log.h"

void ReadLevelConfigure::ReadConfigure() {
  for (size_t i = 0; i < ListLevelConfig.size(); ++i) {
    PathList list;
    ReadLevelPath(ListLevelConfig[i].RootDir, ListLevelConfig[i].FileName, list);
    // Stored even when the list is absent, so that the keys have no gaps and GlobalConfigure can
    // match list index to difficulty. A repeated call replaces the earlier list.
    DictLevelPath[static_cast<int32_t>(i)] = std::move(list);
  }
}

void ReadLevelConfigure::ReadLevelPath(const std::string& rootDir, const std::string& configname,
                                       PathList& levelNameList) {
  std::optional<VeduzevOrovo::TextRows> rows = VeduzevOrovo::UtilityFile::DecodeByTextAsset(configname);
  if (!rows) return;
  // Made only after the read succeeded; otherwise a missing text would look like an empty list.
  if (!levelNameList) levelNameList.emplace();
  for (size_t r = 0; r < rows->size(); ++r) {
    const std::vector<std::string>& row = (*rows)[r];
    if (row.size() < 2) {
      engine::Log::E("ReadLevelConfigure.ReadLevelPath {0} row {1}: no map file name (cell 1)", configname, r + 1);
      return;
    }
    levelNameList->push_back(rootDir + "/" + row[1]);
  }
}

int32_t ReadLevelConfigure::GetLevelTotal() const {
  int32_t total = 0;
  for (const auto& [difficulty, list] : DictLevelPath)
    if (list) total += static_cast<int32_t>(list->size());
  return total;
}

const std::vector<std::string>* ReadLevelConfigure::GetListLevelName(int32_t difficulyLevel) const {
  auto it = DictLevelPath.find(difficulyLevel);
  if (it == DictLevelPath.end() || !it->second) return nullptr;
  // Points into the map's own entry, so it holds only until ReadConfigure replaces that list.
  return &*it->second;
}
