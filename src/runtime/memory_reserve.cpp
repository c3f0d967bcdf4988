// The memory reserve (runtime/errors.h), and the allocator's entries through
// which an allocation of the libraries that fails gets it.
#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>

#include <atomic>
#include <cstddef>
#include <new>

#include "runtime/errors.h"

// The sanitizers bring their own allocator, which the entries below would
// bypass; under them the libraries do without the reserve.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KRN_RESERVE_FOR_LIBRARIES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KRN_RESERVE_FOR_LIBRARIES 0
#endif
#endif
#ifndef KRN_RESERVE_FOR_LIBRARIES
#define KRN_RESERVE_FOR_LIBRARIES 1
#endif

namespace {

// Mapped, not allocated: given back, its address space is free for any
// allocation, however the heap lies. Any thread may give it back.
std::atomic<void*> g_memoryReserve{nullptr};
std::atomic<bool> g_reserveWentToALibrary{false};

// Plain values set before any use: the allocator reads them from the start.
__attribute__((tls_model("initial-exec"))) thread_local bool t_programThread = false;
__attribute__((tls_model("initial-exec"))) thread_local int t_libraryDepth = 0;

bool GiveBackReserve() noexcept {
  void* block = g_memoryReserve.exchange(nullptr);
  if (!block) return false;
  munmap(block, rt::kMemoryReserveBytes);
  return true;
}

}  // namespace

void rt::TakeMemoryReserve() noexcept {
  t_programThread = true;
  if (g_memoryReserve.load()) return;
  void* block = mmap(nullptr, kMemoryReserveBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return;
  void* none = nullptr;
  if (!g_memoryReserve.compare_exchange_strong(none, block)) munmap(block, kMemoryReserveBytes);
}

void rt::ReleaseMemoryReserve() noexcept { GiveBackReserve(); }

bool rt::HoldsMemoryReserve() noexcept { return g_memoryReserve.load() != nullptr; }

namespace {

// The stack of every thread started without a size of its own: the size the C
// library gives on this machine when the stack is unlimited, not the 8 MB or
// more that `ulimit -s` would give each.
constexpr size_t kThreadStackBytes = size_t{2} << 20;

void* WaitAtTheGate(void* gate) {
  pthread_mutex_lock(static_cast<pthread_mutex_t*>(gate));
  pthread_mutex_unlock(static_cast<pthread_mutex_t*>(gate));
  return nullptr;
}

// Starts kKeptThreadStacks threads at once and joins them: the C library keeps
// their stacks and starts later threads on them without mapping anything.
void KeepThreadStacks() noexcept {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kThreadStackBytes);
  pthread_setattr_default_np(&attributes);
  pthread_attr_destroy(&attributes);
  pthread_mutex_t gate = PTHREAD_MUTEX_INITIALIZER;
  pthread_mutex_lock(&gate);
  pthread_t threads[rt::kKeptThreadStacks];
  int started = 0;
  while (started < rt::kKeptThreadStacks &&
         pthread_create(&threads[started], nullptr, WaitAtTheGate, &gate) == 0) {
    ++started;
  }
  pthread_mutex_unlock(&gate);
  for (int i = 0; i < started; ++i) pthread_join(threads[i], nullptr);
}

}  // namespace

void rt::ConfigureAllocator() noexcept {
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  static const bool kept = (KeepThreadStacks(), true);
  (void)kept;
}

rt::LibraryAllocations::LibraryAllocations() noexcept { ++t_libraryDepth; }
rt::LibraryAllocations::~LibraryAllocations() { --t_libraryDepth; }

void rt::RefuseIfALibraryTookTheReserve() {
  if (g_reserveWentToALibrary.exchange(false)) throw std::bad_alloc();
}

#if KRN_RESERVE_FOR_LIBRARIES

namespace {

// True when the failed allocation may have the reserve, which is then given back.
bool ReserveForLibrary() noexcept {
  if (t_programThread && t_libraryDepth == 0) return false;  // the program's own: std::bad_alloc
  if (!GiveBackReserve()) return false;
  g_reserveWentToALibrary.store(true);
  return true;
}

}  // namespace

// glibc's own allocator behind the entries (it frees what they allocate).
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);

void* malloc(size_t size) {
  void* block = __libc_malloc(size);
  if (!block && size != 0 && ReserveForLibrary()) block = __libc_malloc(size);
  return block;
}

void* calloc(size_t count, size_t size) {
  void* block = __libc_calloc(count, size);
  if (!block && count != 0 && size != 0 && ReserveForLibrary()) block = __libc_calloc(count, size);
  return block;
}

void* realloc(void* old, size_t size) {
  void* block = __libc_realloc(old, size);
  if (!block && size != 0 && ReserveForLibrary()) block = __libc_realloc(old, size);
  return block;
}
}

#endif
