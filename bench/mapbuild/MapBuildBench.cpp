// Converting a generated floor plan to an area map, against reading the
// resulting map file back (the baseline, measured in the same run).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "AreaMapBuilder.h"
#include "MapFile.h"

namespace {

// Rows of rooms 8 m x 6 m, each with a 1 m pillar off its centre, and a
// corridor 2 m wide above every row: the rooms' corners sit in the middle
// of the corridors' long edges (T-junctions). Every room has 5 persons.
std::string generatePlan(int rooms) {
  const int columns = 25;
  const int rows = (rooms + columns - 1) / columns;
  std::ostringstream out;
  out << R"({"type": "FeatureCollection", "features": [)";
  const char* separator = "\n";
  const auto rectangle = [](std::ostringstream& o, double x0, double y0, double x1, double y1) {
    o << "[[" << x0 << "," << y0 << "],[" << x1 << "," << y0 << "],[" << x1 << "," << y1 << "],["
      << x0 << "," << y1 << "],[" << x0 << "," << y0 << "]]";
  };
  for (int r = 0; r < rows; ++r) {
    const double y = r * 8.0;
    for (int c = 0; c < columns && r * columns + c < rooms; ++c) {
      const double x = c * 8.0;
      out << separator
          << R"({"type":"Feature","properties":{"population":5},"geometry":{"type":"Polygon","coordinates":[)";
      rectangle(out, x, y, x + 8, y + 6);
      out << ",";
      rectangle(out, x + 3, y + 2, x + 4, y + 3);
      out << "]}}";
      separator = ",\n";
    }
    out << separator
        << R"({"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":[)";
    rectangle(out, 0, y + 6, columns * 8.0, y + 8);
    out << "]}}";
  }
  out << "\n]}\n";
  return out.str();
}

void BuildAreaMap(benchmark::State& state) {
  const std::string text = generatePlan(static_cast<int>(state.range(0)));
  std::size_t areas = 0;
  for (auto _ : state) {
    const ZUV::TimedAreaInfo map = itinerix::buildAreaMap(
        itinerix::parseFloorPlanText(text, "plan.geojson"), {}, "plan.geojson");
    areas = map.data.length();
    benchmark::DoNotOptimize(areas);
  }
  state.counters["areas"] = static_cast<double>(areas);
}

void ReadResultingMap(benchmark::State& state) {
  const std::string map = itinerix::formatMapText(itinerix::buildAreaMap(
      itinerix::parseFloorPlanText(generatePlan(static_cast<int>(state.range(0))), "plan.geojson"),
      {}, "plan.geojson"));
  for (auto _ : state) {
    benchmark::DoNotOptimize(itinerix::parseMapText(map, "map.json").data.length());
  }
}

BENCHMARK(BuildAreaMap)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadResultingMap)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
