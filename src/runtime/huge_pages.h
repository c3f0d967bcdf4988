// Memory on huge pages for the program's large blocks: the window pictures and
// the big tables. The kernel gives fresh memory page by page at its first touch;
// a start-up that fills some megabytes of tables and pictures spends most of its
// time in those page faults, and a few huge-page faults take their place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace rt {

inline constexpr size_t kHugePageBytes = size_t{2} << 20;

// A zeroed mapping of `bytes` rounded up to whole huge pages, starting on a huge
// page and asked to be given in huge pages where the system has them; null when
// the system gives no mapping. Handed back with UnmapHugePages(address, bytes).
void* MapOnHugePages(size_t bytes);
void UnmapHugePages(void* address, size_t bytes);
// Gives the pages of memory about to be written all at once, in one call, not
// one page fault each (where there are no huge pages, a fault per 4 KB).
void PopulatePages(void* address, size_t bytes);

// Storage of a table block: blocks of kTableBlockBytes or more lie on huge pages
// of one shared region, and a freed block is kept for the next block of its
// size (a table is dimensioned again at the size it had); smaller blocks, and
// any block once the region is spent, come from the heap.
inline constexpr size_t kTableBlockBytes = size_t{64} << 10;
void* AllocateTableBlock(size_t bytes);
void FreeTableBlock(void* block, size_t bytes) noexcept;

// The allocator of the program's tables (RtTable).
template <typename T>
struct TableAllocator {
  using value_type = T;
  TableAllocator() = default;
  template <typename U>
  TableAllocator(const TableAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateTableBlock(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { FreeTableBlock(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const TableAllocator<U>&) const noexcept {
    return true;
  }
};

// Words that start at 0 and take memory only where they are written: a mapping
// of their own, whose pages the kernel gives at the first write. On the heap,
// making them 0 would touch every page at once (the watched tables' notes: some
// hundreds of page faults and 2 MB at every start, most never written).
class ZeroedWords {
 public:
  ZeroedWords() = default;
  ZeroedWords(const ZeroedWords& other) { *this = other; }
  ZeroedWords& operator=(const ZeroedWords& other);
  ~ZeroedWords() { Reset(0); }

  // `count` words, every one 0.
  void Reset(size_t count);
  uint32_t& operator[](size_t i) { return words_[i]; }
  uint32_t operator[](size_t i) const { return words_[i]; }

 private:
  uint32_t* words_ = nullptr;
  size_t count_ = 0;
};

}  // namespace rt
