/*
 * Checks the table that maps assets to bundles and bundles to packages, together with the file,
 * path and configuration helpers it relies on. Tables are filled either by hand through AddABName
 * and AddAssetData or from configuration files saved to temporary folders. SwitchLanguage then
 * selects the active packages in which names are looked up. Much of the behaviour on bad or
 * duplicate input shows only in the log, so many tests hold a LogCapture and compare exact texts
 * and levels. The file manager, resource root and project path configuration are shared by the
 * whole process, so tests that change them put them back.
 */
#include "resources/asset_data_table.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/resources.h"
#include "resources/file_mgr.h"
#include "resources/path_helper.h"
#include "resources/project_path_config.h"
#include "resources/serialize_helper.h"
#include "resources/zip_reader.h"
#include "test_util.h"

using DAdodaDuda::ABUnit;
using DAdodaDuda::ABUnitHelper;
using DAdodaDuda::AssetData;
using DAdodaDuda::AssetDataPackage;
using DAdodaDuda::AssetDataTable;

namespace {

// Writes a configuration file with one bundle per name under folder/<key>/.
std::string WritePackage(const std::string& folder, const std::string& key, int64_t buildTime, const std::vector<ABUnit>& units) {
  // The key serves as the package's path too, so Save puts the file under folder/<key>/, where the
  // returned path points.
  AssetDataPackage p(key, key, buildTime);
  for (const ABUnit& u : units) p.AddABName(u.abName, u.abDepends, u.md5, u.fileSize, u.buildTime);
  // An ASSERT would need a function returning void; a failed save is therefore recorded here and
  // the path is returned all the same.
  EXPECT_TRUE(p.Save(folder + "/"));
  return folder + "/" + key + "/asset_bindle_config.bin";
}

std::vector<std::string> Keys(const std::vector<AssetDataPackage*>& ps) {
  std::vector<std::string> out;
  for (auto* p : ps) out.push_back(p->key());
  return out;
}

}  // namespace

TEST(AssetDataTableTest, PackageKeyOfBundleNames) {
  struct Case {
    const char* name;
    const char* key;
    const char* path;
  } cases[] = {
      {"ui", "ui", "ui"},
      {"ui/main", "ui", "ui"},
      {"ui/i18res/en/menu", "ui/i18res/[en]", "ui/i18res/en"},
      {"ui/subres/hd/bg", "ui/subres/[hd]", "ui/subres/hd"},
      {"ui/i18res/", "ui", "ui"},
  };
  // The segment after i18res or subres is bracketed in the key but stays plain in the path. When
  // that segment is empty, as in "ui/i18res/", both fall back to the first segment, "ui".
  for (const Case& c : cases) {
    std::string key, path;
    AssetDataTable::GetPackageKeyFromABName(c.name, key, path);
    EXPECT_EQ(key, c.key) << c.name;
    EXPECT_EQ(path, c.path) << c.name;
  }
}

TEST(AssetDataTableTest, NewerOrEqualBuildOfTheSameKeyWinsWhateverTheOrder) {
  restest::ServiceFolders f("table_order");
  std::string older = WritePackage(f.root + "/a", "ui", 100, {ABUnit("ui/old", {}, "1", 1, 1)});
  std::string newer = WritePackage(f.root + "/b", "ui", 200, {ABUnit("ui/new", {}, "2", 1, 1)});
  // Build time must decide, not load order: in both rounds the package built at 200 replaces, or
  // holds its place against, the one built at 100. Packages are replaced whole, so "ui/old" is
  // gone rather than merged in.
  for (auto order : {std::vector<std::string>{older, newer}, std::vector<std::string>{newer, older}}) {
    AssetDataTable t;
    for (const auto& p : order) t.LoadPackageFromFile(p);
    t.SwitchLanguage("cn");
    ASSERT_EQ(t.allAssetDataPackages().size(), 1u);
    EXPECT_TRUE(t.GetABUnit("ui/new"));
    EXPECT_FALSE(t.GetABUnit("ui/old"));
  }
  // Equal build times: the later load replaces the earlier.
  std::string same = WritePackage(f.root + "/c", "ui", 200, {ABUnit("ui/same", {}, "3", 1, 1)});
  AssetDataTable t;
  t.LoadPackageFromFile(newer);
  t.LoadPackageFromFile(same);
  // GetABUnit finds the bundle although no language has been chosen on this table.
  EXPECT_TRUE(t.GetABUnit("ui/same"));
  EXPECT_FALSE(t.GetABUnit("ui/new"));
}

TEST(AssetDataTableTest, SwitchLanguageKeepsPlainPackagesAndTheLanguage) {
  AssetDataTable t;
  // The three names fall into three packages: "ui", "ui/i18res/[en]" and "ui/i18res/[fr]".
  // Choosing "en" leaves the first two active, which is the 2 in the log line below.
  for (const char* n : {"ui/main", "ui/i18res/en/menu", "ui/i18res/fr/menu"}) t.AddABName(n, {}, "m", 1, 1);
  engine::LogCapture log;
  t.SwitchLanguage("en");
  auto keys = Keys(t.activeAssetDataPackages());
  // Sorted so that the check does not depend on the order in which the table keeps its packages.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"ui", "ui/i18res/[en]"}));
  EXPECT_TRUE(log.Contains("AssetDataTable Switch 2 Language:en", 'I'));
  EXPECT_EQ(t.GetABName("ui/i18res/en/menu", 0), "ui/i18res/en/menu");
  EXPECT_EQ(t.GetABName("UI/I18RES/FR/MENU", 0), "") << "not in the active packages";
}

TEST(AssetDataTableTest, DuplicateAssetKeepsTheFirstAndLogsByKind) {
  AssetDataTable t;
  engine::LogCapture log;
  t.AddABName("ui/main", {}, "m", 1, 1);
  t.AddABName("ui/anim", {}, "m", 1, 1);
  EXPECT_TRUE(log.Contains("#Create Config Group:ui", 'I'));
  // The second argument is the bundle's index in its package, in order of adding: 0 is ui/main, 1
  // is ui/anim.
  EXPECT_TRUE(t.AddAssetData("ui", AssetData("Button", 0, 1)));
  // Asset names are compared without regard to case, so "button" collides with "Button". The
  // refused entry must not disturb the first one, which the index 0 looked up below confirms.
  EXPECT_FALSE(t.AddAssetData("ui", AssetData("button", 1, 1)));
  EXPECT_EQ(log.Count("Already Add AssetData :button \n OldAB:ui/main      NewAB:ui/anim", 'E'), 1);
  // The same collision with the bundles swapped: the asset is first held by ui/anim, and the
  // duplicate is then logged as a warning instead of an error.
  EXPECT_TRUE(t.AddAssetData("ui", AssetData("Walk", 1, 1)));
  EXPECT_FALSE(t.AddAssetData("ui", AssetData("walk", 0, 1)));
  EXPECT_EQ(log.Count("Already Add AssetData :walk", 'W'), 1) << "old bundle name holds anim";
  EXPECT_FALSE(t.AddAssetData("nope", AssetData("x", 0, 1)));
  EXPECT_TRUE(log.Contains("Not Find Group:nope", 'E'));
  t.SwitchLanguage("cn");
  EXPECT_EQ(t.GetAssetData("BUTTON")->m_AbIndex, 0);
  EXPECT_EQ(t.GetABName("bUtToN", 0), "ui/main");
  // An empty bundle name is refused with -1, which cannot be mistaken for an index.
  EXPECT_EQ(t.AddABName("", {}, "", 0, 0), -1);
  EXPECT_EQ(t.AddABName("ui/main", {}, "m", 1, 1), 0) << "an existing bundle gives its index";
}

TEST(AssetDataTableTest, LateListTakesNewerBundlesWithAnotherChecksum) {
  AssetDataTable oldT, newT;
  // The last two numbers are file size and build time. The size is the same everywhere, so
  // checksum and time alone decide what is listed.
  oldT.AddABName("ui/same", {}, "aaa", 1, 10);
  oldT.AddABName("ui/newer", {}, "aaa", 1, 10);
  oldT.AddABName("ui/touched", {}, "aaa", 1, 10);
  oldT.AddABName("ui/older", {}, "aaa", 1, 30);
  newT.AddABName("ui/same", {}, "aaa", 1, 20);     // newer build, same checksum: not listed
  newT.AddABName("ui/newer", {}, "bbb", 1, 20);    // listed
  newT.AddABName("ui/touched", {}, "bbb", 1, 10);  // same time: not listed
  newT.AddABName("ui/older", {}, "bbb", 1, 20);    // older: not listed
  newT.AddABName("ui/added", {}, "ccc", 1, 5);     // listed with addNew
  auto names = [](const std::vector<ABUnit>& l) {
    std::vector<std::string> n;
    for (auto& u : l) n.push_back(u.abName);
    // Sorted because the order of the late list is not part of what is tested.
    std::sort(n.begin(), n.end());
    return n;
  };
  EXPECT_EQ(names(ABUnitHelper::CalculateLateList(&oldT, &newT, true)), (std::vector<std::string>{"ui/added", "ui/newer"}));
  EXPECT_EQ(names(ABUnitHelper::CalculateLateList(&oldT, &newT, false)), (std::vector<std::string>{"ui/newer"}));
  // Without an old table the list is empty, even with addNew set; it does not count everything as
  // new.
  EXPECT_TRUE(ABUnitHelper::CalculateLateList(nullptr, &newT, true).empty());
}

TEST(AssetDataTableTest, SavedTableLoadsBackWithDependenciesAndPaths) {
  restest::ServiceFolders f("table_save");
  AssetDataTable t;
  t.AddABName("ui/main", {"ui/common"}, "m1", 10, 11);
  t.AddABName("ui/common", {}, "m2", 20, 21);
  // Index 0 ties the asset to ui/main, the first bundle added; the path lookup after loading
  // depends on it.
  t.AddAssetData("ui", AssetData("Button", 0, 1));
  engine::LogCapture log;
  t.Save(f.root + "/out/");
  EXPECT_TRUE(log.Contains("Success Save AssetDataTable:" + f.root + "/out/ui/asset_bindle_config.bin", 'I'));
  AssetDataTable back;
  back.LoadPackageFromFile(f.root + "/out/ui/asset_bindle_config.bin");
  back.SwitchLanguage("cn");
  EXPECT_EQ(back.GetAllDependenciesByUrl("ui/main"), (std::vector<std::string>{"ui/common"}));
  // A full address inside the shipped folder is reduced to the bundle name before the lookup, so
  // both forms give the same dependencies.
  EXPECT_EQ(back.GetAllDependenciesByUrl(f.shipped + "Assets/ui/main"), (std::vector<std::string>{"ui/common"}));
  // The path follows the folder the configuration was loaded from, /out/ui/, with the bundle name
  // ui/main after it; hence the doubled "ui".
  EXPECT_EQ(back.GetABPath("button"), f.root + "/out/ui/ui/main");
  // Emptied so that the dump's first line is at index 0 of the captured texts.
  log.Clear();
  back.Dump();
  auto lines = log.Texts('I');
  // Stops the test here if the dump is too short, since the lines below are read by index.
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines.front(), "#DUMP AssetDataTable BEGIN");
  EXPECT_EQ(lines[1], "#DUMP AssetDataGroup :ui");
  // The fields are checksum m1, build time 11 and size 10 in bytes, followed by the dependencies.
  EXPECT_EQ(lines[2], "ABName:ui/main<m1>-<11>-<10B> #:ui/common");
  EXPECT_EQ(lines.back(), "#DUMP AssetDataTable END");
}

TEST(AssetDataTableTest, UnreadableFilesAreLoggedAndSkipped) {
  restest::ServiceFolders f("table_bad");
  restest::WriteFile(f.root + "/junk.bin", "not a stream");
  nrbf::Builder b("lib");
  // A well-formed stream whose root is a mere string. It can be read but is not a package, so it
  // ends in "Failed Load", while junk and missing files end in "Failed Deserialize".
  nrbf::Document other = b.Finish(b.AddString("just a string"));
  ASSERT_TRUE(SerializeHelper::SerializeBinary(f.root + "/other.bin", &other));
  AssetDataTable t;
  engine::LogCapture log;
  t.LoadPackageFromFile(f.root + "/junk.bin");
  t.LoadPackageFromFile(f.root + "/other.bin");
  t.LoadPackageFromFile(f.root + "/missing.bin");
  t.LoadPackageFromFile("");
  EXPECT_TRUE(log.Contains("Failed Deserialize AssetDataTable:" + f.root + "/junk.bin", 'E'));
  EXPECT_TRUE(log.Contains("Failed Load AssetDataTable:" + f.root + "/other.bin", 'E'));
  EXPECT_TRUE(log.Contains("Failed Deserialize AssetDataTable:" + f.root + "/missing.bin", 'E'));
  EXPECT_TRUE(t.allAssetDataPackages().empty());
  EXPECT_FALSE(SerializeHelper::SerializeBinary("", &other));
  EXPECT_FALSE(SerializeHelper::SerializeBinary(f.root + "/x.bin", nullptr));
  EXPECT_TRUE(log.Contains("SerializeBinary Without Valid Path.", 'W'));
  EXPECT_TRUE(log.Contains("SerializeBinary obj is Null.", 'W'));
  EXPECT_FALSE(SerializeHelper::DeserializeBinary(std::string(f.root + "/nothing")));
  EXPECT_TRUE(log.Contains("DeserializeBinary File Not Exit.", 'W'));
}

TEST(AssetDataTableTest, ConfigurationsInsideTheApplicationPackage) {
  restest::ServiceFolders f("table_apk");
  AssetDataPackage p("ui", "ui", 5);
  p.AddABName("ui/main", {}, "m", 1, 1);
  nrbf::Document doc = p.GetSerializeData().ToDocument();
  std::string file = f.root + "/cfg.bin";
  ASSERT_TRUE(SerializeHelper::SerializeBinary(file, &doc));
  std::string apk = f.root + "/game.apk";
  {
    // The inner block ends the writer's life before the package is opened for reading.
    ZipWriter z(apk);
    ASSERT_TRUE(z.AddFile("assets/Assets/ui/asset_bindle_config.bin", file));
    ASSERT_TRUE(z.AddBytes("assets/readme.txt", {'x'}));
    ASSERT_TRUE(z.Close());
  }
  // Set on the one shared instance, so it is cleared again further down; otherwise later searches
  // would go on looking in this package.
  FileMgr::Instance().SetApplicationPackage(apk);
  std::vector<std::string> found;
  FileMgr::Instance().GetFileInInner("asset_bindle_config.bin", found);
  // "/!/" parts the package's own path from the entry's name within it. LoadPackageFromFile and
  // OpenReadStream accept this joined form directly.
  ASSERT_EQ(found, (std::vector<std::string>{apk + "/!/assets/Assets/ui/asset_bindle_config.bin"}));
  AssetDataTable t;
  t.LoadPackageFromFile(found[0]);
  EXPECT_EQ(t.allAssetDataPackages().size(), 1u);
  engine::LogCapture log;
  EXPECT_FALSE(FileMgr::Instance().OpenReadStream(apk + "/!/assets/missing.bin"));
  EXPECT_TRUE(log.Contains("Can't Find File " + apk + "/!/assets/missing.bin", 'E'));
  auto viaAssets = FileMgr::Instance().OpenReadStream(apk + "/!/assets/readme.txt");
  ASSERT_TRUE(viaAssets);
  EXPECT_EQ(viaAssets->size(), 1u);
  FileMgr::Instance().SetApplicationPackage("");
  // Without a package the shipped data folder is searched.
  restest::WriteFile(f.shipped + "Assets/ui/asset_bindle_config.bin", restest::ReadFile(file));
  // Emptied so that the comparison sees the results of the second search alone.
  found.clear();
  FileMgr::Instance().GetFileInInner("asset_bindle_config.bin", found);
  EXPECT_EQ(found, (std::vector<std::string>{f.shipped + "Assets/ui/asset_bindle_config.bin"}));
}

TEST(AssetDataTableTest, PathHelpers) {
  EXPECT_EQ(PathHelper::FileNameWithoutSuffix("a/b.png"), "a/b");
  // A dot at the very start belongs to the name and does not begin a suffix.
  EXPECT_EQ(PathHelper::FileNameWithoutSuffix(".hidden"), ".hidden");
  EXPECT_EQ(PathHelper::FileNameWithoutSuffix("plain"), "plain");
  EXPECT_EQ(PathHelper::FullAssetPath2Name("Assets/UI/button.prefab"), "button");
  EXPECT_EQ(PathHelper::GetFolderPath("/tmp/x/y.txt"), "/tmp/x/");
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {{"ui/main", true},   {"a", true},           {"", false},         {"/etc/passwd", false}, {"../x", false},
               {"ui/../../x", false}, {"ui/./x", false},   {"C:/x", false},     {"c:x", false},         {"ui\\..\\x", false},
               {"ui//x", false},    {"ui/D:x", false}, {"ui/", false},        {"..", false},       {"ui/..", false},       {"...", true}};
  // Refused are empty names, absolute paths, drive letters in any segment, the backslash form,
  // empty segments (a trailing slash makes one) and the segments "." and "..". Three dots are an
  // ordinary name and pass.
  for (const Case& c : cases) EXPECT_EQ(PathHelper::IsSafeRelativeName(c.name), c.safe) << c.name;
  std::string root = restest::MakeTempDir("safejoin");
  std::filesystem::create_directories(root + "/inside");
  // The link leads out of the root though "link/x" is harmless as text, so SafeJoin has to look at
  // the disk to refuse it. "inside/x" is accepted although no such file exists.
  std::filesystem::create_symlink("/tmp", root + "/link");
  EXPECT_EQ(PathHelper::SafeJoin(root, "inside/x"), root + "/inside/x");
  EXPECT_EQ(PathHelper::SafeJoin(root, "link/x"), "") << "a path through a symbolic link";
  EXPECT_EQ(PathHelper::SafeJoin(root, "../x"), "");
  std::filesystem::remove_all(root);
}

TEST(AssetDataTableTest, ProjectPathConfigFallsBackToInitialValues) {
  restest::ServiceFolders f("ppc");
  engine::LogCapture log;
  ProjectPathConfig::Reset();
  // The resource root is shared by all tests in the process; it is kept here and put back at the
  // end.
  std::string root = engine::Resources::Root();
  engine::Resources::SetRoot(f.shipped);
  // The lookup goes through two files, the project's configuration and then the default one. With
  // neither present it logs both failures and uses the initial value "Assets/".
  EXPECT_EQ(ProjectPathConfig::abRelativePath(), "Assets/");
  EXPECT_TRUE(log.Contains("Not Find Project Config File, Try Load Default Config.", 'W'));
  EXPECT_TRUE(log.Contains("Not Find Default Project Config File!", 'E'));
  restest::WriteFile(f.shipped + "Config/DefaultProjectConfig.json", R"({"m_ABRelativePath":"Bundles/"})");
  // Reset makes the next read look for the files again, so it has to follow the writing of the new
  // default file.
  ProjectPathConfig::Reset();
  EXPECT_EQ(ProjectPathConfig::abRelativePath(), "Bundles/");
  // The external address is given whether or not the file exists. ABName2Url, in contrast, gives
  // the shipped path until a copy appears in the persistent folder, as the next steps show.
  EXPECT_EQ(ProjectPathConfig::ABName2ExterUrl("ui/main"), f.persistent + "Res/Bundles/ui/main");
  EXPECT_EQ(ProjectPathConfig::ABName2Url("ui/main"), f.shipped + "Bundles/ui/main");
  restest::WriteFile(f.persistent + "Res/Bundles/ui/main", "x");
  EXPECT_EQ(ProjectPathConfig::ABName2Url("ui/main"), f.persistent + "Res/Bundles/ui/main");
  EXPECT_EQ(ProjectPathConfig::ABUrl2Name(f.shipped + "Bundles/ui/main"), "ui/main");
  engine::Resources::SetRoot(root);
  ProjectPathConfig::Reset();
}
