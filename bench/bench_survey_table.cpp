// The land survey table at its capacity: "K.csv" of 2001 rows read (with the
// area rule), sorted and written; and 2001 parcel labels drawn with the survey
// items of the screen scene under each.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "area/area_menu.h"
#include "area/labels.h"
#include "area/survey_table.h"
#include "core/app.h"
#include "full_job.h"
#include "runtime/files.h"
#include "runtime/windows.h"
#include "ui/transform.h"

namespace {

constexpr RtWindowId kView = RtWindowId::View;
constexpr int kRows = 2001;

std::vector<area::SurveyRow> FullTable() {
  std::vector<area::SurveyRow> rows;
  area::SurveyRow scene(17);
  scene[0] = "ｸﾞﾗﾌｨｯｸ";
  scene[4] = scene[5] = scene[8] = scene[11] = "*";
  rows.push_back(scene);
  rows.push_back(area::SurveyRow(17, ""));
  rows.push_back(area::SurveyRow(17, ""));
  rows.push_back(area::SurveyRow(17, "項目"));
  // The loop adds rows until the table holds kRows. After the four heading rows above, that makes
  // 1997 data rows, with k running from 0 to 1996.
  for (int k = 0; rows.size() < kRows; ++k) {
    area::SurveyRow row(17);
    row[0] = "*";
    row[1] = "町";
    // The lot number falls as k rises: k = 0 gives "2000-0" and k = 14 gives "1986-1".
    row[4] = std::to_string(2000 - k) + "-" + std::to_string(k % 13);
    row[5] = k % 2 ? "宅地" : "畑";
    row[7] = std::to_string(100 + k) + ".5";
    row[8] = std::to_string(90 + k) + ".25";
    row[9] = "元地";
    row[11] = "所有者" + std::to_string(k);
    row[16] = "aa" + std::to_string(k + 1);
    rows.push_back(row);
  }
  return rows;
}

struct SurveyJob {
  // DataFolder is set, with its trailing slash, before anything builds the survey table's path.
  // The table file is then written one RtPrintToFile per row on handle 3 and committed, so each
  // benchmark starts from a file of kRows rows.
  SurveyJob() {
    char name[] = "/tmp/bench_survey_table.XXXXXX";
    folder = mkdtemp(name);
    app.shell.DataFolder = folder + "/";
    RtMaximizeWindow(kView);
    MeasureViewSize(app);
    FillJob(app);
    ZoomAll(app);
    area::State& a = app.area;
    area::DimensionAreaTables(a);
    const std::vector<area::SurveyRow> rows = FullTable();
    RtOpen(3, area::SurveyTablePath(app), RtFileMode::Output);
    for (const area::SurveyRow& row : rows) RtPrintToFile(3, area::SurveyFileLine(row));
    RtCommit(3);
  }
  ~SurveyJob() { std::filesystem::remove_all(folder); }
  App app;
  std::string folder;
};

// The read of ReadSurveyTable (without its parcel walk and menus), the sort and
// the write.
void BM_SurveyTableReadSortWrite(benchmark::State& state) {
  SurveyJob job;
  for (auto _ : state) {
    std::vector<std::string> fields;
    RtOpen(3, area::SurveyTablePath(job.app), RtFileMode::Input);
    std::string field;
    // Fields are collected flat until end of file; SurveyRowsOf then groups them back into rows.
    while (!RtEof(3)) {
      RtInputVars(3, field);
      fields.push_back(field);
    }
    RtClose(3);
    area::SurveyRows read = area::SurveyRowsOf(fields);
    // The area rule starts at index 4, which skips the scene row, the two blank rows and the item
    // row.
    for (size_t r = 4; r < read.rows.size(); ++r) area::ApplyAreaRule(read.rows[r]);
    SetSurveyTableRows(job.app, read.rows);
    // The sort works on a copy of the table's rows, which is then stored back before the write.
    std::vector<area::SurveyRow> rows = SurveyTableRows(job.app);
    area::SortSurveyRows(rows);
    SetSurveyTableRows(job.app, rows);
    RtOpen(3, area::SurveyTablePath(job.app), RtFileMode::Output);
    for (const area::SurveyRow& row : SurveyTableRows(job.app)) RtPrintToFile(3, area::SurveyFileLine(row));
    RtCommit(3);
  }
  // The counter reads SurveyTableRowCount as the last iteration left it.
  state.counters["rows"] = job.app.area.SurveyTableRowCount;
}
BENCHMARK(BM_SurveyTableReadSortWrite)->Unit(benchmark::kMillisecond);

void BM_DrawLabelsWithSurveyItems(benchmark::State& state) {
  SurveyJob job;
  area::State& a = job.app.area;
  SetSurveyTableRows(job.app, FullTable());
  a.LabelCount = kRows;
  // Label i sits on point i % core::kPointCapacity + 1, so points are reused from 1 whenever kRows
  // exceeds the capacity.
  for (int i = 0; i < kRows; ++i) {
    const int n = i % core::kPointCapacity + 1;
    a.LabelX(i) = job.app.points.PointX(n);
    a.LabelY(i) = job.app.points.PointY(n);
    // Each label shows field 4 of its table row. Labels 0 to 3 take row 4 instead, because rows 0
    // to 3 are headings.
    a.LabelText(i) = a.SurveyTable(i < 4 ? 4 : i)(4);
  }
  a.ParcelLabelFilter = 1;
  a.SurveyItemsOnScreen = 0;
  for (auto _ : state) DrawParcelLabels(job.app);
}
BENCHMARK(BM_DrawLabelsWithSurveyItems)->Unit(benchmark::kMillisecond);

}  // namespace
