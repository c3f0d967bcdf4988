// The frames of a sanitizer's report that a session's program wrote without
// its symbolizer get their function and line in the test's messages.
#include <gtest/gtest.h>
#include <link.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "scripted/session.h"
#include "support/sanitizer_report.h"

namespace {

[[gnu::noinline]] int NamedInTheReport(int x) { return x * 3 + 1; }

// An address of this program as a sanitizer writes it: from the program's load bias.
std::string OffsetInThisProgram(const void* address) {
  uintptr_t bias = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        *static_cast<uintptr_t*>(data) = info->dlpi_addr;
        return 1;  // the program comes first
      },
      &bias);
  char text[32];
  std::snprintf(text, sizeof text, "0x%zx", reinterpret_cast<uintptr_t>(address) - bias);
  return text;
}

TEST(SanitizerReport, UnnamedFramesGetTheirFunctionAndLine) {
  const std::string program = std::filesystem::canonical("/proc/self/exe");
  const auto* function = reinterpret_cast<const char*>(&NamedInTheReport);
  const std::string offset = OffsetInThisProgram(function + 1);
  const std::string unknown = "    #0 0x7f0000001000  (/nonexistent/libnone.so+0x1000)";
  const std::string report = "==1==ERROR: LeakSanitizer: detected memory leaks\n\n"
                             "Direct leak of 4 byte(s) in 1 object(s) allocated from:\n" +
                             unknown + "\n    #1 0x1234  (" + program + "+" + offset + ")\n\n";
  const std::string named = sanitizer_report::Symbolized(report);
  EXPECT_NE(named.find("    #1 0x1234 in "), std::string::npos) << named;
  EXPECT_NE(named.find("NamedInTheReport"), std::string::npos) << named;
  EXPECT_NE(named.find("sanitizer_report_test.cpp:16"), std::string::npos) << named;
  // A frame no module names stays as it was, and so does all else.
  EXPECT_NE(named.find(unknown + "\n"), std::string::npos) << named;
  EXPECT_TRUE(named.starts_with("==1==ERROR: LeakSanitizer: detected memory leaks\n\nDirect leak"))
      << named;
  EXPECT_TRUE(named.ends_with(")\n\n")) << named;
  EXPECT_EQ(sanitizer_report::Symbolized("krn: no report"), "krn: no report");
}

// The program of a session gets the symbolizer off before the test's own
// sanitizer options, which win over it.
TEST(SanitizerReport, SessionsRunWithoutTheSymbolizerUnlessTheTestSaysOtherwise) {
  EXPECT_EQ(scripted::SessionSanitizerOptions(nullptr), "ASAN_OPTIONS=symbolize=0");
  EXPECT_EQ(scripted::SessionSanitizerOptions(""), "ASAN_OPTIONS=symbolize=0");
  EXPECT_EQ(scripted::SessionSanitizerOptions("symbolize=1:detect_leaks=0"),
            "ASAN_OPTIONS=symbolize=0:symbolize=1:detect_leaks=0");
}

}  // namespace
