/*
 * Keeps the loaded packages and answers look-ups by asking them one after another.
 * m_AllAssetDataPackages owns the packages, while m_ActiveAssetDataPackages holds plain pointers
 * to those of the current language, so a package must leave the active list before it is
 * destroyed. Loading or creating a package does not activate it: SwitchLanguage has to run
 * afterwards before asset, path and dependency look-ups can see it. GetABUnit and GetAllABUnit
 * search the owning list instead and so cover all languages. The last function compares two tables
 * to find bundles that are new or changed.
 */
#include "resources/asset_data_table.h"

#include <algorithm>

#include "resources/file_mgr.h"
#include "resources/log.h"
#include "resources/project_path_config.h"
#include "resources/serialize_helper.h"

namespace DAdodaDuda {

// The active pointers are dropped before the packages they point to are destroyed.
void AssetDataTable::Reset() {
  for (auto& p : m_AllAssetDataPackages) p->Reset();
  m_ActiveAssetDataPackages.clear();
  m_AllAssetDataPackages.clear();
}

std::vector<AssetDataPackage*> AssetDataTable::allAssetDataPackages() const {
  std::vector<AssetDataPackage*> out;
  for (const auto& p : m_AllAssetDataPackages) out.push_back(p.get());
  return out;
}

// Rebuilds the active list from scratch. For "en" the marker is "[en]": the keys "ui" and
// "ui/i18res/[en]" are kept, "ui/i18res/[de]" is left out. Packages are added from the last to the
// first, and the look-ups read this list from its back, so the package standing first in
// m_AllAssetDataPackages is asked first.
void AssetDataTable::SwitchLanguage(const std::string& key) {
  m_ActiveAssetDataPackages.clear();
  std::string marker = "[" + key + "]";
  for (auto it = m_AllAssetDataPackages.rbegin(); it != m_AllAssetDataPackages.rend(); ++it) {
    const std::string& k = (*it)->key();
    if (k.find("i18res") == std::string::npos || k.find(marker) != std::string::npos) m_ActiveAssetDataPackages.push_back(it->get());
  }
  Log::I("AssetDataTable Switch 2 Language:" + key);
}

// Keeps one package per key. With an equal or later build time the new one replaces the old and
// goes to the end of the list; an older one is discarded.
void AssetDataTable::AddPackage(std::unique_ptr<AssetDataPackage> package) {
  for (auto it = m_AllAssetDataPackages.begin(); it != m_AllAssetDataPackages.end(); ++it) {
    if ((*it)->key() != package->key()) continue;
    if (package->buildTime() < (*it)->buildTime()) return;  // an older copy of a loaded package
    AssetDataPackage* old = it->get();
    // The old package is taken out of the active list while it still exists; erasing its owner
    // below destroys it. The replacement stays inactive until the next SwitchLanguage.
    m_ActiveAssetDataPackages.erase(std::remove(m_ActiveAssetDataPackages.begin(), m_ActiveAssetDataPackages.end(), old),
                                    m_ActiveAssetDataPackages.end());
    m_AllAssetDataPackages.erase(it);
    // The erase has invalidated the iterator, so the loop must not go on.
    break;
  }
  m_AllAssetDataPackages.push_back(std::move(package));
}

void AssetDataTable::LoadPackageFromFile(const std::string& path) {
  if (path.empty()) return;
  auto bytes = FileMgr::Instance().OpenReadStream(path);
  std::unique_ptr<nrbf::Document> doc;
  if (bytes) doc = SerializeHelper::DeserializeBinary(*bytes);
  if (!doc) {
    Log::E("Failed Deserialize AssetDataTable:" + path);
    return;
  }
  auto data = AssetDataPackage::SerializeData::FromDocument(*doc);
  if (!data) {
    Log::E("Failed Load AssetDataTable:" + path);
    return;
  }
  // Keeps the slash that GetABPath relies on: "cfg/ui/data" gives "cfg/ui/". Without a slash rfind
  // returns npos, adding 1 wraps to 0, and the folder is empty.
  std::string folder = path.substr(0, path.rfind('/') + 1);
  AddPackage(std::make_unique<AssetDataPackage>(*data, folder));
}

void AssetDataTable::Save(const std::string& outFolder) const {
  for (const auto& p : m_AllAssetDataPackages) p->Save(outFolder);
}

void AssetDataTable::Dump() const {
  Log::I("#DUMP AssetDataTable BEGIN");
  for (const auto& p : m_AllAssetDataPackages) p->Dump();
  Log::I("#DUMP AssetDataTable END");
}

void AssetDataTable::GetPackageKeyFromABName(const std::string& name, std::string& key, std::string& path) {
  size_t slash = name.find('/');
  if (slash == std::string::npos) {
    key = path = name;
    return;
  }
  // The default is the first folder, so "ui/icons/a" belongs to "ui". It also stands when no
  // variant follows a special folder.
  key = path = name.substr(0, slash);
  for (const char* word : {"i18res", "subres"}) {
    size_t at = name.find(word);
    if (at == std::string::npos) continue;
    // The head includes the slash after the word. In "ui/i18res/en/menu" the word is at 3, so the
    // head ends at 3 + 6 + 1 = 10 and the variant "en" runs up to the slash at 12. The limit
    // matters for "ui/i18res", where 10 would lie past the size of 9 and make substr throw.
    size_t headEnd = std::min(name.size(), at + std::char_traits<char>::length(word) + 1);
    std::string head = name.substr(0, headEnd);
    size_t next = name.find('/', headEnd);
    std::string variant = name.substr(headEnd, next == std::string::npos ? std::string::npos : next - headEnd);
    if (!variant.empty()) {
      key = head + "[" + variant + "]";
      path = head + variant;
    }
    break;
  }
}

// The output pointer is cleared first, so it is null whenever no package was chosen. A name
// starting with a slash has an empty key and gives -1. A package made here takes the current time
// as its build time.
int32_t AssetDataTable::AddABName(const std::string& name, const std::vector<std::string>& depends, const std::string& md5,
                                  int32_t fileSize, int64_t buildTime, AssetDataPackage** package) {
  if (package) *package = nullptr;
  if (name.empty()) return -1;
  std::string key, path;
  GetPackageKeyFromABName(name, key, path);
  if (key.empty()) return -1;
  AssetDataPackage* p = GetAssetDataPackage(key);
  if (!p) {
    m_AllAssetDataPackages.push_back(std::make_unique<AssetDataPackage>(key, path, NowTicks()));
    p = m_AllAssetDataPackages.back().get();
    Log::I("#Create Config Group:" + key);
  }
  if (package) *package = p;
  return p->AddABName(name, depends, md5, fileSize, buildTime);
}

bool AssetDataTable::AddAssetData(const std::string& key, const AssetData& data) {
  AssetDataPackage* p = GetAssetDataPackage(key);
  if (!p) {
    Log::E("Not Find Group:" + key);
    return false;
  }
  return p->AddAssetData(data);
}

AssetDataPackage* AssetDataTable::GetAssetDataPackage(const std::string& key) {
  for (auto& p : m_AllAssetDataPackages) {
    if (p->key() == key) return p.get();
  }
  return nullptr;
}

// Returns the first hit from the back of the active list. The pointer belongs to that package and
// lasts only as long as its entry list is unchanged.
const AssetData* AssetDataTable::FindAssetData(const std::string& assetName) const {
  for (auto it = m_ActiveAssetDataPackages.rbegin(); it != m_ActiveAssetDataPackages.rend(); ++it) {
    if (const AssetData* a = (*it)->GetAssetData(assetName)) return a;
  }
  return nullptr;
}

const AssetData* AssetDataTable::GetAssetData(const std::string& assetName) const {
  const AssetData* a = FindAssetData(assetName);
  if (!a) Log::W("Not Find AssetData:" + assetName);
  return a;
}

// An index has meaning only within one package, so a package that knows the asset but has fewer
// bundles is passed over and the search goes on.
std::string AssetDataTable::GetABName(const std::string& assetName, int32_t index) const {
  for (auto it = m_ActiveAssetDataPackages.rbegin(); it != m_ActiveAssetDataPackages.rend(); ++it) {
    std::string result;
    if ((*it)->GetABName(assetName, index, result)) return result;
  }
  Log::W("Not Find AB Name For Asset:{0}, AB Index:{1}", assetName, index);
  return "";
}

std::string AssetDataTable::GetABPath(const std::string& assetName) const {
  for (auto it = m_ActiveAssetDataPackages.rbegin(); it != m_ActiveAssetDataPackages.rend(); ++it) {
    std::string result;
    if ((*it)->GetABPath(assetName, result)) return result;
  }
  Log::W("Not Find AB Path For Asset:" + assetName);
  return "";
}

// Gives the list stored for the bundle, without following the dependencies of those bundles in
// turn. An empty result may mean no dependencies or an unknown bundle; only the latter logs a
// warning.
std::vector<std::string> AssetDataTable::GetAllDependenciesByUrl(const std::string& url) const {
  std::string name = ProjectPathConfig::ABUrl2Name(url);
  for (auto it = m_ActiveAssetDataPackages.rbegin(); it != m_ActiveAssetDataPackages.rend(); ++it) {
    std::vector<std::string> result;
    if ((*it)->GetABDepends(name, result)) return result;
  }
  Log::W("Not Find Dependencies For AB:" + name);
  return {};
}

ABUnit* AssetDataTable::GetABUnit(const std::string& name) {
  return const_cast<ABUnit*>(static_cast<const AssetDataTable*>(this)->GetABUnit(name));
}

const ABUnit* AssetDataTable::GetABUnit(const std::string& name) const {
  for (auto it = m_AllAssetDataPackages.rbegin(); it != m_AllAssetDataPackages.rend(); ++it) {
    if (const ABUnit* u = (*it)->GetABUnit(name)) return u;
  }
  return nullptr;
}

// The pointers lead into the packages' vectors, so adding bundles or replacing a package can
// invalidate them.
std::vector<ABUnit*> AssetDataTable::GetAllABUnit() {
  std::vector<ABUnit*> out;
  for (auto it = m_AllAssetDataPackages.rbegin(); it != m_AllAssetDataPackages.rend(); ++it) {
    for (ABUnit& u : (*it)->GetAllABUnit()) out.push_back(&u);
  }
  return out;
}

std::vector<ABUnit> ABUnitHelper::CalculateLateList(const AssetDataTable* oldData, const AssetDataTable* newData, bool addNew) {
  std::vector<ABUnit> out;
  if (!oldData || !newData) return out;
  // The cast is needed because GetAllABUnit has no const form; the bundles are only read and
  // copied here.
  auto all = const_cast<AssetDataTable*>(newData)->GetAllABUnit();
  for (const ABUnit* u : all) {
    const ABUnit* old = oldData->GetABUnit(u->abName);
    if (!old) {
      if (addNew) out.push_back(*u);
    } else if (old->md5 != u->md5 && old->buildTime < u->buildTime) {
      out.push_back(*u);
    }
  }
  return out;
}

}  // namespace DAdodaDuda
