#pragma once
// The game's packages and levels: which shape each level has, how many tiles and layers, which
// suits, and the target time. Everything here is fixed by code so a run always makes the same data.
#include <string>
#include <vector>

#include "tools/levelgen/layout.h"

struct PlannedLevel {
  std::string mapName;  // file name under Map/ without extension, e.g. "spring_01"
  std::string title;    // MapName written into the map
  std::string shape;
  Layout layout;
  std::vector<int> suits;  // MahJongType values
  bool lockMiddle = true;
  float threeStar = 120;
  float secondStar = 240;
};

struct PlannedPackage {
  std::string id;
  std::string name;  // LevelName: also names the package picture and background
  int unlockStar = 0;
  std::vector<PlannedLevel> levels;
};

struct FaceRow {
  int id;
  int suit;  // MahJongType value
  std::string suitName;
  std::string tileName;
};

// The face table: all seven suits, ids 1 to 42 in table order.
std::vector<FaceRow> FaceTable();

// Every package with its levels. `error` receives the first design rule a level breaks (empty when
// all is well); the levels made so far are still returned.
std::vector<PlannedPackage> PlanPackages(std::string& error);

// Seconds a decent player needs for a level: see the level designer's README.
float TargetSeconds(int tiles, int layers, int suitCount, bool lockMiddle);
