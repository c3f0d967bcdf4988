/*
 * Raises, records and delivers numbered run-time errors, and checks division and square roots.
 * Each error is thrown as an RtError whose message gives its number, source place and any file.
 * RtPassOver records an error without throwing. RtDeliverError records an error, then hands it to
 * the trap armed by RtOnErrorGoto. The last error lives in the current runtime's error state,
 * which RtErr and RtErl read and RtClearError resets.
 */
#include "runtime/errors.h"

#include <cmath>
#include <string>
#include <utility>

#include "runtime/errors_state.h"
#include "runtime/runtime.h"
#include "runtime/text.h"

namespace {

// The message of an error that no trap takes, which reaches the user as it is.
std::string Describe(int number, const std::source_location& where, const std::string& path) {
  std::string text = "run-time error " + std::to_string(number) + " at " +
                     std::string(rt::SourceFileOf(where)) + ":" + std::to_string(where.line());
  if (!path.empty()) text += " (" + rt::Cp932ToUtf8(path) + ")";
  return text;
}

ErrorState& State() { return *CurrentRuntime().errors; }

void Record(int number, const std::source_location& where) {
  ErrorState& s = State();
  s.number = number;
  s.where = where;
}

}  // namespace

RtError::RtError(int number, std::source_location where, std::string path)
    : std::runtime_error(Describe(number, where, path)), number_(number), where_(where), path_(std::move(path)) {}

RtError::RtError(int number, std::source_location where, RtStoppedGroup stopped)
    : RtError(number, where, stopped.left.empty() ? std::string() : stopped.left.front()) {
  stopped_ = std::move(stopped);
}

void RtRaise(int number, std::source_location where) { throw RtError(number, where); }

void RtRaiseOnFile(int number, std::string_view path, std::source_location where) {
  throw RtError(number, where, std::string(path));
}

bool RtPassOver(int number, std::source_location where) {
  Record(number, where);
  return false;
}

int RtErr() { return State().number; }
int RtErl() { return static_cast<int>(State().where.line()); }
std::source_location RtErrorWhere() { return State().where; }
void RtClearError() { Record(0, std::source_location{}); }

void RtOnErrorGoto(RtErrorTrap trap) { State().trap = std::move(trap); }

bool RtDeliverError(const RtError& error) {
  ErrorState& s = State();
  Record(error.number(), error.where());
  // A trap already running is not entered again, so an error raised inside it returns false and is
  // treated as fatal.
  if (!s.trap || s.trapRunning) return false;
  // The guard clears trapRunning even when the trap throws, which it usually does.
  struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
  } running(s.trapRunning);
  s.trap(error);
  return true;
}

std::string_view rt::SourceFileOf(const std::source_location& where) {
  const std::string_view file = where.file_name();
  // The last "src/" counts, so "/b/src/files/a.cpp" gives "files/a.cpp"; without one, only the
  // base name is kept.
  const size_t src = file.rfind("src/");
  if (src != std::string_view::npos) return file.substr(src + 4);
  const size_t slash = file.rfind('/');
  return slash == std::string_view::npos ? file : file.substr(slash + 1);
}

double RtDivide(double a, double b, std::source_location where) {
  // 0/0 is error 5, not 11.
  if (b == 0) RtRaise(a == 0 ? kErrIllegalArgument : kErrDivisionByZero, where);
  double q = a / b;
  if (std::isinf(q)) RtRaise(kErrOverflow, where);
  return q;
}

double RtSqrt(double x, std::source_location where) {
  if (x < 0) RtRaise(kErrIllegalArgument, where);
  return std::sqrt(x);
}

