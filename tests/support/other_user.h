// A second user of the machine for the tests of files that another user
// planted: made with useradd when it is missing, which takes root.
#pragma once

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

// The user id of "krn-other", made now when there is none; nothing when this
// machine cannot make it (not root, no useradd). Tests that need it skip then.
inline std::optional<uid_t> OtherUser() {
  constexpr const char* kName = "krn-other";
  // Test programs run in parallel: a useradd that loses the race for the user
  // table fails, and the one that won has made the user.
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (const passwd* found = getpwnam(kName)) return found->pw_uid;
    if (geteuid() != 0) return std::nullopt;
    if (std::system("useradd --system --no-create-home --shell /usr/sbin/nologin krn-other >/dev/null 2>&1") != 0) {
      usleep(50'000);
    }
  }
  return std::nullopt;
}
