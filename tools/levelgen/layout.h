#pragma once
// A level layout while it is being designed: layers of tile anchors in picture cells (y grows
// downward, a tile covers 2 x 2 cells). Layers are drawn as text art, one character per tile slot:
// every line of every layer is centred on the widest line of the bottom layer, and every layer is
// centred vertically on the bottom layer, so a line or layer one tile narrower or shorter sits half a
// tile off — the half-tile offsets of classic boards come out of plain art.
//
//   Layout l;
//   l.AddArt({"####", "####"});   // bottom layer first
//   l.AddArt({"###"});            // lies across the two rows and between the columns below
//   l.DropUnsupported();          // an upper tile must lie fully on tiles of the layer below
#include <string>
#include <vector>

struct Anchor {
  int y = 0;  // picture cell row, downward
  int x = 0;  // picture cell column
  bool operator==(const Anchor&) const = default;
};

class Layout {
 public:
  using Art = std::vector<std::string>;

  // Adds a layer on top. Any character other than ' ' and '.' is a tile.
  void AddArt(const Art& art);
  // Adds a layer on top at explicit cells (no centring).
  void AddTiles(const std::vector<Anchor>& tiles);

  // Removes, from the second layer up, every tile whose four cells are not all covered by the layer
  // below, then drops empty layers at the top.
  void DropUnsupported();
  // Removes tiles until the count is `target`: always a tile with nothing on it, the one farthest
  // from the centre, together with its mirror image where there is one; every layer keeps at least
  // two tiles.
  void TrimTo(int target);
  // Makes the tile count even by taking the most central tile off the top layer when it is odd.
  void MakeEven();

  int TileCount() const;
  // Tiles whose left-right mirror image is not a tile of the same layer (0: symmetric).
  int Asymmetric() const;
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  const std::vector<std::vector<Anchor>>& Layers() const { return layers_; }
  // Extent of all tiles in cells (0 when empty).
  int WidthCells() const;
  int HeightCells() const;
  // Tiles of one layer overlapping another tile of the same layer; empty when the layout is sound.
  std::string FirstOverlap() const;

 private:
  bool Covered(int layer, int y, int x) const;
  bool HasTileAbove(int layer, const Anchor& a) const;

  std::vector<std::vector<Anchor>> layers_;  // bottom first
  int baseWidth_ = 0;   // widest line of the bottom layer, in tiles
  int baseHeight_ = 0;  // lines of the bottom layer
};
