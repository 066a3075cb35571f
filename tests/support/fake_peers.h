// Stand-ins for what a test's client meets beyond its fake socket and its desktop: the far side of
// the connection, answering on the loop's clock, and message boxes that are recorded and answered.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/desktop.h"
#include "platform/loop/loop.h"
#include "platform/net/fake_socket.h"

namespace kavo::testing {

// Takes (or refuses) every connection the client starts, intervalMs after the last look.
class FakeSocketPeer {
 public:
  enum class Answer { Accept, Refuse };
  FakeSocketPeer(Loop& loop, FakeSocket& socket, Answer answer = Answer::Accept, int intervalMs = 1)
      : timer_(loop) {
    timer_.SetInterval(intervalMs);
    timer_.OnTimer = [&socket, answer] {
      if (socket.State() != kSocketConnecting) return;
      if (answer == Answer::Accept) socket.AcceptConnect();
      else socket.Fail();
    };
    timer_.SetEnabled(true);
  }

 private:
  Timer timer_;
};

// Message boxes as a front end would show them: each prompt (and the whole request) is kept and
// answered OK; `whenShown` runs while the box is up, for tests of what came before it.
class BoxRecorder : public forms::FrontEnd {
 public:
  int ShowMsgBox(const forms::MsgBoxRequest& request) override {
    shown.push_back(request.prompt);
    requests.push_back(request);
    if (whenShown) whenShown();
    return forms::kVbOk;
  }
  forms::SizeF MeasureText(const forms::StdFont& font, std::string_view text, double wrap) override {
    return forms::EstimateTextSize(font, text, wrap, 15);
  }
  std::vector<std::string> shown;
  std::vector<forms::MsgBoxRequest> requests;
  std::function<void()> whenShown;
};

}  // namespace kavo::testing
