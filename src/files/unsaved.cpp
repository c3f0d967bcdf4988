#include "files/unsaved.h"

#include <algorithm>
#include <any>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <span>
#include <type_traits>
#include <vector>

#include "core/app.h"
#include "core/constants.h"
#include "core/point_names.h"
#include "core/work_files.h"
#include "files/file_dialogs.h"
#include "runtime/file_look.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/termination.h"
#include "runtime/text.h"

namespace {

// The checking build (assertions on) holds what the counters say against a
// comparison of the whole job at every question (UpdateTerminationNote).
#ifdef NDEBUG
constexpr bool kCheckingBuild = false;
#else
constexpr bool kCheckingBuild = true;
#endif

bool HoldsOnlyLineEnds(std::string_view bytes) {
  return bytes.find_first_not_of(" \r\n") == std::string_view::npos;
}

// What the work file holds worth keeping, read again only when the file
// changed since it was last read: this run put a file in place since, or the
// file stands otherwise (another program, or an append, wrote it).
const std::string& WorkFileKept(const App& app, std::string_view name, files::WorkFileSeen& seen) {
  const std::string path = core::WorkFilePath(app, name);
  const RtFileStamp stamp = RtStampOf(path);
  const unsigned long placed = RtFilesPlaced();
  if (seen.known && seen.stamp == stamp && seen.placed == placed) return seen.bytes;
  std::string bytes = rt::LookAtFile(path);
  if (HoldsOnlyLineEnds(bytes)) bytes.clear();
  seen = {true, stamp, placed, std::move(bytes)};
  return seen.bytes;
}

// ---- The job's and the field book's changes, from what their tables handed out ----

// A take of what the tables handed out: the whole round, or only what came
// since the last take.
enum class Take { Round, New };

// Takes what `table` handed out (as `take` says) and, when it is `judged`,
// calls `each` with each element not yet visited in this take; counts what it
// went over.
template <typename Table, typename F>
void TakeFrom(const Table& table, Take take, bool judged, files::ElementsVisited& visited, files::ChangesSinceSave& c,
              F each) {
  std::span<const int> list = table.TakeNewlyHandedOut();
  if (!judged) return;
  if (take == Take::Round) list = table.HandedOut();
  c.elementsTaken += list.size();
  for (const int i : list) {
    if (visited.First(i)) each(i);
  }
}

// Each of the connection lines' tables (of `app`, const or not). The point
// table's columns are the point table's own: it gives them to read
// (points::Table::ForEachColumn) and starts their rounds and baselines itself.
template <typename A, typename F>
void ForEachLineTable(A& app, F each) {
  auto& l = app.lines;
  each(l.LinePointNumber), each(l.LinePointName), each(l.LineLayer), each(l.LineType), each(l.LineArc);
}

template <typename A, typename F>
void ForEachBookTable(A& app, F each) {
  each(app.fieldbook.FieldBookRecord), each(app.fieldbook.FieldBookAttribute);
}

unsigned JobShapes(const App& app) {
  unsigned shapes = 0;
  const auto add = [&](const auto& table) { shapes += table.Reshapes(); };
  app.points.ForEachColumn(add);
  ForEachLineTable(app, add);
  return shapes;
}

unsigned BookShapes(const App& app) {
  return app.fieldbook.FieldBookRecord.Reshapes() + app.fieldbook.FieldBookAttribute.Reshapes();
}

// The points that may be in use: 1 to the table's capacity.
int PointLimit(const App& app) {
  const points::Store& p = app.points;
  return std::max(0, std::min(RtWhole(p.PointCapacity), p.TableBound()));
}

int VertexCount(const App& app) {
  const cad::Lines& l = app.lines;
  return std::clamp(RtWhole(l.LineVertexCount), 0, l.LineType.Bound());
}

int RecordCount(const App& app) {
  const fieldbook::State& f = app.fieldbook;
  return std::clamp(RtWhole(f.FieldBookCount), 0, f.FieldBookRecord.Bound());
}

// The set holds `i` exactly when `in`.
void Keep(std::set<int>& set, int i, bool in) {
  if (in) {
    set.insert(i);
  } else {
    set.erase(i);
  }
}

void NotePointInUse(const App& app, files::ChangesSinceSave& c, int i) {
  const bool inUse = !IsFreePoint(app, i);
  char& was = c.pointInUse[static_cast<size_t>(i)];
  c.pointsInUse += (inUse ? 1 : 0) - (was != 0 ? 1 : 0);
  was = inUse ? 1 : 0;
}

// Which points are in use, made anew for tables of another shape or cleared
// whole; true when it was made anew.
bool CountPointsInUse(const App& app, files::ChangesSinceSave& c) {
  const points::Store& p = app.points;
  unsigned shape = 0;
  p.ForEachColumn([&](const auto& column) { shape += column.Reshapes() + column.Clears(); });
  const size_t size = static_cast<size_t>(PointLimit(app)) + 1;
  if (c.pointShape == shape && c.pointInUse.size() == size) return false;
  c.pointShape = shape;
  c.pointInUse.assign(size, 0);
  c.pointsInUse = 0;
  for (int i = 1; i < static_cast<int>(size); ++i) NotePointInUse(app, c, i);
  return true;
}

// A point differs from the save when one of its values does and it is in use
// now or was then (`inUseThen` tells): a free point's other values are nobody's.
template <typename F>
bool PointCountsAsChanged(bool valuesDiffer, bool inUseNow, F inUseThen) {
  return valuesDiffer && (inUseNow || inUseThen());
}

bool PointChanged(const App& app, int i, bool inUse) {
  const points::Store& p = app.points;
  bool changed = false;
  p.ForEachColumn([&](const auto& column) { changed = changed || column.Changed(i); });
  return PointCountsAsChanged(changed, inUse, [&] {
    return !(p.XColumn().Baseline(i) == 0 && p.NameColumn().Baseline(i) == DefaultPointName(i));
  });
}

// The first vertex whose value in `table` counts: every main-menu pass makes
// vertex 1 a polyline start, so its type is no change.
template <typename Table>
int FirstJudgedVertex(const cad::Lines& l, const Table& table) {
  return static_cast<const void*>(&table) == static_cast<const void*>(&l.LineType) ? 2 : 1;
}

bool VertexChanged(const App& app, int v) {
  bool changed = false;
  ForEachLineTable(app, [&](const auto& table) {
    changed = changed || (v >= FirstJudgedVertex(app.lines, table) && table.Changed(v));
  });
  return changed;
}

// Takes in what the tables handed out. At a question only what came since the
// last take: no reference to an element is held across a question, so every
// write since came through a hand-out since. The round's whole list again where
// the judgement decides (the end's and the read's questions) and where the
// round ends, so that even a reference held across a question is seen there.
void TakeHandedOut(const App& app, Take take) {
  files::ChangesSinceSave& c = app.job.Changes;
  const fieldbook::State& f = app.fieldbook;
  // A count made anew knows which points are in use: the elements are needed
  // only to compare with a save.
  const bool recounted = CountPointsInUse(app, c);
  const int limit = PointLimit(app);
  const auto takePoint = [&](int i) {
    if (i < 1 || i > limit) return;
    if (!recounted) NotePointInUse(app, c, i);
    if (c.jobSaved) Keep(c.pointsChanged, i, PointChanged(app, i, c.pointInUse[static_cast<size_t>(i)] != 0));
  };
  c.pointsVisited.NextTake();
  app.points.ForEachColumn([&](const auto& column) {
    TakeFrom(column, take, !recounted || c.jobSaved, c.pointsVisited, c, takePoint);
  });
  const auto takeVertex = [&](int v) { Keep(c.verticesChanged, v, v >= 1 && VertexChanged(app, v)); };
  c.verticesVisited.NextTake();
  ForEachLineTable(app, [&](const auto& table) { TakeFrom(table, take, c.jobSaved, c.verticesVisited, c, takeVertex); });
  const auto takeRecord = [&](int i) {
    Keep(c.recordsChanged, i, i >= 1 && (f.FieldBookRecord.Changed(i) || f.FieldBookAttribute.Changed(i)));
  };
  c.recordsVisited.NextTake();
  ForEachBookTable(app, [&](const auto& table) { TakeFrom(table, take, c.bookSaved, c.recordsVisited, c, takeRecord); });
}

// The first element of `changed` from 1 to `count`; 0 for none.
int FirstUpTo(const std::set<int>& changed, int count) {
  const auto first = changed.lower_bound(1);
  return first != changed.end() && *first <= count ? *first : 0;
}

// The job file and the connection-line file beside it ("" for none).
std::array<std::string, 2> JobFilePaths(const std::string& jobFile) {
  if (jobFile.empty()) return {};
  const files::JobPath parts = files::SplitJobPath(jobFile);
  return {jobFile, parts.folder + parts.name + ".SEN"};
}

// How the job file and the connection-line file beside it stand.
std::array<RtFileStanding, 2> JobFileStanding(const std::string& jobFile) {
  const std::array<std::string, 2> paths = JobFilePaths(jobFile);
  return {RtStandingOf(paths[0]), RtStandingOf(paths[1])};
}

// Whether the job's files still stand as when the job was last saved to them
// or read from them, by the rule of the change check (RtStillStands).
bool JobFilesStandAsSaved(const files::JobFiles& job) {
  const std::array<std::string, 2> paths = JobFilePaths(job.SavedJobFile);
  return RtStillStands(paths[0], job.SavedJobStanding[0]) && RtStillStands(paths[1], job.SavedJobStanding[1]);
}

// What of the job and the field book no element decides: their counts, and
// whether each still stands as saved but for its elements (a save or read to
// compare with, tables of the same shapes, the same count; for the job, its
// file as it stood then: a job file written over since, by a block or another
// program, holds the job no more).
struct Standing {
  int vertices = 0;
  bool jobAsSaved = false;
  int records = 0;
  bool bookAsSaved = false;
};

Standing StandingOf(const App& app) {
  const files::JobFiles& job = app.job;
  const files::ChangesSinceSave& c = job.Changes;
  Standing s;
  s.vertices = VertexCount(app);
  s.jobAsSaved = c.jobSaved && c.jobShapes == JobShapes(app) && s.vertices == c.savedVertexCount &&
                 JobFilesStandAsSaved(job);
  s.records = RecordCount(app);
  s.bookAsSaved = c.bookSaved && c.bookShapes == BookShapes(app) && s.records == c.savedRecordCount;
  return s;
}

// The verdicts on the job and the field book from what the takes kept: the
// points in use, and the points, vertices and records that differ.
files::UnsavedChanges CountedVerdicts(const App& app, const Standing& s) {
  const files::ChangesSinceSave& c = app.job.Changes;
  files::UnsavedChanges unsaved;
  unsaved.job = (c.pointsInUse > 0 || s.vertices > 0) &&
                (!s.jobAsSaved || !c.pointsChanged.empty() || FirstUpTo(c.verticesChanged, s.vertices) != 0);
  unsaved.fieldBook = s.records > 0 && (!s.bookAsSaved || FirstUpTo(c.recordsChanged, s.records) != 0);
  return unsaved;
}

// ---- The checking build's comparison of the whole job with its save ----

template <typename T>
void KeepWhole(files::WholeSave& whole, const RtWatchedTable<T>& table) {
  const std::span<const T> values = table.Values();
  whole.tables.emplace_back(static_cast<const void*>(&table), std::vector<T>(values.begin(), values.end()));
}

// The values `table` held at the save: its copy in `whole`, or none when none
// was kept (no save to compare with).
template <typename T>
const std::vector<T>* SavedWhole(const files::WholeSave& whole, const RtWatchedTable<T>& table) {
  for (const auto& [key, values] : whole.tables) {
    if (key == static_cast<const void*>(&table)) return std::any_cast<std::vector<T>>(&values);
  }
  return nullptr;
}

// The whole copy of `table` dropped, where one is kept.
template <typename T>
void ForgetWhole(files::WholeSave& whole, const RtWatchedTable<T>& table) {
  std::erase_if(whole.tables, [&](const auto& kept) { return kept.first == static_cast<const void*>(&table); });
}

// The first element from `from` (1 on) to `to` whose value in `table` is not
// its value in `saved`; 0 for none. Numbers are compared bit for bit, a run at once.
template <typename T>
int FirstDifference(const RtWatchedTable<T>& table, const std::vector<T>& saved, int from, int to) {
  const std::span<const T> now = table.Values();
  to = std::min({to, static_cast<int>(now.size()) - 1, static_cast<int>(saved.size()) - 1});
  if (from > to) return 0;
  const auto k = static_cast<size_t>(from);
  const size_t count = static_cast<size_t>(to - from) + 1;
  if constexpr (std::is_arithmetic_v<T>) {
    if (std::memcmp(now.data() + k, saved.data() + k, count * sizeof(T)) == 0) return 0;
  }
  for (int i = from; i <= to; ++i) {
    if (!RtSameValue(now[static_cast<size_t>(i)], saved[static_cast<size_t>(i)])) return i;
  }
  return 0;
}

// The default names of points 0 to `limit`, made once for the table's size.
const std::vector<std::string>& DefaultNames(files::WholeSave& whole, int limit) {
  if (whole.defaultNames.size() != static_cast<size_t>(limit) + 1) {
    whole.defaultNames.resize(static_cast<size_t>(limit) + 1);
    for (int i = 0; i <= limit; ++i) whole.defaultNames[static_cast<size_t>(i)] = DefaultPointName(i);
  }
  return whole.defaultNames;
}

// The first point in use (IsFreePoint's rule over the whole columns); 0 for none.
int FirstPointInUse(const App& app, files::WholeSave& whole) {
  const int limit = PointLimit(app);
  const std::vector<std::string>& defaults = DefaultNames(whole, limit);
  const std::span<const double> xs = app.points.XColumn().Values();
  const std::span<const std::string> names = app.points.NameColumn().Values();
  for (size_t i = 1; i <= static_cast<size_t>(limit); ++i) {
    if (xs[i] != 0 || names[i] != defaults[i]) return static_cast<int>(i);
  }
  return 0;
}

// The job's tables kept whole as they are at its save, with the points in use then.
void KeepWholeJob(const App& app, files::WholeSave& whole) {
  const auto keep = [&](const auto& table) {
    ForgetWhole(whole, table);
    KeepWhole(whole, table);
  };
  app.points.ForEachColumn(keep);
  ForEachLineTable(app, keep);
  const int limit = PointLimit(app);
  whole.pointInUse.assign(static_cast<size_t>(limit) + 1, 0);
  for (int i = 1; i <= limit; ++i) whole.pointInUse[static_cast<size_t>(i)] = IsFreePoint(app, i) ? 0 : 1;
}

// The first point of 1 to the limit that counts as changed against the whole
// copy of the save (PointCountsAsChanged); 0 for none.
int FirstPointChangedInWhole(const App& app, const files::WholeSave& whole) {
  const int limit = std::min(PointLimit(app), static_cast<int>(whole.pointInUse.size()) - 1);
  int first = 0;
  app.points.ForEachColumn([&](const auto& column) {
    const auto* saved = SavedWhole(whole, column);
    if (saved == nullptr) return;
    for (int i = FirstDifference(column, *saved, 1, limit); i != 0 && (first == 0 || i < first);
         i = FirstDifference(column, *saved, i + 1, limit)) {
      if (PointCountsAsChanged(true, !IsFreePoint(app, i), [&] { return whole.pointInUse[static_cast<size_t>(i)] != 0; })) {
        first = i;
      }
    }
  });
  return first;
}

// The first element of 1 (or FirstJudgedVertex) to `to` of which a table that
// `forEach` goes over holds another value than its whole copy; 0 for none.
template <typename ForEach>
int FirstChangedInWhole(const App& app, const files::WholeSave& whole, ForEach forEach, int to) {
  int first = 0;
  forEach(app, [&](const auto& table) {
    const auto* saved = SavedWhole(whole, table);
    if (saved == nullptr) return;
    const int i = FirstDifference(table, *saved, FirstJudgedVertex(app.lines, table), to);
    if (i != 0 && (first == 0 || i < first)) first = i;
  });
  return first;
}

// The job's and the field book's verdicts made again from every element of
// their tables against the whole copy of their save, each with what decided it
// ("point 3", "vertex 2", "record 1"; "" when no element did).
struct WholeVerdicts {
  files::UnsavedChanges unsaved;
  std::string jobWhy;
  std::string bookWhy;
};

std::string Named(std::string_view kind, int element) {
  return element != 0 ? std::string(kind) + " " + std::to_string(element) : "";
}

WholeVerdicts WholeVerdictsOf(const App& app, const Standing& s) {
  files::WholeSave& whole = app.job.Changes.whole;
  WholeVerdicts v;
  int point = 0;
  int vertex = 0;
  if (s.jobAsSaved) {
    point = FirstPointChangedInWhole(app, whole);
    const auto lines = [](const App& a, const auto& each) { ForEachLineTable(a, each); };
    if (point == 0) vertex = FirstChangedInWhole(app, whole, lines, s.vertices);
  }
  const bool jobDiffers = !s.jobAsSaved || point != 0 || vertex != 0;
  v.unsaved.job = jobDiffers && (s.vertices > 0 || FirstPointInUse(app, whole) != 0);
  v.jobWhy = point != 0 ? Named("point", point) : Named("vertex", vertex);
  if (s.records > 0 && s.bookAsSaved) {
    const auto book = [](const App& a, const auto& each) { ForEachBookTable(a, each); };
    v.bookWhy = Named("record", FirstChangedInWhole(app, whole, book, s.records));
  }
  v.unsaved.fieldBook = s.records > 0 && (!s.bookAsSaved || !v.bookWhy.empty());
  return v;
}

// Stops the program when the counters' verdict on `what` is not the whole
// tables' verdict, naming both.
void StopOnDisagreement(std::string_view what, bool counted, const std::string& countedWhy, bool whole,
                        const std::string& wholeWhy) {
  if (counted == whole) return;
  const auto verdict = [](bool changed, const std::string& why) {
    return std::string(changed ? "changed" : "not changed") + (why.empty() ? "" : " (" + why + ")");
  };
  std::fprintf(stderr,
               "krn: the unsaved-changes counters say %.*s %s since the save, a comparison of the whole tables "
               "says %s: an element was written through a reference held across a question\n",
               static_cast<int>(what.size()), what.data(), verdict(counted, countedWhy).c_str(),
               verdict(whole, wholeWhy).c_str());
  std::abort();
}

// The check at a question: what the counters say against a comparison of the
// whole job and field book with their saves. The two differ only where an
// element was written through a reference held across a question (or a save),
// which no take saw.
void CheckCountersAgainstWholeTables(const App& app, const files::UnsavedChanges& counted) {
  const Standing s = StandingOf(app);
  const WholeVerdicts whole = WholeVerdictsOf(app, s);
  const files::ChangesSinceSave& c = app.job.Changes;
  const int point = c.pointsChanged.empty() ? 0 : *c.pointsChanged.begin();
  StopOnDisagreement("the job's points and lines are", counted.job,
                     point != 0 ? Named("point", point) : Named("vertex", FirstUpTo(c.verticesChanged, s.vertices)),
                     whole.unsaved.job, whole.jobWhy);
  StopOnDisagreement("the field book is", counted.fieldBook, Named("record", FirstUpTo(c.recordsChanged, s.records)),
                     whole.unsaved.fieldBook, whole.bookWhy);
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : "、") + parts[i];
  return text;
}

std::string ItemsText(const files::UnsavedChanges& unsaved) {
  std::vector<std::string> items;
  if (unsaved.job) items.emplace_back("座標・結線");
  if (unsaved.parcels) items.emplace_back("画地");
  if (unsaved.surveyTable) items.emplace_back("土地調査表");
  if (unsaved.fieldBook) items.emplace_back("野帳");
  return Joined(items);
}

std::string_view GoOnText(files::DroppedBy by) { return by == files::DroppedBy::End ? "終了しますか" : "読み込みますか"; }

}  // namespace

namespace files {

UnsavedChanges Common(const UnsavedChanges& a, const UnsavedChanges& b) {
  return {a.job && b.job, a.parcels && b.parcels, a.fieldBook && b.fieldBook, a.surveyTable && b.surveyTable};
}

const std::string& ParcelWorkFileBytes(const App& app) {
  return WorkFileKept(app, core::kParcelWorkFileName, app.job.Changes.parcels);
}

const std::string& SurveyTableWorkFileBytes(const App& app) {
  return WorkFileKept(app, core::kSurveyCsvName, app.job.Changes.surveyTable);
}

namespace {

// The judgement after a take of what the tables handed out.
UnsavedChanges JudgeAfter(const App& app, Take take) {
  TakeHandedOut(app, take);
  UnsavedChanges unsaved = CountedVerdicts(app, StandingOf(app));
  const std::string& parcels = ParcelWorkFileBytes(app);
  unsaved.parcels = !parcels.empty() && parcels != app.job.SavedParcels;
  const std::string& table = SurveyTableWorkFileBytes(app);
  unsaved.surveyTable = !table.empty() && table != app.job.SavedSurveyTable;
  return unsaved;
}

}  // namespace

UnsavedChanges FindUnsavedChanges(const App& app) { return JudgeAfter(app, Take::Round); }

void SettleChanges(App& app) {
  TakeHandedOut(app, Take::Round);
  app.points.NextRound();
  ForEachLineTable(app, [](auto& table) { table.NextRound(); });
  ForEachBookTable(app, [](auto& table) { table.NextRound(); });
}

void MarkJobSaved(App& app, const std::string& jobFile) {
  TakeHandedOut(app, Take::Round);  // which points are in use
  ChangesSinceSave& c = app.job.Changes;
  app.points.NewBaseline();
  ForEachLineTable(app, [](auto& table) { table.NewBaseline(); });
  c.jobSaved = true;
  c.jobShapes = JobShapes(app);
  c.pointsChanged.clear();
  c.verticesChanged.clear();
  c.savedVertexCount = VertexCount(app);
  if (kCheckingBuild) KeepWholeJob(app, c.whole);
  app.job.SavedJobFile = jobFile;
  app.job.SavedJobStanding = JobFileStanding(jobFile);
  UpdateTerminationNote(app);
}

void ForgetJobFile(App& app) {
  ChangesSinceSave& c = app.job.Changes;
  // Nothing to compare with: the tables keep no values of a save.
  app.points.DropBaseline();
  ForEachLineTable(app, [](auto& table) { table.DropBaseline(); });
  const auto forget = [&](const auto& table) { ForgetWhole(c.whole, table); };
  app.points.ForEachColumn(forget);
  ForEachLineTable(app, forget);
  c.jobSaved = false;
  c.pointsChanged.clear();
  c.verticesChanged.clear();
  app.job.SavedJobFile.clear();
  app.job.SavedJobStanding = {};
  UpdateTerminationNote(app);
}

void MarkParcelsSaved(App& app) {
  app.job.SavedParcels = ParcelWorkFileBytes(app);
  UpdateTerminationNote(app);
}

void MarkFieldBookSaved(App& app) {
  ChangesSinceSave& c = app.job.Changes;
  ForEachBookTable(app, [&](auto& table) {
    table.NewBaseline();
    ForgetWhole(c.whole, table);
    if (kCheckingBuild) KeepWhole(c.whole, table);
  });
  c.bookSaved = true;
  c.bookShapes = BookShapes(app);
  c.recordsChanged.clear();
  c.savedRecordCount = RecordCount(app);
  UpdateTerminationNote(app);
}

void MarkSurveyTableSaved(App& app) {
  app.job.SavedSurveyTable = SurveyTableWorkFileBytes(app);
  UpdateTerminationNote(app);
}

std::string UnsavedChangesLine(const UnsavedChanges& unsaved) {
  if (!unsaved.Any()) return "";
  return "保存していない変更があります：" + ItemsText(unsaved);
}

std::string UnsavedQuestionText(const UnsavedChanges& unsaved, DroppedBy by) {
  std::string text = UnsavedChangesLine(unsaved) + "\n";
  if (unsaved.parcels) text += "画地はSIMAファイル(座標管理 5)にだけ保存されます\n";
  if (unsaved.surveyTable) text += "土地調査表はSIMAファイル(座標管理 5)を保存したときだけ残ります\n";
  if (unsaved.fieldBook) text += "野帳は野帳ファイル(電子野帳 6)にだけ保存されます\n";
  return text + "保存せずに" + std::string(GoOnText(by));
}

SavePlan SavePlanOf(const UnsavedChanges& unsaved, const std::string& jobFile, const std::string& fieldBookFile) {
  SavePlan plan;
  plan.jobFile = jobFile;
  plan.sima = IsSimaJobFile(jobFile);
  plan.job = unsaved.job || (plan.sima && (unsaved.parcels || unsaved.surveyTable));
  plan.surveyTable = plan.sima && unsaved.surveyTable;
  if (unsaved.fieldBook) plan.fieldBookFile = fieldBookFile;
  plan.homeless = {false, unsaved.parcels && !plan.sima, unsaved.fieldBook && fieldBookFile.empty(),
                   unsaved.surveyTable && !plan.sima};
  return plan;
}

std::string_view CalledOffText(DroppedBy by) { return by == DroppedBy::End ? "終了を取りやめます" : "読込を取りやめます"; }

std::string SaveQuestionText(const SavePlan& plan, DroppedBy by) {
  std::vector<std::string> parts;
  if (plan.job) {
    const std::string what = plan.sima ? "座標・結線・画地を " : "座標・結線を ";
    parts.push_back(what + (plan.jobFile.empty() ? "ファイルに" : FileNameOf(plan.jobFile) + " に"));
  }
  if (plan.surveyTable) parts.push_back("土地調査表を " + SplitJobPath(plan.jobFile).name + ".csv に");
  if (!plan.fieldBookFile.empty()) parts.push_back("野帳を " + FileNameOf(plan.fieldBookFile) + " に");
  // When the rest has no file, the save is made, but the end (or read) is not.
  std::string text = Joined(parts) + (plan.homeless.Any() ? "保存しますか" : "保存して" + std::string(GoOnText(by)));
  if (plan.job && plan.jobFile.empty()) text += "（ファイル名を指定します）";
  if (plan.homeless.Any()) {
    text += "\n保存先のない変更があるため" + std::string(by == DroppedBy::End ? "終了しません" : "読み込みません");
  }
  return text;
}

std::string HomelessChangesText(const UnsavedChanges& homeless, DroppedBy by) {
  std::string text = "保存先のない変更があります：" + ItemsText(homeless) + "\n";
  if (homeless.job) text += "座標・結線は座標ファイル(座標管理 4)に保存してください\n";
  if (homeless.parcels) text += "画地はSIMAファイル(座標管理 5)に保存してください\n";
  if (homeless.surveyTable) text += "土地調査表はSIMAファイル(座標管理 5)に保存してください\n";
  if (homeless.fieldBook) text += "野帳は野帳ファイル(電子野帳 6)に保存してください\n";
  return text + std::string(CalledOffText(by));
}

std::string DroppedChangesNote(const UnsavedChanges& unsaved) {
  std::vector<std::string_view> items;
  if (unsaved.job) items.emplace_back("the job's points and lines");
  if (unsaved.parcels) items.emplace_back("the parcels");
  if (unsaved.surveyTable) items.emplace_back("the land survey table");
  if (unsaved.fieldBook) items.emplace_back("the field book");
  if (items.empty()) return "";
  std::string note = "unsaved changes dropped: ";
  for (size_t i = 0; i < items.size(); ++i) note += std::string(i == 0 ? "" : ", ") + std::string(items[i]);
  return note;
}

void UpdateTerminationNote(const App& app) {
  // At every question: what changed since the last one is all it goes over.
  const UnsavedChanges unsaved = JudgeAfter(app, Take::New);
  if (kCheckingBuild) CheckCountersAgainstWholeTables(app, unsaved);
  const std::string note = DroppedChangesNote(unsaved);
  rt::SetTerminationNote(note.empty() ? "" : "krn: " + note + "\n");
}

bool IsSimaJobFile(std::string_view path) {
  return path.size() >= 4 && RtUcase(path.substr(path.size() - 4)) == ".SIM";
}

}  // namespace files
