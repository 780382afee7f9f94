/*
 * Implements an area as a polygon with an id and a list of borders in insertion order. Lookups
 * scan that list, so when several borders name one neighbour, the order of adding decides which
 * one answers.
 */
#include "planner/Area.h"

#include <utility>

namespace itinerix {

Area::Area(int id, std::vector<Vec2> corners) : Polygon2(std::move(corners)), m_id(id) {}

Area& Area::operator=(Area&& other) noexcept {
  // Moves only the Polygon2 part, so the id, population and borders of other are still intact for
  // the lines below.
  Polygon2::operator=(std::move(other));
  population = other.population;
  m_id = other.m_id;
  m_borders = std::move(other.m_borders);
  return *this;
}

void Area::addBorder(int neighbourId, Line2 border) {
  m_borders.push_back(AreaBorder{neighbourId, border});
}

void Area::reserveBorders(std::size_t count) { m_borders.reserve(count); }

bool Area::hasBorder(int neighbourId) const {
  for (const AreaBorder& entry : m_borders) {
    if (entry.neighbourId == neighbourId) {
      return true;
    }
  }
  return false;
}

Line2 Area::getBorder(int neighbourId) const {
  for (const AreaBorder& entry : m_borders) {
    if (entry.neighbourId == neighbourId) {
      return entry.border;
    }
  }
  return Line2();
}

Line2 Area::getBorder(const Area& neighbour) const { return getBorder(neighbour.getId()); }

double Area::getBorderDistance(int idA, int idB) const {
  const AreaBorder* lastA = nullptr;
  const AreaBorder* lastB = nullptr;
  // There is no early exit: later entries overwrite earlier ones, which leaves the last match.
  // With idA == idB both pointers end on the same entry.
  for (const AreaBorder& entry : m_borders) {
    if (entry.neighbourId == idA) {
      lastA = &entry;
    }
    if (entry.neighbourId == idB) {
      lastB = &entry;
    }
  }
  if (lastA == nullptr || lastB == nullptr) {
    return 0;
  }
  return Line2::fromPoints(lastA->border.midpoint(), lastB->border.midpoint()).length();
}

double Area::getDensity() const { return static_cast<double>(population) / surfaceArea; }

}  // namespace itinerix
