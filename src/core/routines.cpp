/*
 * Holds the program's one table of routine slots and makes each call through a slot raise the
 * internal run-time error when the slot is empty, instead of calling a null pointer.
 */
#include "core/routines.h"

#include "runtime/errors.h"

namespace {

constexpr int kInternalError = kErrInternal;

}  // namespace

ProgramRoutines& Routines() {
  // The table is a function-local static, so it is built on first use and every caller shares it.
  static ProgramRoutines routines;
  return routines;
}

void Call(Routine routine, App& app) {
  if (!routine) RtRaise(kInternalError);
  routine(app);
}

PointReference Call(PointResolver resolver, App& app) {
  if (!resolver) RtRaise(kInternalError);
  return resolver(app);
}

PointLineLayout Call(PointLineLayoutQuery query, const App& app) {
  if (!query) RtRaise(kInternalError);
  return query(app);
}

Entry EntryOf(Entry entry) {
  if (!entry) RtRaise(kInternalError);
  return entry;
}
