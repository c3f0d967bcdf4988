// Whether the test program was built with the address sanitizer, which cannot
// run a program under an address-space limit (its shadow memory alone passes
// any such limit): the cases that set one skip themselves there, and
// `make ci-release` runs them on the release build instead (UNSANITIZED_TESTS).
#pragma once

namespace address_sanitizer {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kOn = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kOn = true;
#else
inline constexpr bool kOn = false;
#endif
#else
inline constexpr bool kOn = false;
#endif

}  // namespace address_sanitizer
