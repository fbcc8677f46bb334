/*
 * Builds the node trees for the board: the tile and layer templates that fill the pools, and the
 * scene objects that play on them. BuildBoard creates the camera if there is none, then the pools,
 * then the background, tips, touch and measuring nodes, and wires them into the controller by
 * pointer. The history is attached to the controller first, and the resume and winnable watch
 * after it, because both are given the history. With automatic play, a helper starts the first
 * level if none has been chosen.
 */
#include "board/board_scene.h"

#include "board/game_bg_ctrl.h"
#include "board/mahjong_element.h"
#include "board/no_match_tips.h"
#include "board/tile_auto_layout.h"
#include "board/board_history.h"
#include "board/board_resume.h"
#include "board/board_winnable_watch.h"
#include "board/tile_map_controller.h"
#include "board/touch_controller.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/render/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/global_data.h"
#include "screens/ui_manager.h"
#include "support/pool_manager.h"

namespace {

// The tile picture: 140 x 176 pixels, the face 124 x 156 at (2, 2) over a depth edge at the lower
// right. Board units are 100 pixels.
constexpr engine::Vec2 kFaceSize{1.24f, 1.56f};
// The face's centre is at 2 + 62 = 64 pixels across and 2 + 78 = 80 down, and the picture's at 70
// and 88. The difference is 6 pixels left and 8 up, or -0.06 and 0.08 units.
constexpr engine::Vec2 kFaceOffset{-0.06f, 0.08f};
constexpr engine::Color kGold{1.0f, 0.85f, 0.35f, 1};

// Makes one complete tile outside the scene tree and gives its ownership to the caller. Sorting
// orders inside the tile run trail -1, face 0, frame 2, sparks 3, blast 4, so the trail is drawn
// behind the face and the other effects over it.
std::unique_ptr<engine::Node> BuildTile(engine::Scene& scene) {
  auto tile = scene.NewDetachedNode("MahjongElement");
  auto* group = tile->AddComponent<engine::SortingGroup>();

  engine::Node* view = tile->CreateChild("View");
  auto* face = view->AddComponent<engine::SpriteRenderer>();
  face->sprite = engine::Sprite::LoadResource("Tiles/tile_blank");
  face->sortingOrder = 0;

  engine::Node* select = tile->CreateChild("Select");
  auto* frame = select->AddComponent<engine::SpriteRenderer>();
  frame->sprite = engine::Sprite::LoadResource("Tiles/select_frame");
  frame->sortingOrder = 2;
  // The frame, sparks, trail and blast nodes begin inactive, so a tile fresh from the template
  // shows its face alone.
  select->SetActive(false);

  engine::Node* sparkNode = tile->CreateChild("SelectParticle");
  // Centres the sparks on the face, not on the whole picture with its depth edge.
  sparkNode->SetLocalPosition({kFaceOffset.x, kFaceOffset.y, 0});
  auto* sparks = sparkNode->AddComponent<engine::ParticleEmitter>();
  sparks->sprite = engine::Sprite::LoadResource("UI/fx_spark");
  sparks->looping = true;
  sparks->rateOverTime = 7;
  // Four sparks at the start and 7 a second living at most 0.9 seconds make about 10 at once, well
  // under the cap of 24.
  sparks->burstCount = 4;
  sparks->spawnRadius = 0.6f;
  sparks->lifetimeMin = 0.5f;
  sparks->lifetimeMax = 0.9f;
  sparks->speedMin = 0.1f;
  sparks->speedMax = 0.4f;
  sparks->startSize = 0.32f;
  sparks->endSize = 0.05f;
  sparks->startColor = kGold;
  sparks->endColor = {1, 1, 0.8f, 0};
  sparks->sortingOrder = 3;
  sparks->maxParticles = 24;
  sparkNode->SetActive(false);

  engine::Node* colliderNode = tile->CreateChild("Collider");
  auto* collider = colliderNode->AddComponent<engine::BoxCollider2D>();
  // The box covers the face and leaves out the depth edge at the lower right.
  collider->size = kFaceSize;
  collider->offset = kFaceOffset;
  collider->layer = "MahjongElement";

  engine::Node* trailNode = tile->CreateChild("Trailing");
  auto* trail = trailNode->AddComponent<engine::ParticleEmitter>();
  trail->sprite = engine::Sprite::LoadResource("UI/fx_glow");
  trail->looping = true;
  // 70 a second for at most 0.45 seconds is about 32 particles, within the cap of 60.
  trail->rateOverTime = 70;
  trail->spawnRadius = 0.25f;
  trail->lifetimeMin = 0.25f;
  trail->lifetimeMax = 0.45f;
  trail->speedMin = 0;
  trail->speedMax = 0.2f;
  trail->startSize = 0.9f;
  trail->endSize = 0.1f;
  trail->startColor = {1.0f, 0.9f, 0.55f, 0.7f};
  trail->endColor = {1.0f, 0.6f, 0.2f, 0};
  trail->sortingOrder = -1;
  trail->maxParticles = 60;
  trailNode->SetActive(false);

  engine::Node* blastNode = tile->CreateChild("Blast");
  blastNode->SetLocalPosition({kFaceOffset.x, kFaceOffset.y, 0});
  auto* blast = blastNode->AddComponent<engine::ParticleEmitter>();
  blast->sprite = engine::Sprite::LoadResource("UI/fx_spark");
  // A burst of 26 stays within the cap of 40; looping is not set here, unlike on the two emitters
  // above.
  blast->burstCount = 26;
  blast->lifetimeMin = 0.3f;
  blast->lifetimeMax = 0.6f;
  blast->speedMin = 1.5f;
  blast->speedMax = 4.0f;
  blast->startSize = 0.45f;
  blast->endSize = 0.05f;
  blast->startColor = {1, 0.95f, 0.6f, 1};
  blast->endColor = {1, 0.5f, 0.15f, 0};
  blast->sortingOrder = 4;
  blast->maxParticles = 40;
  blastNode->SetActive(false);

  // Added last, when the parts it needs exist. The pointers lead to the tile's own node and
  // children, so they belong to this one tile and are not shared with another.
  auto* element = tile->AddComponent<MahjongElement>();
  element->_SortingGroup = group;
  element->_ViewRenderer = face;
  element->_SelectRender = frame;
  element->_SelectParticle = sparks;
  element->_Collider = colliderNode;
  element->_MJTrailing = trailNode;
  element->_MJBlast = blastNode;
  return tile;
}

// With automatic play and nothing chosen by the first screens (a returning player sees the start
// screen), the first level is started so that the run plays a level end to end.
class AutoPlayStarter : public engine::Component {
 public:
  void Update() override {
    // Past the first screen's mask: by now a level chosen by the first screens is on the board.
    if (++frames_ < 90) return;
    // Reached on the 90th update. Disabling before the checks makes this a single try: with no
    // board, a level already chosen or no first level, nothing is started later either.
    SetEnabled(false);
    TileMapController* board = TileMapController::ShareInstance;
    if (!board || board->m_LevelData) return;
    LevelStageData* first = DDataManager::GetFirstLevel();
    if (!first) return;
    engine::Log::I("AutoEliminate: starting the first level");
    // The screens start the level when they exist; a scene with a board alone starts it on the
    // controller.
    if (UIManager* ui = UIManager::ShareInstance)
      ui->PlayGame(first);
    else
      board->PlayGame(first);
  }

 private:
  int frames_ = 0;
};

}  // namespace

engine::NodeTemplate MahjongElementTemplate() { return BuildTile; }

engine::NodeTemplate LayerBaseNodeTemplate() {
  return [](engine::Scene& scene) {
    auto layer = scene.NewDetachedNode("LayerBaseNode");
    layer->AddComponent<engine::SortingGroup>();
    return layer;
  };
}

BoardParts BuildBoard(engine::Scene& scene, const BoardOptions& options) {
  BoardParts parts;
  // A main camera that already exists is used as it is; the position, size and colour below apply
  // to a new one.
  parts.camera = engine::Camera::Main();
  if (!parts.camera) {
    engine::Node* camNode = scene.CreateNode("Main Camera");
    camNode->SetTag("MainCamera");
    camNode->SetLocalPosition({0, 0, -10});
    parts.camera = camNode->AddComponent<engine::Camera>();
    // The 1334-unit-high interface reference covers 13.34 board units.
    parts.camera->orthographicSize = 6.67f;
    parts.camera->backgroundColor = engine::Color::Rgb(22, 48, 40);
  }

  engine::Node* poolNode = scene.CreateNode("PoolManager");
  DAdodaDuda::StartupPools board{"Board",
                                 {{"MahjongElement", options.tilePoolSize, MahjongElementTemplate()},
                                  {"LayerBaseNode", options.layerPoolSize, LayerBaseNodeTemplate()}}};
  parts.pools = poolNode->AddComponent<DAdodaDuda::PoolManager>(std::vector<DAdodaDuda::StartupPools>{board},
                                                                DAdodaDuda::StartupPoolMode::OnCreate);

  engine::Node* boardNode = scene.CreateNode("TileMap");
  engine::Node* bgNode = boardNode->CreateChild("GameBG");
  bgNode->SetActive(false);  // shown with the first board
  bgNode->SetLocalPosition({0, 0, 50});
  auto* bgRenderer = bgNode->AddComponent<engine::SpriteRenderer>();
  bgRenderer->sortingOrder = -1000;
  engine::Node* root = boardNode->CreateChild("TileMapRoot");
  engine::Node* tipsNode = boardNode->CreateChild("NoMatchTips");
  auto* tipRenderer = tipsNode->AddComponent<engine::SpriteRenderer>();
  tipRenderer->sprite = engine::Sprite::LoadResource("UI/panel_dark");
  tipRenderer->sortingOrder = 1000;
  engine::Node* touchNode = boardNode->CreateChild("Touch");
  // The tile picture the board measures its tiles by (never drawn).
  engine::Node* prefabNode = boardNode->CreateChild("MahjongPrefab");
  auto* prefab = prefabNode->AddComponent<engine::SpriteRenderer>();
  prefab->sprite = engine::Sprite::LoadResource("Tiles/tile_blank");
  prefab->SetEnabled(false);

  parts.background = bgNode->AddComponent<GameBGCtrl>();
  parts.background->GameBGRenderer = bgRenderer;
  parts.tips = tipsNode->AddComponent<NoMatchTips>();
  parts.tips->TipChar = tipRenderer;
  tipRenderer->SetEnabled(false);
  parts.touch = touchNode->AddComponent<TouchController>();
  parts.touch->_Camera = parts.camera;
  parts.touch->SetEnabled(false);

  parts.layout = boardNode->AddComponent<TileAutoLayout>();
  parts.layout->TileMapRoot = root;
  parts.controller = boardNode->AddComponent<TileMapController>();
  // Must be the same root the layout was given, so that layout and controller work on the same
  // tiles.
  parts.controller->TileMapRoot = root;
  parts.controller->MahjongPrefab = prefab;
  parts.controller->TouchCtrl = parts.touch;
  parts.controller->NoMatchTipsCtrl = parts.tips;
  parts.controller->BGCtrl = parts.background;
  parts.controller->IsAutoEliminate = options.autoPlay;
  if (options.autoPlay) scene.CreateNode("AutoPlay")->AddComponent<AutoPlayStarter>();
  parts.history = boardNode->AddComponent<BoardHistory>();
  // Attached now and not left to Start, so that a deal made before the history's Start is recorded
  // too.
  parts.history->Attach(parts.controller);
  parts.resume = boardNode->AddComponent<BoardResume>();
  parts.resume->Attach(parts.controller, parts.history);
  parts.watch = boardNode->AddComponent<BoardWinnableWatch>();
  parts.watch->Attach(parts.controller, parts.history);

  return parts;
}
