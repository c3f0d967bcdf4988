// A variable that holds another value for a scope and gets its own back however
// the scope ends: a return, a jump of the program or an error.
#pragma once

#include <utility>

namespace rt {

template <typename T>
class ScopedValue {
 public:
  ScopedValue(T& variable, T during) : variable_(variable), kept_(std::exchange(variable, std::move(during))) {}
  ~ScopedValue() { variable_ = std::move(kept_); }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& variable_;
  T kept_;
};

}  // namespace rt
