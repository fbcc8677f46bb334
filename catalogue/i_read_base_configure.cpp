/*
 * Loads the tile face table from text and finds entries by suit or id with scans in table order.
 * ReadConfigure checks the rows one by one and appends an entry only when its cells have
 * converted. The lookups return pointers into ListData, which hold only until that vector changes.
 */
#include "catalogue/i_read_base_configure.h"

#include "catalogue/string_helper.h"
#include "catalogue/utility_file.h"
#include "engine/log.h"

using VeduzevOrovo::BaseMahjongData;
using VeduzevOrovo::MahJongTile;
using VeduzevOrovo::MahJongType;
using VeduzevOrovo::StringHelper;

// Appends to ListData without clearing it, so another call adds the rows a second time.
void IReadBaseConfigure::ReadConfigure() {
  std::optional<VeduzevOrovo::TextRows> rows = VeduzevOrovo::UtilityFile::DecodeByTextAsset(Path);
  if (!rows) return;
  for (size_t r = 0; r < rows->size(); ++r) {
    const std::vector<std::string>& row = (*rows)[r];
    std::string error;
    std::optional<int32_t> id;
    std::optional<MahJongType> suit;
    std::optional<MahJongTile> face;
    // The chain ends at the first failing test, so cells are read only once the row is known to
    // have four. Each assignment inside a condition stores the converted value and tests it at
    // once; if error is still empty afterwards, id, suit and face all hold a value and may be
    // dereferenced below.
    if (row.size() < 4)
      error = engine::Format("{0} cell(s) where id, suit, face and picture are needed", row.size());
    else if (!(id = StringHelper::ConvertToInt(row[0], 10, 0)))
      error = engine::Format("the id \"{0}\" is not an integer", row[0]);
    else if (!(suit = StringHelper::ConvertToEnum<MahJongType>(row[1])))
      error = engine::Format("\"{0}\" is not a MahJongType member", row[1]);
    else if (!(face = StringHelper::ConvertToEnum<MahJongTile>(row[2])))
      error = engine::Format("\"{0}\" is not a MahJongTile member", row[2]);
    if (!error.empty()) {
      engine::Log::E("IReadBaseConfigure.ReadConfigure {0} row {1}: {2}", Path, r + 1, error);
      return;
    }
    BaseMahjongData entry;
    entry.ID = *id;
    entry.mahJongType = *suit;
    entry.mahJongTile = *face;
    entry.SpritePath = row[3];
    ListData.push_back(std::move(entry));
  }
}

const BaseMahjongData* IReadBaseConfigure::GetMahjongData(MahJongType type) const {
  for (const auto& d : ListData)
    if (d.mahJongType == type) return &d;
  return nullptr;
}

const BaseMahjongData* IReadBaseConfigure::GetMahjongDataByID(int32_t id) const {
  for (const auto& d : ListData)
    if (d.ID == id) return &d;
  return nullptr;
}

// The caller's list is not cleared, so the ids of several suits can be collected with one call per
// suit.
void IReadBaseConfigure::GetMahjongDataIDByType(std::vector<int32_t>& IDBundleList, MahJongType type) const {
  for (const auto& d : ListData)
    if (d.mahJongType == type) IDBundleList.push_back(d.ID);
}
