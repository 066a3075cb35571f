#include "platform/errors/errors.h"

namespace kavo {

void ThrowRuntimeError(VbError number, const std::string& what) { throw RuntimeError(number, what); }

bool ResumeNext(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const RuntimeError&) {
    return false;
  }
}

}  // namespace kavo
