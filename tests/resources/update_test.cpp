/*
 * Runs the update path against a local web server that offers a newer build of the package "ui"
 * from the scratch folder. A test registers the package, then checks, which fetches the remote
 * configuration and compares it with the table, and then updates, which downloads what differs,
 * records it and installs it together with the new configuration once all of it has arrived. Check
 * must come before Update, because an update without known differences answers true at once. Tests
 * cause failures by rewriting or removing served files or by telling the server to fail or stall.
 * The later tests use the record file and the unpacking of archives directly.
 */
#include "resources/res_update_mgr.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/log.h"
#include "local_server.h"
#include "resources/md5.h"
#include "resources/res_loader.h"
#include "resources/res_mgr.h"
#include "resources/res_util.h"
#include "resources/res_update_record.h"
#include "resources/www_downloader.h"
#include "resources/zip_reader.h"
#include "resources/zip_util.h"
#include "test_util.h"

using DAdodaDuda::AssetDataPackage;
using DAdodaDuda::AssetDataTable;

namespace {

using Files = std::map<std::string, std::string>;  // bundle name -> contents

// Writes bundles and the configuration of the package "ui": bundles at bundleRoot/<name>, the
// configuration at configRoot/Assets/ui/asset_bindle_config.bin.
void WritePackage(const std::string& bundleRoot, const std::string& configRoot, int64_t buildTime, const Files& files) {
  AssetDataPackage p("ui", "Assets/ui", buildTime);
  for (const auto& [name, body] : files) {
    restest::WriteFile(bundleRoot + name, body);
    // Checksum and size come from the real contents, so configuration and bundles agree until a
    // test rewrites a served file on purpose.
    p.AddABName(name, {}, Md5::OfBytes(body.data(), body.size()), static_cast<int32_t>(body.size()), buildTime);
  }
  ASSERT_TRUE(p.Save(configRoot));
}

class UpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.MakeCurrent();
    // Bundles are requested as /<bundle name> and the configuration below /Assets/ui/. That is why
    // the served bundles lie directly in srv/, while the shipped ones lie in Assets/.
    ResUpdateConfig::RES_WEB_URL = server.Url("/");
    ResUpdateConfig::ZIP_WEB_URL = server.Url("/zip/");
    // This limit and the number of rounds are static and set again for each test, so a test may
    // lower them without affecting the next one in this fixture.
    WWWDownloader::s_TimeOutSeconds = 1.0;
    ResPackageHandler::s_MaxUpdateRounds = 3;
    // The update manager keeps its registered packages, so each test has to start with a new one.
    ResUpdateMgr::ResetInstance();
    // Installed: ui/main and ui/common of build 100.
    WritePackage(f.shipped + "Assets/", f.shipped, 100, {{"ui/main", "main v1"}, {"ui/common", "common"}});
    // On the server: ui/main changed, ui/common the same, ui/extra new; all of build 200.
    WritePackage(f.root + "/srv/", f.root + "/srv/", 200, {{"ui/main", "main v2 " + restest::RandomBytes(3000, 7)}, {"ui/common", "common"}, {"ui/extra", "extra!"}});
  }
  void TearDown() override {
    ResUpdateConfig::RES_WEB_URL.clear();
    ResUpdateConfig::ZIP_WEB_URL.clear();
    WWWDownloader::s_TimeOutSeconds = WWWDownloader::TIME_OUT;
    ResUpdateMgr::ResetInstance();
  }

  // Steps the scene until the check answers. An empty result means that no answer came in time,
  // which differs from false and fails a comparison with either value.
  std::optional<bool> Check() {
    std::optional<bool> result;
    ResUpdateMgr::Instance().CheckUpdate([&](bool need) { result = need; });
    restest::StepUntil(scene, [&] { return result.has_value(); });
    return result;
  }
  std::optional<bool> Update() {
    std::optional<bool> result;
    ResUpdateMgr::Instance().StartUpdate([&](bool ok) { result = ok; });
    // Allows more time than the check, since an update may go through several rounds that each
    // wait for a timeout.
    restest::StepUntil(scene, [&] { return result.has_value(); }, 60);
    return result;
  }
  std::string Persistent(const std::string& rel) const { return f.persistent + "Res/" + rel; }
  std::string Served(const std::string& name) { return restest::ReadFile(f.root + "/srv/" + name); }
  void Register() {
    // The manager has to exist first: it fills the table with the shipped build, which the remote
    // configuration is compared with.
    ResMgr::Instance();
    ResUpdateMgr::Instance().AddPackage(ResPackage("ui", "Assets/"), [this](const ResPackage& p, int id) {
      EXPECT_EQ(p.m_PackageName, "ui");
      packageEvents.push_back(id);
    });
  }

  // The server's folder is built from f.root, so f must stay declared before the server.
  restest::ServiceFolders f{"update"};
  restest::LocalServer server{f.root + "/srv"};
  engine::Scene scene{"UpdateTest"};
  std::vector<int> packageEvents;
};

}  // namespace

TEST_F(UpdateTest, ChecksAndUpdatesAPackageEndToEnd) {
  Register();
  EXPECT_EQ(ProjectPathConfig::ABName2Url("ui/main"), f.shipped + "Assets/ui/main");
  ASSERT_EQ(Check(), true);
  auto& mgr = ResUpdateMgr::Instance();
  EXPECT_TRUE(mgr.checkSucceeded());
  EXPECT_TRUE(mgr.needUpdate());
  // Counts ui/main, whose checksum changed, and the new ui/extra. ui/common has a newer build time
  // but the same checksum, so build time alone does not cause a download.
  EXPECT_EQ(mgr.needUpdateFileCount(), 2);
  // The sum is 8 + 3000 bytes for ui/main and 6 for ui/extra, 3014 in all.
  EXPECT_FLOAT_EQ(mgr.needUpdateFileSize(), static_cast<float>(Served("ui/main").size() + Served("ui/extra").size()));

  ASSERT_EQ(Update(), true);
  EXPECT_EQ(packageEvents, (std::vector<int>{1}));
  EXPECT_EQ(mgr.alreadyUpdateFileCount(), 2);
  EXPECT_FALSE(mgr.isUpdateing());
  // Compared inside EXPECT_TRUE so that a failure does not print 3000 random bytes.
  EXPECT_TRUE(restest::ReadFile(Persistent("Assets/ui/main")) == Served("ui/main"));
  EXPECT_EQ(restest::ReadFile(Persistent("Assets/ui/extra")), "extra!");
  EXPECT_FALSE(std::filesystem::exists(Persistent("Assets/ui/common"))) << "unchanged bundles are not fetched";
  EXPECT_TRUE(std::filesystem::exists(Persistent("Assets/ui/asset_bindle_config.bin")));
  EXPECT_FALSE(std::filesystem::exists(Persistent("Assets/ui/update_config.bin"))) << "the record goes once installed";
  // The table follows the installed package, and bundles are read from the persistent copy.
  std::string served = Served("ui/main");
  EXPECT_EQ(AssetDataTable::Instance().GetABUnit("ui/main")->md5, Md5::OfBytes(served.data(), served.size()));
  // The folder is chosen for each bundle: ui/main now has a persistent copy, while ui/common has
  // none and still resolves to the shipped file.
  EXPECT_EQ(ProjectPathConfig::ABName2Url("ui/main"), Persistent("Assets/ui/main"));
  EXPECT_EQ(ProjectPathConfig::ABName2Url("ui/common"), f.shipped + "Assets/ui/common");

  // The second check compares with the table as the update left it, so nothing differs any more.
  EXPECT_EQ(Check(), false);
  EXPECT_EQ(Update(), true) << "nothing to update answers true";
}

TEST_F(UpdateTest, NothingToUpdateAnswersTrueAtOnce) {
  bool answered = false, result = false;
  // No package is registered and no frame is stepped, so the callback has to run inside
  // StartUpdate itself.
  ResUpdateMgr::Instance().StartUpdate([&](bool ok) {
    answered = true;
    result = ok;
  });
  EXPECT_TRUE(answered);
  EXPECT_TRUE(result);
}

TEST_F(UpdateTest, FilesThatFailOnceSucceedOnTheNextRound) {
  Register();
  // Each file's first request fails, so both fail in the same round and one further round fetches
  // both. Hence one warning, and two requests for ui/main.
  server.FailTimes("/ui/main", 1);
  server.FailTimes("/ui/extra", 1);
  engine::LogCapture log;
  ASSERT_EQ(Check(), true);
  ASSERT_EQ(Update(), true);
  EXPECT_EQ(log.Count("## Try Start Update Failed Res.", 'W'), 1);
  EXPECT_TRUE(log.Contains("Update Res Failed:ui/main", 'E'));
  EXPECT_EQ(server.CountOf("/ui/main"), 2);
  EXPECT_TRUE(std::filesystem::exists(Persistent("Assets/ui/asset_bindle_config.bin")));
  EXPECT_FALSE(std::filesystem::exists(Persistent("Assets/ui/update_config.bin")));
  EXPECT_EQ(restest::ReadFile(Persistent("Assets/ui/extra")), "extra!");
}

TEST_F(UpdateTest, BundleThatDiffersFromTheConfigurationIsAFailedDownload) {
  Register();
  // The file is replaced after its checksum was written to the configuration. The download itself
  // works, and only the comparison afterwards can reject it.
  restest::WriteFile(f.root + "/srv/ui/extra", "tampered");  // the configuration announces "extra!"
  engine::LogCapture log;
  ASSERT_EQ(Check(), true);
  ASSERT_EQ(Update(), false);
  EXPECT_TRUE(log.Contains("Update Res Check Failed:ui/extra", 'E'));
  // The same wrong contents come back each time, so the file is requested once in each of the
  // three allowed rounds.
  EXPECT_EQ(server.CountOf("/ui/extra"), 3) << "bounded rounds";
  EXPECT_TRUE(log.Contains("## Update Failed After 3 Rounds", 'E'));
  // Nothing installed: the old configuration and bundles stay in use.
  EXPECT_FALSE(std::filesystem::exists(Persistent("Assets/ui/asset_bindle_config.bin")));
  // ui/main arrived intact, yet it is not installed on its own: bundles and configuration go in
  // together or not at all.
  EXPECT_FALSE(std::filesystem::exists(Persistent("Assets/ui/main")));
  EXPECT_FALSE(std::filesystem::exists(Persistent("Assets/ui/extra")));
  EXPECT_EQ(ProjectPathConfig::ABName2Url("ui/main"), f.shipped + "Assets/ui/main");
  EXPECT_TRUE(ResUpdateMgr::Instance().needUpdate());
  // The good file is recorded, so the next update fetches only the missing one.
  ResPackage pkg("ui", "Assets/");
  ResUpdateRecord rec(&pkg);
  rec.Load();
  // A file is recorded only after it passed its check, so ui/extra is not in the list.
  ASSERT_EQ(rec.cells().size(), 1u);
  EXPECT_EQ(rec.cells()[0].name, "ui/main");

  restest::WriteFile(f.root + "/srv/ui/extra", "extra!");
  // Stands for a restart: the new manager can know of the finished file only through the record on
  // disk.
  ResUpdateMgr::ResetInstance();
  Register();
  ASSERT_EQ(Check(), true);
  EXPECT_EQ(ResUpdateMgr::Instance().needUpdateFileCount(), 1);
  ASSERT_EQ(Update(), true);
  // The server counts across both updates, so 1 means that the second one took ui/main from the
  // staging folder.
  EXPECT_EQ(server.CountOf("/ui/main"), 1);
  EXPECT_TRUE(restest::ReadFile(Persistent("Assets/ui/main")) == Served("ui/main"));
  EXPECT_EQ(restest::ReadFile(Persistent("Assets/ui/extra")), "extra!");
}

TEST_F(UpdateTest, RecordedFileGoneFromTheStagingIsFetchedAgain) {
  Register();
  restest::WriteFile(f.root + "/srv/ui/extra", "tampered");
  ASSERT_EQ(Check(), true);
  ASSERT_EQ(Update(), false);
  // The record still names ui/main, but its bytes are gone. A record line therefore counts only
  // while the staged file exists.
  std::filesystem::remove_all(f.persistent + "Download/Stage");
  restest::WriteFile(f.root + "/srv/ui/extra", "extra!");
  ResUpdateMgr::ResetInstance();
  Register();
  ASSERT_EQ(Check(), true);
  EXPECT_EQ(ResUpdateMgr::Instance().needUpdateFileCount(), 2);
  ASSERT_EQ(Update(), true);
  // One request from the failed update and one from this.
  EXPECT_EQ(server.CountOf("/ui/main"), 2);
  EXPECT_TRUE(restest::ReadFile(Persistent("Assets/ui/main")) == Served("ui/main"));
}

TEST_F(UpdateTest, BundleNamesThatLeaveTheResourceFolderAreRefused) {
  AssetDataPackage p("ui", "Assets/ui", 300);
  // The names climb out at once, climb out after a valid start, begin at the root, or carry a
  // drive letter. Checksum and size fit the content "x", so only the name can be the reason for a
  // refusal.
  for (const char* name : {"../../escape", "ui/../../../escape2", "/tmp/abs_escape", "C:/escape"}) {
    p.AddABName(name, {}, Md5::OfBytes("x", 1), 1, 300);
  }
  ASSERT_TRUE(p.Save(f.root + "/srv/"));
  // Counted from persistent/Res/, "../../escape" is exactly this file, and its contents match the
  // announced checksum. It must be left as it is, neither taken for a finished download nor moved.
  restest::WriteFile(f.root + "/escape", "x");
  Register();
  engine::LogCapture log;
  ASSERT_EQ(Check(), true);
  ASSERT_EQ(Update(), false);
  for (const char* name : {"../../escape", "ui/../../../escape2", "/tmp/abs_escape", "C:/escape"}) {
    EXPECT_TRUE(log.Contains(std::string("Refused Bundle Name:") + name, 'E')) << name;
  }
  EXPECT_EQ(restest::ReadFile(f.root + "/escape"), "x");
  EXPECT_FALSE(std::filesystem::exists(f.root + "/escape2"));
  EXPECT_FALSE(std::filesystem::exists("/tmp/abs_escape"));
  EXPECT_FALSE(std::filesystem::exists(Persistent("Assets/ui/asset_bindle_config.bin")));
  // Names are judged before anything is requested, so refused bundles cause no traffic.
  EXPECT_TRUE(server.Requests().size() == 1u) << "only the configuration was fetched";
}

TEST_F(UpdateTest, StalledBundleDownloadTimesOut) {
  server.Stall("/ui/extra");
  WWWDownloader::s_TimeOutSeconds = 0.5;
  // A single round keeps the test to one wait of half a second instead of three.
  ResPackageHandler::s_MaxUpdateRounds = 1;
  Register();
  engine::LogCapture log;
  ASSERT_EQ(Check(), true);
  ASSERT_EQ(Update(), false);
  EXPECT_TRUE(log.Contains("ResDownloader: Downloading Error:TimeOut", 'E'));
  EXPECT_FALSE(std::filesystem::exists(Persistent("Assets/ui/asset_bindle_config.bin")));
}

TEST_F(UpdateTest, FailedConfigurationDownloadEndsTheCheck) {
  std::filesystem::remove(f.root + "/srv/Assets/ui/asset_bindle_config.bin");
  Register();
  engine::LogCapture log;
  // The answer false also stands for "nothing to update". Only checkSucceeded tells a failed check
  // from one that found no difference.
  EXPECT_EQ(Check(), false);
  EXPECT_TRUE(log.Contains("Download remote abConfig File Failed.", 'E'));
  EXPECT_FALSE(ResUpdateMgr::Instance().checkSucceeded());
}

TEST_F(UpdateTest, WholePackageArchiveDownloadsAndUnpacks) {
  {
    // The package name "ui/pack" becomes the file name ui_pack.zip, with the slash turned into an
    // underscore, below the zip address.
    ZipWriter z(f.root + "/srv/zip/ui_pack.zip");
    ASSERT_TRUE(z.AddFolder("pack/"));
    ASSERT_TRUE(z.AddBytes("pack/a.txt", {'a'}));
    ASSERT_TRUE(z.Close());
  }
  ResMgr::Instance();
  ResPackageHandler h(ResPackage("ui/pack", "Assets/"));
  bool downloaded = false, unpacked = false;
  // The handler is used without the update manager. The return value tells only that the download
  // began; the outcome is read from updateResult in the callback.
  ASSERT_TRUE(h.DownloadPackage([&](ResPackageHandler& hh) { downloaded = hh.updateResult(); }));
  ASSERT_TRUE(restest::StepUntil(scene, [&] { return !h.isWorking(); }));
  ASSERT_TRUE(downloaded);
  h.UnZipPackage([&](ResPackageHandler& hh) { unpacked = hh.updateResult(); });
  // Unpacking calls back before it returns, so no stepping is needed in between.
  EXPECT_TRUE(unpacked);
  // The folder pack/ comes from the entry name, so the archive is unpacked into Assets/ui/ and not
  // into Assets/ui/pack/.
  EXPECT_EQ(restest::ReadFile(Persistent("Assets/ui/pack/a.txt")), "a");
}

TEST_F(UpdateTest, NetworkImageLoadsThroughTheWebRequest) {
  restest::WriteFile(f.root + "/srv/pics/face.png", "PNGDATA");
  ResMgr* mgr = ResMgr::Instance();
  ResLoader* loader = ResLoader::Allocate("net");
  std::string good = ResUtil::FormatResName(server.Url("/pics/face.png"), eResType::kNetImageRes);
  std::string missing = ResUtil::FormatResName(server.Url("/pics/none.png"), eResType::kNetImageRes);
  loader->Add2Load(good);
  loader->Add2Load(missing);
  bool done = false;
  engine::LogCapture log;
  loader->LoadAsync([&] { done = true; });
  ASSERT_TRUE(restest::StepUntil(scene, [&] { return done; }));
  ResObject* tex = mgr->GetAsset(good);
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->kind(), ResObject::Kind::Texture);
  // The texture keeps the received bytes as they came, which is why a body that is no real picture
  // will do.
  EXPECT_EQ(std::string(tex->bytes.begin(), tex->bytes.end()), "PNGDATA");
  // Asking with a type gives null when the loaded object is of another one, though the resource
  // itself loaded.
  EXPECT_FALSE(mgr->GetAsset<AssetBundle>(good)) << "a texture is no bundle";
  EXPECT_FALSE(mgr->GetAsset(missing));
  EXPECT_TRUE(log.Contains("Res:" + missing + ", WWW Errors:", 'E'));
  loader->Recycle2Cache();
}

TEST(UpdateRecordTest, LinesWithTooFewFieldsAreSkipped) {
  restest::ServiceFolders f("record");
  ResPackage pkg("ui", "Assets/");
  ResUpdateRecord rec(&pkg);
  restest::WriteFile(rec.recordFilePath(),
                     "ui/a:abc:10:20\n"
                     "ui/b:abc:10\n"
                     "\n"
                     "ui/c:abc:x:20\n"
                     "odd:name:def:3:4\r\n"
                     "ui/d::5:6\n");
  engine::LogCapture log;
  rec.Load();
  // Fields are taken from the right, so "odd:name:def:3:4" gives the name "odd:name", checksum
  // "def", size 3 and build time 4. An empty checksum is accepted, as for ui/d. The lines for
  // ui/b, one field short, and ui/c, whose size is no number, are dropped with a warning each,
  // while the blank line is passed over without one.
  ASSERT_EQ(rec.cells().size(), 3u);
  EXPECT_EQ(rec.cells()[0].name, "ui/a");
  EXPECT_EQ(rec.cells()[0].fileSize, 10);
  EXPECT_EQ(rec.cells()[0].buildTime, 20);
  EXPECT_EQ(rec.cells()[1].name, "odd:name");
  EXPECT_EQ(rec.cells()[1].buildTime, 4);
  EXPECT_EQ(rec.cells()[2].md5, "");
  EXPECT_EQ(log.Count("Skip Update Record Line:", 'W'), 2);
  // Appending keeps the earlier lines; the table takes the recorded values.
  ASSERT_TRUE(rec.AddRecord("ui/e", "eee", 7, 8));
  // Closed before the second reader loads, so that the new line is in the file. It then finds the
  // three valid lines and the added one.
  rec.Close();
  ResUpdateRecord again(&pkg);
  again.Load();
  EXPECT_EQ(again.cells().size(), 4u);
  AssetDataTable t;
  t.AddABName("ui/a", {}, "old", 1, 1);
  again.ModifyAssetDataTable(t);
  EXPECT_EQ(t.GetABUnit("ui/a")->md5, "abc");
  EXPECT_EQ(t.GetABUnit("ui/e")->fileSize, 1) << "a bundle the table lacks is added with size 1";
  again.Delete();
  EXPECT_FALSE(std::filesystem::exists(again.recordFilePath()));
}

TEST(ZipUtilTest, EntriesThatEscapeTheTargetRefuseTheArchive) {
  std::string root = restest::MakeTempDir("zipslip");
  // Two entries climb out with "..", one is absolute, and the last looks harmless but passes
  // through a symbolic link.
  struct Case {
    const char* entry;
  } bad[] = {{"../evil.txt"}, {"a/../../evil.txt"}, {"/tmp/mahjong_zip_abs.txt"}, {"link/evil.txt"}};
  std::filesystem::create_directories(root + "/out");
  // The link leads back to root, so out/link/evil.txt would end up as root/evil.txt. The text of
  // the name alone cannot show that.
  std::filesystem::create_symlink(root, root + "/out/link");
  for (const Case& c : bad) {
    std::string zip = root + "/bad.zip";
    {
      ZipWriter z(zip);
      // The good entry comes first on purpose. If names were checked only as each entry is
      // written, fine.txt would exist by the time the bad one is refused.
      ASSERT_TRUE(z.AddBytes("fine.txt", {'f'}));
      ASSERT_TRUE(z.AddBytes(c.entry, {'e'}));
      ASSERT_TRUE(z.Close());
    }
    engine::LogCapture log;
    EXPECT_FALSE(ZipUtil::UnZipFile(zip, root + "/out")) << c.entry;
    EXPECT_TRUE(log.Contains(std::string("UnZipFile Refused Entry:") + c.entry, 'E')) << c.entry;
    EXPECT_FALSE(std::filesystem::exists(root + "/out/fine.txt")) << "nothing is written";
    EXPECT_FALSE(std::filesystem::exists(root + "/evil.txt"));
  }
  EXPECT_FALSE(std::filesystem::exists("/tmp/mahjong_zip_abs.txt"));
  // A sound archive unpacks, by default next to itself.
  std::string good = root + "/good.zip";
  {
    ZipWriter z(good);
    ASSERT_TRUE(z.AddFolder("d/"));
    ASSERT_TRUE(z.AddBytes("d/e/f.txt", std::vector<uint8_t>(5000, 'x')));
    ASSERT_TRUE(z.Close());
  }
  ASSERT_TRUE(ZipUtil::UnZipFile(good, ""));
  // The archive good.zip unpacks into the folder good. It has no entry for d/e/, so the missing
  // parent folder is created for the file.
  EXPECT_EQ(std::filesystem::file_size(root + "/good/d/e/f.txt"), 5000u);
  EXPECT_FALSE(ZipUtil::UnZipFile(root + "/missing.zip", root + "/x"));
  std::filesystem::remove_all(root);
}
