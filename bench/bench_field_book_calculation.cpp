// The field-book calculation in its continuous kind on a full book: 9999
// records, one open traverse whose stations each take nine side shots before
// the turn to the next, every sight registered (9997 points) and reported;
// and a closed traverse of 360 stations round a polygon, each with 26 side
// shots, closed on its start with the closing angle to its first station (9723
// records), walked in the closure's three passes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/app.h"
#include "core/control.h"
#include "core/point_names.h"
#include "runtime/events.h"
#include "traverse/field_book_calculation.h"

namespace {

constexpr int kRecords = 9999;

// A sight: slope distance, zenith angle, horizontal reading (dd.mmss), target
// height, name and instrument height in their columns.
std::string Sight(char kind, double h, const std::string& name, double distance, double zenith = 90) {
  char text[96];
  std::snprintf(text, sizeof text, "%c%8.3f%9.4f%9.4f%7.3f %-8s %7.3f", kind, distance, zenith, h, 1.5,
                name.c_str(), 1.5);
  return text;
}

std::string Sight(char kind, double h, int k) { return Sight(kind, h, "S" + std::to_string(k), 20.0 + k % 7, 88.3); }

// Kind record, station, then the sights.
constexpr int kClosedStations = 360;
constexpr int kSideShotsPerStation = 26;

struct Book {
  Book() {
    char name[] = "/tmp/bench_field_book_calculation.XXXXXX";
    folder = mkdtemp(name);
    app.shell.DataFolder = folder + "/";
    app.settings.ZD = 2;
    app.cogo.ReturnMenu = 4;
    fieldbook::State& f = app.fieldbook;
    f.FieldBookRecord(1) = "1";
    f.FieldBookRecord(2) = "*ST       BS          1.500";
    for (int k = 3; k <= kRecords; ++k) {
      const bool turn = k % 10 == 0;
      f.FieldBookRecord(k) = Sight(turn ? 'T' : '\'', turn ? 180 : (k % 10) * 30.0, k);
      f.FieldBookAttribute(k) = turn ? "" : "1";
    }
    f.FieldBookCount = kRecords;
  }
  // The closed traverse: turns of 181 degrees from the back-sight, so that the
  // legs of 20 m go round once; the last turn back to ST, then the closing
  // angle to P1.
  void MakeClosedTraverse() {
    fieldbook::State& f = app.fieldbook;
    f.FieldBookRecord(1) = "4";
    int k = 2;
    auto put = [&](const std::string& record, const std::string& attribute) {
      f.FieldBookRecord(++k) = record;
      f.FieldBookAttribute(k) = attribute;
    };
    for (int station = 0; station < kClosedStations; ++station) {
      for (int shot = 1; shot <= kSideShotsPerStation; ++shot) {
        put(Sight('\'', shot * 13.0, "S" + std::to_string(k + 1), 7.0 + shot % 5), "1");
      }
      const std::string next = station + 1 < kClosedStations ? "P" + std::to_string(station + 1) : "ST";
      put(Sight('T', station == 0 ? 90 : 181, next, 20), "");
    }
    put(Sight('\'', 181, "P1", 20), "");
    f.FieldBookCount = k;
  }
  ~Book() { std::filesystem::remove_all(folder); }
  // The job of two points: the station and its back-sight.
  void ResetPoints() {
    points::Store& p = app.points;
    for (int i = 1; i <= p.PointCapacity; ++i) {
      p.SetName(i, DefaultPointName(i));
      p.SetX(i, 0);
      p.SetY(i, 0);
      p.SetZ(i, 0);
    }
    p.SetName(1, "ST");
    p.SetX(1, 1000);
    p.SetY(1, 1000);
    p.SetZ(1, 10);
    p.SetName(2, "BS");
    p.SetX(2, 1100);
    p.SetY(2, 1000);
    p.SetPointCount(2);
    p.SetNextPointNumber(3);
    p.NewPointCount = 0;
    app.lines.LineVertexCount = 0;
  }
  App app;
  std::string folder;
};

void BM_ContinuousCalculationOfAFullBook(benchmark::State& state) {
  Book book;
  for (auto _ : state) {
    state.PauseTiming();
    book.ResetPoints();
    rt::LoadScript("1\n\n\n");
    state.ResumeTiming();
    try {
      FieldBookCalculation(book.app);
    } catch (const JumpException&) {
    }
  }
  state.counters["points"] = book.app.points.PointCount() - 2;
}
BENCHMARK(BM_ContinuousCalculationOfAFullBook)->Unit(benchmark::kMillisecond);

void BM_ClosedTraverseWithSideShots(benchmark::State& state) {
  Book book;
  book.MakeClosedTraverse();
  for (auto _ : state) {
    state.PauseTiming();
    book.ResetPoints();
    rt::LoadScript("1\n\n\n\n");  // continuous, first number, simple report, result OK
    state.ResumeTiming();
    try {
      FieldBookCalculation(book.app);
    } catch (const JumpException&) {
    }
  }
  state.counters["points"] = book.app.points.PointCount() - 2;
  state.counters["records"] = book.app.fieldbook.FieldBookCount;
}
BENCHMARK(BM_ClosedTraverseWithSideShots)->Unit(benchmark::kMillisecond);

}  // namespace
