/*
 * Builds a board from layers of 2 x 2 cell tiles, then cuts it down to a wanted tile count. Layers
 * go in bottom first, and the first art layer sets the size that later art is centred on. Layout's
 * methods share one list of layers, where the index is the height, so support and cover are
 * questions to the neighbouring index. Pruning unsupported tiles comes before trimming, because
 * trimming takes uncovered tiles and so leaves the remaining ones supported. Mirror axes are
 * worked out afresh from the bottom layer's anchors whenever they are needed.
 */
#include "tools/levelgen/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

namespace {

// Empty slots still count towards a line's length, so leading or trailing dots shift its tiles
// when it is centred.
bool IsTile(char c) { return c != ' ' && c != '.'; }

// Two 2 x 2 blocks share a cell when both offsets are below 2: anchors (0,0) and (1,1) overlap,
// (0,0) and (0,2) merely touch.
bool Overlaps(const Anchor& a, const Anchor& b) { return std::abs(a.y - b.y) < 2 && std::abs(a.x - b.x) < 2; }

}  // namespace

void Layout::AddArt(const Art& art) {
  int widest = 0;
  for (const auto& line : art) widest = std::max(widest, static_cast<int>(line.size()));
  if (layers_.empty()) {
    baseWidth_ = widest;
    baseHeight_ = static_cast<int>(art.size());
  }
  // Centred on the bottom layer: a line of n slots starts (baseWidth - n) cells in, a layer of m lines
  // starts (baseHeight - m) cells down.
  const int top = baseHeight_ - static_cast<int>(art.size());
  std::vector<Anchor> tiles;
  for (size_t i = 0; i < art.size(); ++i) {
    const std::string& line = art[i];
    // With a base of 4 slots, a line of 3 starts at cell 1 and puts tiles at x = 1, 3, 5, astride
    // those at 0, 2, 4, 6. A line wider than the base gets a negative start.
    const int left = baseWidth_ - static_cast<int>(line.size());
    for (size_t j = 0; j < line.size(); ++j) {
      if (IsTile(line[j])) tiles.push_back({top + 2 * static_cast<int>(i), left + 2 * static_cast<int>(j)});
    }
  }
  layers_.push_back(std::move(tiles));
}

void Layout::AddTiles(const std::vector<Anchor>& tiles) { layers_.push_back(tiles); }

bool Layout::Covered(int layer, int y, int x) const {
  for (const Anchor& a : layers_[layer]) {
    if (y >= a.y && y <= a.y + 1 && x >= a.x && x <= a.x + 1) return true;
  }
  return false;
}

bool Layout::HasTileAbove(int layer, const Anchor& a) const {
  // The top layer has nothing over it; returning here also keeps the index below in range.
  if (layer + 1 >= LayerCount()) return false;
  for (const Anchor& u : layers_[layer + 1]) {
    if (Overlaps(a, u)) return true;
  }
  return false;
}

void Layout::DropUnsupported() {
  // Going upward matters: each layer is tested against the already pruned one below, so a lost
  // tile also brings down what rested on it.
  for (size_t l = 1; l < layers_.size(); ++l) {
    std::vector<Anchor> kept;
    for (const Anchor& a : layers_[l]) {
      const int below = static_cast<int>(l) - 1;
      // The four cells may belong to different tiles: one at (1,1) is held by those at (0,0),
      // (0,2), (2,0) and (2,2).
      if (Covered(below, a.y, a.x) && Covered(below, a.y + 1, a.x) && Covered(below, a.y, a.x + 1) &&
          Covered(below, a.y + 1, a.x + 1)) {
        kept.push_back(a);
      }
    }
    layers_[l] = std::move(kept);
  }
  while (!layers_.empty() && layers_.back().empty()) layers_.pop_back();
}

int Layout::TileCount() const {
  int n = 0;
  for (const auto& layer : layers_) n += static_cast<int>(layer.size());
  return n;
}

int Layout::WidthCells() const {
  int lo = 1 << 30, hi = -(1 << 30);
  // An anchor is the tile's left cell, hence the + 2: anchors from 0 to 6 span 8 cells.
  for (const auto& layer : layers_)
    for (const Anchor& a : layer) lo = std::min(lo, a.x), hi = std::max(hi, a.x + 2);
  return hi > lo ? hi - lo : 0;
}

int Layout::HeightCells() const {
  int lo = 1 << 30, hi = -(1 << 30);
  for (const auto& layer : layers_)
    for (const Anchor& a : layer) lo = std::min(lo, a.y), hi = std::max(hi, a.y + 2);
  return hi > lo ? hi - lo : 0;
}

std::string Layout::FirstOverlap() const {
  for (size_t l = 0; l < layers_.size(); ++l) {
    const auto& layer = layers_[l];
    for (size_t i = 0; i < layer.size(); ++i)
      for (size_t j = i + 1; j < layer.size(); ++j)
        if (Overlaps(layer[i], layer[j]))
          return "layer " + std::to_string(l) + " cells (" + std::to_string(layer[i].y) + "," +
                 std::to_string(layer[i].x) + ") and (" + std::to_string(layer[j].y) + "," +
                 std::to_string(layer[j].x) + ")";
  }
  return {};
}

void Layout::TrimTo(int target) {
  if (layers_.empty()) return;
  // The mirror axes and the centre are the bottom layer's.
  int minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
  for (const Anchor& a : layers_[0]) {
    minX = std::min(minX, a.x), maxX = std::max(maxX, a.x);
    minY = std::min(minY, a.y), maxY = std::max(maxY, a.y);
  }
  const double cx = (minX + maxX) / 2.0, cy = (minY + maxY) / 2.0;
  // Reflecting anchors needs no tile width: with anchors from 0 to 6, x = 2 maps to 4 and the
  // half-tile x = 1 to 5.
  auto mirrorX = [&](const Anchor& a) { return Anchor{a.y, minX + maxX - a.x}; };
  auto mirrorY = [&](const Anchor& a) { return Anchor{minY + maxY - a.y, a.x}; };
  // A shape that is the same upside down loses its tiles in fours, top and bottom alike.
  bool upDown = true;
  for (const Anchor& a : layers_[0])
    if (std::find(layers_[0].begin(), layers_[0].end(), mirrorY(a)) == layers_[0].end()) upDown = false;

  while (TileCount() > target) {
    int bestLayer = -1;
    size_t bestIndex = 0;
    double bestDistance = -1;
    for (int l = LayerCount() - 1; l >= 0; --l) {
      // A layer keeps at least two tiles, so trimming never takes a layer away.
      if (layers_[l].size() <= 2) continue;
      for (size_t i = 0; i < layers_[l].size(); ++i) {
        const Anchor& a = layers_[l][i];
        if (HasTileAbove(l, a)) continue;
        // Outermost first (corners round off); ties go to the higher layer, then the top-left.
        const double d = std::hypot(a.x - cx, (a.y - cy) * 1.25) + 1e-3 * l - 1e-7 * (a.y * 100 + a.x);
        if (d > bestDistance) bestDistance = d, bestIndex = i, bestLayer = l;
      }
    }
    // No tile qualifies, so the count stays above the target; Fit checks for that afterwards.
    if (bestLayer < 0) return;
    auto& layer = layers_[bestLayer];
    const Anchor chosen = layer[bestIndex];
    // The chosen tile with its mirror images that are there and free, as many as the count allows.
    std::vector<Anchor> group = {chosen};
    auto offer = [&](const Anchor& m) {
      // A tile on an axis is its own mirror image and must enter the group once, since each member
      // is erased once.
      if (std::find(group.begin(), group.end(), m) != group.end()) return;
      if (std::find(layer.begin(), layer.end(), m) == layer.end() || HasTileAbove(bestLayer, m)) return;
      group.push_back(m);
    };
    offer(mirrorX(chosen));
    if (upDown) offer(mirrorY(chosen)), offer(mirrorX(mirrorY(chosen)));
    const int excess = TileCount() - target;
    // With 3 tiles too many, a group of four shrinks to its first two, and the next pass takes the
    // last one.
    if (static_cast<int>(group.size()) > excess) group.resize(excess >= 2 && group.size() >= 2 ? 2 : 1);
    for (const Anchor& g : group) layer.erase(std::find(layer.begin(), layer.end(), g));
    while (!layers_.empty() && layers_.back().empty()) layers_.pop_back();
  }
}

// Uses the same axis as TrimTo, for upper layers too. A tile on the axis matches itself.
int Layout::Asymmetric() const {
  if (layers_.empty()) return 0;
  int minX = 1 << 30, maxX = -(1 << 30);
  for (const Anchor& a : layers_[0]) minX = std::min(minX, a.x), maxX = std::max(maxX, a.x);
  int unmatched = 0;
  for (const auto& layer : layers_)
    for (const Anchor& a : layer)
      if (std::find(layer.begin(), layer.end(), Anchor{a.y, minX + maxX - a.x}) == layer.end()) ++unmatched;
  return unmatched;
}

void Layout::MakeEven() {
  if (TileCount() % 2 == 0 || layers_.empty()) return;
  // Nothing lies on the top layer, so losing a tile there uncovers no gap under another. A 3 x 3
  // single layer loses (2,2) and keeps eight.
  auto& top = layers_.back();
  int minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
  for (const Anchor& a : layers_[0]) {
    minX = std::min(minX, a.x), maxX = std::max(maxX, a.x);
    minY = std::min(minY, a.y), maxY = std::max(maxY, a.y);
  }
  const double cx = (minX + maxX) / 2.0, cy = (minY + maxY) / 2.0;
  size_t best = 0;
  double bestDistance = 1e18;
  for (size_t i = 0; i < top.size(); ++i) {
    const double d = std::hypot(top[i].x - cx, top[i].y - cy);
    if (d < bestDistance) bestDistance = d, best = i;
  }
  top.erase(top.begin() + static_cast<long>(best));
  // A lone top tile takes its layer with it, so the layer count has to be read after this call, as
  // PlanPackages does for the star times.
  if (top.empty()) layers_.pop_back();
}
