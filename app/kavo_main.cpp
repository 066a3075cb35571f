// The table client. Wires the platform, the front end and the system together.
#include "platform/loop/loop.h"

int main() {
  kavo::PollLoop loop;
  return 0;
}
