// A call's outcome for tables of cases: the value it returned, or the run-time error it raised.
#pragma once

#include <functional>
#include <variant>

#include "platform/errors/errors.h"

namespace kavo::testing {

template <typename T>
std::variant<T, VbError> Outcome(const std::function<T()>& f) {
  try {
    return f();
  } catch (const RuntimeError& e) {
    return e.number();
  }
}

}  // namespace kavo::testing
