/*
 * Builds named starting inputs in two forms: whole maps, generated or hostile, go through
 * cdrInput, and hand-written octets go through structuralInput. The structural seeds share one
 * layout of twelve linked cells and vary only the first area, so each tries a single shape or
 * corruption among plain neighbours. The octets linkedCells writes must keep the order in which
 * readStructuralMap takes them.
 */
#include "SeedCorpus.h"

#include <limits>

#include "ByteReader.h"
#include "FuzzInput.h"
#include "HostileMaps.h"
#include "MapGenerator.h"
#include "StructuralMap.h"

namespace itinerix {
namespace fuzz {

namespace {

PointRef meanOf(std::uint16_t area) {
  PointRef ref;
  ref.kind = PointRef::VertexMean;
  ref.area = area;
  return ref;
}

// Asks for the way there and the way back. The areas count from zero, so a grid of 100 passes 99.
CycleParams cornerToCorner(std::uint16_t last) {
  CycleParams params;
  params.goalHeading = 1.0;
  params.queries = {Query{meanOf(0), meanOf(last)}, Query{meanOf(last), meanOf(0)}};
  return params;
}

// Octets of readStructuralMap for `count` areas with ids index + 1, the given
// shape octets, and grid-neighbour links in all four directions.
std::vector<std::uint8_t> linkedCells(int count, const std::vector<std::uint8_t>& shapeOctets,
                                      const std::vector<std::uint8_t>& extraCorruption) {
  ByteWriter out;
  // The count takes one octet, so it must not exceed 255.
  out.u8(static_cast<std::uint8_t>(count));
  for (int i = 0; i < count; ++i) {
    out.u8(0);                                 // id index + 1
    out.u8(static_cast<std::uint8_t>(i % 3));  // population
    if (i == 0) {
      // The corruption octets begin with their own count, so a caller without any passes {0} and
      // not an empty vector, which would shift everything after it.
      out.bytes(shapeOctets);
      out.bytes(extraCorruption);
    } else {
      out.u8(static_cast<std::uint8_t>(Shape::Cell));
      out.u8(0);  // no corruption
    }
    // Announces the four links that follow. Every cell gets all four directions, those on the edge
    // included.
    out.u8(4);
    for (std::uint8_t direction = 0; direction < 4; ++direction) {
      out.u8(0);  // grid neighbour
      out.u8(direction);
    }
  }
  return out.data();
}

std::vector<std::uint8_t> shape(Shape s) { return {static_cast<std::uint8_t>(s)}; }

}  // namespace

std::vector<NamedInput> seedCorpus(std::size_t maxBytes) {
  std::vector<NamedInput> seeds;
  auto add = [&](std::string name, std::vector<std::uint8_t> bytes) {
    // An input over the limit is left out whole and without notice, so a small maxBytes gives a
    // shorter corpus.
    if (bytes.size() <= maxBytes) seeds.push_back(NamedInput{std::move(name), std::move(bytes)});
  };

  for (int areas : {4, 16, 100}) {
    GridMapOptions options;
    options.areaCount = areas;
    // Tied to the number of areas, so that each grid has a fixed seed of its own.
    options.seed = static_cast<std::uint32_t>(areas);
    options.jitter = 0.15;
    options.maxDensity = 1.2;
    options.crowdedShare = 0.1;
    const ZUV::TimedAreaInfo map = generateGridMap(options);
    const CycleParams params = cornerToCorner(static_cast<std::uint16_t>(areas - 1));
    add("grid" + std::to_string(areas) + "-le", cdrInput(params, map, false));
    add("grid" + std::to_string(areas) + "-be", cdrInput(params, map, true));
  }
  for (const HostileMap& map : hostileMaps()) {
    add("hostile-" + map.name + "-le", cdrInput(map.params, map.reply, false));
    add("hostile-" + map.name + "-be", cdrInput(map.params, map.reply, true));
  }

  const CycleParams twelve = cornerToCorner(11);
  add("cells", structuralInput(twelve, linkedCells(12, shape(Shape::Cell), {0})));
  add("cells-reversed-first",
      structuralInput(twelve, linkedCells(12, shape(Shape::ReversedCell), {0})));
  add("huge-first", structuralInput(twelve, linkedCells(12, shape(Shape::Huge), {0})));
  // 3 + 0x3ff corners.
  const std::vector<std::uint8_t> regular = {static_cast<std::uint8_t>(Shape::Regular), 0xff, 0x03};
  add("regular-first", structuralInput(twelve, linkedCells(12, regular, {0})));
  {
    // First corner replaced by (NaN, +inf).
    ByteWriter corruption;
    // One entry: the corner's index in two octets, then its x and y.
    corruption.u8(1);
    corruption.u16(0);
    corruption.number(std::numeric_limits<double>::quiet_NaN());
    corruption.number(std::numeric_limits<double>::infinity());
    add("nan-corner-first",
        structuralInput(twelve, linkedCells(12, shape(Shape::Cell), corruption.data())));
  }
  {
    ByteWriter outline;
    outline.u8(static_cast<std::uint8_t>(Shape::Explicit));
    // Five corners, so exactly ten numbers must follow, as x, y pairs.
    outline.u8(5);
    for (double v : {0.0, 0.0, 10.0, 0.0, 10.0, 10.0, 0.0, 10.0, 5.0, 15.0}) outline.number(v);
    add("explicit-first", structuralInput(twelve, linkedCells(12, outline.data(), {0})));
  }
  return seeds;
}

}  // namespace fuzz
}  // namespace itinerix
