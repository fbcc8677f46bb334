#include "tools/levelgen/shapes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Inside test over the board in normalised coordinates: u from -1 (left) to 1 (right), v from -1
// (top) to 1 (bottom). A tile belongs to the shape when its centre is inside.
using Inside = std::function<bool(double u, double v)>;

enum class Stack {
  Half,     // each layer one tile narrower and shorter, lying half a tile off: soft slopes
  Aligned,  // each layer on the same grid, the shape scaled down about its centre: steep walls
};

Layout::Art Sample(int w, int h, int offsetX2, int offsetY2, int baseW, int baseH, double scale, const Inside& inside) {
  Layout::Art art;
  for (int i = 0; i < h; ++i) {
    std::string line;
    for (int j = 0; j < w; ++j) {
      // Tile centre in base tile units; offsets are in half tiles.
      const double x = j + 0.5 + offsetX2 * 0.5, y = i + 0.5 + offsetY2 * 0.5;
      const double u = (x - baseW / 2.0) / (baseW / 2.0) * scale;
      const double v = (y - baseH / 2.0) / (baseH / 2.0) * scale;
      line += inside(u, v) ? '#' : '.';
    }
    art.push_back(line);
  }
  return art;
}

Layout Implicit(int w, int h, int layers, Stack stack, const Inside& inside) {
  Layout layout;
  for (int k = 0; k < layers; ++k) {
    if (stack == Stack::Half) {
      if (w - k < 1 || h - k < 1) break;
      layout.AddArt(Sample(w - k, h - k, k, k, w, h, 1.0, inside));
    } else {
      layout.AddArt(Sample(w, h, 0, 0, w, h, 1.0 + 0.45 * k, inside));
    }
  }
  layout.DropUnsupported();
  return layout;
}

Shape ImplicitShape(std::string name, std::string title, Stack stack, Inside inside, int minW = 3, int maxW = 9,
                    int minH = 3, int maxH = 12) {
  Shape s;
  s.name = std::move(name);
  s.title = std::move(title);
  s.minWidth = minW, s.maxWidth = maxW, s.minHeight = minH, s.maxHeight = maxH;
  s.build = [stack, inside](int w, int h, int layers) { return Implicit(w, h, layers, stack, inside); };
  return s;
}

// A canvas in tile slots for shapes drawn by hand rather than by formula.
class Canvas {
 public:
  Canvas(int w, int h) : lines_(h, std::string(w, '.')) {}
  void Fill(int row, int col, int rows, int cols) {
    for (int i = row; i < row + rows; ++i)
      for (int j = col; j < col + cols; ++j) Set(i, j);
  }
  void Set(int row, int col) {
    if (row >= 0 && row < static_cast<int>(lines_.size()) && col >= 0 && col < static_cast<int>(lines_[row].size()))
      lines_[row][col] = '#';
  }
  const Layout::Art& Art() const { return lines_; }

 private:
  Layout::Art lines_;
};

// Fortress: a full court, walls with corner towers, and a keep in the middle that rises in two
// steps.
Layout Fortress(int w, int h, int layers) {
  Layout l;
  for (int k = 0; k < layers; ++k) {
    Canvas c(w, h);
    if (k == 0) {
      c.Fill(0, 0, h, w);
    } else {
      if (k == 1) c.Fill(0, 0, 1, w), c.Fill(h - 1, 0, 1, w), c.Fill(0, 0, h, 1), c.Fill(0, w - 1, h, 1);
      if (k <= 3) c.Set(0, 0), c.Set(0, w - 1), c.Set(h - 1, 0), c.Set(h - 1, w - 1);
      const int inset = k <= 2 ? 2 : 3;
      if (w - 2 * inset > 0 && h - 2 * inset > 0) c.Fill(inset, inset, h - 2 * inset, w - 2 * inset);
    }
    l.AddArt(c.Art());
  }
  l.DropUnsupported();
  return l;
}

// Bridge, seen from above: a tower at each end and a railed deck between them.
Layout Bridge(int w, int h, int layers) {
  Layout l;
  const int towerRows = std::max(2, h / 4);
  // About half as wide as the towers, and centred on them (same parity as the width).
  int deck = std::max(2, w / 2);
  if ((w - deck) % 2 != 0) deck += 1;
  const int deckCol = (w - deck) / 2;
  for (int k = 0; k < layers; ++k) {
    Canvas c(w, h);
    const int in = k;  // towers step in by one tile per layer
    if (w - 2 * in > 0 && towerRows - in > 0) {
      c.Fill(in, in, towerRows - in, w - 2 * in);
      c.Fill(h - towerRows, in, towerRows - in, w - 2 * in);
    }
    if (k == 0) c.Fill(towerRows, deckCol, h - 2 * towerRows, deck);
    if (k == 1) c.Fill(towerRows, deckCol, h - 2 * towerRows, 1), c.Fill(towerRows, deckCol + deck - 1, h - 2 * towerRows, 1);
    l.AddArt(c.Art());
  }
  l.DropUnsupported();
  return l;
}

// Towers: blocks of 2 x 2 tiles with lanes between them, each crowned by a tile lying across all four;
// the towers in a chequer rise higher.
Layout Towers(int w, int h, int layers) {
  const int bw = std::max(1, (w + 1) / 3), bh = std::max(1, (h + 1) / 3);
  const int cw = 3 * bw - 1, ch = 3 * bh - 1;
  Layout l;
  for (int k = 0; k < layers; ++k) {
    if (k == 0) {
      Canvas c(cw, ch);
      for (int bi = 0; bi < bh; ++bi)
        for (int bj = 0; bj < bw; ++bj) c.Fill(3 * bi, 3 * bj, 2, 2);
      l.AddArt(c.Art());
    } else {
      Canvas c(cw - 1, ch - 1);
      for (int bi = 0; bi < bh; ++bi)
        for (int bj = 0; bj < bw; ++bj)
          if (k == 1 || (bi + bj) % 2 == 0) c.Set(3 * bi, 3 * bj);
      l.AddArt(c.Art());
    }
  }
  l.DropUnsupported();
  return l;
}

// Temple: a stepped pyramid on one grid, each terrace one tile in from the one below.
Layout Temple(int w, int h, int layers) {
  Layout l;
  for (int k = 0; k < layers; ++k) {
    Canvas c(w, h);
    if (w - 2 * k <= 0 || h - 2 * k <= 0) break;
    c.Fill(k, k, h - 2 * k, w - 2 * k);
    l.AddArt(c.Art());
  }
  l.DropUnsupported();
  return l;
}

// Pyramid: each layer one tile narrower and shorter, half a tile in on every side.
Layout Pyramid(int w, int h, int layers) {
  Layout l;
  for (int k = 0; k < layers && w - k > 0 && h - k > 0; ++k) {
    Canvas c(w - k, h - k);
    c.Fill(0, 0, h - k, w - k);
    l.AddArt(c.Art());
  }
  return l;
}

// Rows laid like bricks: every other row half a tile in.
Layout Wall(int w, int h, int layers) {
  Layout l;
  for (int k = 0; k < layers; ++k) {
    Layout::Art art;
    for (int i = k; i < h - k; ++i) art.push_back(std::string(std::max(0, w - k - (i % 2)), '#'));
    if (art.empty()) break;
    // Keep the rows where they are below: pad the layer to the full height with empty lines.
    Layout::Art padded(k, "");
    padded.insert(padded.end(), art.begin(), art.end());
    padded.resize(h, "");
    l.AddArt(padded);
  }
  l.DropUnsupported();
  return l;
}

Shape Explicit(std::string name, std::string title, Layout (*build)(int, int, int), int minW = 3, int maxW = 9,
               int minH = 3, int maxH = 12) {
  Shape s;
  s.name = std::move(name);
  s.title = std::move(title);
  s.build = build;
  s.minWidth = minW, s.maxWidth = maxW, s.minHeight = minH, s.maxHeight = maxH;
  return s;
}

double Sq(double x) { return x * x; }

std::vector<Shape> MakeShapes() {
  std::vector<Shape> s;
  s.push_back(Explicit("pyramid", "Pyramid", Pyramid, 2, 9, 2, 12));
  s.push_back(Explicit("temple", "Temple", Temple, 3, 9, 3, 12));
  s.push_back(Explicit("fortress", "Fortress", Fortress, 5, 9, 5, 12));
  s.push_back(Explicit("bridge", "Bridge", Bridge, 4, 9, 7, 12));
  s.push_back(Explicit("towers", "Towers", Towers, 5, 9, 5, 12));
  s.push_back(Explicit("wall", "Brick Wall", Wall, 3, 9, 2, 12));
  s.push_back(ImplicitShape("butterfly", "Butterfly", Stack::Half, [](double u, double v) {
    // Broad upper wings, smaller lower wings, a notch between them, and a slim body.
    const double x = std::abs(u);
    const bool upper = Sq((x - 0.5) / 0.5) + Sq((v + 0.32) / 0.6) <= 1;
    const bool lower = Sq((x - 0.38) / 0.38) + Sq((v - 0.52) / 0.42) <= 1;
    const bool body = x <= 0.12 && std::abs(v) <= 0.85;
    return upper || lower || body;
  }, 5, 9, 6, 12));
  s.push_back(ImplicitShape("cross", "Cross", Stack::Half, [](double u, double v) {
    return std::abs(u) <= 0.36 || std::abs(v) <= 0.3;
  }));
  s.push_back(ImplicitShape("diamond", "Diamond", Stack::Half, [](double u, double v) {
    return std::abs(u) + std::abs(v) <= 1.05;
  }));
  s.push_back(ImplicitShape("disc", "Full Moon", Stack::Half, [](double u, double v) {
    return u * u + v * v <= 1.0;
  }));
  s.push_back(ImplicitShape("ring", "Ring", Stack::Half, [](double u, double v) {
    const double r = u * u + v * v;
    return r <= 1.0 && r >= 0.22;
  }, 5, 9, 5, 12));
  s.push_back(ImplicitShape("heart", "Heart", Stack::Half, [](double u, double v) {
    const double x = 1.25 * u, y = -1.3 * v + 0.2;
    return std::pow(x * x + y * y - 1, 3) - x * x * y * y * y <= 0;
  }, 6, 9, 6, 12));
  s.push_back(ImplicitShape("turtle", "Turtle", Stack::Half, [](double u, double v) {
    const bool shell = Sq(u / 0.78) + Sq(v / 0.72) <= 1;
    const bool head = Sq(u / 0.2) + Sq((v + 0.86) / 0.18) <= 1;
    const bool tail = std::abs(u) <= 0.12 && v >= 0.7 && v <= 0.98;
    const bool legs = Sq((std::abs(u) - 0.78) / 0.24) + Sq((std::abs(v) - 0.55) / 0.2) <= 1;
    return shell || head || tail || legs;
  }, 5, 9, 6, 12));
  s.push_back(ImplicitShape("hourglass", "Hourglass", Stack::Half, [](double u, double v) {
    return std::abs(u) <= 0.25 + 0.8 * std::abs(v);
  }));
  s.push_back(ImplicitShape("hexagon", "Hexagon", Stack::Half, [](double u, double v) {
    return std::abs(v) <= 1.0 && std::abs(u) * 0.9 + std::abs(v) * 0.45 <= 0.95;
  }));
  s.push_back(ImplicitShape("flower", "Lotus Flower", Stack::Half, [](double u, double v) {
    const double r = std::sqrt(u * u + v * v), a = std::atan2(v, u);
    return r <= 0.5 + 0.5 * std::abs(std::cos(2 * a)) || r <= 0.45;
  }, 5, 9, 5, 12));
  s.push_back(ImplicitShape("arrow", "Arrow", Stack::Half, [](double u, double v) {
    const bool head = v <= 0.05 && std::abs(u) <= (v + 1.0) * 0.95;
    const bool shaft = v > 0.05 && std::abs(u) <= 0.34;
    return head || shaft;
  }, 4, 9, 5, 12));
  s.push_back(ImplicitShape("pine", "Pine Tree", Stack::Half, [](double u, double v) {
    // Three tiers, each wider than the one above, on a short trunk.
    for (int t = 0; t < 3; ++t) {
      const double top = -1.0 + t * 0.5, bottom = top + 0.75;
      if (v >= top && v <= bottom && std::abs(u) <= 0.25 + (v - top) * (0.75 + t * 0.2)) return true;
    }
    return v > 0.5 && std::abs(u) <= 0.2;
  }, 4, 9, 6, 12));
  s.push_back(ImplicitShape("lantern", "Lantern", Stack::Aligned, [](double u, double v) {
    const bool body = Sq(u / 0.95) + Sq(v / 0.8) <= 1;
    const bool caps = std::abs(u) <= 0.4 && std::abs(v) <= 0.98;
    return body || caps;
  }, 4, 9, 5, 12));
  s.push_back(ImplicitShape("crown", "Crown", Stack::Aligned, [](double u, double v) {
    if (v > 0.0) return std::abs(u) <= 0.98;
    // Three points above the band.
    for (double c : {-0.72, 0.0, 0.72})
      if (std::abs(u - c) <= 0.26 * (v + 1.05) / 1.05 + 0.02) return true;
    return false;
  }, 5, 9, 5, 12));
  s.push_back(ImplicitShape("serpent", "Serpent", Stack::Half, [](double u, double v) {
    return std::abs(u - 0.55 * std::sin(kPi * v)) <= 0.42;
  }, 4, 9, 6, 12));
  s.push_back(ImplicitShape("gate", "Moon Gate", Stack::Aligned, [](double u, double v) {
    const bool square = std::abs(u) <= 1.0 && std::abs(v) <= 1.0;
    const bool opening = u * u + Sq(v - 0.1) <= 0.3;
    return square && !opening;
  }, 5, 9, 5, 12));
  s.push_back(ImplicitShape("fish", "Koi", Stack::Half, [](double u, double v) {
    const bool body = Sq((v + 0.2) / 0.7) + Sq(u / 0.72) <= 1;
    const bool tail = v >= 0.45 && std::abs(u) <= (v - 0.3) * 1.3;
    return body || tail;
  }, 4, 9, 6, 12));
  s.push_back(ImplicitShape("pagoda", "Pagoda", Stack::Aligned, [](double u, double v) {
    // Three roofs, each with eaves wider than the storey below it.
    const double band = (v + 1.0) / 2.0 * 3.0;  // 0 at the top, 3 at the bottom
    const int storey = std::min(2, static_cast<int>(band));
    const double inStorey = band - storey;
    const double width = 0.45 + 0.25 * storey;
    return std::abs(u) <= (inStorey < 0.4 ? width + 0.2 : width);
  }, 4, 9, 6, 12));
  s.push_back(ImplicitShape("xshape", "Crossed Swords", Stack::Half, [](double u, double v) {
    return std::abs(std::abs(u) - std::abs(v)) <= 0.38;
  }, 5, 9, 5, 12));
  return s;
}

}  // namespace

const std::vector<Shape>& AllShapes() {
  static const std::vector<Shape> shapes = MakeShapes();
  return shapes;
}

const Shape* FindShape(const std::string& name) {
  for (const Shape& s : AllShapes())
    if (s.name == name) return &s;
  return nullptr;
}
