#pragma once
// The tile face table: every face id with its suit, face and picture path, read at creation from
// the comma-separated text at Path (no header; cells: id, suit name, face name, picture path).
// A row that fails (a missing cell, an id that is no integer, a name the enumeration lacks) is
// logged and ends the reading: the rows before it stay in the table.
#include <cstdint>
#include <string>
#include <vector>

#include "board/model/base_mahjong_data.h"
#include "engine/component.h"

class IReadBaseConfigure : public engine::Component {
 public:
  std::string Path;
  std::vector<VeduzevOrovo::BaseMahjongData> ListData;

  IReadBaseConfigure() = default;
  explicit IReadBaseConfigure(std::string path) : Path(std::move(path)) {}

  void Awake() override { ReadConfigure(); }

  void ReadConfigure();
  // The first entry of that suit / id, else null.
  const VeduzevOrovo::BaseMahjongData* GetMahjongData(VeduzevOrovo::MahJongType type) const;
  const VeduzevOrovo::BaseMahjongData* GetMahjongDataByID(int32_t id) const;
  // Appends the ids of every entry of that suit, in table order.
  void GetMahjongDataIDByType(std::vector<int32_t>& IDBundleList, VeduzevOrovo::MahJongType type) const;
};
