// A look at a file that is not a read of the program's: what the file holds
// as it stands, taken without the runtime remembering how the file stood (so
// a writer's check of a file as this run left it, RtHoldsAsLeft, and its
// question about a file changed since, are as if nobody had looked).
#pragma once

#include <string>
#include <string_view>

namespace rt {

// Every byte of the regular file at `path`, as it stands; "" when there is
// none, when it is no regular file (a folder, a pipe, opened without waiting)
// or a link (never followed), or cannot be read.
std::string LookAtFile(std::string_view path);

}  // namespace rt
