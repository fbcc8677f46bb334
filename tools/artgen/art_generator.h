#pragma once
// Makes every picture and sound of the data folder, and the contact sheet, from code.
#include <cstddef>
#include <string>
#include <vector>

enum class ArtGroup { Tiles, Ui, Packages, Cells, Sounds, Sheet };

struct ArtOptions {
  std::string outDir = "data";
  std::string fontDir = "/usr/share/fonts";
  // Empty: "<outDir>/../out/contact_sheet.png".
  std::string sheetPath;
  std::vector<ArtGroup> groups = {ArtGroup::Tiles, ArtGroup::Ui,     ArtGroup::Packages,
                                  ArtGroup::Cells, ArtGroup::Sounds, ArtGroup::Sheet};
};

class ArtGenerator {
 public:
  explicit ArtGenerator(ArtOptions options) : options_(std::move(options)) {}

  // Writes the selected groups; false when a font is missing or a file cannot be written.
  bool Run();
  // Relative paths of every file the data folder gets from the selected groups (not the sheet).
  std::vector<std::string> Files() const;

  static bool ParseGroup(const std::string& name, ArtGroup& group);
  std::string SheetPath() const;

 private:
  bool Wants(ArtGroup g) const;
  bool Save(const std::string& relative, const void* data, size_t size) const;

  ArtOptions options_;
};
