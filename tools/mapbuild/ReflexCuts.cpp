#include "ReflexCuts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "RingSurface.h"

namespace itinerix {
namespace {

// Edges times reflex corners above this: no cuts (plain triangulation merge).
constexpr double kMaxCutWork = 4e6;
// Far ends closer than this to a corner become the corner.
constexpr double kCornerReach = 1e-6;

double cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

Vec2 minus(Vec2 a, Vec2 b) { return Vec2(a.x - b.x, a.y - b.y); }

bool same(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

bool before(Vec2 a, Vec2 b) { return a.y < b.y || (a.y == b.y && a.x < b.x); }

struct Hit {
  double t = std::numeric_limits<double>::infinity();
  double s = 0;
  std::size_t ring = 0;
  std::size_t edge = 0;  // or the cut's index when onCut
  bool onCut = false;
};

// Where the ray v + t d (t > 0) meets segment a-b, as (t, s) with the point
// a + s (b - a); false when parallel or missed.
bool meet(Vec2 v, Vec2 d, Vec2 a, Vec2 b, double& t, double& s) {
  const Vec2 e = minus(b, a);
  const double denominator = cross(d, e);
  if (denominator == 0) {
    return false;
  }
  const Vec2 av = minus(a, v);
  t = cross(av, e) / denominator;
  s = cross(av, d) / denominator;
  const double slack = 1e-9;
  return t > 0 && s >= -slack && s <= 1 + slack;
}

class Cutter {
 public:
  explicit Cutter(const std::vector<const Ring*>& rings) : rings_(rings), inserted_(rings.size()) {
    for (std::size_t k = 0; k < rings.size(); ++k) {
      inserted_[k].resize(rings[k]->size());
    }
  }

  CutRings run() {
    std::size_t edges = 0;
    std::size_t reflex = 0;
    for (std::size_t k = 0; k < rings_.size(); ++k) {
      edges += rings_[k]->size();
      for (std::size_t i = 0; i < rings_[k]->size(); ++i) {
        reflex += isReflex(k, i) ? 1 : 0;
      }
    }
    if (static_cast<double>(edges) * static_cast<double>(reflex) <= kMaxCutWork) {
      for (std::size_t k = 0; k < rings_.size(); ++k) {
        for (std::size_t i = 0; i < rings_[k]->size(); ++i) {
          if (isReflex(k, i)) {
            cutFrom(k, i);
          }
        }
      }
    }
    return assemble();
  }

 private:
  Vec2 corner(std::size_t k, std::size_t i) const { return (*rings_[k])[i % rings_[k]->size()]; }
  Vec2 previous(std::size_t k, std::size_t i) const {
    return (*rings_[k])[(i + rings_[k]->size() - 1) % rings_[k]->size()];
  }

  // The free space lies left of an outline turning counter-clockwise and
  // right of a hole doing so; a corner turning away from it is reflex.
  bool isReflex(std::size_t k, std::size_t i) const {
    const bool freeOnLeft = (k == 0) == (signedSurfaceOf(*rings_[k]) > 0);
    const double turn =
        cross(minus(corner(k, i), previous(k, i)), minus(corner(k, i + 1), corner(k, i)));
    return freeOnLeft ? turn < 0 : turn > 0;
  }

  void cutFrom(std::size_t k, std::size_t i) {
    const Vec2 v = corner(k, i);
    const Vec2 d = minus(v, previous(k, i));
    Hit best;
    double t = 0;
    double s = 0;
    for (std::size_t r = 0; r < rings_.size(); ++r) {
      for (std::size_t j = 0; j < rings_[r]->size(); ++j) {
        const Vec2 a = corner(r, j);
        const Vec2 b = corner(r, j + 1);
        if (!same(a, v) && !same(b, v) && meet(v, d, a, b, t, s) && t < best.t) {
          best = Hit{t, s, r, j, false};
        }
      }
    }
    for (std::size_t c = 0; c < cuts_.size(); ++c) {
      const auto& cut = cuts_[c];
      if (!same(cut.first, v) && !same(cut.second, v) && meet(v, d, cut.first, cut.second, t, s) &&
          t < best.t) {
        best = Hit{t, s, 0, c, true};
      }
    }
    if (!std::isfinite(best.t)) {
      return;
    }
    const Vec2 a = best.onCut ? cuts_[best.edge].first : corner(best.ring, best.edge);
    const Vec2 b = best.onCut ? cuts_[best.edge].second : corner(best.ring, best.edge + 1);
    Vec2 h(v.x + best.t * d.x, v.y + best.t * d.y);
    // Along axis-parallel walls and cuts the far end keeps their coordinate exactly.
    if (a.x == b.x) {
      h.x = a.x;
    }
    if (a.y == b.y) {
      h.y = a.y;
    }
    if (std::hypot(h.x - a.x, h.y - a.y) < kCornerReach) {
      h = a;
    } else if (std::hypot(h.x - b.x, h.y - b.y) < kCornerReach) {
      h = b;
    } else {
      h = putOnto(best.onCut ? onCut_[best.edge] : inserted_[best.ring][best.edge], best.s, h);
    }
    if (!same(h, v)) {
      cuts_.emplace_back(v, h);
      onCut_.emplace_back();
    }
  }

  // The point already on the segment within reach of h, or h as a new one.
  static Vec2 putOnto(std::vector<std::pair<double, Vec2>>& onSegment, double s, Vec2 h) {
    for (const auto& existing : onSegment) {
      if (std::hypot(h.x - existing.second.x, h.y - existing.second.y) < kCornerReach) {
        return existing.second;
      }
    }
    onSegment.emplace_back(s, h);
    return h;
  }

  // A cut met by later cuts is split where they end on it.
  void splitCuts(std::vector<std::pair<Vec2, Vec2>>& out) const {
    for (std::size_t c = 0; c < cuts_.size(); ++c) {
      std::vector<std::pair<double, Vec2>> onCut = onCut_[c];
      std::sort(onCut.begin(), onCut.end(),
                [](const auto& l, const auto& r) { return l.first < r.first; });
      Vec2 from = cuts_[c].first;
      for (const auto& p : onCut) {
        out.emplace_back(from, p.second);
        from = p.second;
      }
      out.emplace_back(from, cuts_[c].second);
    }
  }

  CutRings assemble() {
    CutRings out;
    splitCuts(out.cuts);
    for (std::size_t k = 0; k < rings_.size(); ++k) {
      Ring ring;
      std::vector<Wall> walls;
      for (std::size_t i = 0; i < rings_[k]->size(); ++i) {
        const Vec2 a = corner(k, i);
        const Vec2 b = corner(k, i + 1);
        const Wall wall = before(a, b) ? Wall{true, a, b} : Wall{true, b, a};
        std::vector<std::pair<double, Vec2>> onEdge = inserted_[k][i];
        std::sort(onEdge.begin(), onEdge.end(),
                  [](const auto& l, const auto& r) { return l.first < r.first; });
        ring.push_back(a);
        walls.push_back(wall);
        for (const auto& p : onEdge) {
          ring.push_back(p.second);
          walls.push_back(wall);
        }
      }
      out.rings.push_back(std::move(ring));
      out.walls.push_back(std::move(walls));
    }
    return out;
  }

  const std::vector<const Ring*>& rings_;
  std::vector<std::vector<std::vector<std::pair<double, Vec2>>>> inserted_;
  std::vector<std::pair<Vec2, Vec2>> cuts_;
  std::vector<std::vector<std::pair<double, Vec2>>> onCut_;  // later cuts' ends on each cut
};

}  // namespace

CutRings cutReflexCorners(const std::vector<const Ring*>& rings) { return Cutter(rings).run(); }

}  // namespace itinerix
