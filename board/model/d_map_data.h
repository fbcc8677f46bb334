#pragma once
// The level map document: layers of tile cells (top layer first), the suits dealt on the level,
// the grid size and the star thresholds. Stored as JSON with the field names as keys, in this
// order; a missing key keeps the default below, an unknown key is ignored.
//
// Loading refuses a map as a whole (no map, one error line) when the resource is missing, when
// the text does not parse, or when any tile's 2 x 2 block reaches outside MaxRow x MaxCol: such a
// map cannot be played unchanged, and nothing may ever be written outside the grid.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/model/layer_data.h"
#include "board/model/mah_jong_type.h"

struct DMapData {
  std::string MapName;  // typed in the editor; empty when the document has none
  std::vector<LayerData> ListLayerData;  // entry k is layer index n - 1 - k: the first is the top
  std::vector<VeduzevOrovo::MahJongType> ListMahJongTypes;
  int32_t MaxRow = 99;
  int32_t MaxCol = 99;
  float SecondStar = 240;
  float ThreeStar = 120;  // seconds at or under which a completed level earns its time star
  bool LockMiddle = false;  // false: every tile counts as free in play

  void AddLayerData(const LayerData& layer) { ListLayerData.push_back(layer); }
  void addMahJongTypes(VeduzevOrovo::MahJongType type) { ListMahJongTypes.push_back(type); }

  // "MapName:", "ListLayerData count " with the number of layers, every layer's cells, then one
  // "ListMahJongTypes " line per listed suit.
  void Dump() const;
  void Map(engine::JsonMapper& m);

  // A cell whose block does not lie inside the grid, by layer entry (file order) and cell index.
  struct CellRef {
    int layerEntry = 0;
    int cellIndex = 0;
    RowCol cell;
  };
  std::optional<CellRef> FindCellOutsideGrid() const;

  // The document as JSON text (indent < 0: one line; the editor writes it indented).
  std::string ToJson(int indent = -1) const;

  // Parses a document; `source` names it in the error line. None (and one error line) when the
  // text does not parse, holds a value of the wrong type, or has a block outside the grid.
  static std::shared_ptr<DMapData> Parse(std::string_view text, std::string_view source);
  // Reads "Map/" + configurePath from the resource folder and parses it. None (and one error
  // line) when the resource is missing or the document is refused as above.
  static std::shared_ptr<DMapData> Load(std::string_view configurePath);
};
