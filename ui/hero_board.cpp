/*
 * Keeps the board's five lists in step and opens a hand from them. A click on one list reaches
 * Num_Click or Grade_Click, which uses Follow to copy its selection and scroll position to the
 * other four, with following_ set meanwhile; a double-click goes through ListDblClick to the Score
 * board.
 */
#include "ui/hero_board.h"

#include "cardplay/own_play.h"
#include "core/client.h"

namespace kavo {

using namespace forms;

namespace {

constexpr double kGradeLeft[4] = {140, 269, 399, 533};
constexpr double kGradeWidth[4] = {121, 121, 127, 120};
constexpr double kTotalLeft[4] = {144, 272, 400, 536};
constexpr double kNameLeft[4] = {142, 270, 401, 535};
constexpr double kPortraitLeft[4] = {184, 312, 442, 573};

// Holds a flag true for the length of a scope and clears it on the way out, a throw included. It
// clears rather than restores, so two must not nest on one flag; the click handlers test the flag
// before making one.
class Flag {
 public:
  explicit Flag(bool& flag) : flag_(flag) { flag_ = true; }
  ~Flag() { flag_ = false; }
  Flag(const Flag&) = delete;
  Flag& operator=(const Flag&) = delete;

 private:
  bool& flag_;
};

}  // namespace

Hero::Hero(Desktop& desktop, Client& client)
    : BoardForm(desktop, client, {"Hero", "英雄榜", 666, 482, 634, 10}),
      Num(*this, "Num"),
      Grade(*this, "Grade", 4),
      sunScore(*this, "sunScore", 4),
      ID(*this, "ID", 4),
      Tou(*this, "Tou", 4) {
  DesignList(Num, 13, 96, 120, 312, 10.5);
  for (int i = 0; i < 4; ++i) {
    DesignList(Grade.At(i), kGradeLeft[i], 96, kGradeWidth[i], 312, 10.5);
    Label& total = sunScore.At(i);
    total.SetBackStyle(kBackTransparent);
    total.SetAlignment(kAlignCenter);
    total.SetFont(BoardFont(12));
    total.SetForeColor(kBoardRed);
    total.Move(kTotalLeft[i], 432, 113, 25);
    DesignNameLabel(ID.At(i), i, kNameLeft[i], 72);
    Tou.At(i).SetStretch(true);
    Tou.At(i).Move(kPortraitLeft[i], 37, 32, 32);
  }

  Num.OnClick = [this] { Num_Click(); };
  Grade.OnClick = [this](int index) { Grade_Click(index); };
  Num.OnDblClick = [this] { ListDblClick(Num); };
  Grade.OnDblClick = [this](int index) { ListDblClick(Grade.At(index)); };
}

void Hero::Form_Load() {
  SetWindowState(kWindowNormal);
  CentreOverTable();
}

void Hero::Follow(ListBox& to, const ListBox& from) {
  // A column with fewer rows than the selected one has no such row to select.
  const int row = from.ListIndex() < to.ListCount() ? from.ListIndex() : -1;
  to.SetListIndex(row);
  // Set after the selection, because selecting a row can scroll a list box and undo a top row set
  // earlier.
  to.SetTopIndex(from.TopIndex());
}

void Hero::Num_Click() {
  if (following_) return;
  const Flag following(following_);
  for (ListBox& grade : Grade) Follow(grade, Num);
}

void Hero::Grade_Click(int index) {
  if (following_) return;
  const Flag following(following_);
  // Num first, then the other columns in index order.
  const ListBox& from = Grade.At(index);
  Follow(Num, from);
  for (ListBox& grade : Grade)
    if (grade.Index() != index) Follow(grade, from);
}

void Hero::ListDblClick(const ListBox& list) {
  Client& c = client();
  // Rows count from 0 and hands from 1: row 4 loads hand 5.
  LoadHandRecord(c, static_cast<std::int16_t>(list.ListIndex() + 1));
  // Boards are hidden, not unloaded, so centring at load alone would miss a table moved since.
  c.forms.Score->CentreOverTable();
  c.forms.Score->Show();
}

}  // namespace kavo
