// Reads data/points.txt and starts itself by the paths compiled in
// (KRN_TEST_DATA, KRN_BINARY), then shows the CP932 bytes of a plain literal,
// so that the make tests see the paths found with the program's character set
// in force.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/u8.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    std::printf("started as %s\n", argv[1]);
    return 0;
  }
  std::ifstream in(U8(KRN_TEST_DATA) + "/points.txt", std::ios::binary);
  std::ostringstream points;
  points << in.rdbuf();
  std::printf("read: %s\n", points.str().c_str());
  std::fflush(stdout);
  const std::string program = U8(KRN_BINARY);
  const pid_t child = fork();
  if (child == 0) {
    execl(program.c_str(), program.c_str(), "itself", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 1;
  waitpid(child, &status, 0);
  std::printf("a literal:");
  for (const char byte : std::string("点")) std::printf(" %02x", static_cast<unsigned char>(byte));
  std::printf("\n");
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
