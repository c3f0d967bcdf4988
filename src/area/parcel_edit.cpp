/*
 * Edits the parcel held in SelectionList, where entries 0 to SelectionIndex-1 are the vertex point
 * numbers and entry SelectionIndex is a closing copy of vertex 0. Each edit loop picks a vertex,
 * copies the list into a vector, changes it with the area helpers, writes it back with
 * SetVertexList and shows the parcel again, until an abandoned answer returns to the menu.
 * Registering appends the parcel to "K.D", adds its outline as area lines and offers to delete
 * older blocks of the same land number.
 */
#include "area/parcel_edit.h"

#include <cmath>
#include <string>

#include "area/parcel_deletion.h"
#include "area/parcel_division.h"
#include "area/parcel_file.h"
#include "area/parcel_outline.h"
#include "area/parcel_register.h"
#include "core/app.h"
#include "core/sound.h"
#include "core/work_files.h"
#include "points/point_input.h"
#include "runtime/console.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "ui/input.h"
#include "ui/navigator.h"
#include "ui/redraw.h"

namespace area {

// Returns the index of the first entry equal to number, so a point listed twice is found at its
// lower index; returns none when the point is absent.
std::optional<int> FindVertex(const std::vector<int>& list, int number) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == number) return static_cast<int>(i);
  }
  return std::nullopt;
}

// p must be an index of list; the new point goes after it, so {5, 8, 9} with p 1 and number 12
// gives {5, 8, 12, 9}, and p at the last index appends.
std::vector<int> InsertVertexAfter(std::vector<int> list, int p, int number) {
  list.insert(list.begin() + p + 1, number);
  return list;
}

std::vector<int> ExcludeVertex(std::vector<int> list, int p) {
  list.erase(list.begin() + p);
  return list;
}

}  // namespace area

namespace {

// Takes only the counted vertices, entries 0 to SelectionIndex-1; the closing copy is not taken.
std::vector<int> VertexList(const App& app) {
  std::vector<int> list;
  for (int i = 0; i < app.points.SelectionIndex; ++i) list.push_back(app.points.SelectionList(i));
  return list;
}

// The list back into SelectionList with its closing copy of vertex 0.
void SetVertexList(App& app, const std::vector<int>& list) {
  points::Store& p = app.points;
  for (size_t i = 0; i < list.size(); ++i) p.SelectionList(static_cast<long long>(i)) = static_cast<int16_t>(list[i]);
  // Writing the count and then the closing copy keeps entry SelectionIndex equal to vertex 0, even
  // after vertex 0 itself was changed or removed; an empty list gets no closing copy.
  p.SelectionIndex = static_cast<double>(list.size());
  if (!list.empty()) p.SelectionList(static_cast<long long>(list.size())) = static_cast<int16_t>(list[0]);
}

// The vertex designated (FindParcelVertex); "画地の点ではありません" otherwise.
std::optional<int> DesignatedVertex(App& app) {
  area::State& a = app.area;
  const std::optional<int> p = area::FindVertex(VertexList(app), static_cast<int>(app.points.CurrentPointNumber));
  a.ParcelVertexFound = p ? 1 : 0;
  if (!p) {
    RtPrintStr("画地の点ではありません", true);
    PlaySound(app, "chord.wav");
    return std::nullopt;
  }
  a.FoundVertexIndex = *p;
  return p;
}

struct VertexPick {
  bool abandoned = false;     // the answer was "%"
  std::optional<int> vertex;  // none when the point is not one of the parcel's
};

// A vertex of the parcel picked after `label`, the guide `guide` shown first
// when there is one.
VertexPick PickVertex(App& app, const char* label, int guide = 0) {
  app.area.ParcelVertexPickMode = 1;
  if (guide != 0) {
    app.input.GuideNumber = guide;
    ShowGuide(app);
  }
  RtPrintStr(label, true);
  InputPoint(app);
  if (ui::Abandoned(app)) return {true, std::nullopt};
  return {false, DesignatedVertex(app)};
}

void ShowEditedParcel(App& app) {
  ShowDivisionTarget(app);
  RedrawView(app);
}

Jump ChangeParcelVertex(App& app) {
  for (;;) {
    // A point that is not a vertex of the parcel is refused and the question is asked again.
    const VertexPick pick = PickVertex(app, "変更点", 288);
    if (pick.abandoned) return {ParcelEditMenu};
    const std::optional<int> p = pick.vertex;
    if (!p) continue;
    RtPrintStr("変更後", true);
    app.input.GuideNumber = 272;
    InputPoint(app);
    if (ui::Abandoned(app)) return {ParcelEditMenu};
    std::vector<int> list = VertexList(app);
    list[*p] = static_cast<int>(app.points.CurrentPointNumber);
    SetVertexList(app, list);
    ShowEditedParcel(app);
  }
}

Jump InsertParcelVertex(App& app) {
  for (;;) {
    const VertexPick pick = PickVertex(app, "挿入位置");
    if (pick.abandoned) return {ParcelEditMenu};
    const std::optional<int> p = pick.vertex;
    if (!p) continue;
    // The limit is checked after the position is picked: at 999 vertices an insert would make
    // 1000, and the division keeps entries from 1000 on for its work.
    if (app.points.SelectionIndex >= area::kMaxDivisionVertices) {
      RtPrintStr(" 999点を超える画地にはできません", true);
      PlaySound(app, "chord.wav");
      return {ParcelEditMenu};
    }
    RtPrintStr("挿入点", true);
    app.input.GuideNumber = 271;
    InputPoint(app);
    // An abandoned insert leaves the list as it was.
    if (ui::Abandoned(app)) return {ParcelEditMenu};
    SetVertexList(app, area::InsertVertexAfter(VertexList(app), *p, static_cast<int>(app.points.CurrentPointNumber)));
    ShowEditedParcel(app);
  }
}

Jump ExcludeParcelVertex(App& app) {
  for (;;) {
    const VertexPick pick = PickVertex(app, "除外点");
    if (pick.abandoned) return {ParcelEditMenu};
    const std::optional<int> p = pick.vertex;
    if (!p) continue;
    // The parcel keeps at least one vertex.
    if (app.points.SelectionIndex <= 1) {
      RtPrintStr("最後の点は除外できません", true);
      PlaySound(app, "chord.wav");
      // A refusal asks for another vertex rather than leaving the loop.
      continue;
    }
    SetVertexList(app, area::ExcludeVertex(VertexList(app), *p));
    ShowEditedParcel(app);
  }
}

// How many parcels of "K.D" carry the land number (as stored).
int BlocksOfLot(App& app, const std::string& lot) {
  // Reads the file again on each call, so a block just appended is counted.
  int count = 0;
  for (const area::StoredParcel& parcel : area::ReadParcels(app)) {
    if (parcel.lot == lot) ++count;
  }
  return count;
}

Jump RegisterParcel(App& app) {
  area::State& a = app.area;
  points::Store& p = app.points;
  RtPrintStr("地番= ", false);
  app.input.GuideNumber = 139;
  a.LotNumberPickEnabled = 1;
  InputPointName(app);
  a.LotNumberPickEnabled = 0;
  // Enter alone writes nothing and returns to the menu.
  if (app.input.Answer.empty()) return {ParcelEditMenu};
  // Stored as every reader of the file finds it: cut to 20 bytes, no comma.
  const std::string lot = area::StoredLotNumber(app.input.Answer);
  if (lot.find(',') != std::string::npos) {
    RtColor(2);
    RtPrintStr("地番に , は使えません", true);
    RtColor(7);
    return {ParcelEditMenu};
  }
  a.CurrentLotNumber = lot;
  // The current kind is shown as the default; Enter alone keeps it, and an answer holding a comma
  // is ignored, so the head record keeps its fields.
  RtPrintStr(" 画地の種類選択    1:閉合  2:開放  " + a.ParcelKind, false);
  app.input.GuideNumber = 0;
  InputMenuChoice(app);
  if (!app.input.Answer.empty()) {
    const std::string kind = RtTrim(app.input.Answer);
    if (kind.find(',') == std::string::npos) a.ParcelKind = kind;
  }
  RtPrintStr("", true);
  // Cleared so the next walk of the file rebuilds the labels with this parcel included.
  a.ParcelLabelsLoaded = 0;
  area::BeginParcelBlock(app, area::ParcelHeadRecord(a.ParcelNumber, lot, a.ParcelKind));
  // A counted loop: entry 0 is written even for an empty list.
  double i = 0;
  do {
    const double number = p.SelectionList(i);
    area::AddToParcelBlock(app, area::BoundaryPointRecord(number, area::ParcelRecordPointName(p.PointName(number))));
    i += 1;
  } while (i <= p.SelectionIndex - 1);
  area::FinishParcelBlock(app);
  a.ParcelNumber += 1;
  AddParcelOutlineAsAreaLines(app);
  // The older parcels of this land number are those the file itself holds
  // besides the one just appended (the labels may be older than the file).
  for (int older = BlocksOfLot(app, lot) - 1; older > 0; --older) {
    PlaySound(app, "chord.wav");
    if (!AskYesNo(app, "同じ地番があります。前画地削除 [Y,N]Y", 17, true)) continue;
    DeleteParcelFromFile(app);
    a.ParcelLabelsLoaded = 0;
    // Each deletion is followed by a label rebuild, and lot is put back into CurrentLotNumber.
    a.CurrentLotNumber = lot;
    PlaySound(app, "recycle.wav");
  }
  return {ParcelEditMenu};
}

Jump EditParcelFile(App& app) {
  EditParcelFileInEditor(app);
  return {ParcelEditMenu};
}

}  // namespace

Jump ParcelEditMenu(App& app) {
  area::State& a = app.area;
  a.ParcelVertexPickMode = 0;
  ShowDivisionTarget(app);
  a.ParcelVertexFound = 0;
  RtPrintStr(" 1:点変更  2:点挿入  3:点除外  4:画地登録  5:ｴﾃﾞｨﾀ ", false);
  app.input.GuideNumber = 138;
  InputMenuChoice(app);
  RtPrintStr("", true);
  // The answer is rounded, so 2.4 chooses the insert; any value outside 1 to 5 goes to the
  // division menu.
  switch (static_cast<int>(std::round(app.input.AnswerValue))) {
    case 1: return {ChangeParcelVertex};
    case 2: return {InsertParcelVertex};
    case 3: return {ExcludeParcelVertex};
    case 4: return {RegisterParcel};
    case 5: return {EditParcelFile};
    default: return {ParcelDivisionMenu};
  }
}
