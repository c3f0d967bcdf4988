// The speed gate's pin check (bench/speed_gate.py), run under callgrind before
// the gate judges a ratio: plain loops over the C library's string and memory
// routines that the gated paths and their floors call, each routine's loop
// counted alone. The library picks each routine's version by the processor's
// features unless the gate pins them to their baseline (GLIBC_TUNABLES); where
// the pin does not hold, these counts differ from the ones recorded beside the
// limits (bench/speed_gate_pin.txt) and the gate stops. It prints the C
// library's version first, which is recorded with them.
//
// The counts are exact run to run: each routine is given every length up to
// kShort at every offset in a cache line, then a few long lengths, in buffers
// aligned to a page on the heap, so that no address the routines branch on
// moves with the working folder or the size of the environment (which moves
// the stack). It touches no file and no program code: the test of the gate
// (tests/make) builds it in the checking build too.
#include <gnu/libc-version.h>
#include <valgrind/callgrind.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kPage = 4096;
constexpr size_t kShort = 256;
constexpr size_t kOffsets = 64;
// Up to the size of a job's file.
constexpr size_t kLong[] = {4096, 65536, size_t{1} << 20};
constexpr size_t kBytes = (size_t{1} << 20) + 2 * kPage;

// The bytes behind `p` may be read: a call that writes them stays.
inline void Keep(const void* p) { asm volatile("" : : "r"(p) : "memory"); }

// Where the results go, so that no call is left out.
volatile size_t sink = 0;

// `step(bytes, length)` for every short length at every offset, then for each
// long length at the start, in a buffer of 'x's.
template <class Step>
void EachLength(char* bytes, Step step) {
  for (size_t length = 0; length <= kShort; ++length) {
    for (size_t offset = 0; offset < kOffsets; ++offset) step(bytes + offset, length);
  }
  for (size_t length : kLong) step(bytes, length);
}

// `step` run once uncounted (its first call binds the routine), then once
// counted, the count dumped as "pin:<routine>".
template <class Step>
void Count(const char* name, Step step) {
  step();
  CALLGRIND_TOGGLE_COLLECT;
  step();
  CALLGRIND_TOGGLE_COLLECT;
  CALLGRIND_DUMP_STATS_AT(name);
}

}  // namespace

int main() {
  std::printf("glibc %s\n", gnu_get_libc_version());
  std::fflush(stdout);
  char* a = static_cast<char*>(std::aligned_alloc(kPage, kBytes));
  char* b = static_cast<char*>(std::aligned_alloc(kPage, kBytes));
  if (a == nullptr || b == nullptr) return 1;
  std::memset(a, 'x', kBytes);
  std::memset(b, 'x', kBytes);
  Count("pin:memcpy", [&] {
    EachLength(a, [&](char* from, size_t n) { Keep(std::memcpy(b, from, n)); });
  });
  // Into the bytes it copies from, a little further on: a copy backwards.
  Count("pin:memmove", [&] {
    EachLength(a, [&](char* from, size_t n) { Keep(std::memmove(from + 40, from, n)); });
  });
  Count("pin:memset", [&] {
    EachLength(a, [&](char* to, size_t n) { Keep(std::memset(to, 'x', n)); });
  });
  // A byte the buffer does not hold: each search reads all its bytes.
  Count("pin:memchr", [&] {
    EachLength(a, [&](char* in, size_t n) { Keep(std::memchr(in, '\n', n)); });
  });
  // Equal bytes: each comparison reads all of them.
  Count("pin:memcmp", [&] {
    EachLength(a, [&](char* in, size_t n) { sink = sink + static_cast<size_t>(std::memcmp(in, b, n)); });
  });
  Count("pin:strlen", [&] {
    EachLength(a, [&](char* in, size_t n) {
      in[n] = '\0';
      sink = sink + std::strlen(in);
      in[n] = 'x';
    });
  });
  std::free(a);
  std::free(b);
  return 0;
}
