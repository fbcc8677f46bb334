// The editor's board: placing, snapping, refusing and deleting tiles, the counter, the keys and
// the layers, all through the controls an author uses.
#include "editor/editor_map.h"

#include <gtest/gtest.h>

#include "catalogue/global_configure.h"
#include "editor/target_cell.h"
#include "flow/msg_event.h"
#include "flow/notification_delegate_center.h"
#include "editor_fixture.h"
#include "engine/render/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"

namespace editortest {
namespace {

using engine::Color;

class EditorMapTest : public EditorFixture {};

TEST_F(EditorMapTest, CounterIsRedForAnOddNumberOfTilesAndWhiteForAnEvenOne) {
  PlaceNewTile(4, 4);
  PlaceNewTile(4, 6);
  PlaceNewTile(4, 8);
  EXPECT_EQ(CountText(), "3");
  EXPECT_EQ(editor->TextGridCount->color, (Color{1, 0, 0, 1}));
  PlaceNewTile(4, 10);
  EXPECT_EQ(CountText(), "4");
  EXPECT_EQ(editor->TextGridCount->color, Color::White());
}

TEST_F(EditorMapTest, ATileSnapsToTheCellItIsDroppedOnWithItsDrawingOrder) {
  // Dropped anywhere inside the block of (12, 7): the anchor is its lowest row and column.
  const float nudges[][2] = {{0, 0}, {0.45f, 0.4f}, {-0.45f, -0.4f}, {0.3f, -0.45f}};
  for (auto [nx, ny] : nudges) {
    PlaceNewTile(12, 7, nx, ny);
    ASSERT_EQ(Tiles(0).size(), 1u) << nx << "," << ny;
    VGird* tile = Tiles(0)[0];
    EXPECT_EQ(tile->rowCol.row, 12);
    EXPECT_EQ(tile->rowCol.col, 7);
    EXPECT_EQ(tile->rowCol.Order, editor->MaxRow * 7 + editor->MaxCol * (editor->MaxRow - 12));
    EXPECT_EQ(tile->Renderer->sortingOrder, tile->rowCol.Order);
    engine::Vec3 at = tile->GetNode().LocalPosition();
    engine::Vec3 want = editor->TilePosition(12, 7);
    EXPECT_NEAR(at.x, want.x, 1e-4);
    EXPECT_NEAR(at.y, want.y, 1e-4);
    editor->CleanAllLayer();
  }
}

TEST_F(EditorMapTest, ATileNeedsOneFreeCellBetweenItAndItsNeighbours) {
  struct Case {
    int dRow, dCol;
    bool placed;
  } cases[] = {
      {0, 1, false}, {0, 2, true},  {0, -1, false}, {0, -2, true}, {1, 1, false},
      {-1, -1, false}, {2, 0, true}, {1, 2, true},  {0, 0, false},
  };
  for (const Case& c : cases) {
    editor->CleanAllLayer();
    PlaceNewTile(10, 8);
    ASSERT_EQ(CountText(), "1");
    PlaceNewTile(10 + c.dRow, 8 + c.dCol);
    EXPECT_EQ(CountText(), c.placed ? "2" : "1") << c.dRow << "," << c.dCol;
    // A refused new tile is discarded, not left following the pointer.
    EXPECT_EQ(editor->MoveGrid, nullptr);
  }
}

TEST_F(EditorMapTest, DropsOutsideTheGridOrInDeleteModeKeepNewTilesAndDeletePlacedOnes) {
  PlaceNewTile(6, 6);
  PlaceNewTile(6, 10);
  ASSERT_EQ(CountText(), "2");

  // A new tile dropped on the last column (its block would leave the grid) stays with the pointer.
  ClickButton("Spawn");
  ClickAt(ScreenOfCell(6, editor->MaxCol - 1));
  EXPECT_NE(editor->MoveGrid, nullptr);
  EXPECT_EQ(CountText(), "2");
  ClickAt(ScreenOfCell(20, 4), 1);  // the right button lets go of it
  EXPECT_EQ(editor->MoveGrid, nullptr);

  // A placed tile dragged below row 0 is deleted.
  Drag(6, 6, ScreenOfCell(-1, 6));
  EXPECT_EQ(CountText(), "1");

  // In delete mode a click on a placed tile deletes it.
  Key('d');
  EXPECT_EQ(editor->OperType, OperationType::DeleteGrid);
  Drag(6, 10, ScreenOfCell(6, 10));
  EXPECT_EQ(CountText(), "0");
}

TEST_F(EditorMapTest, PasteModeHandsANewTileAfterEachPlacedOne) {
  Key('c');
  EXPECT_EQ(editor->OperTypeOut->text, "当前操作方式:粘贴模式");
  ClickButton("Spawn");
  for (int col : {2, 4, 6}) ClickAt(ScreenOfCell(3, col));
  EXPECT_EQ(CountText(), "3");
  EXPECT_NE(editor->MoveGrid, nullptr);
  ClickAt(ScreenOfCell(20, 4), 1);
  EXPECT_EQ(editor->MoveGrid, nullptr);
  EXPECT_EQ(editor->OperTypeOut->text, "当前操作方式:无");
  Key('d');
  EXPECT_EQ(editor->OperTypeOut->text, "当前操作方式:删除模式");
}

TEST_F(EditorMapTest, ADraggedTileMovesToItsNewCellAndADropOnATakenPlaceDeletesIt) {
  PlaceNewTile(8, 4);
  PlaceNewTile(8, 10);
  Drag(8, 4, ScreenOfCell(14, 6, 0.1f, 0.1f));
  std::vector<RowCol> cells = Cells(0);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].row, 14);
  EXPECT_EQ(cells[0].col, 6);
  EXPECT_EQ(cells[0].Order, editor->OrderOf(14, 6));
  Drag(14, 6, ScreenOfCell(8, 11));
  EXPECT_EQ(CountText(), "1");
}

TEST_F(EditorMapTest, APlacedTileDroppedOutsideTheEditingAreaGoesBackToItsCell) {
  PlaceNewTile(8, 4);
  // Past the left edge of the editing area (and of the screen): the drop does nothing.
  Drag(8, 4, {-40, ScreenOfCell(8, 4).y});
  ASSERT_EQ(Cells(0).size(), 1u);
  EXPECT_EQ(Cells(0)[0].col, 4);
  engine::Vec3 at = Tiles(0)[0]->GetNode().LocalPosition();
  EXPECT_NEAR(at.x, editor->TilePosition(8, 4).x, 1e-4);
  EXPECT_NEAR(at.y, editor->TilePosition(8, 4).y, 1e-4);
}

TEST_F(EditorMapTest, ArrowKeysShiftTheTopLayerByACellAndStopAtTheGridsEdge) {
  PlaceNewTile(5, 0);
  PlaceNewTile(5, 4);
  Key(engine::KeyRight);
  Key(engine::KeyUp);
  std::vector<RowCol> cells = Cells(0);
  EXPECT_EQ(cells[0].row, 6);
  EXPECT_EQ(cells[0].col, 1);
  EXPECT_EQ(cells[0].Order, editor->OrderOf(6, 1));
  engine::Vec3 at = Tiles(0)[0]->GetNode().LocalPosition();
  EXPECT_NEAR(at.x, editor->TilePosition(6, 1).x, 1e-4);
  EXPECT_NEAR(at.y, editor->TilePosition(6, 1).y, 1e-4);
  // Two steps left would put the first tile at column -1: the layer stays where it is.
  Key(engine::KeyLeft);
  Key(engine::KeyLeft);
  EXPECT_EQ(Cells(0)[0].col, 0);
  EXPECT_EQ(Cells(0)[1].col, 4);
}

TEST_F(EditorMapTest, LettersTypedIntoTheNameFieldAreNotCommands) {
  Type(editor->InputFileName, "cd");
  EXPECT_EQ(editor->InputFileName->GetText(), "cd");
  EXPECT_EQ(editor->OperType, OperationType::Free);
}

TEST_F(EditorMapTest, ViewKeysScaleAndMoveTheBoardWithinLimits) {
  const float s0 = editor->Board->LocalScale().x;
  Key('z');
  EXPECT_NEAR(editor->Board->LocalScale().x, s0 + 0.1f, 1e-4);
  Key('x');
  Key('x');
  EXPECT_NEAR(editor->Board->LocalScale().x, s0 - 0.1f, 1e-4);
  In().PressKey('k');
  for (int i = 0; i < 150; ++i) Frame();
  In().ReleaseKey('k');
  Frame();
  EXPECT_NEAR(editor->Board->LocalPosition().x, 5, 1e-4);
}

TEST_F(EditorMapTest, OnlyTheTopLayerIsEditableAndTheCopyButtonSitsOnTheLastRow) {
  PlaceNewTile(10, 6);
  Click(Control("LevelEditor/EditorCanvas/Root/TopPanel/AddLayer"));
  ASSERT_EQ(editor->LayerRows().size(), 2u);
  EXPECT_EQ(editor->LayerRows()[1]->Name(), "Layer 2");
  EXPECT_FALSE(RowButton(0, "Copy")->GetNode().ActiveSelf());
  EXPECT_TRUE(RowButton(1, "Copy")->GetNode().ActiveSelf());
  VGird* lower = Tiles(0)[0];
  EXPECT_FALSE(lower->IsEditable());
  EXPECT_EQ(lower->Renderer->color, (Color{0.5f, 0.5f, 0.5f, 1}));

  // New tiles go to the top layer, even right over a tile of the layer below.
  PlaceNewTile(10, 6);
  EXPECT_EQ(Tiles(1).size(), 1u);
  EXPECT_TRUE(Tiles(1)[0]->IsEditable());

  // Hiding the top layer makes the one below the top: its tiles are edited again.
  Click(RowToggle(1, "Show"));
  EXPECT_FALSE(editor->LayerNodeOf(editor->LayerRows()[1])->ActiveSelf());
  EXPECT_EQ(editor->GetTopLayer(), editor->LayerNodeOf(editor->LayerRows()[0]));
  EXPECT_TRUE(lower->IsEditable());

  // A locked top layer keeps its tiles still.
  Click(RowToggle(0, "Lock"));
  EXPECT_FALSE(lower->IsEditable());
}

TEST_F(EditorMapTest, LayerRowsCopyCleanAndDelete) {
  PlaceNewTile(10, 4);
  PlaceNewTile(11, 8);
  Click(RowButton(0, "Copy"));
  ASSERT_EQ(editor->LayerRows().size(), 2u);
  std::vector<RowCol> original = Cells(0), copied = Cells(1);
  ASSERT_EQ(copied.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(copied[i].CompareTo(original[i]));
    EXPECT_EQ(copied[i].Order, original[i].Order);
  }
  EXPECT_EQ(CountText(), "4");

  Click(RowButton(1, "Clean"));
  EXPECT_EQ(Tiles(1).size(), 0u);
  EXPECT_EQ(CountText(), "2");

  // Deleting the first row renames the rest from 1.
  Click(RowButton(0, "Delete"));
  ASSERT_EQ(editor->LayerRows().size(), 1u);
  EXPECT_EQ(editor->LayerRows()[0]->Name(), "Layer 1");
  EXPECT_EQ(editor->LayerNodeOf(editor->LayerRows()[0])->Name(), "Layer 1");
  EXPECT_EQ(CountText(), "0");
}

TEST_F(EditorMapTest, OutsideEditorModeAPressedTilePostsChooseGridInsteadOfDragging) {
  PlaceNewTile(10, 6);
  auto* center = DAdodaDuda::NotificationDelegateCenter::DefaultCenter();
  VGird* chosen = nullptr;
  center->addEventListener(MsgEvent::ChooseGrid, DAdodaDuda::OnNotificationDelegate(
                                                     this, "chosen", [&](const DAdodaDuda::Notification& n) {
                                                       chosen = n.Get<VGird*>("Grid");
                                                     }));
  ASSERT_TRUE(GlobalConfigure::instance->EditorMode);
  GlobalConfigure::instance->EditorMode = false;
  Drag(10, 6, ScreenOfCell(16, 12));
  EXPECT_EQ(chosen, Tiles(0)[0]);
  EXPECT_EQ(Cells(0)[0].row, 10);
  GlobalConfigure::instance->EditorMode = true;
}

TEST_F(EditorMapTest, TheEditorStopsListeningWhenItIsDestroyed) {
  auto* center = DAdodaDuda::NotificationDelegateCenter::DefaultCenter();
  const std::string* names[] = {&MsgEvent::DragGridOver,    &MsgEvent::DeleteLayerCell,
                                &MsgEvent::EditorLayerLock, &MsgEvent::EditorLayerShow,
                                &MsgEvent::EditorRemoveLayerGrid, &MsgEvent::EditorCopyLayer};
  for (const std::string* name : names) EXPECT_EQ(center->ListenerCount(*name), 1) << *name;
  scene.DestroyImmediate(&editor->GetNode());
  for (const std::string* name : names) EXPECT_EQ(center->ListenerCount(*name), 0) << *name;
}

TEST_F(EditorMapTest, SuitTogglesShowTheirSuitsFirstFace) {
  ASSERT_EQ(editor->ListTargetCell.size(), 7u);
  for (TargetCell* cell : editor->ListTargetCell) {
    EXPECT_TRUE(cell->IsOn());
    EXPECT_EQ(cell->TextName->text, VeduzevOrovo::MahJongTypeName(cell->mahJongType));
    EXPECT_NE(cell->spriteRenderer->sprite, nullptr);
  }
}

}  // namespace
}  // namespace editortest
