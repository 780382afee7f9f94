/*
 * Draws the map, the planned route and a legend as one SVG document. writePlanSvg builds a Canvas,
 * which fixes the scale and the size of the picture, and passes it to the functions that write the
 * layers to the stream. SVG paints in document order, so the order of those calls decides what
 * lies on top. Labels are placed by listing the lines they should avoid and letting pickLabelBox
 * choose among a few boxes. Points with a coordinate that is not finite are left out of the
 * drawing.
 */
#include "PlanSvg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

#include "LabelPlacement.h"

namespace itinerix {
namespace {

// Sizes are in picture pixels. The map is scaled to touch one of the two limits and stay within
// the other.
constexpr double kMaxMapWidth = 1000;
constexpr double kMaxMapHeight = 640;
constexpr double kMargin = 40;  // room for markers and the heading arrow at the map edge
constexpr double kTitleHeight = 66;
// Holds the three legend rows, the last 88 pixels below the map's bottom, and the frame, which
// ends at 112.
constexpr double kLegendHeight = 124;
constexpr std::size_t kMaxLabelledAreas = 400;

const char* const kPathColour = "#1a3fb0";
const char* const kRouteColour = "#1f77d0";
const char* const kBorderColour = "#0b9a52";
const char* const kStartColour = "#2a9d2a";
const char* const kGoalColour = "#d62728";
const char* const kLinkGapStyle = "stroke=\"white\" stroke-width=\"4\"";
const char* const kLinkLineStyle = "stroke=\"#5a5a5a\" stroke-width=\"1.2\" stroke-dasharray=\"4 3\"";

// For element text and double-quoted attributes; apostrophes pass unchanged. Working byte by byte
// suits UTF-8, whose multi-byte characters contain no ASCII bytes.
std::string escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string fixed(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

bool finite(Vec2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// Colour stops from empty to the density at which the speed reaches zero.
std::string densityColour(double share) {
  struct Stop {
    double at;
    int r, g, b;
  };
  const Stop stops[3] = {{0.0, 0xf6, 0xf6, 0xef}, {0.5, 0xfd, 0xc9, 0x7a}, {1.0, 0xe3, 0x4a, 0x33}};
  // Shares outside 0..1 take the end colours. A share of 0.25 lies halfway between the first two
  // stops, u = 0.5, and gives 249.5, 223.5 and 180.5, rounded to #fae0b5.
  const double t = std::min(1.0, std::max(0.0, share));
  const Stop& a = t <= 0.5 ? stops[0] : stops[1];
  const Stop& b = t <= 0.5 ? stops[1] : stops[2];
  const double u = (t - a.at) / (b.at - a.at);
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", static_cast<int>(std::lround(a.r + (b.r - a.r) * u)),
                static_cast<int>(std::lround(a.g + (b.g - a.g) * u)), static_cast<int>(std::lround(a.b + (b.b - a.b) * u)));
  return buffer;
}

// Maps world coordinates to picture pixels with one scale for both axes, so shapes are not
// distorted. World y grows upwards and pixel y downwards, so y is measured from the map's top
// edge. Everything is computed in the constructor and does not change afterwards.
class Canvas {
 public:
  Canvas(const std::vector<Area>& areas, const PlanOptions& options) {
    // Inverted bounds: the first finite point replaces them, and if there was none minX stays
    // above maxX, which the test after the loop relies on.
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    auto include = [&](Vec2 p) {
      if (finite(p)) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
      }
    };
    for (const Area& area : areas) {
      for (Vec2 v : area.vertices) {
        include(v);
      }
    }
    // The map keeps its scale: start and goal widen the extent only when
    // there is no map to draw; outside it they are drawn at its edge.
    if (!(minX <= maxX)) {
      include(options.start);
      include(options.goal);
    }
    // Keeps the divisions below defined when all points share an x or a y.
    const double width = std::max(maxX - minX, 1e-9);
    const double height = std::max(maxY - minY, 1e-9);
    // The tighter limit wins: a map 20 wide and 10 high allows 50 and 64, so it takes 50 and is
    // drawn 1000 by 500 pixels.
    scale_ = std::min(kMaxMapWidth / width, kMaxMapHeight / height);
    minX_ = minX;
    maxY_ = maxY;
    mapWidth_ = width * scale_;
    mapHeight_ = height * scale_;
    // At least 900 pixels, which gives the title and legend room when the map is narrow; the map
    // itself stays at the left margin.
    width_ = std::max(width * scale_ + 2 * kMargin, 900.0);
    mapBottom_ = kTitleHeight + height * scale_ + 2 * kMargin;
  }

  double px(double worldX) const { return kMargin + (worldX - minX_) * scale_; }
  double py(double worldY) const { return kTitleHeight + kMargin + (maxY_ - worldY) * scale_; }
  std::string x(double worldX) const { return fixed(px(worldX)); }
  std::string y(double worldY) const { return fixed(py(worldY)); }
  std::string at(Vec2 p) const { return x(p.x) + "," + y(p.y); }
  // Whether p lies within the map's extent.
  bool onMap(Vec2 p) const {
    // The tolerance keeps a point exactly on the edge from counting as outside through rounding.
    return px(p.x) >= kMargin - 1e-6 && px(p.x) <= kMargin + mapWidth_ + 1e-6 &&
           py(p.y) >= kTitleHeight + kMargin - 1e-6 &&
           py(p.y) <= kTitleHeight + kMargin + mapHeight_ + 1e-6;
  }
  // The pixel position of p, moved into the margin round the map when it
  // lies outside.
  double edgeX(double worldX) const {
    // The limits lie half a margin beyond the map: 20 to 1060 for a map 1000 pixels wide, which
    // itself covers 40 to 1040. A point outside the map but within that band keeps its true place.
    return std::min(std::max(px(worldX), kMargin / 2), kMargin * 1.5 + mapWidth_);
  }
  double edgeY(double worldY) const {
    return std::min(std::max(py(worldY), kTitleHeight + kMargin / 2),
                    kTitleHeight + kMargin * 1.5 + mapHeight_);
  }
  // Inverse of px and py; a change to either mapping must be made here too.
  Vec2 worldOf(double pixelX, double pixelY) const {
    return Vec2(minX_ + (pixelX - kMargin) / scale_,
                maxY_ - (pixelY - kTitleHeight - kMargin) / scale_);
  }
  double width() const { return width_; }
  double mapBottom() const { return mapBottom_; }
  double height() const { return mapBottom_ + kLegendHeight; }

 private:
  double scale_ = 1;
  // World coordinates of the map's top left corner, the origin of the pixel mapping; the sizes
  // after them are in pixels.
  double minX_ = 0;
  double maxY_ = 0;
  double mapWidth_ = 0;
  double mapHeight_ = 0;
  double width_ = 0;
  double mapBottom_ = 0;
};

void writeMarker(std::ostream& os, const Canvas& canvas, Vec2 p, const char* colour, const char* letter);

// The ids defined here are used elsewhere as url(#...), so a renamed one must be changed there
// too. The gradient takes its stops from densityColour, which keeps the legend's bar in step with
// the area fills.
void writeDefs(std::ostream& os) {
  os << "<defs>\n"
     << "  <pattern id=\"unusable\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\""
        " patternTransform=\"rotate(45)\"><rect width=\"8\" height=\"8\" fill=\"#d9d9d9\"/>"
        "<line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"8\" stroke=\"#8c8c8c\" stroke-width=\"3\"/></pattern>\n"
     << "  <pattern id=\"standstill\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\""
        " patternTransform=\"rotate(-45)\"><rect width=\"8\" height=\"8\" fill=\"#b2182b\"/>"
        "<line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"8\" stroke=\"#67000d\" stroke-width=\"3\"/></pattern>\n"
     << "  <linearGradient id=\"density\"><stop offset=\"0\" stop-color=\"" << densityColour(0)
     << "\"/><stop offset=\"0.5\" stop-color=\"" << densityColour(0.5) << "\"/><stop offset=\"1\" stop-color=\""
     << densityColour(1) << "\"/></linearGradient>\n"
     << "  <marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"5\" refY=\"5\" markerWidth=\"5\" markerHeight=\"5\""
        " orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" fill=\"" << kPathColour << "\"/></marker>\n"
     << "  <marker id=\"heading\" viewBox=\"0 0 10 10\" refX=\"2\" refY=\"5\" markerWidth=\"4\" markerHeight=\"4\""
        " orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" fill=\"" << kGoalColour << "\"/></marker>\n"
     << "</defs>\n";
}

std::string areaFill(const Area& area, const PlanOptions& options) {
  if (!area.convex) {
    return "url(#unusable)";
  }
  const double density = area.getDensity();
  const double speed = options.velocity - density * options.constB;
  // Tested before the sign, because NaN <= 0 is false and the area would get a density colour.
  if (std::isnan(speed)) {
    return "url(#unusable)";
  }
  if (speed <= 0) {
    return "url(#standstill)";
  }
  // The share reaches 1 where the speed reaches 0. With velocity 0.5, ConstB 0.341 and density 0.7
  // it is 0.2387 / 0.5, about 0.48, close to the middle stop. With ConstB 0 or less crowding takes
  // off no speed, so the area is coloured as empty.
  return densityColour(options.constB > 0 ? density * options.constB / options.velocity : 0.0);
}

std::string polygonPoints(const Canvas& canvas, const std::vector<Vec2>& vertices) {
  std::string points;
  for (Vec2 v : vertices) {
    if (finite(v)) {
      points += (points.empty() ? "" : " ") + canvas.at(v);
    }
  }
  return points;
}

// The mean of the corners, not the centre of the surface, so it may fall outside a shape that is
// not convex. With no finite vertex it returns NaN, which the caller detects with finite.
Vec2 meanOf(const std::vector<Vec2>& vertices) {
  Vec2 sum;
  std::size_t count = 0;
  for (Vec2 v : vertices) {
    if (finite(v)) {
      sum.x += v.x;
      sum.y += v.y;
      ++count;
    }
  }
  return count == 0 ? Vec2(NAN, NAN) : Vec2(sum.x / count, sum.y / count);
}

// The groups that hold these labels repeat the sizes as literal font-size attributes; change both
// together, or the boxes no longer match the text.
constexpr double kIdFontSize = 13;
constexpr double kWaypointFontSize = 11;

// A label's box for a text of chars characters at the given size, centred at
// (x, y); the width is estimated from the length.
LabelBox labelBox(double x, double y, std::size_t chars, double fontSize) {
  // "id 7 (12)" has 9 characters, so at size 13 the box is 2 * 35.1 = 70.2 pixels wide and 13
  // high.
  return LabelBox{x, y, 0.3 * fontSize * static_cast<double>(chars), 0.5 * fontSize};
}

// A text element centred on the box.
void writeLabel(std::ostream& os, const LabelBox& box, double fontSize,
                const std::string& attributes, const std::string& text) {
  // SVG places text by its baseline, so it goes 0.35 of the font size below the box's centre to
  // look centred. Horizontal centring comes from the group's text-anchor. attributes is written as
  // it is and must begin with a blank unless empty.
  os << "<text x=\"" << fixed(box.cx) << "\" y=\"" << fixed(box.cy + 0.35 * fontSize) << "\""
     << attributes << ">" << escape(text) << "</text>\n";
}

void addSegment(std::vector<PixelSegment>& lines, const Canvas& canvas, Vec2 a, Vec2 b) {
  if (finite(a) && finite(b)) {
    lines.push_back(PixelSegment{canvas.px(a.x), canvas.py(a.y), canvas.px(b.x), canvas.py(b.y)});
  }
}

// The start and goal markers as two strokes across each.
void addMarkers(std::vector<PixelSegment>& lines, const Canvas& canvas,
                const PlanOptions& options) {
  for (Vec2 marker : {options.start, options.goal}) {
    if (finite(marker)) {
      // The same clamped position as in writeMarker, so a marker drawn at the edge also keeps
      // labels away.
      const double x = canvas.edgeX(marker.x);
      const double y = canvas.edgeY(marker.y);
      lines.push_back(PixelSegment{x - 10, y, x + 10, y});
      lines.push_back(PixelSegment{x, y - 10, x, y + 10});
    }
  }
}

// What a label must not cover: the path, the markers and, for waypoint
// labels, the borders crossed.
std::vector<PixelSegment> labelObstacles(const Canvas& canvas, const PlanOptions& options,
                                         const PlanResult& result, bool withBorders) {
  std::vector<PixelSegment> lines;
  const std::vector<Vec2>& w = result.waypoints;
  for (std::size_t i = 0; i + 1 < w.size(); ++i) {
    addSegment(lines, canvas, w[i], w[i + 1]);
  }
  if (withBorders) {
    for (const Line2& border : result.borders) {
      addSegment(lines, canvas, border.base,
                 Vec2(border.base.x + border.direction.x, border.base.y + border.direction.y));
    }
  }
  addMarkers(lines, canvas, options);
  return lines;
}

// direction is the whole vector from base to the other end, not a unit vector.
Vec2 endOf(const Line2& segment) {
  return Vec2(segment.base.x + segment.direction.x, segment.base.y + segment.direction.y);
}

void writeSegment(std::ostream& os, const Canvas& canvas, Vec2 a, Vec2 b, const std::string& style) {
  if (finite(a) && finite(b)) {
    os << "<line x1=\"" << canvas.x(a.x) << "\" y1=\"" << canvas.y(a.y) << "\" x2=\"" << canvas.x(b.x) << "\" y2=\""
       << canvas.y(b.y) << "\" " << style << "/>\n";
  }
}

// Layers from bottom to top: fills, outlines of the route's areas, links, id labels. The outlines
// need a pass of their own, since a neighbour's fill drawn later would cover half of the stroke.
void writeAreas(std::ostream& os, const Canvas& canvas, const std::vector<Area>& areas,
                const PlanOptions& options, const std::vector<Area>& route,
                const std::vector<PixelSegment>& obstacles) {
  std::set<int> routeIds;
  for (const Area& area : route) {
    routeIds.insert(area.getId());
  }
  os << "<g id=\"areas\" stroke=\"#4d4d4d\" stroke-width=\"0.8\">\n";
  for (const Area& area : areas) {
    os << "<polygon points=\"" << polygonPoints(canvas, area.vertices) << "\" fill=\"" << areaFill(area, options)
       << "\"><title>id " << area.getId() << ", population " << area.population << "</title></polygon>\n";
  }
  os << "</g>\n<g id=\"chain\" fill=\"none\" stroke=\"" << kRouteColour << "\" stroke-width=\"3\""
     << " stroke-linejoin=\"round\">\n";
  for (const Area& area : route) {
    os << "<polygon points=\"" << polygonPoints(canvas, area.vertices) << "\"/>\n";
  }
  // A link's border reads as an opening in the wall: a white gap with a dashed centre line.
  os << "</g>\n<g id=\"links\">\n";
  for (const Area& area : areas) {
    for (const AreaBorder& link : area.borders()) {
      // The white stroke goes first and the thinner dashes over it; the other way round it would
      // hide them.
      writeSegment(os, canvas, link.border.base, endOf(link.border), kLinkGapStyle);
      writeSegment(os, canvas, link.border.base, endOf(link.border), kLinkLineStyle);
    }
  }
  os << "</g>\n";
  // All groups are closed at this point, so returning leaves well-formed output.
  if (areas.size() > kMaxLabelledAreas) {
    return;
  }
  os << "<g id=\"ids\" font-family=\"sans-serif\" font-size=\"13\" text-anchor=\"middle\" fill=\"#6b6b6b\">\n";
  for (const Area& area : areas) {
    const Vec2 centre = meanOf(area.vertices);
    if (!finite(centre)) {
      continue;
    }
    std::ostringstream text;
    text << "id " << area.getId() << " (" << area.population << ")";
    // The centre, else a place above or below it that is still inside the area.
    std::vector<LabelBox> candidates;
    // Pixel offsets in order of preference. The centre is taken without a test, which keeps the
    // list from being empty, as pickLabelBox requires; for the others only the middle of the box
    // is tested, not its whole width.
    for (double dy : {0.0, -12.0, 12.0, -18.0, 18.0, -32.0, 32.0, -48.0, 48.0}) {
      const LabelBox box =
          labelBox(canvas.px(centre.x), canvas.py(centre.y) + dy, text.str().size(), kIdFontSize);
      if (dy == 0.0 || area.contains(canvas.worldOf(box.cx, box.cy))) {
        candidates.push_back(box);
      }
    }
    const bool onRoute = routeIds.count(area.getId()) != 0;
    writeLabel(os, candidates[pickLabelBox(candidates, obstacles, 4)], kIdFontSize,
               onRoute ? " font-weight=\"bold\" fill=\"#0d3d80\"" : "", text.str());
  }
  os << "</g>\n";
}

// Later groups paint over earlier ones: the path over the borders, waypoint circles over the path,
// start and goal on top.
void writeRoute(std::ostream& os, const Canvas& canvas, const PlanOptions& options, const PlanResult& result) {
  os << "<g id=\"crossed-borders\" stroke=\"" << kBorderColour << "\" stroke-width=\"6\" stroke-linecap=\"round\""
     << " stroke-opacity=\"0.8\">\n";
  for (const Line2& border : result.borders) {
    writeSegment(os, canvas, border.base, endOf(border), "");
  }
  os << "</g>\n<g id=\"path\" stroke=\"" << kPathColour << "\" stroke-width=\"2.5\">\n";
  const std::vector<Vec2>& w = result.waypoints;
  for (std::size_t i = 0; i + 1 < w.size(); ++i) {
    writeSegment(os, canvas, w[i], w[i + 1], "");
    // An invisible line to the midpoint carries the arrowhead, since marker-end sits at the end of
    // a line. The line's zero opacity does not reach the marker.
    writeSegment(os, canvas, w[i], Vec2((w[i].x + w[i + 1].x) / 2, (w[i].y + w[i + 1].y) / 2),
                 "stroke-opacity=\"0\" marker-end=\"url(#arrow)\"");
  }
  os << "</g>\n<g id=\"waypoints\" font-family=\"sans-serif\" font-size=\"11\" text-anchor=\"middle\">\n";
  const std::vector<PixelSegment> obstacles = labelObstacles(canvas, options, result, true);
  // The first and last waypoints get no circle or number, as the ends have the start and goal
  // markers. Numbering therefore begins at W1, and a path of two points gets no labels.
  for (std::size_t i = 1; i + 1 < w.size(); ++i) {
    if (finite(w[i])) {
      const double x = canvas.px(w[i].x);
      const double y = canvas.py(w[i].y);
      os << "<circle cx=\"" << fixed(x) << "\" cy=\"" << fixed(y) << "\" r=\"5\" fill=\"white\""
         << " stroke=\"" << kPathColour << "\" stroke-width=\"2\"/>\n";
      // Round the waypoint, off the path and the border it lies on.
      const std::string text = "W" + std::to_string(i);
      std::vector<LabelBox> candidates;
      for (const Vec2 offset : {Vec2(0, -14), Vec2(0, 14), Vec2(16, 0), Vec2(-16, 0), Vec2(14, -12),
                                Vec2(-14, -12), Vec2(14, 12), Vec2(-14, 12)}) {
        candidates.push_back(labelBox(x + offset.x, y + offset.y, text.size(), kWaypointFontSize));
      }
      writeLabel(os, candidates[pickLabelBox(candidates, obstacles, 3)], kWaypointFontSize,
                 std::string(" fill=\"") + kPathColour + "\" font-weight=\"bold\"", text);
    }
  }
  os << "</g>\n";
  os << "<g id=\"start-goal\" font-family=\"sans-serif\" font-size=\"11\" font-weight=\"bold\" text-anchor=\"middle\""
     << " fill=\"white\">\n";
  if (finite(options.goal)) {
    // The heading arrow has the same length in pixels whatever the map's scale.
    const double gx = canvas.edgeX(options.goal.x);
    const double gy = canvas.edgeY(options.goal.y);
    // 30 pixels along the heading; the sine is subtracted because pixel y grows downwards, so 0
    // points right and pi / 2 up. Drawn before the marker, whose circle covers the arrow's base.
    os << "<line x1=\"" << fixed(gx) << "\" y1=\"" << fixed(gy) << "\" x2=\""
       << fixed(gx + 30 * std::cos(options.goalHeading)) << "\" y2=\"" << fixed(gy - 30 * std::sin(options.goalHeading))
       << "\" stroke=\"" << kGoalColour << "\" stroke-width=\"3\" marker-end=\"url(#heading)\"/>\n";
  }
  writeMarker(os, canvas, options.start, kStartColour, "S");
  writeMarker(os, canvas, options.goal, kGoalColour, "G");
  os << "</g>\n";
}

void writeMarker(std::ostream& os, const Canvas& canvas, Vec2 p, const char* colour, const char* letter) {
  if (finite(p)) {
    const std::string x = fixed(canvas.edgeX(p.x));
    const std::string y = fixed(canvas.edgeY(p.y));
    os << "<circle cx=\"" << x << "\" cy=\"" << y << "\" r=\"9\" fill=\"" << colour
       << "\" stroke=\"white\" stroke-width=\"1.5\"/>\n<text x=\"" << x << "\" y=\"" << y
       << "\" dy=\"4\">" << letter << "</text>\n";
    if (!canvas.onMap(p)) {
      // Drawn at the map's edge; the text, running towards the map, says
      // where it really is.
      const bool rightHalf = canvas.edgeX(p.x) > canvas.width() / 2;
      const bool lowerHalf = canvas.edgeY(p.y) > (kTitleHeight + canvas.mapBottom()) / 2;
      os << "<text x=\"" << fixed(canvas.edgeX(p.x) + (rightHalf ? 9 : -9)) << "\" y=\"" << y
         << "\" dy=\"" << (lowerHalf ? -14 : 24) << "\" text-anchor=\""
         << (rightHalf ? "end" : "start") << "\" fill=\"" << colour << "\">(" << p.x << ", " << p.y
         << ") outside the map</text>\n";
    }
  }
}

std::string summary(const PlanResult& result) {
  std::ostringstream text;
  text << toString(result.status);
  if (result.status == PlanStatus::Planned) {
    // Leaves out the two ends, as the drawing does: 5 points read as 3 waypoints. The count is
    // unsigned, so a planned result must hold at least two points.
    text << ", " << (result.waypoints.size() - 2) << " waypoints, ";
    if (result.route.empty()) {
      text << "start and goal share one area";
    } else {
      text << "chain of " << result.route.size() << " areas";
    }
  }
  return text.str();
}

// The ids of the chain, shortened in the middle when they would not fit a line.
std::string chainText(const PlanResult& result) {
  constexpr std::size_t kShown = 9;
  const std::vector<Area>& route = result.route;
  std::ostringstream text;
  text << "area chain:";
  for (std::size_t i = 0; i < route.size(); ++i) {
    // With 20 areas the first 9 are written, then at i = 9 the dots, and i jumps to 11 for the
    // last 9. Up to 18 areas are written in full.
    if (route.size() > 2 * kShown && i == kShown) {
      text << " \u2192 \u2026";
      i = route.size() - kShown;
    }
    text << (i == 0 ? " " : " \u2192 ") << route[i].getId();
  }
  return text.str();
}

void writeTitle(std::ostream& os, const std::string& title, const PlanOptions& options, const PlanResult& result) {
  std::ostringstream parameters;
  parameters << "start (" << options.start.x << ", " << options.start.y << "), goal (" << options.goal.x << ", "
             << options.goal.y << ", heading " << options.goalHeading << ");  RobotVelocity " << options.velocity
             << ", ConstB " << options.constB << ", RobotSafetyRadius " << options.safetyRadius;
  os << "<text x=\"" << kMargin << "\" y=\"20\" font-family=\"sans-serif\" font-size=\"15\" font-weight=\"bold\">"
     << escape(title) << " \u2014 " << escape(summary(result)) << "</text>\n"
     << "<text x=\"" << kMargin << "\" y=\"40\" font-family=\"sans-serif\" font-size=\"12\" fill=\"#444\">"
     << escape(parameters.str()) << "</text>\n";
  if (!result.route.empty()) {
    os << "<text x=\"" << kMargin << "\" y=\"58\" font-family=\"sans-serif\" font-size=\"12\" fill=\"" << kRouteColour
       << "\">" << escape(chainText(result)) << "</text>\n";
  }
}

// Three rows of symbols under the map, laid out left to right; the text width
// is estimated from its length.
class LegendRow {
 public:
  // y is the middle line of the row; x_ starts at the margin and each symbol moves it on, so the
  // order of calls is the order in the row. The stream is held by reference and must outlive the
  // row.
  LegendRow(std::ostream& os, double y) : os_(os), y_(y) {}

  void box(const std::string& fill, const std::string& stroke, const std::string& text) {
    os_ << "<rect x=\"" << fixed(x_) << "\" y=\"" << fixed(y_ - 7) << "\" width=\"24\" height=\"14\" fill=\"" << fill
        << "\" " << stroke << "/>\n";
    label(24, text);
  }
  void bar(const std::string& text) {
    os_ << "<rect x=\"" << fixed(x_) << "\" y=\"" << fixed(y_ - 7) << "\" width=\"120\" height=\"14\""
        << " fill=\"url(#density)\" stroke=\"#666\"/>\n";
    label(120, text);
  }
  void line(const std::string& style, const std::string& text) {
    os_ << "<line x1=\"" << fixed(x_) << "\" y1=\"" << fixed(y_) << "\" x2=\"" << fixed(x_ + 22) << "\" y2=\"" << fixed(y_)
        << "\" " << style << "/>\n";
    label(30, text);
  }
  void dot(const std::string& style, double radius, const std::string& text) {
    os_ << "<circle cx=\"" << fixed(x_ + radius) << "\" cy=\"" << fixed(y_) << "\" r=\"" << radius << "\" " << style
        << "/>\n";
    label(2 * radius, text);
  }
  // Minus 6 cancels the gap that label adds after a symbol, so the text starts at x_.
  void note(const std::string& text) { label(-6, text); }
  void goal(const std::string& text) {
    os_ << "<circle cx=\"" << fixed(x_ + 8) << "\" cy=\"" << fixed(y_) << "\" r=\"8\" fill=\"" << kGoalColour
        << "\"/>\n<line x1=\"" << fixed(x_ + 8) << "\" y1=\"" << fixed(y_) << "\" x2=\"" << fixed(x_ + 34) << "\" y2=\""
        << fixed(y_) << "\" stroke=\"" << kGoalColour << "\" stroke-width=\"3\" marker-end=\"url(#heading)\"/>\n";
    // 44 pixels cover the line's end at 34 and the arrowhead, which reaches about 10 further.
    label(44, text);
  }

 private:
  void label(double swatchWidth, const std::string& text) {
    os_ << "<text x=\"" << fixed(x_ + swatchWidth + 6) << "\" y=\"" << fixed(y_ + 4) << "\">" << escape(text)
        << "</text>\n";
    // Symbol, gap, estimated text width and space before the next symbol: "start" after its dot
    // takes 16 + 6 + 31.5 + 20 = 73.5 pixels.
    x_ += swatchWidth + 6 + 6.3 * static_cast<double>(text.size()) + 20;
  }

  std::ostream& os_;
  double y_;
  double x_ = kMargin;
};

void writeLegend(std::ostream& os, const Canvas& canvas, const PlanOptions& options) {
  const double top = canvas.mapBottom() + 8;
  std::ostringstream limit;
  // The density at which velocity - density * ConstB is 0: 0.5 / 0.341 prints as 1.46628, the
  // right end of the bar.
  limit << options.velocity / options.constB;
  os << "<g id=\"legend\" font-family=\"sans-serif\" font-size=\"12\" fill=\"#222\">\n"
     << "<rect x=\"" << kMargin - 8 << "\" y=\"" << fixed(top - 6) << "\" width=\""
     << fixed(canvas.width() - 2 * kMargin + 16) << "\" height=\"" << kLegendHeight - 14
     << "\" fill=\"white\" stroke=\"#bbb\"/>\n";
  // Rows are 32 pixels apart; kLegendHeight must grow with another row.
  LegendRow first(os, top + 16);
  first.bar("crowd density 0 to " + limit.str() + " (speed falls to 0)");
  first.box("url(#standstill)", "", "speed <= 0: never left");
  first.box("url(#unusable)", "", "fails the convexity test");
  LegendRow second(os, top + 48);
  second.note("id N (P): area id, population");
  second.box("none", std::string("stroke=\"") + kRouteColour + "\" stroke-width=\"3\"", "area chain");
  second.line(kLinkLineStyle, "link border (door)");
  second.line(std::string("stroke=\"") + kBorderColour + "\" stroke-width=\"6\" stroke-opacity=\"0.8\"", "border crossed");
  LegendRow third(os, top + 80);
  third.line(std::string("stroke=\"") + kPathColour + "\" stroke-width=\"2.5\" marker-end=\"url(#arrow)\"", "path");
  third.dot(std::string("fill=\"white\" stroke=\"") + kPathColour + "\" stroke-width=\"2\"", 5, "waypoint Wn");
  third.dot(std::string("fill=\"") + kStartColour + "\"", 8, "start");
  third.goal("goal, heading");
  os << "</g>\n";
}

}  // namespace

void writePlanSvg(std::ostream& os, const std::string& title, const std::vector<Area>& areas,
                  const PlanOptions& options, const PlanResult& result) {
  const Canvas canvas(areas, options);
  os << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
     << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << fixed(canvas.width()) << "\" height=\""
     << fixed(canvas.height()) << "\" viewBox=\"0 0 " << fixed(canvas.width()) << " " << fixed(canvas.height()) << "\">\n"
     << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  writeDefs(os);
  writeTitle(os, title, options, result);
  // Before writeRoute, so the path covers the areas. Area ids avoid the path and markers only,
  // hence false for the borders.
  writeAreas(os, canvas, areas, options, result.route,
             labelObstacles(canvas, options, result, false));
  writeRoute(os, canvas, options, result);
  writeLegend(os, canvas, options);
  os << "</svg>\n";
}

}  // namespace itinerix
