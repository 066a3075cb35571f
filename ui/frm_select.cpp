/*
 * Lets the player choose which reading of the raised cards is played. OpenWildcardChoice fills the
 * labels from g_Readings, disables the table and shows the window; a click on a label reaches
 * lbSelect_Click, which closes the window, enables the table and, once its tests pass, hands the
 * label's index to PlayReading as the reading's row. g_Readings and g_nReadingCount must be filled
 * before the window loads, since Form_Load lays the labels out by the count.
 */
#include "ui/frm_select.h"

#include <memory>

#include "cardplay/own_play.h"
#include "cardplay/play_rules.h"
#include "core/client.h"
#include "platform/resources/resources.h"
#include "ui/illegal_play_notice.h"
#include "ui/table_handlers.h"

namespace kavo {

using namespace forms;

namespace {

constexpr int kPerPage = 4;
// Four on the first page and up to five on the second: label k carries row k, for rows 0 to 8.
constexpr int kLabels = 9;
constexpr int kMaxReading = 9;  // the last row of the readings table
constexpr const char* kNextPage = "下一页";
constexpr const char* kPrevPage = "上一页";
constexpr VbColor kLabelBack = VbRgb(0xFF, 0xE0, 0xC0);

void DesignLabel(Client& c, Label& label, double size) {
  label.SetBackColor(kLabelBack);
  label.SetForeColor(kSysWindowText);
  label.SetAlignment(kAlignCenter);
  label.SetFont(StdFont{.Name = "宋体", .Size = size});
  label.SetMousePointer(kPointerCustom);
  label.SetMouseIcon(c.Main().MouseIcon());
}

void ShowLabel(Label& label, bool on) {
  label.SetEnabled(on);
  label.SetVisible(on);
}

}  // namespace

// Ranks 3 to 10 print as numbers and 11 to 17 pick from kNames, so 14 gives A and 15 gives 2;
// other values add nothing. The loop also stops at the row's end, should n ask for more than it
// holds.
std::string ReadingCaption(const std::array<std::int16_t, 32>& row, int n) {
  static const char* const kNames[] = {"J", "Q", "K", "A", "2", "小王", "大王"};
  std::string s;
  for (int i = 0; i < n && kReadingFirstCard + i < 32; ++i) {
    const int r = row[static_cast<std::size_t>(kReadingFirstCard + i)];
    if (r >= 3 && r <= 10) s += std::to_string(r);
    else if (r >= 11 && r <= 17) s += kNames[r - 11];
  }
  return s;
}

frmSelect::frmSelect(Desktop& desktop, Client& client)
    : ClientForm(desktop, client, "frmSelect"), lbSelect(*this, "lbSelect"), lbNext(*this, "lbNext"),
      lbCancel(*this, "lbCancel") {
  SetBorderStyle(kBorderNone);
  SetBackColor(kVbWhite);
  SetWidth(4170);
  SetHeight(3000);
  SetDesignPictureOnDemand(*this, "frmSelect.Picture");
  Label& first = lbSelect.At(0);
  DesignLabel(client, first, 14.25);
  first.SetCaption("");
  first.Move(240, 600, 3675, 360);
  ShowLabel(first, false);
  DesignLabel(client, lbNext, 10.5);
  lbNext.SetCaption(kNextPage);
  lbNext.Move(840, 2520, 975, 285);
  lbNext.SetEnabled(false);
  DesignLabel(client, lbCancel, 10.5);
  lbCancel.SetCaption("取 消");
  lbCancel.Move(2520, 2520, 960, 285);
  lbSelect.OnClick = [this](int index) { lbSelect_Click(this->client(), index); };
  lbNext.OnClick = [this] { lbNext_Click(); };
  lbCancel.OnClick = [this] { lbCancel_Click(); };
}

void frmSelect::Form_Load() {
  const std::int16_t readings = client().table.g_nReadingCount;
  // With only the no-size flag this also moves the window to 0, 0, so the centring Move has to
  // come after it.
  SetWindowPos(kHwndTopmost, 0, 0, 0, 0, kSwpNoSize);
  const MainForm& table = client().Main();
  Move(table.Left() + (table.Width() - Width()) / 2, table.Top() + (table.Height() - Height()) / 2);
  for (int i = 1; i < kLabels; ++i) {
    Label& label = lbSelect.Exists(i) ? lbSelect.At(i) : lbSelect.Load(i);
    ShowLabel(label, false);
    // Label 4 starts the second page at the first label's top. In steps of 1.2 * 360 = 432, label
    // 8 would start at 600 + 4 * 432 = 2328 and run into the buttons at 2520; raised by one step,
    // it starts at 1896 and ends at 2256.
    if (i == kPerPage) {
      label.SetTop(lbSelect.At(0).Top());
      // Five readings on the second page start higher, so they fit above the buttons.
      if (readings == kLabels) label.SetTop(label.Top() - 1.2 * label.Height());
    } else {
      label.SetTop(lbSelect.At(i - 1).Top() + 1.2 * label.Height());
    }
    label.SetLeft(lbSelect.At(i - 1).Left());
  }
  lbNext.SetVisible(readings >= kPerPage);
}

// The button's caption is the page state: 下一页 means the first page is showing. All four first-page
// labels can come back without a test, because the button is enabled only with four or more
// readings.
void frmSelect::lbNext_Click() {
  const int readings = std::min<int>(client().table.g_nReadingCount, kLabels);
  const bool toSecond = lbNext.Caption() == kNextPage;
  lbNext.SetCaption(toSecond ? kPrevPage : kNextPage);
  for (int i = 0; i < kPerPage; ++i) ShowLabel(lbSelect.At(i), !toSecond);
  for (int i = kPerPage; i < readings; ++i) ShowLabel(lbSelect.At(i), toSecond);
}

void frmSelect::lbCancel_Click() {
  MainForm& table = client().Main();
  if (!table.Enabled()) table.SetEnabled(true);
  client().forms.frmSelect.Unload();
}

void OpenWildcardChoice(Client& c) {
  const int n = SelectRaisedCards(c).count();
  const int readings = std::min<int>(c.table.g_nReadingCount, kLabels);
  frmSelect& window = c.forms.frmSelect.Get();  // loads it: the labels exist from here
  for (int k = 0; k < readings; ++k) {
    Label& label = window.lbSelect.At(k);
    label.SetCaption(ReadingCaption(c.table.g_Readings[static_cast<std::size_t>(k)], n));
    if (k < kPerPage) ShowLabel(label, true);
  }
  window.lbNext.SetEnabled(c.table.g_nReadingCount >= kPerPage);
  c.Main().SetEnabled(false);
  window.Show();
}

void lbSelect_Click(Client& c, int index) {
  // From here on only c and index are used, nothing of the unloaded window.
  c.forms.frmSelect.Unload();
  c.Main().SetEnabled(true);
  // Offline or after the turn's play the pick would leave the hand out of step with the server.
  if (c.Main().Winsock1().State() != kSocketConnected || !c.game.g_bMayPlayCards) return;
  if (index < 0 || index > kMaxReading) return;
  const RaisedCards raised = SelectRaisedCards(c);
  const std::int16_t n = raised.count();
  if (n == 0) return;
  if (!ReadingPlayable(c, index, n)) {
    ShowIllegalPlayNotice(c);
    return;
  }
  PlayReading(c, raised, index, PlayedFrom::WildcardChoice);
}

}  // namespace kavo
