// Where the work files lie: the program's own work folder (the shell makes it
// in the data folder at the start, runtime/work_folder.h), or the data folder
// itself while there is none. Every work file's path is composed here.
#pragma once

#include <string>
#include <string_view>

struct App;

namespace core {

// The work file `name` ("K.D", "PRINTR.DAT", ...): WorkFolder + name, or
// DataFolder + name when the program has no work folder.
std::string WorkFilePath(const App& app, std::string_view name);

}  // namespace core
