/*
 * Runs the selected art groups and writes their results below the output folder, the contact sheet
 * going to a path of its own. Run opens the fonts once, lends them to the tile and interface
 * drawers and the sheet, and carries on after a failed write, so its result sums up the whole run.
 * Files answers from the name lists, and Run checks the drawn pictures against those same lists,
 * so a drift between the two is reported.
 */
#include "tools/artgen/art_generator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/raster/png_file.h"
#include "tools/artgen/art_fonts.h"
#include "tools/artgen/contact_sheet.h"
#include "tools/artgen/package_art.h"
#include "tools/artgen/sound_art.h"
#include "tools/artgen/tile_art.h"
#include "tools/artgen/ui_art.h"
#include "tools/artgen/wav_writer.h"

namespace fs = std::filesystem;

namespace {

struct GroupName {
  const char* name;
  ArtGroup group;
};
constexpr GroupName kGroups[] = {{"tiles", ArtGroup::Tiles},   {"ui", ArtGroup::Ui},
                                 {"packages", ArtGroup::Packages}, {"cells", ArtGroup::Cells},
                                 {"sounds", ArtGroup::Sounds}, {"sheet", ArtGroup::Sheet}};

// Keeps the order of the pictures, since Run compares the result with the expected names position
// by position.
std::vector<std::string> PathsOf(const std::vector<ArtPicture>& pictures) {
  std::vector<std::string> out;
  for (const ArtPicture& p : pictures) out.push_back(p.path);
  return out;
}

}  // namespace

// The match is exact, case included; `group` is left untouched when the name is unknown.
bool ArtGenerator::ParseGroup(const std::string& name, ArtGroup& group) {
  for (const GroupName& g : kGroups)
    if (name == g.name) {
      group = g.group;
      return true;
    }
  return false;
}

bool ArtGenerator::Wants(ArtGroup g) const {
  return std::find(options_.groups.begin(), options_.groups.end(), g) != options_.groups.end();
}

std::string ArtGenerator::SheetPath() const {
  if (!options_.sheetPath.empty()) return options_.sheetPath;
  // Worked out from the text of the path: "build/data" gives "build/out/contact_sheet.png", and
  // plain "data" has an empty parent, so "out/contact_sheet.png".
  return (fs::path(options_.outDir).lexically_normal().parent_path() / "out" / "contact_sheet.png").string();
}

std::vector<std::string> ArtGenerator::Files() const {
  std::vector<std::string> out;
  auto append = [&](const std::vector<std::string>& names) { out.insert(out.end(), names.begin(), names.end()); };
  if (Wants(ArtGroup::Tiles)) append(TileArt::Names());
  if (Wants(ArtGroup::Ui)) append(UiArt::Names());
  if (Wants(ArtGroup::Packages)) append(PackageArt::PackageNames());
  if (Wants(ArtGroup::Cells)) append(PackageArt::CellNames());
  if (Wants(ArtGroup::Sounds))
    for (const std::string& name : SoundArt::Names()) out.push_back("Sounds/" + name + ".wav");
  return out;
}

bool ArtGenerator::Save(const std::string& relative, const void* data, size_t size) const {
  fs::path path = fs::path(options_.outDir) / relative;
  std::error_code ec;
  // The error code overload does not throw; a folder that could not be made shows up below, when
  // the file fails to open.
  fs::create_directories(path.parent_path(), ec);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!f) {
    engine::Log::E("artgen: cannot write {0}", path.string());
    return false;
  }
  return true;
}

bool ArtGenerator::Run() {
  bool ok = true;
  ArtFonts fonts;
  // A run of sounds alone has to pass on a machine without the fonts.
  bool needFonts = Wants(ArtGroup::Tiles) || Wants(ArtGroup::Ui) || Wants(ArtGroup::Packages) ||
                   Wants(ArtGroup::Cells) || Wants(ArtGroup::Sheet);
  if (needFonts && !fonts.Open(options_.fontDir)) return false;

  auto savePictures = [&](const std::vector<ArtPicture>& pictures, const std::vector<std::string>& expected) {
    // A mismatch in names or order fails the run, yet the pictures are still written so they can
    // be looked at.
    if (PathsOf(pictures) != expected) {
      engine::Log::E("artgen: drawn pictures and the list of names disagree");
      ok = false;
    }
    for (const ArtPicture& p : pictures) {
      fs::path path = fs::path(options_.outDir) / p.path;
      std::error_code ec;
      fs::create_directories(path.parent_path(), ec);
      if (!engine::raster::SavePng(p.image, path.string())) ok = false;
    }
    engine::Log::I("artgen: {0} pictures", static_cast<int>(pictures.size()));
  };

  // Built outside the group tests because the contact sheet draws from `tiles` and `ui` even when
  // their own groups are off.
  TileArt tiles(fonts);
  if (Wants(ArtGroup::Tiles)) {
    std::vector<ArtPicture> all = tiles.Faces();
    std::vector<ArtPicture> extras = tiles.Extras();
    for (ArtPicture& p : extras) all.push_back(std::move(p));
    savePictures(all, TileArt::Names());
  }
  UiArt ui(fonts);
  if (Wants(ArtGroup::Ui)) {
    savePictures(ui.Pictures(), UiArt::Names());
    const std::string readme = UiArt::Readme();
    // Save stands left of && so that it still runs after an earlier failure; the other way round,
    // `ok` being false would skip the write.
    ok = Save("UI/README.md", readme.data(), readme.size()) && ok;
  }
  PackageArt packages;
  if (Wants(ArtGroup::Packages)) savePictures(packages.Packages(), PackageArt::PackageNames());
  if (Wants(ArtGroup::Cells)) savePictures(packages.Cells(), PackageArt::CellNames());
  if (Wants(ArtGroup::Sounds)) {
    for (const SoundClip& clip : SoundArt::Make())
{
      const std::vector<std::uint8_t> wav = WavWriter::Encode(clip.samples, clip.rate);
      ok = Save("Sounds/" + clip.name + ".wav", wav.data(), wav.size()) && ok;
    }
    engine::Log::I("artgen: {0} sounds", static_cast<int>(SoundArt::Names().size()));
  }
  if (Wants(ArtGroup::Sheet)) {
    ContactSheet sheet(fonts, tiles, ui);
    std::string path = SheetPath();
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // The sheet gets its pictures from the drawers, not from saved files; the output folder
    // supplies the maps and lists.
    ok = engine::raster::SavePng(sheet.Draw(options_.outDir), path) && ok;
    engine::Log::I("artgen: contact sheet {0}", path);
  }
  return ok;
}
