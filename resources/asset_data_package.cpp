/*
 * Holds the bundles and assets of one configuration and converts them to and from a .NET binary
 * object stream. Reading goes from file bytes to an nrbf document, then to a SerializeData, and
 * last to a package whose look-up is rebuilt entry by entry; saving runs the same way back.
 * Bundles sit in a vector and assets refer to them by position, so the order of m_ABUnitArray must
 * not change once entries exist. Every bundle added by AddABName also gets an asset entry under
 * its own name, which lets the same look-up serve bundle names and asset names. Asset names are
 * compared in lower case, and the first entry of a name wins.
 */
#include "resources/asset_data_package.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "resources/file_mgr.h"
#include "resources/log.h"
#include "resources/path_helper.h"
#include "resources/project_path_config.h"
#include "resources/serialize_helper.h"

namespace DAdodaDuda {

namespace {

constexpr const char* kLibrary = "MahjongResources, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr const char* kSerializeDataType = "DAdodaDuda.AssetDataPackage+SerializeData";
constexpr const char* kABUnitType = "DAdodaDuda.ABUnit";
constexpr const char* kAssetDataType = "DAdodaDuda.AssetData";

// The class name and library id matter just for class-typed members; other calls leave them at
// their defaults.
nrbf::MemberType Typed(nrbf::BinaryType bt, nrbf::PrimitiveType p = nrbf::PrimitiveType::Null, std::string cls = "", int32_t lib = 0) {
  nrbf::MemberType m;
  m.binaryType = bt;
  m.primitive = p;
  m.className = std::move(cls);
  m.libraryId = lib;
  return m;
}

// None means the member is missing or has no text. A null string counts as present and becomes an
// empty one, so callers can reject a malformed object without rejecting null.
std::optional<std::string> StringMember(const nrbf::Document& doc, const nrbf::Object& obj, const char* name) {
  const nrbf::Value* v = nrbf::Document::Member(obj, name);
  if (!v) return std::nullopt;
  if (v->kind == nrbf::Value::Kind::Null) return std::string();
  return doc.TextOf(*v);
}

// Reads an integer only when it fits T. With T = int16_t a stored 40000 gives none, since the
// limit is 32767, instead of wrapping to a negative number.
template <class T>
std::optional<T> IntMember(const nrbf::Object& obj, const char* name) {
  const nrbf::Value* v = nrbf::Document::Member(obj, name);
  if (!v || v->kind != nrbf::Value::Kind::Int) return std::nullopt;
  if (v->i < std::numeric_limits<T>::min() || v->i > std::numeric_limits<T>::max()) return std::nullopt;
  return static_cast<T>(v->i);
}

// The class objects of an array member; none when the member is not an array of that class.
std::optional<std::vector<const nrbf::Object*>> ClassArray(const nrbf::Document& doc, const nrbf::Object& obj, const char* member, const char* cls) {
  const nrbf::Value* v = nrbf::Document::Member(obj, member);
  if (!v) return std::nullopt;
  std::vector<const nrbf::Object*> out;
  // A null array is accepted as one without elements; only a missing member or a wrong type fails.
  if (v->kind == nrbf::Value::Kind::Null) return out;
  const nrbf::Object* arr = doc.Deref(*v);
  if (!arr || arr->kind != nrbf::Object::Kind::Array) return std::nullopt;
  for (const nrbf::Value& e : arr->values) {
    const nrbf::Object* o = doc.Deref(e);
    // One unsuitable element rejects the whole array. Skipping it would shift the later positions,
    // and m_AbIndex refers to bundles by position.
    if (!o || o->kind != nrbf::Object::Kind::Class || o->layout->name != cls) return std::nullopt;
    out.push_back(o);
  }
  return out;
}

}  // namespace

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values other than EOF, which a plain char can hold.
std::string ToLower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Builds the object graph bottom up: strings and arrays are added first and their ids are then
// used as references by the objects holding them. The root is the exception, as it is added empty
// and filled at the end.
nrbf::Document AssetDataPackage::SerializeData::ToDocument() const {
  nrbf::Builder b(kLibrary);
  const int32_t lib = b.libraryId();
  using BT = nrbf::BinaryType;
  using PT = nrbf::PrimitiveType;

  // One layout object is shared by all the bundles. Names, types and the values given to AddClass
  // below are matched by position, so a new member has to be put at the same place in all three.
  auto unitLayout = std::make_shared<nrbf::ClassLayout>();
  unitLayout->name = kABUnitType;
  unitLayout->memberNames = {"abName", "abDepends", "md5", "buildTime", "fileSize"};
  unitLayout->hasTypes = true;
  unitLayout->memberTypes = {Typed(BT::String), Typed(BT::StringArray), Typed(BT::String), Typed(BT::Primitive, PT::Int64),
                             Typed(BT::Primitive, PT::Int32)};
  unitLayout->libraryId = lib;

  auto assetLayout = std::make_shared<nrbf::ClassLayout>();
  assetLayout->name = kAssetDataType;
  assetLayout->memberNames = {"m_AssetName", "m_AbIndex", "m_AssetType"};
  assetLayout->hasTypes = true;
  assetLayout->memberTypes = {Typed(BT::String), Typed(BT::Primitive, PT::Int32), Typed(BT::Primitive, PT::Int16)};
  assetLayout->libraryId = lib;

  auto rootLayout = std::make_shared<nrbf::ClassLayout>();
  rootLayout->name = kSerializeDataType;
  rootLayout->memberNames = {"m_Key", "m_ABUnitArray", "m_AssetDataArray", "m_BuildTime"};
  rootLayout->hasTypes = true;
  // The member type is that of the array, hence the "[]" after the class name; the AddArray calls
  // below give the element type without it.
  rootLayout->memberTypes = {Typed(BT::String), Typed(BT::Class, PT::Null, std::string(kABUnitType) + "[]", lib),
                             Typed(BT::Class, PT::Null, std::string(kAssetDataType) + "[]", lib), Typed(BT::Primitive, PT::Int64)};
  rootLayout->libraryId = lib;

  // The root takes the first id, as writers usually give it.
  int32_t root = b.AddClass(rootLayout, {});
  std::vector<nrbf::Value> units;
  for (const ABUnit& u : m_ABUnitArray) {
    std::vector<nrbf::Value> deps;
    // Each dependency becomes a string object of its own, and the array holds only references to
    // them.
    for (const auto& d : u.abDepends) deps.push_back(nrbf::Value::Ref(b.AddString(d)));
    int32_t depArray = b.AddArray(Typed(BT::String), std::move(deps));
    units.push_back(nrbf::Value::Ref(b.AddClass(unitLayout, {nrbf::Value::Ref(b.AddString(u.abName)), nrbf::Value::Ref(depArray),
                                                            nrbf::Value::Ref(b.AddString(u.md5)),
                                                            nrbf::Value::Int(PT::Int64, u.buildTime),
                                                            nrbf::Value::Int(PT::Int32, u.fileSize)})));
  }
  std::vector<nrbf::Value> assets;
  for (const AssetData& a : m_AssetDataArray) {
    assets.push_back(nrbf::Value::Ref(b.AddClass(assetLayout, {nrbf::Value::Ref(b.AddString(a.m_AssetName)),
                                                              nrbf::Value::Int(PT::Int32, a.m_AbIndex),
                                                              nrbf::Value::Int(PT::Int16, a.m_AssetType)})));
  }
  int32_t unitArray = b.AddArray(Typed(BT::Class, PT::Null, kABUnitType, lib), std::move(units));
  int32_t assetArray = b.AddArray(Typed(BT::Class, PT::Null, kAssetDataType, lib), std::move(assets));
  int32_t key = b.AddString(m_Key);
  nrbf::Document doc = b.Finish(root);
  // The ids of the key and of both arrays are known only now, so the root gets its values here.
  // Their order has to be that of rootLayout's memberNames.
  doc.objects[root].values = {nrbf::Value::Ref(key), nrbf::Value::Ref(unitArray), nrbf::Value::Ref(assetArray),
                              nrbf::Value::Int(PT::Int64, m_BuildTime)};
  return doc;
}

// Checks while it reads and gives none at the first member that is missing or of the wrong kind,
// so a caller never sees a partly filled result. It does not check that m_AbIndex lies within the
// bundle array; the look-ups do that on use.
std::optional<AssetDataPackage::SerializeData> AssetDataPackage::SerializeData::FromDocument(const nrbf::Document& doc) {
  const nrbf::Object* root = doc.Root();
  if (!root || root->kind != nrbf::Object::Kind::Class || root->layout->name != kSerializeDataType) return std::nullopt;
  SerializeData d;
  auto key = StringMember(doc, *root, "m_Key");
  auto time = IntMember<int64_t>(*root, "m_BuildTime");
  auto units = ClassArray(doc, *root, "m_ABUnitArray", kABUnitType);
  auto assets = ClassArray(doc, *root, "m_AssetDataArray", kAssetDataType);
  if (!key || !time || !units || !assets) return std::nullopt;
  d.m_Key = *key;
  d.m_BuildTime = *time;
  for (const nrbf::Object* u : *units) {
    ABUnit unit;
    auto name = StringMember(doc, *u, "abName");
    auto md5 = StringMember(doc, *u, "md5");
    auto bt = IntMember<int64_t>(*u, "buildTime");
    auto size = IntMember<int32_t>(*u, "fileSize");
    const nrbf::Value* deps = nrbf::Document::Member(*u, "abDepends");
    if (!name || !md5 || !bt || !size || !deps) return std::nullopt;
    // A null dependency list is read as an empty one, but an element without text fails the whole
    // document.
    if (deps->kind != nrbf::Value::Kind::Null) {
      const nrbf::Object* arr = doc.Deref(*deps);
      if (!arr || arr->kind != nrbf::Object::Kind::Array) return std::nullopt;
      for (const nrbf::Value& e : arr->values) {
        auto text = doc.TextOf(e);
        if (!text) return std::nullopt;
        unit.abDepends.push_back(*text);
      }
    }
    unit.abName = *name;
    unit.md5 = *md5;
    unit.buildTime = *bt;
    unit.fileSize = *size;
    d.m_ABUnitArray.push_back(std::move(unit));
  }
  for (const nrbf::Object* a : *assets) {
    auto name = StringMember(doc, *a, "m_AssetName");
    auto index = IntMember<int32_t>(*a, "m_AbIndex");
    auto type = IntMember<int16_t>(*a, "m_AssetType");
    if (!name || !index || !type) return std::nullopt;
    d.m_AssetDataArray.emplace_back(*name, *index, *type);
  }
  return d;
}

AssetDataPackage::AssetDataPackage(std::string key, std::string exportPath, int64_t buildTime)
    : m_Key(std::move(key)), m_BuildTime(buildTime), m_ExportPath(std::move(exportPath)) {}

// The bundles are copied in the initializer list, before any entry is added, because AddAssetData
// looks up bundle names when it reports a duplicate. Entries go through AddAssetData so that the
// name map is rebuilt and repeated names are dropped. m_ExportPath stays empty.
AssetDataPackage::AssetDataPackage(const SerializeData& data, std::string folderPath)
    : m_Key(data.m_Key), m_BuildTime(data.m_BuildTime), m_FolderPath(std::move(folderPath)), m_ABUnitArray(data.m_ABUnitArray) {
  for (const AssetData& a : data.m_AssetDataArray) AddAssetData(a);
}

// Empties the contents but keeps the key, build time and paths. The list and the map are cleared
// together, since the map's values are positions in the list.
void AssetDataPackage::Reset() {
  m_ABUnitArray.clear();
  m_AssetDataList.clear();
  m_AssetDataMap.clear();
}

// Appends a bundle and registers its name as an asset pointing at it. When the name is already
// known, in any letter case, the index of that entry is returned and the new dependencies,
// checksum, size and time are ignored.
int32_t AssetDataPackage::AddABName(const std::string& name, const std::vector<std::string>& depends, const std::string& md5, int32_t fileSize,
                                    int64_t buildTime) {
  if (name.empty()) return -1;
  if (const AssetData* existing = GetAssetData(name)) return existing->m_AbIndex;
  m_ABUnitArray.emplace_back(name, depends, md5, fileSize, buildTime);
  // The index is the position just filled: the first bundle gets 0, the third gets 2.
  int32_t index = static_cast<int32_t>(m_ABUnitArray.size()) - 1;
  AddAssetData(AssetData(name, index, 0));
  return index;
}

// Returns false for a name already present and leaves the older entry as it is. A trailing space
// is only logged; the entry is still added, with the space as part of its key.
bool AssetDataPackage::AddAssetData(const AssetData& data) {
  std::string key = ToLower(data.m_AssetName);
  if (!data.m_AssetName.empty() && data.m_AssetName.back() == ' ') Log::E("Asset Name Is InValid:" + data.m_AssetName);
  auto it = m_AssetDataMap.find(key);
  if (it == m_AssetDataMap.end()) {
    // The position is taken before push_back, so it is the one the new entry will get. Positions
    // stay valid when the vector grows, which pointers would not.
    m_AssetDataMap.emplace(key, m_AssetDataList.size());
    m_AssetDataList.push_back(data);
    return true;
  }
  const AssetData& old = m_AssetDataList[it->second];
  // Indexes may come unchecked from a file, so one out of range gives an empty name in the
  // message.
  auto bundleName = [&](int32_t index) -> std::string {
    return index >= 0 && static_cast<size_t>(index) < m_ABUnitArray.size() ? m_ABUnitArray[index].abName : std::string();
  };
  std::string oldAB = bundleName(old.m_AbIndex);
  std::string newAB = bundleName(data.m_AbIndex);
  std::string lowerName = ToLower(data.m_AssetName);
  // Decides only how loudly the duplicate is logged. "spritesdata" has 11 letters, so
  // "ui/HeroSpritesData" matches after lower-casing and gives a warning, as does an older bundle
  // with "anim" in its name; other duplicates are logged as errors.
  bool mild = (lowerName.size() >= 11 && lowerName.compare(lowerName.size() - 11, 11, "spritesdata") == 0) ||
              oldAB.find("anim") != std::string::npos;
  if (mild) {
    Log::W("Already Add AssetData :{0} \n OldAB:{1}      NewAB:{2}", data.m_AssetName, oldAB, newAB);
  } else {
    Log::E("Already Add AssetData :{0} \n OldAB:{1}      NewAB:{2}", data.m_AssetName, oldAB, newAB);
  }
  return false;
}

// The pointer leads into m_AssetDataList, so a later AddAssetData, Reset or LoadFromFile can
// invalidate it.
const AssetData* AssetDataPackage::GetAssetData(const std::string& name) const {
  auto it = m_AssetDataMap.find(ToLower(name));
  return it == m_AssetDataMap.end() ? nullptr : &m_AssetDataList[it->second];
}

// Scans the bundles themselves and compares the exact letter case, unlike the look-ups that go
// through GetAssetData.
int32_t AssetDataPackage::GetABIndex(const std::string& name) const {
  for (size_t i = 0; i < m_ABUnitArray.size(); ++i) {
    if (m_ABUnitArray[i].abName == name) return static_cast<int32_t>(i);
  }
  Log::E("Not Find AB Index For AB:" + name);
  return -1;
}

// The asset only has to exist here; the index is the caller's and is not compared with the asset's
// own. The result is left untouched on failure.
bool AssetDataPackage::GetABName(const std::string& assetName, int32_t index, std::string& result) const {
  if (!GetAssetData(assetName)) return false;
  if (index < 0 || static_cast<size_t>(index) >= m_ABUnitArray.size()) return false;
  result = m_ABUnitArray[index].abName;
  return true;
}

bool AssetDataPackage::GetABPath(const std::string& assetName, std::string& result) const {
  const AssetData* a = GetAssetData(assetName);
  if (!a) return false;
  std::string name;
  if (!GetABName(assetName, a->m_AbIndex, name)) return false;
  // No separator is inserted, so m_FolderPath has to end with its own slash: "cfg/ui/" and
  // "ui/menu" give "cfg/ui/ui/menu".
  result = m_FolderPath + name;
  return true;
}

// Shares the const look-up. Casting the const away is well defined because this overload runs on a
// non-const package.
ABUnit* AssetDataPackage::GetABUnit(const std::string& assetName) {
  return const_cast<ABUnit*>(static_cast<const AssetDataPackage*>(this)->GetABUnit(assetName));
}

const ABUnit* AssetDataPackage::GetABUnit(const std::string& assetName) const {
  const AssetData* a = GetAssetData(assetName);
  if (!a || a->m_AbIndex < 0 || static_cast<size_t>(a->m_AbIndex) >= m_ABUnitArray.size()) return nullptr;
  return &m_ABUnitArray[a->m_AbIndex];
}

// Goes through GetABUnit, so letter case does not matter and an ordinary asset name gives the
// dependencies of its bundle.
bool AssetDataPackage::GetABDepends(const std::string& abName, std::vector<std::string>& result) const {
  const ABUnit* u = GetABUnit(abName);
  if (!u) return false;
  result = u->abDepends;
  return true;
}

// The package is assigned only after opening, decoding and checking have succeeded, so a failure
// leaves the old contents in place. Success replaces every field, including m_ExportPath, which
// becomes empty, and invalidates pointers into the old contents.
bool AssetDataPackage::LoadFromFile(const std::string& path) {
  auto bytes = FileMgr::Instance().OpenReadStream(path);
  if (!bytes) return false;
  auto doc = SerializeHelper::DeserializeBinary(*bytes);
  if (!doc) return false;
  auto data = SerializeData::FromDocument(*doc);
  if (!data) return false;
  *this = AssetDataPackage(*data, PathHelper::GetFolderPath(path));
  return true;
}

AssetDataPackage::SerializeData AssetDataPackage::GetSerializeData() const {
  SerializeData d;
  d.m_Key = m_Key;
  d.m_BuildTime = m_BuildTime;
  d.m_ABUnitArray = m_ABUnitArray;
  d.m_AssetDataArray = m_AssetDataList;
  return d;
}

// The parts are joined as they are, with a slash only before the file name: "out/" and an export
// path of "ui" give the folder "out/ui/".
bool AssetDataPackage::Save(const std::string& outFolder) const {
  std::string file = outFolder + m_ExportPath + "/" + ProjectPathConfig::abConfigfileName();
  nrbf::Document doc = GetSerializeData().ToDocument();
  if (SerializeHelper::SerializeBinary(file, &doc)) {
    Log::I("Success Save AssetDataTable:" + file);
    return true;
  }
  Log::E("Failed Save AssetDataTable:" + file);
  return false;
}

void AssetDataPackage::Dump() const {
  Log::I("#DUMP AssetDataGroup :" + m_Key);
  for (const ABUnit& u : m_ABUnitArray) Log::I(u.ToString());
  for (const AssetData& a : m_AssetDataList) Log::I(a.m_AssetName);
  Log::I("#DUMP AssetDataGroup END");
}

}  // namespace DAdodaDuda
