// strace, which `make test` installs, for the rows that read what the kernel
// reports of the program's file calls; a row skips where it is missing.
#pragma once

#include <string>

namespace strace {

inline constexpr const char* kProgram = "/usr/bin/strace";

// The sanitizers' options of a program run under it: the leak check does not
// run under a tracer.
inline const std::string kSanitizerOptions = "ASAN_OPTIONS=symbolize=0:detect_leaks=0";

}  // namespace strace
