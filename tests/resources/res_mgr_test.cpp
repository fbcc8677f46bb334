/*
 * Drives the resource service against a scratch folder that holds one small shipped package, from
 * name parsing through loaders, reference counting and pooling to the check for a new install.
 * Most tests get the manager, let a ResLoader create and hold the resources, and move asynchronous
 * work on by stepping the fixture's scene. The manager reads the package tables while it is being
 * created, so these must be on disk before that call. Recycling a loader only drops its
 * references; the resources themselves go at a later step. Log lines count as results, so a
 * capture has to exist before the call that writes them.
 */
#include "resources/res_mgr.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/resources.h"
#include "resources/ab_res.h"
#include "resources/asset_res.h"
#include "resources/res_factory.h"
#include "resources/res_loader.h"
#include "resources/res_util.h"
#include "resources/zip_reader.h"
#include "test_util.h"

using DAdodaDuda::AssetData;
using DAdodaDuda::AssetDataPackage;
using DAdodaDuda::AssetDataTable;

TEST(ResUtilTest, NamesAndKinds) {
  EXPECT_EQ(ResUtil::FormatResName("http://x/a.png", eResType::kNetImageRes), "NetImage::http://x/a.png");
  EXPECT_EQ(ResUtil::FormatResName("ui/main", eResType::kAB), "ui/main");
  EXPECT_EQ(ResUtil::GetOriginResName("NetImage::http://x/a.png", eResType::kNetImageRes), "http://x/a.png");
  EXPECT_EQ(ResUtil::GetOriginResName("ui/main", eResType::kABAsset), "ui/main");
  // The name alone decides here, so "ui/main" comes out as kInternal although the fixture below
  // uses it as a bundle name. Telling such names apart takes the table, as the factory test shows.
  struct Case {
    const char* name;
    eResType type;
  } cases[] = {
      {"NetImage::http://host/a.png", eResType::kNetImageRes},
      {"HotUpdateRes:ui/main", eResType::kHotUpdateRes},
      {"LocalText:/tmp/a.txt", eResType::kLocalText},
      {"LocalTextAsset:/tmp/a.bin", eResType::kLocalTextAsset},
      {"Resources/Map/level_001", eResType::kInternal},
      {"ui/main", eResType::kInternal},
      {"x/AssetBundle/y", eResType::kAB},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResUtil::getResTypeByName(c.name), c.type) << c.name;
  }
  // The address is what remains without the kind's prefix. For "Resources/Map/x" that is "Map/x",
  // a path relative to the resource folder and without an extension.
  EXPECT_EQ(ResUtil::AddressOf("NetImage::http://h/a", eResType::kNetImageRes), "http://h/a");
  EXPECT_EQ(ResUtil::AddressOf("Resources/Map/x", eResType::kInternal), "Map/x");
  // This variant is given no kind, and it leaves the NetImage prefix on, unlike GetOriginResName
  // above.
  EXPECT_EQ(ResUtil::GetOriginResNameByString("NetImage::u"), "NetImage::u");
}

namespace {

// A shipped package "ui" with the bundles ui/common (a text) and ui/main (depends on ui/common;
// a text and a picture), and the resource folder's text "Map/level".
class ResMgrTest : public ::testing::Test {
 protected:
  // Puts everything on disk before a test body can create the manager. A failed ASSERT in here
  // keeps the test body from running.
  void SetUp() override {
    engine::Resources::SetRoot(f.shipped);
    restest::WriteFile(f.shipped + "Map/level.json", "{\"a\":1}");
    {
      ZipWriter z(f.shipped + "Assets/ui/common");
      ASSERT_TRUE(z.AddBytes("ui/common/strings.txt", {'h', 'i'}));
      ASSERT_TRUE(z.Close());
    }
    {
      // A bundle is a zip archive. An entry's file name without folder and extension is its asset
      // name, and lookup ignores case: the entry Title.txt is found as "title".
      ZipWriter z(f.shipped + "Assets/ui/main");
      ASSERT_TRUE(z.AddBytes("ui/main/Title.txt", {'T'}));
      ASSERT_TRUE(z.AddBytes("ui/main/button.png", {1, 2, 3}));
      ASSERT_TRUE(z.Close());
    }
    AssetDataPackage p("ui", "Assets/ui", 42);
    p.AddABName("ui/common", {}, "c", 1, 1);
    p.AddABName("ui/main", {"ui/common"}, "m", 1, 1);
    // The number after the name is the bundle's position in the order of the AddABName calls: 0 is
    // ui/common, 1 is ui/main. Swapping those calls would send the assets to the wrong bundle.
    p.AddAssetData(AssetData("strings", 0, 1));
    p.AddAssetData(AssetData("title", 1, 1));
    p.AddAssetData(AssetData("button", 1, 1));
    ASSERT_TRUE(p.Save(f.shipped));
    scene.MakeCurrent();
  }
  // The resource root is shared by the whole process and the scratch folder is deleted right after
  // this, so the root must stop pointing into it.
  void TearDown() override { engine::Resources::SetRoot(MAHJONG_DEFAULT_DATA_DIR); }

  // Declared before the scene, so it is destroyed after it and the folders still exist while the
  // scene goes away.
  restest::ServiceFolders f{"resmgr"};
  engine::Scene scene{"ResMgrTest"};
};

}  // namespace

TEST_F(ResMgrTest, ReadsTheShippedTableAtCreation) {
  engine::LogCapture log;
  ResMgr* mgr = ResMgr::Instance();
  ASSERT_TRUE(mgr);
  // The fixture starts with empty preferences, so no earlier build is known and the install counts
  // as new. Creation then stores the package name and build time that the last two checks read.
  EXPECT_TRUE(log.Contains("Check Is New Install:True", 'I'));
  EXPECT_TRUE(log.Contains("AssetDataTable Switch 2 Language:cn", 'I'));
  EXPECT_EQ(AssetDataTable::Instance().GetABName("Title", 1), "ui/main");
  EXPECT_EQ(engine::Preferences::GetString(ResMgr::INNER_RES_PACKAGE), "ui");
  EXPECT_EQ(engine::Preferences::GetInt(ResMgr::INNER_RES_BUILDTIME), 42);
}

TEST_F(ResMgrTest, AssetWithoutItsBundleFailsAndALoaderLoadsTheBundleFirst) {
  ResMgr* mgr = ResMgr::Instance();
  engine::LogCapture log;
  // CreateRes makes the asset resource alone and loads nothing it depends on. An asset is taken
  // out of a loaded bundle, so LoadSync has to fail while ui/main is not loaded.
  IRes* title = mgr->CreateRes("title", true);
  ASSERT_TRUE(dynamic_cast<AssetRes*>(title));
  EXPECT_FALSE(title->LoadSync());
  EXPECT_TRUE(log.Contains("Failed Load AssetBundle, Not Ready:ui/main", 'E'));

  ResLoader* loader = ResLoader::Allocate("test");
  ResObject* obj = loader->LoadSync("title");
  ASSERT_TRUE(obj);
  EXPECT_EQ(obj->kind(), ResObject::Kind::Text);
  EXPECT_EQ(obj->text, "T");
  // The bundle and its own dependency came first.
  ASSERT_EQ(loader->heldRes().size(), 3u);
  EXPECT_EQ(loader->heldRes()[0]->name(), "ui/common");
  EXPECT_EQ(loader->heldRes()[1]->name(), "ui/main");
  EXPECT_TRUE(loader->IsAllResLoadSuccess());
  // Only the two bundles count here, not the asset. The count falls to 0 after the scene step,
  // since recycling the loader does not unload at once.
  EXPECT_EQ(ABRes::s_ActiveCount, 2);
  loader->Recycle2Cache();
  scene.Step(1.0f / 60);
  EXPECT_EQ(ABRes::s_ActiveCount, 0);
}

TEST_F(ResMgrTest, AsynchronousLoaderWaitsForDependenciesAndCallsOnce) {
  ResMgr* mgr = ResMgr::Instance();
  ResLoader* loader = ResLoader::Allocate("async");
  int done = 0, heard = 0;
  // This listener belongs to the one resource, while the callback given to LoadAsync belongs to
  // the whole loader. Both are counted, so that a repeated call shows.
  loader->Add2Load("button", [&](bool ok, IRes* r) {
    EXPECT_TRUE(ok);
    EXPECT_EQ(r->name(), "button");
    ++heard;
  });
  loader->Add2Load("Resources/Map/level");
  loader->LoadAsync([&] { ++done; });
  // No frame has run yet, so the loader may not have reported its end from inside LoadAsync.
  EXPECT_EQ(done, 0);
  ASSERT_TRUE(restest::StepUntil(scene, [&] { return done > 0; }, 10));
  // Extra frames give a second, unwanted callback the chance to arrive before the counts are
  // compared.
  for (int i = 0; i < 5; ++i) scene.Step(1.0f / 60);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(loader->IsAllResLoadSuccess());
  EXPECT_EQ(mgr->GetAsset("button")->bytes, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(mgr->GetAsset("Resources/Map/level")->text, "{\"a\":1}");
  EXPECT_FLOAT_EQ(loader->progress(), 1.0f);
  loader->Recycle2Cache();
}

TEST_F(ResMgrTest, AsynchronousLoaderEndsWhenADependencyFails) {
  // The table still lists ui/common, so the failure comes when the bundle is read and not when its
  // name is looked up. It then has to travel through ui/main to button.
  std::filesystem::remove(f.shipped + "Assets/ui/common");
  ResMgr::Instance();
  ResLoader* loader = ResLoader::Allocate("broken");
  bool heard = false, heardOk = true;
  loader->Add2Load("button", [&](bool ok, IRes*) {
    heard = true;
    heardOk = ok;
  });
  int done = 0;
  engine::LogCapture log;
  loader->LoadAsync([&] { ++done; });
  ASSERT_TRUE(restest::StepUntil(scene, [&] { return done > 0; }, 10)) << "the loader must not wait forever";
  EXPECT_TRUE(log.Contains("Failed Load AssetBundle:ui/common", 'E'));
  EXPECT_FALSE(loader->IsAllResLoadSuccess());
  // A resource that could not load is back in kWaiting, not left in kLoading.
  EXPECT_EQ(ResMgr::Instance()->GetRes("button")->resState(), eResState::kWaiting);
  // The listener may stay silent or be told false; only a call with true is wrong. That is why
  // heardOk starts as true and counts only together with heard.
  EXPECT_FALSE(heard && heardOk);
  // Two loaders asking for one resource both finish.
  ResLoader* a = ResLoader::Allocate("a");
  ResLoader* b = ResLoader::Allocate("b");
  a->Add2Load("Resources/Map/level");
  b->Add2Load("Resources/Map/level");
  int ends = 0;
  a->LoadAsync([&] { ++ends; });
  b->LoadAsync([&] { ++ends; });
  // Waits for both ends. A loader that missed the shared resource's finish would use up the ten
  // seconds and fail here.
  ASSERT_TRUE(restest::StepUntil(scene, [&] { return ends == 2; }, 10));
  EXPECT_TRUE(a->IsAllResLoadSuccess() && b->IsAllResLoadSuccess());
  a->Recycle2Cache();
  b->Recycle2Cache();
  loader->Recycle2Cache();
}

TEST_F(ResMgrTest, UiStrategyLoadsEveryAssetOfAFinishedBundle) {
  ResMgr::Instance();
  // The strategy is chosen when the loader is allocated. With it, asking for ui/main alone ends
  // with five held resources: two bundles and their three assets.
  ResLoader* loader = ResLoader::Allocate("ui", &UILoaderStrategy::Instance());
  loader->Add2Load("ui/main");
  loader->LoadSync();
  std::vector<std::string> names;
  // Held order is the order of adding, not of loading. The archive of ui/main has Title before
  // button, so walking it backwards adds button first.
  for (IRes* r : loader->heldRes()) names.push_back(r->name());
  // Each bundle's assets are taken from its last to its first, each to the front of the waiting
  // list, so they load in the bundle's order.
  EXPECT_EQ(names, (std::vector<std::string>{"ui/common", "ui/main", "strings", "button", "Title"}));
  EXPECT_TRUE(loader->IsAllResLoadSuccess());
  loader->Recycle2Cache();
}

TEST_F(ResMgrTest, ReleasedResourcesGoOnTheNextFrame) {
  ResMgr* mgr = ResMgr::Instance();
  ResLoader* loader = ResLoader::Allocate("release");
  ASSERT_TRUE(loader->LoadSync("Resources/Map/level"));
  EXPECT_EQ(mgr->totalResCount(), 1);
  loader->Recycle2Cache();
  EXPECT_EQ(mgr->totalResCount(), 1) << "not at once";
  EXPECT_EQ(ResLoader::activeResLoaderCount(), 0);
  // The unreferenced resource can still be found until the next frame. The pointer is kept so that
  // its address can be compared with the reused object's.
  IRes* old = mgr->GetRes("Resources/Map/level");
  scene.Step(1.0f / 60);
  EXPECT_EQ(mgr->totalResCount(), 0);
  EXPECT_FALSE(mgr->GetRes("Resources/Map/level"));
  // It went back to its pool, and the next resource of its class is that object, reset.
  IRes* reused = mgr->CreateRes("Resources/Map/other", true);
  EXPECT_EQ(reused, old);
  EXPECT_EQ(reused->name(), "Resources/Map/other");
  // A pooled object must not carry the count, state or asset of its former name over to the new
  // one.
  EXPECT_EQ(reused->refCount(), 0);
  EXPECT_EQ(reused->resState(), eResState::kWaiting);
  EXPECT_FALSE(reused->asset());
}

TEST_F(ResMgrTest, ResourceThatLosesItsLastReferenceWhileLoadingFails) {
  ResMgr* mgr = ResMgr::Instance();
  ResLoader* loader = ResLoader::Allocate("drop");
  loader->Add2Load("Resources/Map/level");
  bool finished = false;
  loader->LoadAsync([&] { finished = true; });
  IRes* res = mgr->GetRes("Resources/Map/level");
  // No step may come between LoadAsync and this check, or the load could already be over.
  ASSERT_EQ(res->resState(), eResState::kLoading);
  bool result = true;
  // The result starts as true, so the later check passes only if the listener really was called
  // with false.
  res->RegisteResListener([&](bool ok, IRes*) { result = ok; });
  res->SubRef();  // the loader's reference goes behind its back
  ASSERT_TRUE(restest::StepUntil(scene, [&] { return res->resState() != eResState::kLoading; }, 10));
  EXPECT_EQ(res->resState(), eResState::kWaiting);
  EXPECT_FALSE(result);
  // Gives back the reference taken above, so that the loader's own release does not take the count
  // below zero.
  res->AddRef();
  loader->Recycle2Cache();
}

namespace {
// A load that runs until the test lets it end.
struct GateTask : IRoutineTask {
  bool open = false, started = false, ended = false;
  engine::Routine StartRoutineTask(std::function<void()> finish) override {
    started = true;
    // The routine reads the flag through this on later steps, so the task must stay alive and in
    // place until it has ended.
    co_await engine::WaitUntil{[this] { return open; }};
    // Set before finish is called, so whatever finish sets off already finds this task marked as
    // ended.
    ended = true;
    if (finish) finish();
  }
};
}  // namespace

TEST_F(ResMgrTest, AtMostEightAsynchronousLoadsRunAtOnce) {
  ResMgr* mgr = ResMgr::Instance();
  // Sized once and never grown, because the manager is given pointers to the elements and a
  // reallocation would leave them dangling.
  std::vector<GateTask> tasks(10);
  for (auto& t : tasks) mgr->PostRoutineTask(&t);
  // Posting starts a task at once while a slot is free, without a scene step. Ten tasks fill eight
  // slots and leave two in the queue.
  EXPECT_EQ(mgr->currentRoutineCount(), 8);
  EXPECT_EQ(mgr->queuedRoutineCount(), 2u);
  EXPECT_TRUE(tasks[7].started);
  EXPECT_FALSE(tasks[8].started);
  tasks[0].open = true;
  // One step both ends task 0 and starts task 8, so the count stays at 8 - 1 + 1 = 8 and task 9
  // keeps waiting.
  scene.Step(1.0f / 60);
  EXPECT_TRUE(tasks[0].ended);
  EXPECT_TRUE(tasks[8].started) << "the ninth starts when the first ends";
  EXPECT_FALSE(tasks[9].started);
  EXPECT_EQ(mgr->currentRoutineCount(), 8);
  for (auto& t : tasks) t.open = true;
  // Several steps are needed because task 9 can start only after another has ended, and then has
  // to pass its own gate.
  for (int i = 0; i < 4; ++i) scene.Step(1.0f / 60);
  EXPECT_EQ(mgr->currentRoutineCount(), 0);
  for (auto& t : tasks) EXPECT_TRUE(t.ended);
}

TEST_F(ResMgrTest, FactoryMakesKindsByTableEntryAndPrefix) {
  // Creating the manager fills the table, without which neither "ui/main" nor "Button" could be
  // told apart from an unknown name.
  ResMgr::Instance();
  engine::LogCapture log;
  EXPECT_TRUE(dynamic_cast<ABRes*>(ResFactory::Create("ui/main").get()));
  EXPECT_TRUE(dynamic_cast<AssetRes*>(ResFactory::Create("Button").get()));
  EXPECT_EQ(ResFactory::Create("NetImage::http://127.0.0.1/x.png")->resType(), eResType::kNetImageRes);
  EXPECT_EQ(ResFactory::Create("LocalSprite:/tmp/a.png")->resType(), eResType::kLocalSprite);
  EXPECT_EQ(ResFactory::Create("HotUpdateRes:ui/main")->resType(), eResType::kHotUpdateRes);
  EXPECT_FALSE(ResFactory::Create("nothing/known"));
  EXPECT_TRUE(log.Contains("Not Find ResCreate For Res:nothing/known", 'E'));
  // A kind passed in is taken as it is instead of being worked out from the name. One without a
  // case gives null and an error line.
  EXPECT_FALSE(ResFactory::Create("x", static_cast<eResType>(42)));
  EXPECT_TRUE(log.Contains("Invalid assetType :42", 'E'));
}

TEST_F(ResMgrTest, LocalFilesLoadByKind) {
  ResMgr* mgr = ResMgr::Instance();
  restest::WriteFile(f.root + "/note.txt", "hello");
  ResLoader* loader = ResLoader::Allocate("local");
  loader->Add2Load("LocalText:" + f.root + "/note.txt");
  // The same file under another prefix is a separate resource, since the full name identifies it.
  // It holds plain text, so a sprite load does not depend on the bytes being a picture.
  loader->Add2Load("LocalSprite:" + f.root + "/note.txt");
  loader->Add2Load("LocalText:" + f.root + "/missing.txt");
  bool done = false;
  engine::LogCapture log;
  loader->LoadAsync([&] { done = true; });
  ASSERT_TRUE(restest::StepUntil(scene, [&] { return done; }, 10));
  EXPECT_EQ(mgr->GetAsset("LocalText:" + f.root + "/note.txt")->text, "hello");
  EXPECT_EQ(mgr->GetRes("LocalText:" + f.root + "/note.txt")->rawAsset()->text, "hello");
  ResObject* sprite = mgr->GetAsset("LocalSprite:" + f.root + "/note.txt");
  EXPECT_EQ(sprite->kind(), ResObject::Kind::Sprite);
  EXPECT_FLOAT_EQ(sprite->pivotX, 1.0f);
  EXPECT_FALSE(mgr->GetAsset("LocalText:" + f.root + "/missing.txt"));
  EXPECT_TRUE(log.Contains("WWW Error:", 'E'));
  // One failed resource makes the whole loader unsuccessful, though the others stay usable and the
  // end is still reported.
  EXPECT_FALSE(loader->IsAllResLoadSuccess());
  loader->Recycle2Cache();
}

TEST(ResMgrNewInstallTest, StoredBuildWithinOneCountsAsTheSameInstall) {
  AssetDataTable shipped;
  shipped.AddABName("ui/main", {}, "m", 1, 1);
  // Adding the bundle "ui/main" also created the package "ui", named by the part before the slash.
  shipped.GetAssetDataPackage("ui")->m_BuildTime = 42;
  struct Case {
    const char* key;
    int32_t build;
    bool isNew;
  } cases[] = {{"ui", 41, false}, {"ui", 42, false}, {"ui", 43, false}, {"ui", 40, true},
               {"ui", 44, true},  {"", 42, true},    {"other", 42, true}};
  // With a shipped build of 42, the stored values 41 to 43 are the same install, while 40 and 44
  // are two away and count as new. An empty or unknown package name is new even when the build
  // matches.
  for (const Case& c : cases) EXPECT_EQ(ResMgr::IsNewInstall(c.key, c.build, shipped), c.isNew) << c.key << " " << c.build;
  // Only the low 32 bits of the ticks are kept.
  shipped.GetAssetDataPackage("ui")->m_BuildTime = (int64_t{7} << 32) + 5;
  // 7 * 2^32 + 5 leaves 5 in the low half, which equals the stored build.
  EXPECT_FALSE(ResMgr::IsNewInstall("ui", 5, shipped));
}

TEST_F(ResMgrTest, NewInstallDropsOlderDownloadedBundles) {
  // An earlier version downloaded ui/main (older, other checksum) and ui/common (same checksum).
  AssetDataPackage old("ui", "Assets/ui", 10);
  // The checksum "old" differs from the shipped "m" and build 10 is older than 42, so this copy
  // must go. The checksum of ui/common equals the shipped "c", so its copy is still good.
  old.AddABName("ui/main", {}, "old", 1, 0);
  old.AddABName("ui/common", {}, "c", 1, 0);
  ASSERT_TRUE(old.Save(f.persistent + "Res/"));
  restest::WriteFile(f.persistent + "Res/Assets/ui/main", "old main");
  restest::WriteFile(f.persistent + "Res/Assets/ui/common", "common");
  // The clean-up runs while the manager is created, so the downloaded files and their table have
  // to be in place before this call.
  ResMgr::Instance();
  EXPECT_FALSE(std::filesystem::exists(f.persistent + "Res/Assets/ui/main"));
  EXPECT_TRUE(std::filesystem::exists(f.persistent + "Res/Assets/ui/common"));
}
