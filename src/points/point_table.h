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
// stores at. A point is stored with the numbering by one of two operations:
// StoreStepping, as a registration stores (the count raised to the number, the
// next number one past it), and StoreKeepingNext, as a read or a receive
// stores at its own list number (the count raised, the next number left for
// the command to settle). A recount, a packing, a read from the start or an
// undo sets the count; the commands that choose where points go set the next
// number. Whoever writes them, the numbering keeps these invariants, checked
// at each write in the checking build (assertions on), which stops there
// naming the writer's place:
//   - both numbers are whole;
//   - 0 <= PointCount <= the capacity;
//   - 0 <= NextPointNumber <= the capacity + 1 (a full table's next number is
//     one past it, where registration's range test refuses it).
// A number typed for them is rounded or refused at its question.
//
// FindByName finds a point by its name among 1 to PointCount; the table keeps
// an index of the names for it, built at the first search and kept by every
// write of a name since.
//
// The operations store a name as they are given it. A name typed by the user
// takes its stored form through TypedNameAsKept where the caller's contract
// says so; other paths (a file read, a name the program made) store theirs as
// they are.
//
// Header only: the base (core) reads and normalises the table as well.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/constants.h"
#include "core/point_names.h"
#include "points/point.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace points {

// A typed name in the form the table keeps names that begin with a digit 1 to
// 9: one leading blank before it, like a default name (" 12" for 12); any other
// name as it is.
inline std::string TypedNameAsKept(std::string name) {
  if (!name.empty() && name[0] >= '1' && name[0] <= '9') name.insert(0, " ");
  return name;
}

// The numbers of the points by their names, for the table's FindByName: each
// name, without blanks at either end (rt::TrimmedView), leads a chain of the
// numbers that bear it, in ascending order. It holds the numbers 1 to
// IndexedTo(); the table extends it upwards as its searches need and keeps it
// through each write of a name below that.
class PointNameIndex {
 public:
  int IndexedTo() const { return indexedTo_; }
  // Numbers IndexedTo() + 1 to `last` added, `nameOf(n)` their names.
  template <typename NameOf>
  void ExtendTo(int last, NameOf&& nameOf) {
    if (last <= indexedTo_) return;
    if (next_.size() < static_cast<size_t>(last) + 1) next_.resize(static_cast<size_t>(last) + 1, 0);
    for (int n = indexedTo_ + 1; n <= last; ++n) Add(n, nameOf(n));
    indexedTo_ = last;
  }
  // Everything forgotten: the next search builds it anew.
  void Drop() {
    chains_.clear();
    next_.clear();
    indexedTo_ = 0;
  }
  // Point n, indexed, renamed from `from` to `to`.
  void Rename(int n, std::string_view from, std::string_view to) {
    if (n < 1 || n > indexedTo_) return;
    const std::string_view fromKey = rt::TrimmedView(from);
    const std::string_view toKey = rt::TrimmedView(to);
    if (fromKey == toKey) return;
    Remove(n, fromKey);
    Add(n, toKey);
  }
  // The first number of the chain of `name` without its blanks (0 when none
  // bears it), and the one after `n` in its chain (0 at the chain's end).
  int First(std::string_view name) const {
    const auto found = chains_.find(rt::TrimmedView(name));
    return found == chains_.end() ? 0 : found->second.first;
  }
  int After(int n) const { return next_[static_cast<size_t>(n)]; }

 private:
  struct Chain {
    int first = 0;
    int last = 0;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };

  void Add(int n, std::string_view name) {
    const std::string_view key = rt::TrimmedView(name);
    auto found = chains_.find(key);
    if (found == chains_.end()) found = chains_.emplace(std::string(key), Chain{}).first;
    Chain& chain = found->second;
    int& at = next_[static_cast<size_t>(n)];
    if (chain.first == 0 || chain.last < n) {  // the commonest case, and every build: at the end
      at = 0;
      (chain.first == 0 ? chain.first : next_[static_cast<size_t>(chain.last)]) = n;
      chain.last = n;
      return;
    }
    int* link = &chain.first;
    while (*link < n) link = &next_[static_cast<size_t>(*link)];
    at = *link;
    *link = n;
  }
  void Remove(int n, std::string_view key) {
    const auto found = chains_.find(key);
    if (found == chains_.end()) return;
    Chain& chain = found->second;
    int before = 0;
    int* link = &chain.first;
    while (*link != 0 && *link != n) before = *link, link = &next_[static_cast<size_t>(*link)];
    if (*link == 0) return;
    *link = next_[static_cast<size_t>(n)];
    if (chain.last == n) chain.last = before;
    if (chain.first == 0) chains_.erase(found);
  }

  std::unordered_map<std::string, Chain, KeyHash, std::equal_to<>> chains_;
  std::vector<int> next_;  // by number: the next number of its chain, 0 for none
  int indexedTo_ = 0;
};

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

  // ---- Writes of one value, for the commands that edit one value of a point
  template <typename I>
  void SetName(I i, std::string name, Where where = Where::current()) {
    WriteName(i, std::move(name), where);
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

  // ---- Writes of a point's place: its three coordinates at once, for the
  // commands that move or convert points (the name and attribute stay)
  template <typename I>
  void SetCoordinates(I i, double x, double y, double z, Where where = Where::current()) {
    xs_(i, where) = x;
    ys_(i, where) = y;
    zs_(i, where) = z;
  }

  // ---- Writes of whole points
  // All five values of point i; the numbering stays.
  template <typename I>
  void Put(I i, Point point, Where where = Where::current()) {
    WriteName(i, std::move(point.name), where);
    xs_(i, where) = point.x;
    ys_(i, where) = point.y;
    zs_(i, where) = point.z;
    attributes_(i, where) = std::move(point.attribute);
  }
  // Point n stored as a registration stores it: its five values, the count
  // raised to n when n lies above it, and the next number one past n (n itself
  // at the capacity, where the next number stays). True when the count was
  // raised.
  template <typename I>
  bool StoreStepping(I n, Point point, Where where = Where::current()) {
    const bool raised = StoreKeepingNext(n, std::move(point), where);
    const double stored = static_cast<double>(Index(n));
    nextPointNumber_ = stored < core::kPointCapacity ? stored + 1 : stored;
    CheckNumbering(where);
    return raised;
  }
  // Point n stored as a read or a receive stores it at its own list number:
  // its five values and the count raised to n when n lies above it; the next
  // number stays. True when the count was raised.
  template <typename I>
  bool StoreKeepingNext(I n, Point point, Where where = Where::current()) {
    Put(n, std::move(point), where);
    const double stored = static_cast<double>(Index(n));
    if (stored <= pointCount_) return false;
    pointCount_ = stored;
    CheckNumbering(where);
    return true;
  }
  // Point i free again: its default name, coordinates 0, no attribute. The
  // count stays: the command that frees points settles it (SetPointCount).
  template <typename I>
  void Free(I i, Where where = Where::current()) {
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
    if (first <= byName_.IndexedTo()) byName_.Drop();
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
    byName_.Drop();
    names_.Dimension(bound);
    xs_.Dimension(bound);
    ys_.Dimension(bound);
    zs_.Dimension(bound);
    attributes_.Dimension(bound);
    const std::span<std::string> names = names_.Run(1, bound);
    for (size_t k = 0; k < names.size(); ++k) names[k] = DefaultPointName(static_cast<int>(k) + 1);
  }

  // ---- Finding a point by its name
  enum class Blanks {
    kCount,    // the name exactly as it stands
    kTrimmed,  // the names compared without blanks at either end
  };
  // The lowest number above `after`, up to PointCount(), whose name is `name`
  // (compared as `blanks` says); 0 when there is none. A count past the
  // table's bound (a table reset to a smaller bound) is run-time error 9, as
  // the read of that point's name is.
  int FindByName(std::string_view name, int after = 0, Blanks blanks = Blanks::kCount,
                 Where where = Where::current()) const {
    const int last = static_cast<int>(pointCount_);
    if (last > TableBound()) RtRaise(kErrSubscript, where);
    byName_.ExtendTo(last, [this](int n) -> const std::string& { return names_(n); });
    for (int n = byName_.First(name); n != 0 && n <= last; n = byName_.After(n)) {
      if (n > after && (blanks == Blanks::kTrimmed || names_(n) == name)) return n;
    }
    return 0;
  }

  // ---- The numbering
  double PointCount() const { return pointCount_; }
  double NextPointNumber() const { return nextPointNumber_; }
  // The count as given: a recount, a packing, a read from the start, an undo.
  void SetPointCount(double count, Where where = Where::current()) {
    pointCount_ = count;
    CheckNumbering(where);
  }
  // The count raised to `number` when `number` lies above it (a point stored
  // there); otherwise, and for a number that is no number (NaN), unchanged.
  void RaisePointCount(double number, Where where = Where::current()) {
    if (number > pointCount_) pointCount_ = number;
    CheckNumbering(where);
  }
  void SetNextPointNumber(double number, Where where = Where::current()) {
    nextPointNumber_ = number;
    CheckNumbering(where);
  }
  // The next number one on after a registration that stored nothing, unless
  // it has reached `capacity` (the job's point capacity), where it stays.
  void StepNextPointNumber(double capacity, Where where = Where::current()) {
    if (nextPointNumber_ < capacity) nextPointNumber_ += 1;
    CheckNumbering(where);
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
  // Element i of the name column written, the index told of it.
  template <typename I>
  void WriteName(I i, std::string name, const Where& where) {
    std::string& cell = names_(i, where);
    byName_.Rename(static_cast<int>(Index(i)), cell, name);
    cell = std::move(name);
  }
  // The checking build stops at a numbering the invariants above do not hold.
  void CheckNumbering([[maybe_unused]] const Where& where) const {
#ifndef NDEBUG
    const auto whole = [](double v) { return v == std::floor(v); };
    const double capacity = core::kPointCapacity;
    if (whole(pointCount_) && pointCount_ >= 0 && pointCount_ <= capacity && whole(nextPointNumber_) &&
        nextPointNumber_ >= 0 && nextPointNumber_ <= capacity + 1) {
      return;
    }
    std::fprintf(stderr, "%s:%u: the point numbering broke its invariants: PointCount %.17g, NextPointNumber %.17g\n",
                 where.file_name(), static_cast<unsigned>(where.line()), pointCount_, nextPointNumber_);
    std::abort();
#endif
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
  mutable PointNameIndex byName_;
};

}  // namespace points
