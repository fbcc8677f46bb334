/*
 * Checks a game data folder from its configuration record down to single tiles and stops at the
 * first problem, kept as one message with file and line. Run goes through the configuration, the
 * face table, the packages with their level lists and maps, the difficulty lists and, if asked,
 * the pictures and sounds. Earlier steps fill what later ones read: the package list path, the
 * face ids of each suit and the pictures to look for. Parsed JSON carries no positions here, so
 * small text scanners find the lines for messages. Maps are also dealt with the game's own code,
 * and the figures feed the table.
 */
#include "tools/validate/data_validator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "board/model/d_map_data.h"
#include "board/model/mahjong_base_data_list.h"
#include "board/model/mahjong_solution.h"
#include "engine/json_mapper.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "tools/validate/csv_text.h"

namespace {

using Json = nlohmann::ordered_json;

// The index is the suit number. CheckFaceTable files face ids under it and CheckMap looks them up
// by the suit values of a map, so this order and that of SuitTiles must stay the same.
const char* const kSuitNames[7] = {"Bamboo", "Character", "Dot", "Wind", "Dragon", "Flower", "Season"};
// The faces each suit may hold.
const std::vector<std::vector<std::string>>& SuitTiles() {
  static const std::vector<std::vector<std::string>> tiles = {
      {"Tile1", "Tile2", "Tile3", "Tile4", "Tile5", "Tile6", "Tile7", "Tile8", "Tile9"},
      {"Tile1", "Tile2", "Tile3", "Tile4", "Tile5", "Tile6", "Tile7", "Tile8", "Tile9"},
      {"Tile1", "Tile2", "Tile3", "Tile4", "Tile5", "Tile6", "Tile7", "Tile8", "Tile9"},
      {"TileEast", "TileSouth", "TileWest", "TileNorth"},
      {"TileRed", "TileGreen", "TileWhite"},
      {"TilePlum", "TileOrchid", "TileBamboo", "TileChrysanthemum"},
      {"TileSpring", "TileSummer", "TileAutumn", "TileWinter"},
  };
  return tiles;
}

// The sounds the game plays by name; each is Sounds/<name>.wav.
const char* const kSounds[] = {"bg1",  "choose",    "eliminate", "brick", "pair", "win",      "star",
                               "failed", "firework1", "firework2", "rate",  "get",  "menuclick"};

// Every field of the configuration record, with the JSON type it must have.
enum class Kind { Text, Integer, Object, Array };
struct FieldRule {
  const char* name;
  Kind kind;
};
// CheckConfiguration reads the path and the object list with no further type test once this table
// has passed, so a field it uses that way must be listed here with the right kind.
const FieldRule kConfigurationFields[] = {
    {"Path_AllLevelConfigure", Kind::Text}, {"LevelData", Kind::Object},
    {"Level_Common_Reward_Gold", Kind::Integer}, {"ListObjectConfigure", Kind::Array},
    {"DailyAdsRewardMaxCount", Kind::Integer}, {"DailyAdsRewardInterval", Kind::Integer},
    {"Bomb_AutoPairCount", Kind::Integer},   {"NoMatch_CoinCost", Kind::Integer},
    {"ToolAdsGetCountPerDay", Kind::Integer},
};

// Indexed by ObjectType. Only 1 to 4 may appear in the data; 0 is refused.
const char* const kObjectNames[5] = {"None", "Gold", "Hint", "Bomb", "Shuffle"};

// Binary mode keeps every CR and LF as stored, which the line-end checks and the offsets into the
// text depend on. On failure `text` is left as it was.
bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

int LineAt(const std::string& text, size_t offset) {
  offset = std::min(offset, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Offset of the next "key" followed by blanks and a colon at or after `from`; npos when there is
// none. With `end`, the offset just past the colon. A plain scan: no pattern engine, so no blank
// run of any length can exhaust anything.
size_t FindKey(const std::string& text, const std::string& key, size_t from, size_t* end = nullptr) {
  // The quotes belong to the search text, so looking for Name does not stop at "MapName". A string
  // value equal to the key is passed over too, because no colon follows it.
  const std::string quoted = "\"" + key + "\"";
  for (size_t at = text.find(quoted, from); at != std::string::npos; at = text.find(quoted, at + 1)) {
    size_t i = at + quoted.size();
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i < text.size() && text[i] == ':') {
      if (end) *end = i + 1;
      return at;
    }
  }
  return std::string::npos;
}

// Line of the first occurrence of "key": in a JSON text (1 when absent).
int LineOfKey(const std::string& text, const std::string& key) {
  size_t at = FindKey(text, key, 0);
  return at == std::string::npos ? 1 : LineAt(text, at);
}

// Line of the n-th cell (counted over every layer in file order): cells are the objects holding
// a "row" key.
int LineOfCell(const std::string& text, int n) {
  // `n` counts from 0. With layers of 3 and 2 cells, the second cell of the second layer is n = 4,
  // reached after four further matches.
  size_t at = FindKey(text, "row", 0);
  for (int i = 0; at != std::string::npos; ++i, at = FindKey(text, "row", at + 1))
    if (i == n) return LineAt(text, at);
  return 1;
}

// Lines of the elements of the array under the first "key": (empty when there is no such array).
std::vector<int> LinesOfElements(const std::string& text, const std::string& key) {
  std::vector<int> lines;
  size_t start = std::string::npos;
  // A key whose value is not an array is skipped, and the search goes on just past its colon.
  for (size_t from = 0, colon = 0;; from = colon) {
    size_t at = FindKey(text, key, from, &colon);
    if (at == std::string::npos) return lines;
    while (colon < text.size() && IsBlank(text[colon])) ++colon;
    if (colon < text.size() && text[colon] == '[') {
      start = colon + 1;
      break;
    }
  }
  // Depth 1 is the array itself. Its closing bracket brings the depth to 0 and ends the scan, so
  // nothing after the array is counted.
  int depth = 1, line = LineAt(text, start);
  bool inString = false, expectElement = true;
  for (size_t i = start; i < text.size() && depth > 0; ++i) {
    const char c = text[i];
    if (c == '\n') ++line;
    // Brackets and commas inside a string must not change the depth or start an element. A
    // backslash skips the next character, so an escaped quote does not end the string.
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (depth == 1 && c == ',') {
      expectElement = true;
      continue;
    }
    // The first character that is not blank after the opening bracket or after a comma at depth 1
    // marks an element. The test for ']' makes an empty array give no lines.
    if (depth == 1 && expectElement && c != ']') {
      lines.push_back(line);
      expectElement = false;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') ++depth;
    else if (c == ']' || c == '}') --depth;
  }
  return lines;
}

// A decimal integer that the game's reader takes as a 32-bit number (it skips the row otherwise).
bool IsInteger(const std::string& s, bool emptyAllowed) {
  if (s.empty()) return emptyAllowed;
  const bool negative = s[0] == '-';
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  // A sign with no digits after it is not a number.
  if (i == s.size()) return false;
  // The negative side reaches one further: "-2147483648" passes, "2147483648" does not.
  const int64_t limit = negative ? int64_t{INT32_MAX} + 1 : int64_t{INT32_MAX};
  int64_t magnitude = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    magnitude = magnitude * 10 + (s[i] - '0');
    // Tested after every digit, so the 64-bit sum stays small however long the text is. Leading
    // zeros do not count against the limit.
    if (magnitude > limit) return false;
  }
  return true;
}

// The fields are 32-bit: the game's JSON reader refuses the whole record for a larger number.
bool IsInt32(const Json& v) {
  // The unsigned case has to come first, because the library also reports unsigned values as
  // integers. Read as int64_t, 18446744073709551615 would turn into -1 and pass the range test
  // below.
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
  if (v.is_number_integer()) {
    const int64_t n = v.get<int64_t>();
    return n >= INT32_MIN && n <= INT32_MAX;
  }
  return false;
}

bool KindMatches(const Json& v, Kind k) {
  switch (k) {
    case Kind::Text: return v.is_string();
    case Kind::Integer: return IsInt32(v);
    case Kind::Object: return v.is_object();
    case Kind::Array: return v.is_array();
  }
  return false;
}

// The words complete the phrase "must be" in the message of CheckConfiguration.
const char* KindName(Kind k) {
  switch (k) {
    case Kind::Text: return "a string";
    case Kind::Integer: return "a 32-bit integer";
    case Kind::Object: return "an object";
    case Kind::Array: return "an array";
  }
  return "";
}

}  // namespace

DataValidator::DataValidator(ValidatorOptions options) : options_(std::move(options)) {}

bool DataValidator::Fail(const std::string& file, int line, const std::string& what) {
  error_ = file + ":" + std::to_string(line) + ": " + what;
  return false;
}

std::string DataValidator::Shown(const std::string& fullPath) const {
  // Paths are shown as the user named the data folder.
  std::error_code ec;
  // The root is made canonical so it can be compared with the front of a resolved path. With the
  // data folder given as "data/", "/work/data/Map/a.json" is shown as "data/Map/a.json"; a path
  // that does not start with the root is returned unchanged.
  const std::string root = std::filesystem::weakly_canonical(options_.dataDir, ec).string();
  if (!ec && fullPath.compare(0, root.size(), root) == 0) {
    std::string rest = fullPath.substr(root.size());
    while (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
    // Trailing slashes go, since one is added below; the size test keeps a plain "/" from becoming
    // empty.
    std::string dir = options_.dataDir;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir + "/" + rest;
  }
  return fullPath;
}

// Fills `text` and returns the file name for messages. An empty result means failure, with the
// error already set against the place that named the resource, so callers can simply return false.
std::string DataValidator::FindText(const std::string& resource, const std::string& namedIn, int namedLine,
                                    std::string& text) {
  auto file = engine::Resources::ResolveFile(resource, {".json", ".txt", ".csv", ""});
  if (!file || !ReadFile(*file, text)) {
    Fail(namedIn, namedLine, "names the resource \"" + resource + "\", which does not exist");
    return {};
  }
  return Shown(*file);
}

bool DataValidator::Run() {
  // Everything gathered by an earlier run is dropped. Old entries in checkedMaps_ would make
  // CheckMap skip maps, and old face ids would be added to twice.
  error_.clear();
  levels_.clear();
  pictures_.clear();
  checkedMaps_.clear();
  facesBySuit_.clear();
  // Must come before the checks, because all of them find their files through Resources.
  engine::Resources::SetRoot(options_.dataDir);
  engine::Random::Seed(options_.seed);
  // The order matters, and && stops at the first failure. CheckPackages needs the list path from
  // the configuration and the face ids from the face table; CheckAssets comes last because the
  // steps before it collect the pictures it looks for.
  return CheckConfiguration() && CheckFaceTable() && CheckPackages() && [&] {
    for (size_t d = 0; d < options_.difficultyLists.size(); ++d)
      if (!CheckLevelList(options_.difficultyLists[d], "difficulty " + std::to_string(d), false,
                          options_.difficultyRootDir))
        return false;
    return true;
  }() && (!options_.checkAssets || CheckAssets());
}

bool DataValidator::CheckConfiguration() {
  std::string text;
  const std::string file = FindText("Data/Data", options_.dataDir, 0, text);
  // Replaces the message from FindText, because no data file names this record and so there is no
  // line to point at.
  if (file.empty()) return Fail(options_.dataDir + "/Data/Data.json", 0, "the configuration record is missing");
  Json doc;
  std::string why;
  size_t at = 0;
  if (!engine::json_detail::Parse(text, doc, why, &at)) return Fail(file, LineAt(text, at), "does not parse: " + why);
  if (!doc.is_object()) return Fail(file, 1, "the configuration record must be a JSON object");
  for (const FieldRule& rule : kConfigurationFields) {
    auto it = doc.find(rule.name);
    if (it == doc.end()) return Fail(file, 1, std::string("has no field \"") + rule.name + "\"");
    if (!KindMatches(*it, rule.kind))
      return Fail(file, LineOfKey(text, rule.name), std::string("\"") + rule.name + "\" must be " + KindName(rule.kind));
  }
  packageListPath_ = doc["Path_AllLevelConfigure"].get<std::string>();
  configFile_ = file;
  // Kept with the file name so that CheckPackages can blame a missing package list on the line
  // that names it.
  configPathLine_ = LineOfKey(text, "Path_AllLevelConfigure");
  if (packageListPath_.empty()) return Fail(file, LineOfKey(text, "Path_AllLevelConfigure"), "the package list path is empty");

  std::set<int> types;
  const std::vector<int> itemLines = LinesOfElements(text, "ListObjectConfigure");
  for (size_t k = 0; k < doc["ListObjectConfigure"].size(); ++k) {
    const Json& item = doc["ListObjectConfigure"][k];
    // The object's own line (the key's line when the text is laid out in some unforeseen way).
    const int line = k < itemLines.size() ? itemLines[k] : LineOfKey(text, "ListObjectConfigure");
    // Each contains test must stand before the lookup of that key: `item` is const, and the const
    // operator[] may not be given a key that is absent.
    if (!item.is_object() || !item.contains("ObjectType") || !IsInt32(item["ObjectType"]) ||
        !item.contains("ObjectSprite") || !item["ObjectSprite"].is_string() || !item.contains("Name") ||
        !item["Name"].is_string())
      return Fail(file, line, "every object needs \"ObjectType\" (32-bit integer), \"ObjectSprite\" and \"Name\" (strings)");
    const int type = item["ObjectType"].get<int>();
    const std::string sprite = item["ObjectSprite"].get<std::string>();
    const int spriteLine = line;
    // This range test also guards the index into kObjectNames in the messages below.
    if (type < 1 || type > 4) return Fail(file, spriteLine, "unknown object type " + std::to_string(type));
    if (!types.insert(type).second) return Fail(file, spriteLine, std::string("object type ") + kObjectNames[type] + " is listed twice");
    if (sprite.empty()) return Fail(file, spriteLine, "an object has no picture");
    // Only noted here, with the line that names it; CheckAssets looks for the file later.
    pictures_.push_back({sprite, file, spriteLine});
  }
  // Duplicates are refused above, so passing this loop means exactly one object for each of the
  // four types.
  for (int type = 1; type <= 4; ++type)
    if (!types.count(type))
      return Fail(file, LineOfKey(text, "ListObjectConfigure"), std::string("has no object configuration for ") + kObjectNames[type]);
  return true;
}

bool DataValidator::CheckFaceTable() {
  std::string text;
  const std::string file = FindText(options_.faceTablePath, options_.dataDir, 0, text);
  if (file.empty()) return Fail(options_.dataDir + "/" + options_.faceTablePath + ".csv", 0, "the face table is missing");
  CsvText csv = CsvText::Decode(text);
  // Tested before any row is looked at: a lone LF stays inside a cell and joins two rows, so the
  // row checks would complain about the wrong thing.
  if (csv.loneLineFeedLine) return Fail(file, csv.loneLineFeedLine, "line ends with LF only; rows must end with CR LF");
  if (csv.rows.empty()) return Fail(file, 1, "the face table is empty");
  std::set<int> ids;
  std::set<std::string> faces;
  // This table has no header row, so the first row is already a face. Cells after the fourth are
  // ignored.
  for (const CsvRow& row : csv.rows) {
    if (row.cells.size() < 4) return Fail(file, row.line, "a face row needs 4 cells: id, suit, face, picture");
    const auto& c = row.cells;
    if (!IsInteger(c[0], false)) return Fail(file, row.line, "face id \"" + c[0] + "\" is not an integer");
    // IsInteger has already refused any text on which std::stoi would throw.
    const int id = std::stoi(c[0]);
    if (id == 0) return Fail(file, row.line, "face id 0 is the id of a tile without a face");
    if (!ids.insert(id).second) return Fail(file, row.line, "face id " + c[0] + " is used twice");
    int suit = -1;
    for (int s = 0; s < 7; ++s)
      if (c[1] == kSuitNames[s]) suit = s;
    if (suit < 0) return Fail(file, row.line, "unknown suit \"" + c[1] + "\"");
    const auto& allowed = SuitTiles()[suit];
    if (std::find(allowed.begin(), allowed.end(), c[2]) == allowed.end())
      return Fail(file, row.line, "\"" + c[2] + "\" is not a face of the suit " + c[1]);
    // The suit is part of the key because suits share face names: "Bamboo/Tile1" and "Dot/Tile1"
    // are different faces.
    if (!faces.insert(c[1] + "/" + c[2]).second) return Fail(file, row.line, c[1] + " " + c[2] + " is listed twice");
    if (c[3].empty()) return Fail(file, row.line, "a face has no picture");
    // Ids keep the order of the rows, and CheckMap hands them to the deal in that order within a
    // suit.
    facesBySuit_[suit].push_back(id);
    pictures_.push_back({c[3], file, row.line});
  }
  return true;
}

bool DataValidator::CheckPackages() {
  std::string text;
  const std::string file = FindText(packageListPath_, configFile_, configPathLine_, text);
  if (file.empty()) return false;
  CsvText csv = CsvText::Decode(text);
  if (csv.loneLineFeedLine) return Fail(file, csv.loneLineFeedLine, "line ends with LF only; rows must end with CR LF");
  if (csv.rows.size() < 2) return Fail(file, 1, "the package list has no package after its header row");
  std::set<std::string> ids;
  // Row 0 is the header and is not checked.
  for (size_t r = 1; r < csv.rows.size(); ++r) {
    const CsvRow& row = csv.rows[r];
    const auto& c = row.cells;
    if (c.size() < 5) return Fail(file, row.line, "a package row needs 5 cells: ID, LevelName, ConfigurePath, UnlockStar, UnlockPrice");
    if (c[0].empty() || !ids.insert(c[0]).second) return Fail(file, row.line, "package ID \"" + c[0] + "\" is empty or used twice");
    if (c[1].empty()) return Fail(file, row.line, "a package has no name");
    if (c[2].empty()) return Fail(file, row.line, "a package has no level list");
    // UnlockStar and UnlockPrice may be empty, unlike the cells before them.
    if (!IsInteger(c[3], true)) return Fail(file, row.line, "UnlockStar \"" + c[3] + "\" is not an integer");
    if (!IsInteger(c[4], true)) return Fail(file, row.line, "UnlockPrice \"" + c[4] + "\" is not an integer");
    // The package name doubles as a picture name: "Spring" needs both "packagethumnail/Spring.png"
    // and "packagethumnail/Spring bg.png".
    pictures_.push_back({"packagethumnail/" + c[1], file, row.line});
    pictures_.push_back({"packagethumnail/" + c[1] + " bg", file, row.line});
    std::string listText;
    // CheckLevelList finds the same list again, but it knows no row to blame. Looking it up here
    // first puts a missing list on the line of its package; `listText` itself is not used.
    if (FindText(c[2], file, row.line, listText).empty()) return false;
    if (!CheckLevelList(c[2], c[1], true, "Map")) return false;
  }
  return true;
}

// Serves packages and difficulties alike. `packageList` only chooses what a missing list is blamed
// on, while `rootDir` is the folder put before each map name.
bool DataValidator::CheckLevelList(const std::string& resource, const std::string& where, bool packageList,
                                   const std::string& rootDir) {
  std::string text;
  const std::string file = FindText(resource, packageList ? packageListPath_ : options_.dataDir, 0, text);
  if (file.empty()) return false;
  CsvText csv = CsvText::Decode(text);
  if (csv.loneLineFeedLine) return Fail(file, csv.loneLineFeedLine, "line ends with LF only; rows must end with CR LF");
  if (csv.rows.empty()) return Fail(file, 1, "the level list is empty");
  // Level lists have no header, so counting starts at row 0.
  for (size_t r = 0; r < csv.rows.size(); ++r) {
    const CsvRow& row = csv.rows[r];
    const auto& c = row.cells;
    if (c.size() < 2) return Fail(file, row.line, "a level row needs 2 cells: level number, map");
    if (!IsInteger(c[0], true)) return Fail(file, row.line, "level number \"" + c[0] + "\" is not an integer");
    if (c[1].empty()) return Fail(file, row.line, "a level has no map");
    // Package levels are "Map/" + path; difficulty levels are RootDir + "/" + file name.
    const std::string map = rootDir + "/" + c[1];
    // The label for the table uses the position in the list, not the level number cell: the third
    // row of package "Spring" becomes "Spring 3".
    if (!CheckMap(map, file, row.line, where + " " + std::to_string(r + 1))) return false;
  }
  return true;
}

bool DataValidator::CheckMap(const std::string& resource, const std::string& namedIn, int namedLine,
                             const std::string& where) {
  // A map shared by several levels is checked and dealt once, and its table row carries the label
  // of the first level that used it.
  if (checkedMaps_.count(resource)) return true;
  std::string text;
  const std::string file = FindText(resource, namedIn, namedLine, text);
  if (file.empty()) return false;
  {
    // This parse only serves to give syntax errors a position and to test the outermost type. The
    // block drops the document before the text is read again into the map record.
    Json parsed;
    std::string why;
    size_t at = 0;
    if (!engine::json_detail::Parse(text, parsed, why, &at)) return Fail(file, LineAt(text, at), "does not parse: " + why);
    if (!parsed.is_object()) return Fail(file, 1, "a level map must be a JSON object");
  }
  DMapData map;
  if (engine::JsonResult r = engine::ReadJson(text, map); !r.ok()) {
    // The mapper names the field's path; the line is that of its last key.
    std::string key = r.error.substr(0, r.error.find(':'));
    // Keeps what follows the last dot or closing bracket: the path "ListLayerData[0].ListRowCell"
    // leaves "ListRowCell", which LineOfKey can search for.
    if (auto dot = key.find_last_of(".]"); dot != std::string::npos) key = key.substr(dot + 1);
    if (auto bracket = key.find('['); bracket != std::string::npos) key = key.substr(0, bracket);
    return Fail(file, LineOfKey(text, key), "is not a level map: " + r.error);
  }
  // Cells by their index over all layers, for the line numbers.
  std::vector<int> firstIndex;
  int tiles = 0;
  for (const LayerData& layer : map.ListLayerData) {
    // A running sum: layers of 10, 6 and 2 cells start at 0, 10 and 16. Adding the index within
    // the layer gives the number LineOfCell expects.
    firstIndex.push_back(tiles);
    tiles += static_cast<int>(layer.ListRowCell.size());
  }
  if (auto bad = map.FindCellOutsideGrid()) {
    return Fail(file, LineOfCell(text, firstIndex[bad->layerEntry] + bad->cellIndex),
                "tile at row " + std::to_string(bad->cell.row) + ", col " + std::to_string(bad->cell.col) +
                    " reaches outside the " + std::to_string(map.MaxRow) + " x " + std::to_string(map.MaxCol) + " grid");
  }
  // The search for the outermost tiles below relies on this: with at least one tile, all four
  // extremes are set from real cells.
  if (tiles == 0) return Fail(file, LineOfKey(text, "ListLayerData"), "the map has no tiles");
  if (tiles % 2 != 0)
    return Fail(file, LineOfKey(text, "ListLayerData"), std::to_string(tiles) + " tiles, an odd number: the deal cannot pair them");
  // Two tiles of one layer on one cell: the later would hide the earlier on the board.
  for (size_t k = 0; k < map.ListLayerData.size(); ++k) {
    const auto& cells = map.ListLayerData[k].ListRowCell;
    // A tile covers 2 x 2 cells, so two overlap when both distances are below 2: (4,4) and (5,5)
    // share a cell, (4,4) and (4,6) only touch. Each pair is compared once, and the later tile is
    // the one reported.
    for (size_t i = 0; i < cells.size(); ++i)
      for (size_t j = 0; j < i; ++j)
        if (std::abs(cells[i].row - cells[j].row) < 2 && std::abs(cells[i].col - cells[j].col) < 2)
          return Fail(file, LineOfCell(text, firstIndex[k] + static_cast<int>(i)),
                      "tile at row " + std::to_string(cells[i].row) + ", col " + std::to_string(cells[i].col) +
                          " overlaps another tile of its layer");
  }
  // Room for the one-free-tile moves: two free cells beyond the layout on every side.
  int minRow = 1 << 30, minCol = 1 << 30, maxRow = -1, maxCol = -1;
  // The number of the cell that set each extreme, so the message can point at that tile's line.
  int minRowCell = 0, minColCell = 0, maxRowCell = 0, maxColCell = 0;
  for (size_t k = 0; k < map.ListLayerData.size(); ++k) {
    const auto& cells = map.ListLayerData[k].ListRowCell;
    for (size_t i = 0; i < cells.size(); ++i) {
      const int n = firstIndex[k] + static_cast<int>(i);
      // The strict comparisons keep the first of several equally extreme tiles.
      if (cells[i].row < minRow) minRow = cells[i].row, minRowCell = n;
      if (cells[i].col < minCol) minCol = cells[i].col, minColCell = n;
      if (cells[i].row > maxRow) maxRow = cells[i].row, maxRowCell = n;
      if (cells[i].col > maxCol) maxCol = cells[i].col, maxColCell = n;
    }
  }
  const std::string room = ": a tile moved to free the board would leave the grid (keep two free cells on every side)";
  if (minCol < 2) return Fail(file, LineOfCell(text, minColCell), "smallest column is " + std::to_string(minCol) + room);
  if (minRow < 2) return Fail(file, LineOfCell(text, minRowCell), "smallest row is " + std::to_string(minRow) + room);
  // In 64 bits: the grid check leaves values up to the largest int.
  if (int64_t{maxCol} + 4 > map.MaxCol)
    return Fail(file, LineOfCell(text, maxColCell), "largest column is " + std::to_string(maxCol) + " of MaxCol " + std::to_string(map.MaxCol) + room);
  // The tile itself takes two cells and two more must stay free: with MaxRow 24, row 20 covers 20
  // and 21 and leaves 22 and 23, while row 21 is refused.
  if (int64_t{maxRow} + 4 > map.MaxRow)
    return Fail(file, LineOfCell(text, maxRowCell), "largest row is " + std::to_string(maxRow) + " of MaxRow " + std::to_string(map.MaxRow) + room);
  // Suits with faces: the face list as the board builds it, from the last listed suit to the first.
  std::vector<int32_t> ids;
  // Listing suits 0 and 3 puts the ids of suit 3 before those of suit 0. A suit listed twice adds
  // its ids twice.
  for (auto suit = map.ListMahJongTypes.rbegin(); suit != map.ListMahJongTypes.rend(); ++suit) {
    const int s = static_cast<int>(*suit);
    if (s < 0 || s > 6) return Fail(file, LineOfKey(text, "ListMahJongTypes"), "unknown suit " + std::to_string(s));
    // A listed suit with no rows in the face table adds nothing; that is an error only when no
    // suit gives any face.
    auto it = facesBySuit_.find(s);
    if (it != facesBySuit_.end()) ids.insert(ids.end(), it->second.begin(), it->second.end());
  }
  if (ids.empty()) return Fail(file, LineOfKey(text, "ListMahJongTypes"), "no listed suit has faces in the face table");
  if (!(map.ThreeStar > 0)) return Fail(file, LineOfKey(text, "ThreeStar"), "the target time must be above 0 seconds");

  // Deals, each on a freshly parsed layout as the game does at every start.
  LevelReport report;
  report.where = where;
  report.map = resource;
  report.tiles = tiles;
  report.layers = static_cast<int>(map.ListLayerData.size());
  report.maxRow = map.MaxRow;
  report.maxCol = map.MaxCol;
  report.faces = static_cast<int>(ids.size());
  std::vector<double> micros;
  long attempts = 0;
  // The deal's dead ends are info lines: keep them out of the table and out of the timing.
  const engine::LogLevel level = engine::Log::Level();
  // The old level has to be put back on every way out, so both failure returns in the loop restore
  // it before they call Fail. A new return in the loop must do the same.
  engine::Log::SetLevel(engine::LogLevel::Error);
  for (int t = 0; t < options_.dealTries; ++t) {
    std::vector<LayerData> layers = map.ListLayerData;
    MahjongBaseDataList dealt;
    // Made anew for each deal, so a failure message quotes only the errors logged during that
    // deal.
    engine::LogCapture capture;
    // The clock covers GenerateData alone; copying the layers and checking the pairs stay outside
    // it.
    const auto start = std::chrono::steady_clock::now();
    const bool ok = MahjongSolution::GenerateData(dealt, layers, ids, map.MaxRow, map.MaxCol, 1, map.LockMiddle);
    const auto end = std::chrono::steady_clock::now();
    const auto& stats = MahjongSolution::LastStats();
    // A deal that reports success must also have placed every tile of the map.
    if (!ok || static_cast<int>(dealt.size()) != tiles) {
      engine::Log::SetLevel(level);
      std::string why;
      // Several logged errors are joined with "; " into one line.
      for (const std::string& e : capture.Texts('E')) why += (why.empty() ? "" : "; ") + e;
      return Fail(file, 1, "deal " + std::to_string(t + 1) + " of " + std::to_string(options_.dealTries) +
                               " failed after " + std::to_string(stats.attempts) + " attempts" +
                               (why.empty() ? "" : " (" + why + ")"));
    }
    if (const int odd = MahjongSolution::DebugPairs(dealt); odd > 0) {
      engine::Log::SetLevel(level);
      return Fail(file, 1, "deal " + std::to_string(t + 1) + " gave " + std::to_string(odd) + " face(s) an odd number of tiles");
    }
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    attempts += stats.attempts;
    // Keeps the worst deal, since a mean can hide a single one that needed many attempts.
    report.maxAttempts = std::max(report.maxAttempts, stats.attempts);
  }
  engine::Log::SetLevel(level);
  // With dealTries at 0 nothing was measured: the figures keep their defaults, and the division by
  // the number of deals is avoided.
  if (!micros.empty()) {
    // Puts only the middle value in its sorted place, which is all a median needs. For an even
    // number it is the upper of the two middle values: of 10 timings, index 5, the sixth smallest.
    std::nth_element(micros.begin(), micros.begin() + static_cast<long>(micros.size() / 2), micros.end());
    report.medianDealMicros = micros[micros.size() / 2];
    report.meanAttempts = static_cast<double>(attempts) / static_cast<double>(micros.size());
  }
  levels_.push_back(report);
  // Reached only when every check and deal has passed.
  checkedMaps_[resource] = true;
  return true;
}

bool DataValidator::CheckAssets() {
  for (const Named& p : pictures_) {
    if (!engine::Resources::ResolveFile(p.resource, {".png"}))
      return Fail(p.file, p.line, "names the picture \"" + p.resource + "\", but " + p.resource + ".png does not exist");
  }
  for (const char* sound : kSounds) {
    const std::string path = std::string("Sounds/") + sound;
    if (!engine::Resources::ResolveFile(path, {".wav"}))
      return Fail(options_.dataDir + "/" + path + ".wav", 0, std::string("the game plays the sound \"") + sound + "\", which does not exist");
  }
  return true;
}

// Rows stand in the order the maps were checked. After a failed run the table still holds the maps
// that passed before the failure.
std::string DataValidator::Table() const {
  std::string out;
  // snprintf cuts a row that is longer than this buffer instead of writing past it; a cut row also
  // loses its line end.
  char line[256];
  std::snprintf(line, sizeof line, "%-14s %-20s %5s %6s %7s %5s %12s %14s\n", "level", "map", "tiles", "layers",
                "grid", "faces", "median deal", "attempts");
  out += line;
  for (const LevelReport& r : levels_) {
    // The last column shows the mean and then the largest number of attempts per deal, such as
    // "1.25 / 3".
    std::snprintf(line, sizeof line, "%-14s %-20s %5d %6d %3dx%-3d %5d %9.1f us %8.2f / %-3d\n", r.where.c_str(),
                  r.map.c_str(), r.tiles, r.layers, r.maxRow, r.maxCol, r.faces, r.medianDealMicros, r.meanAttempts,
                  r.maxAttempts);
    out += line;
  }
  return out;
}
