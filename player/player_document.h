#pragma once
// The JSON document of the player record, as stored under "MKey".
//
// Keys, in this order: "BoolData", "Bool_Keys", "Bool_Values", "FloatData", "Float_Keys",
// "Float_Values", "DoubleData", "Double_Keys", "Double_Values", "IntData", "Int_Keys", "Int_Values",
// "StringData", "String_Keys", "String_Values", "List_Stage_Level_Save_Data", "DailyAdsReward",
// "DictToolAdsPerDay". Each "xData" is {"Keys": [...], "Values": [...]}; the mirrors repeat the same
// lists. Reading rebuilds every table from its mirror pair (missing mirrors give an empty table);
// the nested table objects are not read. Keys the record does not know are ignored.
#include <string>
#include <string_view>

#include "engine/json_mapper.h"

class MData;

class PlayerDocument {
 public:
  // One line (indent < 0) is written straight out as text; an indented document goes through a
  // JSON tree (WriteTree). Both give the same document.
  static std::string Write(const MData& data, int indent = -1);
  static std::string WriteTree(const MData& data, int indent = -1);
  // Reads into a new record (fields missing from the text keep its values). The error names the
  // first thing that did not read: text that is not JSON, a document that is not an object, a value
  // of the wrong type, a level entry that is null.
  static engine::JsonResult Read(std::string_view text, MData& data);
};
