// Memory that runs out in the drawing libraries: the reserve given to them, a
// surface that cannot be had refused as memory that ran out.
#include <cairo.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

#include "runtime/errors.h"
#include "support/address_sanitizer.h"
#include "runtime/graphics_target.h"

namespace {

constexpr bool kSanitized = address_sanitizer::kOn;

// Kept where the compiler cannot drop the allocation.
void* volatile g_block = nullptr;

// The address space limited to `room` bytes above what the process maps now.
void LimitAddressSpaceTo(uint64_t room) {
  std::ifstream statm("/proc/self/statm");
  uint64_t pages = 0;
  statm >> pages;
  const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + room;
  const rlimit both{limit, limit};
  if (setrlimit(RLIMIT_AS, &both) != 0) _exit(90);
}

// With 4 MB of address space left and the 8 MB reserve held, a library's 6 MB
// allocation gets the reserve and is made; the program's own does not (it
// fails, and its std::bad_alloc gives the reserve back in the trampoline).
// Exit 0 when every step held, else the step that failed.
[[noreturn]] void AllocateAtTheEdge() {
  constexpr size_t kMegabyte = size_t{1} << 20;
  // Blocks this large mapped anew, never taken from what earlier tests freed.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  rt::TakeMemoryReserve();
  if (!rt::HoldsMemoryReserve()) _exit(91);
  LimitAddressSpaceTo(4 * kMegabyte);
  g_block = std::malloc(6 * kMegabyte);
  if (g_block != nullptr) _exit(92);    // the program's own: no reserve for it
  if (!rt::HoldsMemoryReserve()) _exit(93);
  {
    const rt::LibraryAllocations inLibrary;
    g_block = std::malloc(6 * kMegabyte);
  }
  if (g_block == nullptr) _exit(94);    // the library's: the reserve made room
  if (rt::HoldsMemoryReserve()) _exit(95);
  try {
    rt::RefuseIfALibraryTookTheReserve();
    _exit(96);
  } catch (const std::bad_alloc&) {
  }
  rt::RefuseIfALibraryTookTheReserve();  // said once
  _exit(0);
}

// Runs `steps` in a fresh process (its heap holds no block that earlier tests
// freed, its C library no thread stack they left) and expects exit 0.
void ExpectExitZeroInAFreshProcess(void (*steps)()) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(steps(), ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

TEST(MemoryReserve, ALibraryAllocationThatFailsGetsTheReserveAndTheDrawingIsRefused) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer's allocator keeps the reserve from the libraries";
  ExpectExitZeroInAFreshProcess(AllocateAtTheEdge);
}

void* WaitAtTheGate(void* gate) {
  pthread_mutex_lock(static_cast<pthread_mutex_t*>(gate));
  pthread_mutex_unlock(static_cast<pthread_mutex_t*>(gate));
  return nullptr;
}

// With 1 MB of address space left, a library starts as many threads at once as
// there are kept stacks, as GLib starts its own (attributes of their own with
// no stack size), and they run. Exit 0 when they did, else 100 + the thread
// that could not be started.
[[noreturn]] void StartThreadsAtTheEdge() {
  rt::ConfigureAllocator();
  LimitAddressSpaceTo(size_t{1} << 20);
  pthread_mutex_t gate = PTHREAD_MUTEX_INITIALIZER;
  pthread_mutex_lock(&gate);
  pthread_t threads[rt::kKeptThreadStacks];
  for (int i = 0; i < rt::kKeptThreadStacks; ++i) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (pthread_create(&threads[i], &attributes, WaitAtTheGate, &gate) != 0) _exit(100 + i);
    pthread_attr_destroy(&attributes);
  }
  pthread_mutex_unlock(&gate);
  for (pthread_t thread : threads) pthread_join(thread, nullptr);
  _exit(0);
}

TEST(MemoryReserve, ALibraryStartsItsThreadsWhenTheAddressSpaceHasRunOut) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer maps memory of its own for every thread";
  ExpectExitZeroInAFreshProcess(StartThreadsAtTheEdge);
}

// A surface cairo could not make (here a size it refuses) is refused as memory
// that ran out; other faults of a context leave it as cairo does.
TEST(MemoryReserve, ASurfaceThatCannotBeHadIsRefusedAsMemoryThatRanOut) {
  EXPECT_THROW(rt::SurfaceOrRefuse(rt::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_RGB24, -1, 10))),
               std::bad_alloc);
  rt::SurfacePtr good = rt::SurfaceOrRefuse(rt::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 4)));
  ASSERT_NE(good, nullptr);
  cairo_t* cr = cairo_create(good.get());
  cairo_scale(cr, 0, 0);  // an invalid matrix: nothing drawn, nothing refused
  EXPECT_NO_THROW(rt::RefuseIfOutOfMemory(cr));
  cairo_destroy(cr);
  const rt::SurfacePtr nil(cairo_image_surface_create(CAIRO_FORMAT_RGB24, -1, 10));
  EXPECT_THROW(rt::RefuseUnlessMade(nil.get()), std::bad_alloc);
}

}  // namespace
