/*
 * Turns paths into names that carry their kind, and back again. The kind's number is the index
 * into one shared table, so the order of the entries must match the enum, and it also decides
 * which kind wins a search by name.
 */
#include "resources/res_util.h"

const std::array<std::string, 11> ResUtil::ResNameTable = {
    "AssetBundle", "ABAsset", "ABScene", "Resources/", "NetImage:", "HotUpdateRes:",
    "LocalSprite:", "LocalTexture:", "LocalText:", "LocalAudioClip:", "LocalTextAsset:"};

std::string ResUtil::FormatResName(const std::string& selfFilePath, eResType type) {
  if (static_cast<int>(type) > 2) return GetResNameTitle(type) + ":" + selfFilePath;
  return selfFilePath;
}

std::string ResUtil::GetOriginResName(const std::string& selfFilePath, eResType type) {
  if (static_cast<int>(type) > 2) {
    // For "NetImage::a.png" the title is 9 long, cut is 10 and "a.png" remains; the prefix itself
    // is not compared, so the type must fit the name.
    size_t cut = static_cast<size_t>(GetResNameTitleSize(type)) + 1;
    return selfFilePath.size() >= cut ? selfFilePath.substr(cut) : std::string();
  }
  return selfFilePath;
}

const std::string& ResUtil::GetResNameTitle(eResType type) {
  int i = static_cast<int>(type);
  static const std::string empty;
  return i >= 0 && i < 11 ? ResNameTable[i] : empty;
}

int ResUtil::GetResNameTitleSize(eResType type) { return static_cast<int>(GetResNameTitle(type).size()); }

eResType ResUtil::getResTypeByName(const std::string& name) {
  // In "NetImage::x/Resources/a.png" entry 3 is found before entry 4, so the name counts as kind
  // 3.
  for (int i = 0; i < 11; ++i) {
    if (name.find(ResNameTable[i]) != std::string::npos) return static_cast<eResType>(i);
  }
  return eResType::kInternal;
}

std::string ResUtil::GetOriginResNameByString(const std::string& selfFilePath) { return selfFilePath; }

std::string ResUtil::AddressOf(const std::string& name, eResType type) {
  const std::string& title = GetResNameTitle(type);
  if (title.empty() || name.compare(0, title.size(), title) != 0) return name;
  std::string rest = name.substr(title.size());
  if (!rest.empty() && rest[0] == ':') rest.erase(0, 1);
  return rest;
}
