#include "files/unsaved.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// A multiply-xorshift hash over the fields eight bytes at a time (a full job
// is megabytes, hashed at every read and save), each text closed by its length
// so that no two different tables run together into the same words. It stays
// in memory: only equality with an earlier value counts.
class Hash {
 public:
  void Add(std::string_view bytes) {
    size_t i = 0;
    for (; i + sizeof(uint64_t) <= bytes.size(); i += sizeof(uint64_t)) Word(Load(bytes.data() + i, sizeof(uint64_t)));
    Word(Load(bytes.data() + i, bytes.size() - i));
    Word(bytes.size());
  }
  void Add(double value) { Word(Load(reinterpret_cast<const char*>(&value), sizeof value)); }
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

int HighestUsedPoint(const App& app) {
  const points::Store& p = app.points;
  for (int i = std::min(RtWhole(p.PointCapacity), p.PointX.Bound()); i >= 1; --i) {
    if (!IsFreePoint(app, i)) return i;
  }
  return 0;
}

// What a work file (core::WorkFilePath) holds; nothing when it is missing or not
// a file that can be read.
std::string WorkFileBytes(const App& app, std::string_view name) {
  const std::string path = rt::HostPath(core::WorkFilePath(app, name));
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

uint64_t WorkFileFingerprint(const App& app, std::string_view name) {
  const std::string bytes = WorkFileBytes(app, name);
  if (HoldsOnlyLineEnds(bytes)) return 0;
  Hash hash;
  hash.Add(bytes);
  return hash.Value();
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

UnsavedChanges UnsavedOf(const Fingerprints& now, const Fingerprints& saved) {
  return {now.job != 0 && now.job != saved.job, now.parcels != 0 && now.parcels != saved.parcels,
          now.fieldBook != 0 && now.fieldBook != saved.fieldBook,
          now.surveyTable != 0 && now.surveyTable != saved.surveyTable};
}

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

uint64_t JobFingerprint(const App& app) {
  const points::Store& p = app.points;
  const cad::Lines& l = app.lines;
  const int highest = HighestUsedPoint(app);
  const int vertices = std::clamp(RtWhole(l.LineVertexCount), 0, l.LineType.Bound());
  if (highest == 0 && vertices == 0) return 0;
  Hash hash;
  hash.Add(static_cast<double>(highest));
  for (int i = 1; i <= highest; ++i) {
    hash.Add(p.PointName(i));
    hash.Add(p.PointX(i));
    hash.Add(p.PointY(i));
    hash.Add(p.PointZ(i));
    hash.Add(p.PointAttribute(i));
  }
  hash.Add(static_cast<double>(vertices));
  for (int v = 1; v <= vertices; ++v) {
    hash.Add(l.LinePointNumber(v));
    hash.Add(l.LinePointName(v));
    // Every main-menu pass makes vertex 1 a polyline start.
    hash.Add(v == 1 ? 9.0 : l.LineType(v));
    hash.Add(l.LineLayer(v));
    hash.Add(l.LineArc(v));
  }
  return hash.Value();
}

uint64_t ParcelFingerprint(const App& app) { return WorkFileFingerprint(app, core::kParcelWorkFileName); }

uint64_t SurveyTableFingerprint(const App& app) { return WorkFileFingerprint(app, core::kSurveyCsvName); }

uint64_t FieldBookFingerprint(const App& app) {
  const fieldbook::State& f = app.fieldbook;
  const int count = std::clamp(RtWhole(f.FieldBookCount), 0, f.FieldBookRecord.Bound());
  if (count == 0) return 0;
  Hash hash;
  hash.Add(static_cast<double>(count));
  for (int i = 1; i <= count; ++i) {
    hash.Add(f.FieldBookRecord(i));
    hash.Add(f.FieldBookAttribute(i));
  }
  return hash.Value();
}

Fingerprints FingerprintsOf(const App& app) {
  return {JobFingerprint(app), ParcelFingerprint(app), FieldBookFingerprint(app),
          SurveyTableFingerprint(app)};
}

UnsavedChanges FindUnsavedChanges(const App& app) {
  const JobFiles& job = app.job;
  // A job file written over since (a block, another program) holds the job no more.
  const bool fileAsSaved = JobFileStamp(job.SavedJobFile) == job.SavedJobStamp;
  return UnsavedOf(FingerprintsOf(app), {fileAsSaved ? job.SavedJobMark : 0, job.SavedParcelMark,
                                         job.SavedFieldBookMark, job.SavedSurveyTableMark});
}

void MarkJobSaved(App& app, const std::string& jobFile) {
  app.job.SavedJobMark = JobFingerprint(app);
  app.job.SavedJobFile = jobFile;
  app.job.SavedJobStamp = JobFileStamp(jobFile);
  UpdateTerminationNote(app);
}

void ForgetJobFile(App& app) {
  app.job.SavedJobMark = 0;
  app.job.SavedJobFile.clear();
  app.job.SavedJobStamp.clear();
  UpdateTerminationNote(app);
}

void MarkParcelsSaved(App& app) {
  app.job.SavedParcelMark = ParcelFingerprint(app);
  UpdateTerminationNote(app);
}

void MarkFieldBookSaved(App& app) {
  app.job.SavedFieldBookMark = FieldBookFingerprint(app);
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
  const std::string note = DroppedChangesNote(FindUnsavedChanges(app));
  rt::SetTerminationNote(note.empty() ? "" : "krn: " + note + "\n");
}

bool IsSimaJobFile(std::string_view path) {
  return path.size() >= 4 && RtUcase(path.substr(path.size() - 4)) == ".SIM";
}

}  // namespace files
