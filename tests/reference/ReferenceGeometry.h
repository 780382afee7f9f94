#ifndef ITINERIX_TESTS_REFERENCE_REFERENCEGEOMETRY_H
#define ITINERIX_TESTS_REFERENCE_REFERENCEGEOMETRY_H

namespace itinerix {
namespace reference {

// A point or free vector, written apart from the product's Vec2.
struct Point {
  double x = 0;
  double y = 0;
};

// A line in parametric form, base + t * direction; as a segment from p1 to p2
// it has base p1 and direction p2 - p1. The all-zero value is a missing border.
struct Line {
  Point direction;
  Point base;
};

double length(Point v);
// Divided by its length, computed once; a zero length leaves it unchanged.
Point normalized(Point v);
double dot(Point a, Point b);

Line lineFromBaseAndDirection(double bx, double by, double dx, double dy);
Line lineFromPoints(Point p1, Point p2);
double length(const Line& line);
Point midpoint(const Line& line);
// The same segment run from its far end.
Line reversed(const Line& line);
// Parameter on `line` where the carrier of `other` crosses it; IEEE quotient
// for parallel lines.
double intersectionParameter(const Line& line, const Line& other);
Point intersectionPoint(const Line& line, const Line& other);
// From p to the nearest point of the segment shortened by margin at both
// ends: the foot when strictly inside, else the nearer end (the far end on a
// tie or NaN).
Line linkToShortened(const Line& segment, Point p, double margin);

}  // namespace reference
}  // namespace itinerix

#endif  // ITINERIX_TESTS_REFERENCE_REFERENCEGEOMETRY_H
