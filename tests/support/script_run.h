// The program run on typed answers, for the tests of commands that go on from
// entry to entry until the answers run out.
#pragma once

#include <string>

#include "core/app.h"
#include "core/control.h"
#include "runtime/events.h"

namespace script_run {

// Runs the program from `first` with `script` typed, until the script ends.
inline void RunUntilScriptEnds(App& app, Entry first, const std::string& script) {
  rt::LoadScript(script);
  try {
    RunTrampoline(app, first);
  } catch (const RtScriptEnded&) {
  }
}

}  // namespace script_run
