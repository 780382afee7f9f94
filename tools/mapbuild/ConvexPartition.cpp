#include "ConvexPartition.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <queue>
#include <set>
#include <tuple>
#include <utility>

#include "MapFile.h"
#include "ReflexCuts.h"

namespace itinerix {
namespace {

// Exact predicates on the input doubles; no point is ever constructed, so
// the inexact constructions are never used.
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_2;

struct FaceInfo {
  int nesting = -1;  // constrained edges crossed from the unbounded outside
  std::size_t piece = 0;
};

using FaceBase = CGAL::Constrained_triangulation_face_base_2<
    Kernel, CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel>>;
using Tds =
    CGAL::Triangulation_data_structure_2<CGAL::Triangulation_vertex_base_2<Kernel>, FaceBase>;
// Crossing constraints are refused instead of split: a crossing is an error
// of the plan.
using Cdt =
    CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::No_constraint_intersection_tag>;
using Face = Cdt::Face_handle;
using Vertex = Cdt::Vertex_handle;

[[noreturn]] void fail(std::size_t ring, const std::string& what) {
  throw PartitionProblem{ring, what};
}

Point toPoint(Vec2 p) { return Point(p.x, p.y); }

bool lessPoint(Vec2 a, Vec2 b) { return a.y < b.y || (a.y == b.y && a.x < b.x); }

void checkRingAlone(const Ring& ring, std::size_t index) {
  if (ring.size() < 3) {
    fail(index, "has fewer than 3 distinct corners");
  }
  const Point a = toPoint(ring[0]);
  const Point b = toPoint(ring[1]);
  const bool flat = std::all_of(ring.begin() + 2, ring.end(),
                                [&](Vec2 p) { return CGAL::collinear(a, b, toPoint(p)); });
  if (flat) {
    fail(index, "encloses no surface: all its corners lie on one line");
  }
  std::vector<Vec2> sorted = ring;
  std::sort(sorted.begin(), sorted.end(), lessPoint);
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (sorted[i].x == sorted[i - 1].x && sorted[i].y == sorted[i - 1].y) {
      fail(index, "passes twice through (" + formatMapNumber(sorted[i].x) + ", " +
                      formatMapNumber(sorted[i].y) + ")");
    }
  }
}

// Returns the ring's first corner and the one after it.
std::pair<Vertex, Vertex> insertRing(Cdt& cdt, const Ring& ring) {
  std::vector<Vertex> vertices;
  vertices.reserve(ring.size());
  Face hint;
  for (const Vec2& p : ring) {
    vertices.push_back(cdt.insert(toPoint(p), hint));
    hint = vertices.back()->face();
  }
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    cdt.insert_constraint(vertices[i], vertices[(i + 1) % vertices.size()]);
  }
  return {vertices[0], vertices[1]};
}

std::size_t countConstrained(const Cdt& cdt) {
  std::size_t count = 0;
  for (auto e = cdt.finite_edges_begin(); e != cdt.finite_edges_end(); ++e) {
    count += cdt.is_constrained(*e) ? 1 : 0;
  }
  return count;
}

// No edge crosses another and no corner lies inside an edge: an edge split
// by a corner on it would count twice.
bool ringIsSimple(const Ring& ring) {
  Cdt alone;
  try {
    insertRing(alone, ring);
  } catch (const Cdt::Intersection_of_constraints_exception&) {
    return false;
  }
  return countConstrained(alone) == ring.size();
}

using PointPair = std::pair<std::pair<double, double>, std::pair<double, double>>;

PointPair keyOf(const Point& a, const Point& b) {
  std::pair<double, double> p{a.x(), a.y()};
  std::pair<double, double> q{b.x(), b.y()};
  return p < q ? PointPair{p, q} : PointPair{q, p};
}

// Nesting levels by breadth-first search from the unbounded face: a face one
// ring edge further in is one level deeper; cuts (constrained too) are not
// ring edges.
void markNesting(Cdt& cdt, const std::set<PointPair>& cuts) {
  std::queue<Face> border;
  border.push(cdt.infinite_face());
  cdt.infinite_face()->info().nesting = 0;
  int level = 0;
  while (!border.empty()) {
    std::queue<Face> next;
    while (!border.empty()) {
      const Face f = border.front();
      border.pop();
      for (int i = 0; i < 3; ++i) {
        const Face n = f->neighbor(i);
        if (n->info().nesting != -1) {
          continue;
        }
        const bool wall =
            cdt.is_constrained(Cdt::Edge(f, i)) &&
            cuts.count(keyOf(f->vertex(Cdt::ccw(i))->point(), f->vertex(Cdt::cw(i))->point())) == 0;
        if (wall) {
          n->info().nesting = level + 1;
          next.push(n);
        } else {
          n->info().nesting = level;
          border.push(n);
        }
      }
    }
    border = std::move(next);
    ++level;
  }
}

// The shallower nesting level on the two sides of the edge a-b.
int outerLevelOf(const Cdt& cdt, const std::pair<Vertex, Vertex>& edge) {
  Face f;
  int i = 0;
  if (!cdt.is_edge(edge.first, edge.second, f, i)) {
    return -1;
  }
  return std::min(f->info().nesting, f->neighbor(i)->info().nesting);
}

bool inside(Face f) { return f->info().nesting % 2 == 1; }

// Pieces as a union-find over the inside faces.
class Pieces {
 public:
  explicit Pieces(std::size_t count) : parent_(count) {
    std::iota(parent_.begin(), parent_.end(), 0);
  }

  std::size_t find(std::size_t i) {
    while (parent_[i] != i) {
      parent_[i] = parent_[parent_[i]];
      i = parent_[i];
    }
    return i;
  }
  void join(std::size_t a, std::size_t b) { parent_[find(a)] = find(b); }

 private:
  std::vector<std::size_t> parent_;
};

class Merger {
 public:
  Merger(Cdt& cdt, const std::set<PointPair>& cuts, const std::map<PointPair, Wall>& walls)
      : cdt_(cdt), cuts_(cuts), walls_(walls), pieces_(countInside()) {}

  std::vector<ConvexPiece> run() {
    for (const Cdt::Edge& edge : diagonalsInMergeOrder()) {
      const Face f = edge.first;
      const Face g = f->neighbor(edge.second);
      const std::size_t p = pieces_.find(f->info().piece);
      const std::size_t q = pieces_.find(g->info().piece);
      if (p == q) {
        continue;
      }
      const Vertex a = f->vertex(Cdt::ccw(edge.second));
      const Vertex b = f->vertex(Cdt::cw(edge.second));
      if (convexAfterJoining(f, a, p, q) && convexAfterJoining(f, b, p, q)) {
        pieces_.join(p, q);
      }
    }
    return outlines();
  }

 private:
  std::size_t countInside() {
    std::size_t count = 0;
    for (auto f = cdt_.finite_faces_begin(); f != cdt_.finite_faces_end(); ++f) {
      if (inside(f)) {
        f->info().piece = count++;
      }
    }
    return count;
  }

  // The smaller corner, at a, of the triangle a, b, c.
  static double cornerAt(const Point& a, const Point& b, const Point& c) {
    const double ux = b.x() - a.x(), uy = b.y() - a.y(), vx = c.x() - a.x(), vy = c.y() - a.y();
    return std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy);
  }

  // The sharpest of the four triangle corners beside the diagonal at its ends.
  static double sharpestCornerBeside(const Cdt::Edge& e) {
    const Face f = e.first;
    const Face g = f->neighbor(e.second);
    const Point& a = f->vertex(Cdt::ccw(e.second))->point();
    const Point& b = f->vertex(Cdt::cw(e.second))->point();
    const Point& c = f->vertex(e.second)->point();
    const Point& d = g->vertex(g->index(f))->point();
    return std::min({cornerAt(a, b, c), cornerAt(a, b, d), cornerAt(b, a, c), cornerAt(b, a, d)});
  }

  bool isCut(const Cdt::Edge& e) const {
    return cuts_.count(keyOf(e.first->vertex(Cdt::ccw(e.second))->point(),
                             e.first->vertex(Cdt::cw(e.second))->point())) != 0;
  }

  // Triangulation diagonals before cuts; among them, those beside the
  // sharpest corners first, so that the ones a reflex corner still needs
  // tend to cut wide angles.
  std::vector<Cdt::Edge> diagonalsInMergeOrder() {
    std::vector<std::tuple<bool, double, Point, Point, Cdt::Edge>> diagonals;
    for (auto e = cdt_.finite_edges_begin(); e != cdt_.finite_edges_end(); ++e) {
      const Face f = e->first;
      const bool cut = isCut(*e);
      if ((cdt_.is_constrained(*e) && !cut) || !inside(f) || !inside(f->neighbor(e->second))) {
        continue;
      }
      Point a = f->vertex(Cdt::ccw(e->second))->point();
      Point b = f->vertex(Cdt::cw(e->second))->point();
      if (b < a) {
        std::swap(a, b);
      }
      diagonals.emplace_back(cut, sharpestCornerBeside(*e), a, b, *e);
    }
    // Ties by the end points, so that the order does not depend on where the
    // triangulation keeps its faces.
    std::sort(diagonals.begin(), diagonals.end(), [](const auto& l, const auto& r) {
      return std::tie(std::get<0>(l), std::get<1>(l), std::get<2>(l), std::get<3>(l)) <
             std::tie(std::get<0>(r), std::get<1>(r), std::get<2>(r), std::get<3>(r));
    });
    std::vector<Cdt::Edge> edges;
    edges.reserve(diagonals.size());
    for (const auto& d : diagonals) {
      edges.push_back(std::get<4>(d));
    }
    return edges;
  }

  bool inPieces(Face f, std::size_t p, std::size_t q) {
    if (cdt_.is_infinite(f) || !inside(f)) {
      return false;
    }
    const std::size_t r = pieces_.find(f->info().piece);
    return r == p || r == q;
  }

  // The corner at v of pieces p and q joined, where f (in one of them)
  // touches v: turn around v both ways to the last face of the two pieces;
  // the corner is convex when the far ray turns left of the near one or
  // runs straight on.
  bool convexAfterJoining(Face f, Vertex v, std::size_t p, std::size_t q) {
    Face last = f;
    for (;;) {
      const Face next = last->neighbor(Cdt::ccw(last->index(v)));
      if (next == f || !inPieces(next, p, q)) {
        break;
      }
      last = next;
    }
    const Point far = last->vertex(Cdt::cw(last->index(v)))->point();
    Face first = f;
    for (;;) {
      const Face next = first->neighbor(Cdt::cw(first->index(v)));
      if (next == f || !inPieces(next, p, q)) {
        break;
      }
      first = next;
    }
    const Point near = first->vertex(Cdt::ccw(first->index(v)))->point();
    return CGAL::orientation(v->point(), near, far) != CGAL::RIGHT_TURN;
  }

  std::vector<ConvexPiece> outlines() {
    // Boundary edges of each piece, counter-clockwise: from each start corner to the next.
    std::map<std::size_t, std::map<std::pair<double, double>, Vec2>> next;
    for (auto f = cdt_.finite_faces_begin(); f != cdt_.finite_faces_end(); ++f) {
      if (!inside(f)) {
        continue;
      }
      const std::size_t piece = pieces_.find(f->info().piece);
      for (int i = 0; i < 3; ++i) {
        const Face n = f->neighbor(i);
        if (!cdt_.is_infinite(n) && inside(n) && pieces_.find(n->info().piece) == piece) {
          continue;
        }
        const Point& a = f->vertex(Cdt::ccw(i))->point();
        const Point& b = f->vertex(Cdt::cw(i))->point();
        next[piece][{a.x(), a.y()}] = Vec2(b.x(), b.y());
      }
    }
    std::vector<ConvexPiece> rings;
    rings.reserve(next.size());
    for (const auto& boundary : next) {
      const auto& edges = boundary.second;
      Vec2 start(edges.begin()->first.first, edges.begin()->first.second);
      for (const auto& edge : edges) {
        const Vec2 corner(edge.first.first, edge.first.second);
        if (lessPoint(corner, start)) {
          start = corner;
        }
      }
      Ring ring{start};
      for (Vec2 at = edges.at({start.x, start.y});
           !(at.x == start.x && at.y == start.y) && ring.size() <= edges.size();
           at = edges.at({at.x, at.y})) {
        ring.push_back(at);
      }
      ConvexPiece out{std::move(ring), {}};
      for (std::size_t j = 0; j < out.corners.size(); ++j) {
        const Vec2 p = out.corners[j];
        const Vec2 q = out.corners[(j + 1) % out.corners.size()];
        const auto wall = walls_.find(keyOf(Point(p.x, p.y), Point(q.x, q.y)));
        out.walls.push_back(wall == walls_.end() ? Wall{} : wall->second);
      }
      rings.push_back(std::move(out));
    }
    std::sort(rings.begin(), rings.end(), [](const ConvexPiece& a, const ConvexPiece& b) {
      return lessPoint(a.corners[0], b.corners[0]);
    });
    return rings;
  }

  Cdt& cdt_;
  const std::set<PointPair>& cuts_;
  const std::map<PointPair, Wall>& walls_;
  Pieces pieces_;
};

// The rings with the cuts' far ends and the cuts as constraints; false when
// anything crosses (which valid rings and exact cuts never do).
bool triangulateWithCuts(const CutRings& cut, Cdt& cdt, std::map<PointPair, Wall>& walls,
                         std::set<PointPair>& cuts) {
  std::size_t edges = 0;
  try {
    for (std::size_t k = 0; k < cut.rings.size(); ++k) {
      const Ring& ring = cut.rings[k];
      insertRing(cdt, ring);
      edges += ring.size();
      for (std::size_t i = 0; i < ring.size(); ++i) {
        walls[keyOf(toPoint(ring[i]), toPoint(ring[(i + 1) % ring.size()]))] = cut.walls[k][i];
      }
    }
    for (const auto& segment : cut.cuts) {
      const Vertex a = cdt.insert(toPoint(segment.first));
      const Vertex b = cdt.insert(toPoint(segment.second));
      if (cuts.insert(keyOf(a->point(), b->point())).second) {
        cdt.insert_constraint(a, b);
        ++edges;
      }
    }
  } catch (const Cdt::Intersection_of_constraints_exception&) {
    return false;
  }
  return countConstrained(cdt) == edges && walls.size() + cuts.size() == edges;
}

}  // namespace

std::vector<ConvexPiece> partitionPolygon(const FloorPolygon& polygon) {
  std::vector<const Ring*> rings{&polygon.outline};
  for (const Ring& hole : polygon.holes) {
    rings.push_back(&hole);
  }
  std::size_t edges = 0;
  for (std::size_t k = 0; k < rings.size(); ++k) {
    checkRingAlone(*rings[k], k);
    edges += rings[k]->size();
  }
  for (std::size_t k = 0; k < rings.size(); ++k) {
    if (!ringIsSimple(*rings[k])) {
      fail(k, "intersects itself");
    }
  }
  Cdt cdt;
  std::vector<std::pair<Vertex, Vertex>> firstEdges;
  for (std::size_t k = 0; k < rings.size(); ++k) {
    try {
      firstEdges.push_back(insertRing(cdt, *rings[k]));
    } catch (const Cdt::Intersection_of_constraints_exception&) {
      fail(k, "crosses or touches another ring of its polygon");
    }
  }
  if (countConstrained(cdt) != edges) {
    fail(0, "is touched in the middle of an edge by another ring of its polygon");
  }
  markNesting(cdt, {});
  if (outerLevelOf(cdt, firstEdges[0]) != 0) {
    fail(0, "lies inside one of its holes");
  }
  for (std::size_t k = 1; k < rings.size(); ++k) {
    const int level = outerLevelOf(cdt, firstEdges[k]);
    if (level == 0) {
      fail(k, "(a hole) lies outside the outline");
    }
    if (level != 1) {
      fail(k, "(a hole) lies inside another hole");
    }
  }
  const CutRings cut = cutReflexCorners(rings);
  std::map<PointPair, Wall> walls;
  std::set<PointPair> cuts;
  Cdt withCuts;
  if (triangulateWithCuts(cut, withCuts, walls, cuts)) {
    markNesting(withCuts, cuts);
    return Merger(withCuts, cuts, walls).run();
  }
  // Rounding made a cut touch what it should not: the rings alone still do.
  walls.clear();
  cuts.clear();
  for (const Ring* ring : rings) {
    for (std::size_t i = 0; i < ring->size(); ++i) {
      const Vec2 a = (*ring)[i];
      const Vec2 b = (*ring)[(i + 1) % ring->size()];
      walls[keyOf(toPoint(a), toPoint(b))] = lessPoint(a, b) ? Wall{true, a, b} : Wall{true, b, a};
    }
  }
  return Merger(cdt, cuts, walls).run();
}

}  // namespace itinerix
