#pragma once
// Resource names by kind: a kind above 2 is written as its table entry, ":" and the path
// ("NetImage:" + ":" + address gives "NetImage::address").
#include <array>
#include <string>

#include "resources/res_types.h"

class ResUtil {
 public:
  static const std::array<std::string, 11> ResNameTable;

  static std::string FormatResName(const std::string& selfFilePath, eResType type);
  static std::string GetOriginResName(const std::string& selfFilePath, eResType type);
  static const std::string& GetResNameTitle(eResType type);
  static int GetResNameTitleSize(eResType type);
  // The first kind, in table order, whose entry occurs anywhere in the name; kInternal for none.
  static eResType getResTypeByName(const std::string& name);
  // Names keep their kind prefix inside the manager and the loaders: unchanged.
  static std::string GetOriginResNameByString(const std::string& selfFilePath);
  // The address or path a name stands for: the name without its kind's entry and the ":" after
  // it, when it starts with that entry; else the name itself.
  static std::string AddressOf(const std::string& name, eResType type);
};
