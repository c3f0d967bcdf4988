#include "runtime/huge_pages.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KRN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KRN_ADDRESS_SANITIZER 1
#endif
#endif

#if KRN_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace rt {

namespace {

size_t WholeHugePages(size_t bytes) { return (bytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1); }

// Under the address sanitizer the region is out of bounds except for the
// blocks in use, and the leak checker looks into it for the pointers of the
// texts its tables hold.
void MarkRegion([[maybe_unused]] void* begin, [[maybe_unused]] size_t bytes) {
#if KRN_ADDRESS_SANITIZER
  __lsan_register_root_region(begin, bytes);
  ASAN_POISON_MEMORY_REGION(begin, bytes);
#endif
}
void MarkInUse([[maybe_unused]] void* block, [[maybe_unused]] size_t bytes) {
#if KRN_ADDRESS_SANITIZER
  ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#endif
}
void MarkFree([[maybe_unused]] void* block, [[maybe_unused]] size_t bytes) {
#if KRN_ADDRESS_SANITIZER
  ASAN_POISON_MEMORY_REGION(block, bytes);
#endif
}

// The shared region of the table blocks: address space for several times the
// tables of the program, of which only what is touched takes memory.
constexpr size_t kRegionBytes = size_t{32} << 20;
constexpr size_t kBlockAlignment = 64;

class TableRegion {
 public:
  void* Allocate(size_t bytes) {
    bytes = Rounded(bytes);
    std::lock_guard lock(mutex_);
    // The block freed last first: its pages are the likeliest to be warm.
    for (size_t i = freed_.size(); i-- > 0;) {
      if (freed_[i].first == bytes) {
        void* block = freed_[i].second;
        freed_.erase(freed_.begin() + static_cast<std::ptrdiff_t>(i));
        MarkInUse(block, bytes);
        return block;
      }
    }
    if (!begin_ && !tried_) {
      tried_ = true;
      begin_ = static_cast<char*>(MapOnHugePages(kRegionBytes));
      next_ = begin_;
      if (begin_) MarkRegion(begin_, kRegionBytes);
    }
    if (!begin_ || static_cast<size_t>(begin_ + kRegionBytes - next_) < bytes) return nullptr;
    void* block = next_;
    next_ += bytes;
    PopulatePages(block, bytes);  // a table is filled as soon as it is made
    MarkInUse(block, bytes);
    return block;
  }

  // False when the block is not the region's.
  bool Free(void* block, size_t bytes) {
    char* p = static_cast<char*>(block);
    std::lock_guard lock(mutex_);
    if (!begin_ || p < begin_ || p >= begin_ + kRegionBytes) return false;
    freed_.emplace_back(Rounded(bytes), block);
    MarkFree(block, Rounded(bytes));
    return true;
  }

 private:
  static size_t Rounded(size_t bytes) { return (bytes + kBlockAlignment - 1) & ~(kBlockAlignment - 1); }

  std::mutex mutex_;
  bool tried_ = false;
  char* begin_ = nullptr;
  char* next_ = nullptr;
  std::vector<std::pair<size_t, void*>> freed_;
};

// Never destroyed: tables of objects that outlive main hand their blocks back
// after every destructor has run.
TableRegion& Region() {
  static TableRegion* region = new TableRegion;
  return *region;
}

}  // namespace

void* MapOnHugePages(size_t bytes) {
  const size_t length = WholeHugePages(bytes);
  // One huge page more than asked, so that an aligned start lies inside; the
  // slack before and after goes back at once.
  void* raw = mmap(nullptr, length + kHugePageBytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto begin = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (begin + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
  const uintptr_t end = begin + length + kHugePageBytes;
  if (aligned > begin) munmap(raw, aligned - begin);
  if (end > aligned + length) munmap(reinterpret_cast<void*>(aligned + length), end - aligned - length);
  void* address = reinterpret_cast<void*>(aligned);
  madvise(address, length, MADV_HUGEPAGE);
  MarkFree(static_cast<char*>(address) + bytes, length - bytes);
  return address;
}

void PopulatePages([[maybe_unused]] void* address, [[maybe_unused]] size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  constexpr uintptr_t kPage = 4096;
  const auto begin = reinterpret_cast<uintptr_t>(address) & ~(kPage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(address) + bytes + kPage - 1) & ~(kPage - 1);
  // An older kernel refuses the advice, and the pages come at first touch.
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

void UnmapHugePages(void* address, size_t bytes) {
  if (!address) return;
  MarkInUse(address, WholeHugePages(bytes));
  munmap(address, WholeHugePages(bytes));
}

void* AllocateTableBlock(size_t bytes) {
  if (bytes >= kTableBlockBytes) {
    if (void* block = Region().Allocate(bytes)) return block;
  }
  return ::operator new(bytes);
}

void FreeTableBlock(void* block, size_t bytes) noexcept {
  if (!block) return;
  if (bytes >= kTableBlockBytes && Region().Free(block, bytes)) return;
  ::operator delete(block);
}

void ZeroedWords::Reset(size_t count) {
  if (words_) munmap(words_, count_ * sizeof(uint32_t));
  words_ = nullptr;
  count_ = 0;
  if (count == 0) return;
  void* block = mmap(nullptr, count * sizeof(uint32_t), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  words_ = static_cast<uint32_t*>(block);
  count_ = count;
}

ZeroedWords& ZeroedWords::operator=(const ZeroedWords& other) {
  if (this == &other) return *this;
  Reset(other.count_);
  if (count_ != 0) std::memcpy(words_, other.words_, count_ * sizeof(uint32_t));
  return *this;
}

}  // namespace rt
