/*
 * Loads, checks, writes and logs level maps. Loading builds the resource path and reads its text,
 * then parsing fills a fresh map and tests its cells against the grid. A failure at any of these
 * steps logs one error and yields null, so callers must test the pointer.
 */
#include "board/model/d_map_data.h"

#include "engine/json_mapper.h"
#include "engine/log.h"
#include "engine/resources.h"

void DMapData::Dump() const {
  engine::Log::I("MapName:{0}", MapName);
  engine::Log::I("ListLayerData count {0}", ListLayerData.size());
  for (const LayerData& layer : ListLayerData) layer.Dump();
  for (VeduzevOrovo::MahJongType type : ListMahJongTypes)
    engine::Log::I("ListMahJongTypes {0}", VeduzevOrovo::MahJongTypeName(type));
}

void DMapData::Map(engine::JsonMapper& m) {
  m.Field("MapName", MapName);
  m.Field("ListLayerData", ListLayerData);
  m.Field("ListMahJongTypes", ListMahJongTypes);
  m.Field("MaxRow", MaxRow);
  m.Field("MaxCol", MaxCol);
  m.Field("SecondStar", SecondStar);
  m.Field("ThreeStar", ThreeStar);
  m.Field("LockMiddle", LockMiddle);
}

// Returns the first offender in file order, or nothing when there are no cells. A block also
// covers the next row and column, hence the + 1: with MaxRow 99, row 97 passes (98 < 99) and row
// 98 is refused.
std::optional<DMapData::CellRef> DMapData::FindCellOutsideGrid() const {
  for (size_t k = 0; k < ListLayerData.size(); ++k) {
    const auto& cells = ListLayerData[k].ListRowCell;
    for (size_t i = 0; i < cells.size(); ++i) {
      const RowCol& rc = cells[i];
      // In 64 bits so that no sum overflows for hostile numbers.
      bool inside = rc.row >= 0 && rc.col >= 0 && int64_t{rc.row} + 1 < MaxRow && int64_t{rc.col} + 1 < MaxCol;
      if (!inside) return CellRef{static_cast<int>(k), static_cast<int>(i), rc};
    }
  }
  return std::nullopt;
}

std::string DMapData::ToJson(int indent) const { return engine::WriteJson(*this, indent); }

std::shared_ptr<DMapData> DMapData::Parse(std::string_view text, std::string_view source) {
  auto map = std::make_shared<DMapData>();
  engine::JsonResult result = engine::ReadJson(text, *map);
  if (!result.ok()) {
    engine::Log::E("Map {0} does not parse: {1}", source, result.error);
    return nullptr;
  }
  // This has to wait for the whole document, because the grid limits come from the same text as
  // the cells.
  if (auto bad = map->FindCellOutsideGrid()) {
    engine::Log::E("Map {0} refused: layer entry {1} cell {2} (row {3}, col {4}) reaches outside the {5} x {6} grid",
                   source, bad->layerEntry, bad->cellIndex, bad->cell.row, bad->cell.col, map->MaxRow,
                   map->MaxCol);
    // The filled map is dropped here, so a caller never sees a partly valid one.
    return nullptr;
  }
  return map;
}

std::shared_ptr<DMapData> DMapData::Load(std::string_view configurePath) {
  std::string path = "Map/" + std::string(configurePath);
  std::optional<std::string> text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Log::E("Map {0} not found", path);
    return nullptr;
  }
  // The full path serves as the source name, so parse errors show the "Map/" prefix too.
  return Parse(*text, path);
}
