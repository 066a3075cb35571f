/*
 * Lays out four columns, each with a name, a portrait, a tall list and a short red list below it,
 * and centres the board over the table on load. The two lists of a column share the State array
 * four indexes apart, so column 2 uses State 2 and 6.
 */
#include "ui/score_board.h"

#include "core/client.h"
#include "core/lobby_link.h"
#include "platform/errors/errors.h"

namespace kavo {

using namespace forms;

namespace {

constexpr double kColumnLeft[4] = {11, 166, 320, 478};
constexpr double kNameLeft[4] = {10, 168, 320, 480};
constexpr double kPortraitLeft[4] = {64, 219, 370, 528};

}  // namespace

Score::Score(Desktop& desktop, Client& client)
    : BoardForm(desktop, client, {"Score", "战绩板", 634, 495, 600, 8}),
      ID(*this, "ID", 4),
      Tou(*this, "Tou", 4),
      State(*this, "State", 8) {
  for (int i = 0; i < 4; ++i) {
    DesignNameLabel(ID.At(i), i, kNameLeft[i], 80);
    Tou.At(i).SetStretch(true);
    Tou.At(i).Move(kPortraitLeft[i], 40, 38, 38);
    const double width = i == 3 ? 143 : 146;
    DesignList(State.At(i), kColumnLeft[i], 107, width, 310, 9);
    DesignList(State.At(i + 4), kColumnLeft[i], 428, width, 52, 12);
    State.At(i + 4).SetForeColor(kBoardRed);
  }
  // F1 must reach the window whichever of its lists holds the focus.
  SetKeyPreview(true);
}

void Score::Form_Load() { CentreOverTable(); }

// F1 minimises this board and the table window, unloads three other windows rather than hiding
// them, and ends with the lobby window.
void Score::Form_KeyDown(int& keyCode, int) {
  if (keyCode != kKeyF1) return;
  Client& c = client();
  // Each step is skipped when it fails; the others still run.
  ResumeNext([&] { SetWindowState(kWindowMinimized); });
  ResumeNext([&] { c.Main().SetWindowState(kWindowMinimized); });
  ResumeNext([&] { c.forms.Talk.Unload(); });
  ResumeNext([&] { c.forms.huifu.Unload(); });
  ResumeNext([&] { c.forms.Information.Unload(); });
  ResumeNext([&] { MinimizeLobbyWindow(c); });
}

}  // namespace kavo
