#include "files/unsaved.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <system_error>
#include <vector>

#include "core/app.h"
#include "core/constants.h"
#include "core/point_names.h"
#include "core/work_files.h"
#include "files/file_dialogs.h"
#include "runtime/files.h"
#include "runtime/folders.h"
#include "runtime/numtext.h"
#include "runtime/termination.h"
#include "runtime/text.h"

namespace {

// A multiply-xorshift hash over a work file's bytes eight at a time, closed by
// their count. It stays in memory: only equality with an earlier value counts.
class Hash {
 public:
  void Add(std::string_view bytes) {
    size_t i = 0;
    for (; i + sizeof(uint64_t) <= bytes.size(); i += sizeof(uint64_t)) Word(Load(bytes.data() + i, sizeof(uint64_t)));
    Word(Load(bytes.data() + i, bytes.size() - i));
    Word(bytes.size());
  }
  // Never 0, which stands for nothing to keep.
  uint64_t Value() const { return value_ | 1; }

 private:
  static uint64_t Load(const char* bytes, size_t count) {
    uint64_t word = 0;
    if (count > 0) std::memcpy(&word, bytes, count);
    return word;
  }
  void Word(uint64_t word) {
    value_ = (value_ ^ word) * 0x9e3779b97f4a7c15ULL;
    value_ ^= value_ >> 29;
  }
  uint64_t value_ = 0xcbf29ce484222325ULL;
};

// What a work file (core::WorkFilePath) holds; nothing when it is missing or not
// a file that can be read.
std::string WorkFileBytes(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return "";
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) bytes.append(buffer, static_cast<size_t>(in.gcount()));
  return bytes;
}

bool HoldsOnlyLineEnds(std::string_view bytes) {
  return bytes.find_first_not_of(" \r\n") == std::string_view::npos;
}

// The work file's fingerprint, read again only when the file changed since it
// was last read: this run put a file in place since, or the file stands
// otherwise (another program, or an append, wrote it).
uint64_t WorkFileFingerprint(const App& app, std::string_view name, files::WorkFileSeen& seen) {
  const std::string path = core::WorkFilePath(app, name);
  const RtFileStamp stamp = RtStampOf(path);
  const unsigned long placed = RtFilesPlaced();
  if (seen.known && seen.stamp == stamp && seen.placed == placed) return seen.fingerprint;
  const std::string bytes = WorkFileBytes(rt::HostPath(path));
  uint64_t fingerprint = 0;
  if (!HoldsOnlyLineEnds(bytes)) {
    Hash hash;
    hash.Add(bytes);
    fingerprint = hash.Value();
  }
  seen = {true, stamp, placed, fingerprint};
  return fingerprint;
}

// ---- The job's and the field book's changes, from what their tables handed out ----

// Which elements a take handed out already: each table of a kind (the point
// columns, the line tables, the field book's) hands out the same element, to be
// judged once.
class Visited {
 public:
  void NextTake() {
    if (++take_ != 0) return;
    std::fill(marks_.begin(), marks_.end(), 0);  // the count went round
    take_ = 1;
  }
  bool First(int i) {
    const size_t k = static_cast<size_t>(i);
    if (k >= marks_.size()) marks_.resize(k + 1, 0);
    if (marks_[k] == take_) return false;
    marks_[k] = take_;
    return true;
  }

 private:
  std::vector<uint32_t> marks_;
  uint32_t take_ = 0;
};

// A take of what the tables handed out: the whole round, or only what came
// since the last take.
enum class Take { Round, New };

// Takes what `table` handed out (as `take` says) and, when it is `judged`,
// calls `each` with each element not yet visited in this take; counts what it
// went over.
template <typename Table, typename F>
void TakeFrom(const Table& table, Take take, bool judged, Visited& visited, files::ChangesSinceSave& c, F each) {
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
// now or was then: a free point's other values are nobody's.
bool PointChanged(const App& app, int i, bool inUse) {
  const points::Store& p = app.points;
  bool changed = false;
  p.ForEachColumn([&](const auto& column) { changed = changed || column.Changed(i); });
  if (!changed || inUse) return changed;
  return !(p.XColumn().Baseline(i) == 0 && p.NameColumn().Baseline(i) == DefaultPointName(i));
}

// Every main-menu pass makes vertex 1 a polyline start: its type is no change.
bool VertexChanged(const cad::Lines& l, int v) {
  return l.LinePointNumber.Changed(v) || l.LinePointName.Changed(v) || l.LineLayer.Changed(v) ||
         (v != 1 && l.LineType.Changed(v)) || l.LineArc.Changed(v);
}

// Takes in what the tables handed out. At a question only what came since the
// last take: no reference to an element is held across a question, so every
// write since came through a hand-out since. The round's whole list again where
// the judgement decides (the end's and the read's questions) and where the
// round ends, so that even a reference held across a question is seen there.
void TakeHandedOut(const App& app, Take take) {
  // Scratch of one take each, kept for its room.
  static Visited points, vertices, records;
  files::ChangesSinceSave& c = app.job.Changes;
  const cad::Lines& l = app.lines;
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
  points.NextTake();
  app.points.ForEachColumn([&](const auto& column) {
    TakeFrom(column, take, !recounted || c.jobSaved, points, c, takePoint);
  });
  const auto takeVertex = [&](int v) { Keep(c.verticesChanged, v, v >= 1 && VertexChanged(l, v)); };
  vertices.NextTake();
  ForEachLineTable(app, [&](const auto& table) { TakeFrom(table, take, c.jobSaved, vertices, c, takeVertex); });
  const auto takeRecord = [&](int i) {
    Keep(c.recordsChanged, i, i >= 1 && (f.FieldBookRecord.Changed(i) || f.FieldBookAttribute.Changed(i)));
  };
  records.NextTake();
  ForEachBookTable(app, [&](const auto& table) { TakeFrom(table, take, c.bookSaved, records, c, takeRecord); });
}

// Something of a table up to `count` differs from the save, or the count does.
bool ChangedUpTo(const std::set<int>& changed, int count, double savedCount) {
  return count != savedCount || (!changed.empty() && *changed.begin() <= count);
}

// The job file and the connection-line file beside it, as they stand.
std::string JobFileStamp(const std::string& jobFile) {
  if (jobFile.empty()) return "";
  const files::JobPath parts = files::SplitJobPath(jobFile);
  return files::FileStampOf(jobFile) + "|" + files::FileStampOf(parts.folder + parts.name + ".SEN");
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

std::string FileStampOf(const std::string& path) {
  const RtFileStamp st = RtStampOf(path);
  if (st == RtFileStamp{}) return "";
  return std::to_string(st.device) + ":" + std::to_string(st.inode) + ":" + std::to_string(st.size) + ":" +
         std::to_string(st.seconds) + "." + std::to_string(st.nanoseconds) + ":" + std::to_string(st.changeSeconds) +
         "." + std::to_string(st.changeNanoseconds);
}

uint64_t ParcelFingerprint(const App& app) {
  return WorkFileFingerprint(app, core::kParcelWorkFileName, app.job.Changes.parcels);
}

uint64_t SurveyTableFingerprint(const App& app) {
  return WorkFileFingerprint(app, core::kSurveyCsvName, app.job.Changes.surveyTable);
}

namespace {

// The judgement after a take of what the tables handed out.
UnsavedChanges JudgeAfter(const App& app, Take take) {
  TakeHandedOut(app, take);
  const JobFiles& job = app.job;
  const ChangesSinceSave& c = job.Changes;
  UnsavedChanges unsaved;
  const int vertices = VertexCount(app);
  if (c.pointsInUse > 0 || vertices > 0) {
    // A job file written over since (a block, another program) holds the job no more.
    unsaved.job = !c.jobSaved || c.jobShapes != JobShapes(app) || JobFileStamp(job.SavedJobFile) != job.SavedJobStamp ||
                  !c.pointsChanged.empty() || ChangedUpTo(c.verticesChanged, vertices, c.savedVertexCount);
  }
  const int records = RecordCount(app);
  if (records > 0) {
    unsaved.fieldBook = !c.bookSaved || c.bookShapes != BookShapes(app) ||
                        ChangedUpTo(c.recordsChanged, records, c.savedRecordCount);
  }
  const uint64_t parcels = ParcelFingerprint(app);
  unsaved.parcels = parcels != 0 && parcels != job.SavedParcelMark;
  const uint64_t table = SurveyTableFingerprint(app);
  unsaved.surveyTable = table != 0 && table != job.SavedSurveyTableMark;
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
  app.job.SavedJobFile = jobFile;
  app.job.SavedJobStamp = JobFileStamp(jobFile);
  UpdateTerminationNote(app);
}

void ForgetJobFile(App& app) {
  ChangesSinceSave& c = app.job.Changes;
  // Nothing to compare with: the tables keep no values of a save.
  app.points.DropBaseline();
  ForEachLineTable(app, [](auto& table) { table.DropBaseline(); });
  c.jobSaved = false;
  c.pointsChanged.clear();
  c.verticesChanged.clear();
  app.job.SavedJobFile.clear();
  app.job.SavedJobStamp.clear();
  UpdateTerminationNote(app);
}

void MarkParcelsSaved(App& app) {
  app.job.SavedParcelMark = ParcelFingerprint(app);
  UpdateTerminationNote(app);
}

void MarkFieldBookSaved(App& app) {
  ChangesSinceSave& c = app.job.Changes;
  ForEachBookTable(app, [](auto& table) { table.NewBaseline(); });
  c.bookSaved = true;
  c.bookShapes = BookShapes(app);
  c.recordsChanged.clear();
  c.savedRecordCount = RecordCount(app);
  UpdateTerminationNote(app);
}

void MarkSurveyTableSaved(App& app) {
  app.job.SavedSurveyTableMark = SurveyTableFingerprint(app);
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
  const std::string note = DroppedChangesNote(JudgeAfter(app, Take::New));
  rt::SetTerminationNote(note.empty() ? "" : "krn: " + note + "\n");
}

bool IsSimaJobFile(std::string_view path) {
  return path.size() >= 4 && RtUcase(path.substr(path.size() - 4)) == ".SIM";
}

}  // namespace files
