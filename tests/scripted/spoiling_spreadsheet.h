// The spreadsheet program of the round-trip sessions: it spoils the table it
// is given (a coordinate that is no number), so that the round trip refuses
// what it saved and keeps the file at the end.
#pragma once

#include <stdlib.h>

#include <string>

#include "runtime/temp_folder.h"

class SpoilingSpreadsheet {
 public:
  SpoilingSpreadsheet() {
    WriteHostFile(folder_ / "spoil.sh", "printf 'P1,12abc,3,4\\r\\n' >> \"$1\"\n");
    setenv("KRN_SPREADSHEET", ("sh " + (folder_ / "spoil.sh")).c_str(), 1);
  }
  ~SpoilingSpreadsheet() { unsetenv("KRN_SPREADSHEET"); }
  SpoilingSpreadsheet(const SpoilingSpreadsheet&) = delete;
  SpoilingSpreadsheet& operator=(const SpoilingSpreadsheet&) = delete;

 private:
  TempFolder folder_;
};
