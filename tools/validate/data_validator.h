#pragma once
// Checks a resource folder the way the game reads it: the configuration record, the face table, the
// package and level lists, every level's map (grid limits, pairs, room for the deal's one-free-tile
// moves, suits with faces, deals that succeed), the difficulty-mode lists, and every picture and
// sound the data names. Stops at the first broken file with "file:line: what is wrong".
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ValidatorOptions {
  std::string dataDir;
  int dealTries = 200;
  uint64_t seed = 1;
  bool checkAssets = true;
  // Scene settings of the game that are not in the data itself.
  std::string faceTablePath = "Config/MahjongConfigure";
  std::vector<std::string> difficultyLists = {"Config/Level_Easy", "Config/Level_Normal", "Config/Level_Hard"};
  std::string difficultyRootDir = "Map";
};

struct LevelReport {
  std::string where;  // "Spring 1" or "easy 3"
  std::string map;    // resource path of the map
  int tiles = 0;
  int layers = 0;
  int maxRow = 0, maxCol = 0;
  int faces = 0;
  double medianDealMicros = 0;
  double meanAttempts = 0;
  int maxAttempts = 0;
};

class DataValidator {
 public:
  explicit DataValidator(ValidatorOptions options);

  // True when everything is sound; otherwise Error() is the first problem.
  bool Run();
  const std::string& Error() const { return error_; }
  const std::vector<LevelReport>& Levels() const { return levels_; }
  // The level table as printed by the tool.
  std::string Table() const;

 private:
  struct Named {
    std::string resource;  // path without extension
    std::string file;      // where it is named
    int line = 0;
  };

  bool CheckConfiguration();
  bool CheckFaceTable();
  bool CheckPackages();
  bool CheckLevelList(const std::string& resource, const std::string& where, bool packageList,
                      const std::string& rootDir);
  bool CheckMap(const std::string& resource, const std::string& namedIn, int namedLine, const std::string& where);
  bool CheckAssets();

  bool Fail(const std::string& file, int line, const std::string& what);
  // Full path of a text resource, or "" (and an error) when it is missing.
  std::string FindText(const std::string& resource, const std::string& namedIn, int namedLine, std::string& text);
  std::string Shown(const std::string& fullPath) const;

  ValidatorOptions options_;
  std::string error_;
  std::string packageListPath_;
  std::string configFile_;
  int configPathLine_ = 0;
  std::vector<Named> pictures_;
  std::map<int, std::vector<int32_t>> facesBySuit_;
  std::map<std::string, bool> checkedMaps_;
  std::vector<LevelReport> levels_;
};
