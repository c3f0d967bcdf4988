// Where the work files lie: the program's own work folder (the shell makes it
// in the data folder at the start, runtime/work_folder.h), or the data folder
// itself while there is none. Every work file's path is composed here, and
// the console's words of a work file kept for the user are made here.
#pragma once

#include <string>
#include <string_view>

#include "runtime/termination.h"

struct App;

namespace core {

// The work file `name` ("K.D", "PRINTR.DAT", ...): WorkFolder + name, or
// DataFolder + name when the program has no work folder.
std::string WorkFilePath(const App& app, std::string_view name);

// What the console says of a file the runtime's move kept (CP932, without
// the leading blank): "FROM は KEPT に残しました", or, where the folder took
// it not, where it went instead or that it stays where it was.
std::string KeptFileWords(const rt::KeptFile& file);

}  // namespace core
