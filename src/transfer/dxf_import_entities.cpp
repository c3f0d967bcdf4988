#include "transfer/dxf_import_entities.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <unordered_map>

#include "cad/line_prompts.h"
#include "cad/state.h"
#include "core/app.h"
#include "core/numeric.h"
#include "core/point_names.h"
#include "runtime/numtext.h"
#include "transfer/dxf_import_reader.h"
#include "transfer/link.h"

namespace transfer {

namespace {

// The layer of entities before any group 8, and the layer of the first
// vertex of every segment.
constexpr int kFirstLayer = 1;
// The line type of a vertex that ends no segment.
constexpr int kNoSegment = 9;
// The highest slot the entity layers are looked up in.
constexpr int kLastReadSlot = 15;

// A point of the import as its equal points are found: X, Y, Z to 4 decimals.
struct Key {
  double x, y, z;
  bool operator==(const Key&) const = default;
};
struct KeyHash {
  std::size_t operator()(const Key& k) const {
    const std::hash<double> h;
    return h(k.x) ^ (h(k.y) * 31) ^ (h(k.z) * 131);
  }
};

struct Scaled {
  double x, y, z;  // northing, easting, height in metres
};

Key KeyOf(const Scaled& p) {
  // + 0.0 makes -0 equal to 0 for the hash as it is for ==.
  return {RoundTo4Decimals(p.x) + 0.0, RoundTo4Decimals(p.y) + 0.0, RoundTo4Decimals(p.z) + 0.0};
}

bool Finite(std::initializer_list<std::optional<double>> values) {
  return std::all_of(values.begin(), values.end(), [](const std::optional<double>& v) {
    return v.has_value() && std::isfinite(*v);
  });
}

// The points this import stored, by their rounded coordinates: the first
// number stored wins, as a search in rising order would find it.
class ImportedPoints {
 public:
  ImportedPoints(App& app, PointReceiver& receiver) : app_(app), receiver_(receiver) {}

  int Find(const Scaled& p) const {
    const auto found = numbers_.find(KeyOf(p));
    return found == numbers_.end() ? 0 : found->second;
  }
  // The number of the point at `p`: an equal one of this import, else a new
  // one under RegistrationNumber with the pending name; 0 when the receiver
  // refused it (said there): it takes no number.
  int Register(const Scaled& p) {
    if (const int n = Find(p)) return n;
    transfer::State& t = app_.transfer;
    const int n = static_cast<int>(std::llround(t.RegistrationNumber));
    if (!receiver_.Store({ReceivedPointName(t.ImportPointName), p.x, p.y, p.z, ""})) return 0;
    numbers_.emplace(KeyOf(p), n);
    app_.input.Answer = t.ImportPointName;
    SplitPointName(app_);
    NextPointName(app_);
    t.ImportPointName = app_.input.Answer;
    return n;
  }
  // How many new numbers `points` need.
  int NewCount(const std::vector<Scaled>& points) const {
    std::vector<Key> fresh;
    for (const Scaled& p : points) {
      if (!Find(p) && std::find(fresh.begin(), fresh.end(), KeyOf(p)) == fresh.end()) {
        fresh.push_back(KeyOf(p));
      }
    }
    return static_cast<int>(fresh.size());
  }

 private:
  App& app_;
  PointReceiver& receiver_;
  std::unordered_map<Key, int, KeyHash> numbers_;
};

// Records that belong to the entity before them and are no entity of their own.
bool BelongsToOwner(const std::string& kind) {
  return kind == "VERTEX" || kind == "SEQEND" || kind == "ATTRIB";
}

void CountPassedOver(DxfImportSummary& summary, const std::string& kind) {
  for (auto& [name, count] : summary.passedOver) {
    if (name == kind) {
      ++count;
      return;
    }
  }
  summary.passedOver.emplace_back(kind, 1);
}

// The entity's points as they are registered, scaled; empty when a group it
// needs is missing or no finite number, or when a point lies beyond what the
// job's file can hold (its lines would lead to a point never stored).
std::vector<Scaled> PointsOf(const DxfEntity& e, double scale) {
  const double z1 = e.z1.value_or(0);
  std::vector<Scaled> points;
  if (!Finite({e.x1, e.y1, z1})) return points;
  if (e.kind == "LINE") {
    if (!Finite({e.x2, e.y2, e.z2.value_or(z1)})) return points;
    points = {{*e.y1, *e.x1, z1}, {*e.y2, *e.x2, e.z2.value_or(z1)}};
  } else if (e.kind == "ARC") {
    if (!Finite({e.radius, e.startAngle, e.endAngle})) return points;
    const ArcEnds a = DxfArcEnds(*e.y1, *e.x1, *e.radius, *e.startAngle, *e.endAngle);
    points = {{a.startX, a.startY, z1}, {a.endX, a.endY, z1}};
  } else {
    if (e.kind == "CIRCLE" && !Finite({e.radius})) return points;
    points = {{*e.y1, *e.x1, z1}};
  }
  for (Scaled& p : points) {
    p = {p.x * scale, p.y * scale, p.z * scale};
    if (!PointListHolds(p.x) || !PointListHolds(p.y) || !PointListHolds(p.z)) return {};
  }
  return points;
}

// How far a direction's x and y may stray from 0, as a share of its length,
// and it still be the drawing's z axis: writers leave rounding dust (1e-16).
constexpr double kAxisTolerance = 1e-12;

// How an entity's own coordinate system lies to the drawing's, by its
// extrusion direction (a group not written takes its part of (0, 0, 1)).
enum class Extrusion { Up, Down, Tilted };

Extrusion ExtrusionOf(const DxfEntity& e) {
  const double x = e.extrusionX.value_or(0), y = e.extrusionY.value_or(0), z = e.extrusionZ.value_or(1);
  const double length = std::hypot(x, y, z);
  if (!std::isfinite(length) || length == 0) return Extrusion::Tilted;
  if (std::abs(x) > kAxisTolerance * length || std::abs(y) > kAxisTolerance * length) return Extrusion::Tilted;
  return z > 0 ? Extrusion::Up : Extrusion::Down;
}

// 0 - v: a value of 0 stays 0, not -0.
std::optional<double> Negated(std::optional<double> v) { return v ? std::optional(0.0 - *v) : v; }
std::optional<double> Turned(std::optional<double> angle) { return angle ? std::optional(180 - *angle) : angle; }

// The entity with its centre, height and angles in the drawing's coordinates;
// empty when it lies in another plane than the drawing's (a tilted extrusion,
// or a zero one that gives no plane). An extrusion (0, 0, -1), as CAD programs
// write a mirrored circle or arc, gives its own system the axes (-1, 0, 0),
// (0, 1, 0) and (0, 0, -1) by the arbitrary-axis rule: x and the height change
// sign, and an arc anticlockwise about the downward axis runs clockwise seen
// from above, from 180 - start to 180 - end, which is the arc from 180 - end
// to 180 - start with the same sweep.
std::optional<DxfEntity> InDrawing(const DxfEntity& e) {
  const Extrusion extrusion = ExtrusionOf(e);
  if (extrusion == Extrusion::Tilted) return std::nullopt;
  DxfEntity drawn = e;
  if (extrusion == Extrusion::Down) {
    drawn.x1 = Negated(e.x1);
    drawn.z1 = Negated(e.z1);
    drawn.startAngle = Turned(e.endAngle);
    drawn.endAngle = Turned(e.startAngle);
  }
  return drawn;
}

// The direction (from +X towards +Y) of a DXF angle (from +x anticlockwise):
// 450 less the angle, one step down when above 360. A file's angle beyond a
// turn keeps the rest, and 90 gives 360: the points of the arcs read so far
// were placed so, to their last digit.
double Direction(double angle) {
  double d = 90 - angle + 360;
  if (d > 360) d -= 360;
  return d;
}

}  // namespace

int DxfLineTypeOf(std::string_view name) {
  static const std::unordered_map<std::string_view, int> kTypes = {
      {"DOT", 1},      {"DOT2", 1},      {"DOTX2", 1},     {"HIDDEN2", 2},   {"DASHED2", 2},
      {"HIDDEN", 3},   {"DASHED", 3},    {"HIDDENX2", 4},  {"DASHEDX2", 4},  {"DASHDOT", 5},
      {"BORDER", 5},   {"BORDER2", 5},   {"CENTER2", 5},   {"DASHDOT2", 5},  {"CENTER", 6},
      {"BORDERX2", 6}, {"CENTERX2", 6},  {"DASHDOTX2", 6}, {"DIVIDE", 7},    {"DIVIDE2", 7},
      {"DIVIDEX2", 8}, {"PHANTOM", 8},   {"PHANTOM2", 8},  {"PHANTOMX2", 8},
  };
  const auto found = kTypes.find(name);
  return found == kTypes.end() ? 0 : found->second;
}

std::optional<int> DxfLayerOf(double mode, double chosenLayer,
                              const std::array<std::string, 33>& slots, std::string_view name) {
  if (mode == 2) return static_cast<int>(std::llround(chosenLayer));
  for (int k = 0; k <= kLastReadSlot; ++k) {
    if (slots[k] == name) return std::max(k, kFirstLayer);
  }
  if (mode == 1) return 2;
  return std::nullopt;
}

ArcEnds DxfArcEnds(double centreX, double centreY, double r, double start, double end) {
  const double from = Direction(start);
  const double to = LiftNegativeDegrees(Direction(end));
  return {centreX + r * CosDegrees(from), centreY + r * SinDegrees(from),
          centreX + r * CosDegrees(to), centreY + r * SinDegrees(to)};
}

std::string DxfArcText(double r, double start, double end, double scale) {
  const double sweep = LiftNegativeDegrees(end - start);
  return RtStr(-r * scale) + (sweep > 180 ? " 1" : " 0");
}

std::string DxfCircleText(double r, double scale) { return Format9Decimals(r * scale); }

DxfImportSummary ImportDxfEntities(App& app, const DxfDrawing& drawing, PointReceiver& receiver,
                                   const std::function<void(const std::string&)>& progress) {
  transfer::State& t = app.transfer;
  cad::Lines& lines = app.lines;
  DxfImportSummary summary;
  ImportedPoints imported(app, receiver);
  const std::set<std::string> overflow(t.DxfOverflowLayers.begin(), t.DxfOverflowLayers.end());
  std::set<std::string> overflowSeen;
  int lineType = 0;
  int layer = kFirstLayer;
  for (const DxfEntity& e : drawing.entities) {
    // A paper layout's frames, title blocks and viewports are no survey points.
    if (e.paperSpace) {
      if (!BelongsToOwner(e.kind)) ++summary.paperSpaceEntities;
      continue;
    }
    if (!IsDxfReadKind(e.kind)) {
      if (!BelongsToOwner(e.kind)) CountPassedOver(summary, e.kind);
      continue;
    }
    // A circle on a tilted plane is no circle of the plan.
    const std::optional<DxfEntity> drawn = InDrawing(e);
    if (!drawn) {
      ++summary.tiltedEntities;
      continue;
    }
    if (progress) progress(e.kind);
    std::optional<int> entityLayer = layer;
    if (e.layer) {
      entityLayer = DxfLayerOf(t.DxfReadMode, app.lines.ChosenLayer, t.DxfLayerName, *e.layer);
      const auto readSlots = t.DxfLayerName.begin() + kLastReadSlot + 1;
      const bool slotted = std::find(t.DxfLayerName.begin(), readSlots, *e.layer) != readSlots;
      if (t.DxfReadMode != 2 && !slotted && overflow.contains(*e.layer)) {
        ++summary.overflowEntities;
        overflowSeen.insert(*e.layer);
      }
    }
    if (!entityLayer) continue;
    const std::vector<Scaled> points = PointsOf(*drawn, t.DxfImportScale);
    if (points.empty()) {
      CountPassedOver(summary, e.kind);
      continue;
    }
    if (std::llround(t.RegistrationNumber) + imported.NewCount(points) - 1 > app.points.PointCapacity) {
      summary.pointTableFull = true;
      break;
    }
    const bool segment = e.kind != "POINT";
    if (segment && lines.LineVertexCount + 2 > cad::kLineCapacity) {
      summary.lineTableFull = true;
      break;
    }
    layer = *entityLayer;
    if (e.lineType) lineType = DxfLineTypeOf(*e.lineType);
    const int first = imported.Register(points.front());
    const int last = imported.Register(points.back());
    // A corner that was refused leaves no line behind.
    if (!segment || first == 0 || last == 0) continue;
    const points::Store& p = app.points;
    cad::AppendVertex(lines, first, p.PointName(first), kNoSegment, kFirstLayer);
    cad::AppendVertex(lines, last, p.PointName(last), lineType, layer);
    if (e.kind == "CIRCLE") lines.LineArc(lines.LineVertexCount) = DxfCircleText(*e.radius, t.DxfImportScale);
    if (e.kind == "ARC") {
      lines.LineArc(lines.LineVertexCount) =
          DxfArcText(*e.radius, *drawn->startAngle, *drawn->endAngle, t.DxfImportScale);
    }
  }
  summary.overflowLayers = static_cast<int>(overflowSeen.size());
  return summary;
}

}  // namespace transfer
