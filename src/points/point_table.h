// The point table: the job's points by number, each with a name, X, Y, a height
// and an attribute. The columns are its own: everyone reads them by number
// (PointName(i), PointX(i), ...), and only its operations write them, so that
// the five columns always share one bound, every write lands inside it (an index
// outside is run-time error 9 at the caller's place, as before) and every
// element written is noted for the unsaved-changes judgement (the columns are
// watched tables: an element is noted when it is handed out for writing, which
// only these operations do; a read is never noted).
//
// The table also keeps its numbering, two numbers of its own behind the same
// wall: PointCount, the highest number the job counts as in use (everything
// above it is free), and NextPointNumber, the number the next registration
// stores at. They are read as PointCount() and NextPointNumber() and written
// only through the operations named for what their writers do: a registration
// or a read that stores at a number raises the count to it, a recount, a
// packing, a file read from the start or an undo sets it, the commands that
// choose where points go set the next number, and a registration steps it on
// up to the capacity. Both stay the doubles their writers give: nothing here
// rounds, bounds or checks them (a count some path leaves with a fraction or
// past the capacity is kept and read back as it was).
//
// The operations store a name as they are given it. A name typed by the user
// takes its stored form through StoredPointName where the caller's contract
// says so; other paths (a file read, a name the program made) store theirs as
// they are.
//
// Header only: the base (core) reads and normalises the table as well.
#pragma once

#include <algorithm>
#include <cmath>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/constants.h"
#include "core/point_names.h"
#include "points/point.h"
#include "runtime/table.h"

namespace points {

// A typed name in the form the table keeps names that begin with a digit 1 to
// 9: one leading blank before it, like a default name (" 12" for 12); any other
// name as it is.
inline std::string StoredPointName(std::string name) {
  if (!name.empty() && name[0] >= '1' && name[0] <= '9') name.insert(0, " ");
  return name;
}

class Table {
 public:
  using Where = std::source_location;

  // Indexes 0 to kPointCapacity, every element empty (0, empty text).
  Table() = default;

  // ---- Reads: element i of a column (an index with a fraction is rounded
  // half away from zero, as subscripts are).
  template <typename I>
  const std::string& PointName(I i, Where where = Where::current()) const {
    return names_(i, where);
  }
  template <typename I>
  double PointX(I i, Where where = Where::current()) const {
    return xs_(i, where);
  }
  template <typename I>
  double PointY(I i, Where where = Where::current()) const {
    return ys_(i, where);
  }
  template <typename I>
  double PointZ(I i, Where where = Where::current()) const {
    return zs_(i, where);
  }
  template <typename I>
  const std::string& PointAttribute(I i, Where where = Where::current()) const {
    return attributes_(i, where);
  }
  template <typename I>
  Point PointAt(I i, Where where = Where::current()) const {
    return {names_(i, where), xs_(i, where), ys_(i, where), zs_(i, where), attributes_(i, where)};
  }
  // The highest index of every column, and whether `i` is one of the indexes.
  int TableBound() const { return names_.Bound(); }
  bool InTable(long long i) const { return names_.Contains(i); }

  // ---- Writes
  template <typename I>
  void SetName(I i, std::string name, Where where = Where::current()) {
    names_(i, where) = std::move(name);
  }
  template <typename I>
  void SetX(I i, double x, Where where = Where::current()) {
    xs_(i, where) = x;
  }
  template <typename I>
  void SetY(I i, double y, Where where = Where::current()) {
    ys_(i, where) = y;
  }
  template <typename I>
  void SetZ(I i, double z, Where where = Where::current()) {
    zs_(i, where) = z;
  }
  template <typename I>
  void SetAttribute(I i, std::string attribute, Where where = Where::current()) {
    attributes_(i, where) = std::move(attribute);
  }
  // All five values of point i.
  template <typename I>
  void Put(I i, Point point, Where where = Where::current()) {
    names_(i, where) = std::move(point.name);
    xs_(i, where) = point.x;
    ys_(i, where) = point.y;
    zs_(i, where) = point.z;
    attributes_(i, where) = std::move(point.attribute);
  }
  // Point i free again: its default name, coordinates 0, no attribute.
  template <typename I>
  void Clear(I i, Where where = Where::current()) {
    Put(i, Point{DefaultPointName(static_cast<int>(Index(i))), 0, 0, 0, ""}, where);
  }
  // The attributes of points 1 on taken from `values`, in order (a read holds
  // them apart and puts them in place only once the whole file is read); the
  // others stay.
  void TakeAttributes(std::vector<std::string>& values) {
    std::span<std::string> cells = attributes_.Run(1, static_cast<long long>(values.size()));
    std::move(values.begin(), values.end(), cells.begin());
  }
  // The points of `run` stored at `first` on, in order, as Put stores each
  // (their names and attributes copied); an index outside the table is
  // run-time error 9 at the caller's place before any point is stored.
  void PutRun(int first, std::span<const Point> run, Where where = Where::current()) {
    const long long last = static_cast<long long>(first) + static_cast<long long>(run.size()) - 1;
    if (run.empty()) return;
    if (!InTable(first) || !InTable(last)) RtRaise(kErrSubscript, where);
    std::span<std::string> names = names_.Run(first, last);
    std::span<double> xs = xs_.Run(first, last);
    std::span<double> ys = ys_.Run(first, last);
    std::span<double> zs = zs_.Run(first, last);
    std::span<std::string> attributes = attributes_.Run(first, last);
    for (size_t k = 0; k < run.size(); ++k) {
      names[k] = run[k].name;
      xs[k] = run[k].x;
      ys[k] = run[k].y;
      zs[k] = run[k].z;
      attributes[k] = run[k].attribute;
    }
  }
  // Every column made anew with indexes 0 to `bound`, every number 1 to `bound`
  // with its default name, the rest empty. At another bound the columns count
  // as reshaped for the unsaved-changes judgement.
  void Reset(int bound) {
    names_.Dimension(bound);
    xs_.Dimension(bound);
    ys_.Dimension(bound);
    zs_.Dimension(bound);
    attributes_.Dimension(bound);
    const std::span<std::string> names = names_.Run(1, bound);
    for (size_t k = 0; k < names.size(); ++k) names[k] = DefaultPointName(static_cast<int>(k) + 1);
  }

  // ---- The numbering
  double PointCount() const { return pointCount_; }
  double NextPointNumber() const { return nextPointNumber_; }
  // The count as given: a recount, a packing, a read from the start, an undo.
  void SetPointCount(double count) { pointCount_ = count; }
  // The count raised to `number` when `number` lies above it (a point stored
  // there); otherwise, and for a number that is no number (NaN), unchanged.
  void RaisePointCount(double number) {
    if (number > pointCount_) pointCount_ = number;
  }
  void SetNextPointNumber(double number) { nextPointNumber_ = number; }
  // The next number one on after a registration, unless it has reached
  // `capacity` (the job's point capacity), where it stays.
  void StepNextPointNumber(double capacity) {
    if (nextPointNumber_ < capacity) nextPointNumber_ += 1;
  }

  // ---- The unsaved-changes judgement's view of the columns
  // Calls `each` with every column (read only).
  template <typename F>
  void ForEachColumn(F&& each) const {
    each(names_), each(xs_), each(ys_), each(zs_), each(attributes_);
  }
  const RtWatchedTable<std::string>& NameColumn() const { return names_; }
  const RtWatchedTable<double>& XColumn() const { return xs_; }
  const RtWatchedTable<std::string>& AttributeColumn() const { return attributes_; }
  // The rounds and baselines of every column (RtWatchedTable); no value changes.
  void NextRound() {
    ForEachWatched([](auto& column) { column.NextRound(); });
  }
  void NewBaseline() {
    ForEachWatched([](auto& column) { column.NewBaseline(); });
  }
  void DropBaseline() {
    ForEachWatched([](auto& column) { column.DropBaseline(); });
  }

 private:
  template <typename I>
  static long long Index(I i) {
    if constexpr (std::is_integral_v<I>) {
      return static_cast<long long>(i);
    } else {
      return std::isfinite(i) && std::fabs(i) < 1e15 ? std::llround(i) : -1;
    }
  }
  template <typename F>
  void ForEachWatched(F each) {
    each(names_), each(xs_), each(ys_), each(zs_), each(attributes_);
  }

  RtWatchedTable<std::string> names_{core::kPointCapacity};
  RtWatchedTable<double> xs_{core::kPointCapacity};
  RtWatchedTable<double> ys_{core::kPointCapacity};
  RtWatchedTable<double> zs_{core::kPointCapacity};
  RtWatchedTable<std::string> attributes_{core::kPointCapacity};
  double pointCount_ = 0;
  double nextPointNumber_ = 1;
};

}  // namespace points
