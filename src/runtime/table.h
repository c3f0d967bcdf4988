// A table of fixed bound, indexed 0..bound like the program's dimensioned arrays.
// An index outside the table is run-time error 9, never a write outside it.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <source_location>
#include <span>
#include <vector>

#include "runtime/errors.h"
#include "runtime/huge_pages.h"

// Two values of a table's element are the same: numbers bit for bit (a zero
// and a negative zero differ), anything else by its ==.
template <typename T>
bool RtSameValue(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  } else {
    return a == b;
  }
}

template <typename T>
class RtTable {
 public:
  RtTable() = default;
  // Indexes 0 to `bound`, every element value-initialised (0, empty text).
  explicit RtTable(int bound) { Dimension(bound); }

  // Makes the table anew with indexes 0 to `bound`, every element cleared.
  // At its size the elements are cleared where they stand: an element that
  // is empty already (most of a text table a job leaves unused) is only read.
  void Dimension(int bound) {
    const size_t size = bound < 0 ? 0 : static_cast<size_t>(bound) + 1;
    if (size != cells_.size()) {
      cells_.assign(size, T{});
    } else if constexpr (requires(T& cell) { cell.clear(); cell.empty(); }) {
      for (T& cell : cells_) {
        if (!cell.empty()) cell.clear();
      }
    } else {
      std::fill(cells_.begin(), cells_.end(), T{});
    }
  }

  int Bound() const { return static_cast<int>(cells_.size()) - 1; }
  bool Contains(long long i) const { return i >= 0 && static_cast<size_t>(i) < cells_.size(); }
  // Every element, 0 to the bound, to read.
  std::span<const T> Values() const { return cells_; }

  // Element i, written like the program's arrays: PointX(i). An index given as a
  // number with a fraction is rounded half away from zero, as subscripts are. The
  // place of the caller is the place of the error.
  template <std::integral I>
  T& operator()(I i, std::source_location where = std::source_location::current()) {
    return Cell(static_cast<long long>(i), where);
  }
  template <std::integral I>
  const T& operator()(I i, std::source_location where = std::source_location::current()) const {
    return const_cast<RtTable*>(this)->Cell(static_cast<long long>(i), where);
  }
  T& operator()(double i, std::source_location where = std::source_location::current()) {
    return Cell(Subscript(i), where);
  }
  const T& operator()(double i, std::source_location where = std::source_location::current()) const {
    return const_cast<RtTable*>(this)->Cell(Subscript(i), where);
  }

 private:
  template <typename U>
  friend class RtWatchedTable;

  static long long Subscript(double i) {
    return std::isfinite(i) && std::fabs(i) < 1e15 ? std::llround(i) : -1;
  }
  T& Cell(long long i, const std::source_location& where) {
    if (!Contains(i)) RtRaise(kErrSubscript, where);
    return cells_[static_cast<size_t>(i)];
  }

  std::vector<T, rt::TableAllocator<T>> cells_;
};

// A table that notes the elements handed out for writing (through its non-const
// access), so that what changed since a moment (the last save of what the table
// holds) is found among those alone, never by going over the whole table. An
// element handed out for the first time since that moment (the baseline) keeps
// the value it had, to be compared with; one only read through a const access
// is never noted. Elements are noted by rounds: the caller takes the round's
// list of handed-out elements, and starts the next round at a moment when no
// reference to an element can be held any more.
//
// Within a round a taker may also take only what was handed out since its last
// take (TakeNewlyHandedOut): an element handed out again after a take is noted
// again. That sees every write as long as no reference to an element is held
// across a take (a question of the program); the round's whole list is there
// for the moments that must not rely on it.
//
// A table without a baseline that is cleared at its size notes the clear once
// (Clears) instead of each element: with nothing to compare with, only what
// follows the table's values as they are (not what they were) needs to know.
// A table made at another size notes only that (Reshapes): no element of it
// has a value to compare with, and the taker goes over the whole table anew.
template <typename T>
class RtWatchedTable {
 public:
  RtWatchedTable() = default;
  explicit RtWatchedTable(int bound) { Dimension(bound); }

  // Every element cleared. At another size nothing is compared with what the
  // table held before: its shape counts as changed (Reshapes), and no element
  // is noted, so that a table made anew touches no note of its own (a start
  // makes every table anew). At its size and without a baseline the clear is
  // noted once (Clears); with a baseline each element is noted as handed out.
  void Dimension(int bound) {
    const size_t size = bound < 0 ? 0 : static_cast<size_t>(bound) + 1;
    if (size != static_cast<size_t>(cells_.Bound() + 1)) {
      cells_.Dimension(bound);
      ForgetBaselineValues();
      slotOf_.Reset(size);
      roundOf_.Reset(size);
      ++reshapes_;
      ClearHandedOut();
      return;
    }
    if (!keepsBaseline_) {
      cells_.Dimension(bound);
      ++clears_;
      ClearHandedOut();
      return;
    }
    for (T& cell : Run(0, static_cast<long long>(size) - 1)) cell = T{};
  }

  int Bound() const { return cells_.Bound(); }
  bool Contains(long long i) const { return cells_.Contains(i); }
  // The values, for a reader of a plain table.
  operator const RtTable<T>&() const { return cells_; }
  // Every element, 0 to the bound, to read (nothing is noted).
  std::span<const T> Values() const { return cells_.Values(); }

  template <std::integral I>
  T& operator()(I i, std::source_location where = std::source_location::current()) {
    return Cell(static_cast<long long>(i), where);
  }
  template <std::integral I>
  const T& operator()(I i, std::source_location where = std::source_location::current()) const {
    return cells_(i, where);
  }
  T& operator()(double i, std::source_location where = std::source_location::current()) {
    return Cell(RtTable<T>::Subscript(i), where);
  }
  const T& operator()(double i, std::source_location where = std::source_location::current()) const {
    return cells_(i, where);
  }

  // Elements `first` to `last` handed out for writing at once, noted as if
  // each were handed out in turn, with one check of the bounds: an index
  // outside the table is run-time error 9 before any element is handed out.
  // Empty when `last` lies below `first`. For a store of consecutive entries
  // (a file's records), which would otherwise pay the check and the note's
  // test once per element.
  std::span<T> Run(long long first, long long last, std::source_location where = std::source_location::current()) {
    if (last < first) return {};
    if (!Contains(first) || !Contains(last)) RtRaise(kErrSubscript, where);
    const auto from = static_cast<size_t>(first);
    const auto to = static_cast<size_t>(last);
    T* cells = cells_.cells_.data();
    if (keepsBaseline_) {
      for (size_t k = from; k <= to; ++k) {
        if (roundOf_[k] != tick_) Note(k, cells[k]);
      }
    } else {
      NoteRunWithoutBaseline(from, to);
    }
    return std::span<T>(cells + from, to - from + 1);
  }

  // The elements handed out since the round began: each once, or once more
  // for each take after which it was handed out again.
  const std::vector<int>& HandedOut() const { return handedOut_; }
  // The elements handed out since the last take of this round (or since the
  // round began), each once; from now on an element handed out is noted again.
  // The cursor belongs to the table's one taker, the unsaved-changes judgement.
  std::span<const int> TakeNewlyHandedOut() const {
    const size_t from = taken_;
    taken_ = handedOut_.size();
    ++tick_;
    return std::span<const int>(handedOut_).subspan(from);
  }
  void NextRound() { ClearHandedOut(); }
  // From now on each element is compared with the value it has now.
  void NewBaseline() {
    ForgetBaselineValues();
    keepsBaseline_ = true;
    NextRound();
  }
  // Nothing is compared any more (what the table held is not kept anywhere).
  void DropBaseline() {
    ForgetBaselineValues();
    keepsBaseline_ = false;
  }
  // The value element i had at the baseline.
  const T& Baseline(int i) const {
    const uint32_t slot = slotOf_[static_cast<size_t>(i)];
    return slot != 0 ? baseline_[slot - 1].second : cells_(i);
  }
  // Element i differs from its value at the baseline (numbers bit for bit).
  bool Changed(int i) const { return !RtSameValue(cells_(i), Baseline(i)); }
  // How many times the table took another size.
  unsigned Reshapes() const { return reshapes_; }
  // How many times it was cleared at its size without noting its elements.
  unsigned Clears() const { return clears_; }

 private:
  T& Cell(long long i, const std::source_location& where) {
    T& cell = cells_.Cell(i, where);
    const size_t k = static_cast<size_t>(i);
    if (roundOf_[k] != tick_) Note(k, cell);
    return cell;
  }
  void Note(size_t k, const T& cell) {
    roundOf_[k] = tick_;
    handedOut_.push_back(static_cast<int>(k));
    if (keepsBaseline_ && slotOf_[k] == 0) {
      baseline_.emplace_back(static_cast<int>(k), cell);
      slotOf_[k] = static_cast<uint32_t>(baseline_.size());
    }
  }
  // Elements `from` to `to` noted as Note notes them when nothing is kept to
  // compare with: the list grows once for the whole run (and geometrically,
  // so that many short runs stay linear), then each element not yet noted in
  // this tick is marked and listed without a call of its own.
  void NoteRunWithoutBaseline(size_t from, size_t to) {
    const size_t most = handedOut_.size() + (to - from + 1);
    if (most > handedOut_.capacity()) handedOut_.reserve(std::max(most, 2 * handedOut_.capacity()));
    const uint32_t tick = tick_;
    for (size_t k = from; k <= to; ++k) {
      if (roundOf_[k] == tick) continue;
      roundOf_[k] = tick;
      handedOut_.push_back(static_cast<int>(k));
    }
  }
  // A new round: every element is noted again when it is handed out.
  void ClearHandedOut() {
    ++tick_;
    handedOut_.clear();
    taken_ = 0;
  }
  void ForgetBaselineValues() {
    for (const auto& kept : baseline_) slotOf_[static_cast<size_t>(kept.first)] = 0;
    baseline_.clear();
  }

  RtTable<T> cells_;
  // The values at the baseline of the elements handed out since, each with its
  // index, and where each element's value lies there (1 on; 0 for none).
  std::vector<std::pair<int, T>> baseline_;
  rt::ZeroedWords slotOf_;
  // The tick element k was last noted in; the tick moves on with each round,
  // take and clear, so that the element is noted at its next hand-out.
  rt::ZeroedWords roundOf_;
  std::vector<int> handedOut_;
  mutable size_t taken_ = 0;  // how much of handedOut_ was taken
  mutable uint32_t tick_ = 1;
  bool keepsBaseline_ = false;
  unsigned reshapes_ = 0;
  unsigned clears_ = 0;
};
