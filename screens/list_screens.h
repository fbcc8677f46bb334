#pragma once
// Scene set-up of the level selection screens and the popups: the package list, the level list,
// the shop, the award panel, the no-more-matches popup and the notice panel, built under the
// interface root (the screen manager's node), plus the node pools the older level screens take
// ("Thumnail", "UIThumPageView").
//
//   ListScreens lists = BuildListScreens(*screens.root, *screens.overlays, hudNode);
//   lists.AttachTo(*screens.manager);
//
// Every screen is built switched off; the screen manager shows them.
#include "engine/node_template.h"

namespace engine {
class Node;
}
namespace DAdodaDuda {
struct StartupPools;
}

class UAllLevelPanel;
class ULevelDisplayPanel;
class UShopPanel;
class UAwardPanel;
class UNoMoreMatches;
class UTipsPanel;
class UIManager;

struct ListScreens {
  UAllLevelPanel* packages = nullptr;
  ULevelDisplayPanel* levels = nullptr;
  UShopPanel* shop = nullptr;
  UAwardPanel* award = nullptr;
  UNoMoreMatches* noMoreMatches = nullptr;
  UTipsPanel* tips = nullptr;

  // Puts the screens into the screen manager's fields.
  void AttachTo(UIManager& manager) const;
};

// Each builds one screen under `parent` (a full-screen interface node), switched off.
UAllLevelPanel* BuildPackageList(engine::Node& parent);
ULevelDisplayPanel* BuildLevelList(engine::Node& parent);
UShopPanel* BuildShop(engine::Node& parent);
UAwardPanel* BuildAwardPanel(engine::Node& parent);
UNoMoreMatches* BuildNoMoreMatches(engine::Node& parent);
UTipsPanel* BuildTipsPanel(engine::Node& parent);
// All of them: the two lists under `screens` (drawn just below `drawListsBelow`, the HUD, when
// given), then under `popups` the shop, the award panel, the no-more-matches popup and, over
// everything, the notice panel. Registers the pools of ListScreenPools with the pool manager.
ListScreens BuildListScreens(engine::Node& screens, engine::Node& popups, engine::Node* drawListsBelow = nullptr);
// The same with one parent for all.
ListScreens BuildListScreens(engine::Node& parent);

// One level thumbnail (UILevelThumnail) with its cell pool, and one cell of a drawn map.
engine::NodeTemplate LevelThumnailTemplate();
engine::NodeTemplate ThumnailCellTemplate();
// A page of the older level selection (UIThumnailPageView with four thumbnails).
engine::NodeTemplate ThumPageViewTemplate();
// The pools "Thumnail" and "UIThumPageView" (bundle "LevelSelect"), for PoolManager::AddStartupPools.
DAdodaDuda::StartupPools ListScreenPools();
