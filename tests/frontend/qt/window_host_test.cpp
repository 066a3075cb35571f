/*
 * Drives forms from both ends: calls on a form must show in the Qt widget its WindowHost keeps for
 * it, and Qt events sent to that widget must come back as form and control events. A fixture
 * builds the loop, desktop and host for each window test, and most of these tests lay out the same
 * pixel-scaled form, whose positions the pointer coordinates are worked out from. Painting is
 * checked through the counters and last region of FormWindow, after pumping the loop until the
 * form is no longer dirty. A few plain tests need no fixture: page prefaulting, message box
 * buttons and the key map.
 */
#include "frontend/qt/window_host.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frontend/qt/form_window.h"
#include "frontend/qt/key_map.h"
#include "frontend/qt/prefault.h"
#include "frontend/qt/qt_loop.h"
#include "platform/forms/forms.h"

namespace kavo::qt {
namespace {

using forms::kScalePixels;

// A form laid out in pixels: a button, a picture box holding a label, a list, a text box.
class TestForm : public forms::Form {
 public:
  // Members are built in the order they are declared, not the order written here. Pic1 has to stay
  // declared before lblIn, which takes it as its container.
  explicit TestForm(forms::Desktop& d, std::string name = "TestForm")
      : Form(d, std::move(name)),
        cmdGo(*this, "cmdGo"),
        Pic1(*this, "Pic1"),
        lblIn(Pic1, "lblIn"),
        lstRows(*this, "lstRows"),
        txtChat(*this, "txtChat") {}

  forms::CommandButton cmdGo;
  forms::PictureBox Pic1;
  forms::Label lblIn;
  forms::ListBox lstRows;
  forms::TextBox txtChat;

  // Holds the form's own events. Several tests keep a separate local log for the controls, so a
  // click that wrongly reached both would show up here.
  std::vector<std::string> log;
  // Copied into the cancel argument when the form is asked to unload: nonzero refuses, zero lets
  // it go. A test can change it between two closes.
  int cancelClose = 0;
  std::vector<int> closeModes;

  // Runs as part of loading, so a test can expect this layout as soon as Load or Show returns. The
  // pointer positions used further down are computed from these numbers, and moving a control here
  // means working them out again.
  void Form_Load() override {
    SetCaption("测试窗体");
    // Comes before the controls are moved, so that their positions and sizes are read as pixels.
    // The form's own Move stays in twips, 15 to a pixel.
    SetScaleMode(kScalePixels);
    const forms::FrameInsets f = FrameInsetsPx();
    // Move sets the outer size, so the frame is added to get a client area of exactly 300 by 200.
    // With a frame of 8 by 30 pixels the whole is 308 by 230, or 4620 by 3450 twips.
    Move(30 * 15, 40 * 15, (300 + f.left + f.right) * 15, (200 + f.top + f.bottom) * 15);
    cmdGo.Move(10, 10, 80, 30);
    Pic1.Move(100, 10, 100, 80);
    // The label is placed in the scale of its container, so the picture box needs its own pixel
    // scale before lblIn is moved.
    Pic1.SetScaleMode(kScalePixels);
    lblIn.Move(10, 20, 50, 20);
    lstRows.Move(10, 100, 120, 80);
    // Thirty rows are far more than 80 pixels can show, which gives the list a scroll bar and room
    // to scroll by rows and by a page.
    for (int i = 0; i < 30; ++i) lstRows.AddItem("row " + std::to_string(i));
    txtChat.Move(140, 150, 150, 24);
  }
  void Form_Click() override { log.push_back("Form_Click"); }
  // Records each request, refused or not, so a test can check both how often the form was asked
  // and with which reason.
  void Form_QueryUnload(int& cancel, int mode) override {
    closeModes.push_back(mode);
    cancel = cancelClose;
  }
};

class WindowHostTest : public ::testing::Test {
 protected:
  // The order matters: the desktop is built on the loop, and the host on both.
  WindowHostTest() {
    loop = std::make_unique<QtLoop>();
    desktop = std::make_unique<forms::Desktop>(*loop);
    host = std::make_unique<WindowHost>(*desktop, *loop);
  }
  ~WindowHostTest() override {
    // The host goes first, while the desktop and loop it was given are still there. Forms local to
    // a test body are already gone by now.
    host.reset();
    QApplication::processEvents();  // windows retired by deleteLater
  }

  // Delivers the event directly and returns when it has been handled, so a test can check the
  // result on the next line without pumping the loop.
  static void Send(QWidget* w, QEvent& e) { QApplication::sendEvent(w, &e); }
  static void Mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button,
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Qt reports the buttons held after the event: a press includes its own button, a release no
    // longer does. A move sent with NoButton therefore counts as a plain hover, and a drag has to
    // be built by hand.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, mods);
    Send(w, e);
  }
  // Sends one press and one release at the same point. It never turns into a double click by
  // itself, however quickly it is repeated, since Qt's double click is a separate event type that
  // has to be sent.
  static void Click(QWidget* w, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(w, QEvent::MouseButtonPress, at, button);
    Mouse(w, QEvent::MouseButtonRelease, at, button);
  }
  // Text is what the key types, and is empty for keys such as the arrows. The modifiers are the
  // same for press and release, and no separate event is sent for the modifier key itself.
  static void Key(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    Send(w, down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    Send(w, up);
  }

  // Members are destroyed in reverse order, so the desktop goes before the loop it was built on.
  std::unique_ptr<QtLoop> loop;
  std::unique_ptr<forms::Desktop> desktop;
  std::unique_ptr<WindowHost> host;
};

// Walks one form from load to unload and checks its widget after each call. The form is held by
// pointer and outlives its window, so the host can still be asked for it after Unload.
TEST_F(WindowHostTest, WindowFollowsTheFormsLifeCaptionGeometryAndVisibility) {
  auto form = std::make_unique<TestForm>(*desktop);
  form->Load();
  QWidget* w = host->WindowOf(*form);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->isVisible()) << "loaded forms start hidden";
  form->Show();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("测试窗体"));
  EXPECT_EQ(w->size(), QSize(300, 200)) << "the client area in pixels";
  EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(30, 40)) << "Left and Top in twips / 15";

  form->SetCaption("新标题");
  EXPECT_EQ(w->windowTitle(), QStringLiteral("新标题"));
  // Adds 150 twips, which is 10 pixels, so the client grows from 300 to 310 while the height
  // stays. The position goes to 60 and 45 pixels.
  form->Move(60 * 15, 45 * 15, form->Width() + 150, form->Height());
  EXPECT_EQ(w->size(), QSize(310, 200));
  EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(60, 45));
  EXPECT_EQ(form->Left(), 900) << "our own move is not echoed back with rounding";

  // The outer size is kept when the frame goes: 310 by 200 of client plus the 8 by 30 the frame
  // took gives 318 by 230.
  form->SetBorderStyle(forms::kBorderNone);
  EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(w->size(), QSize(310 + 8, 200 + 30)) << "without a frame the whole window is client";
  EXPECT_TRUE(w->isVisible()) << "changing the frame keeps the window shown";
  form->SetTopmost(true);
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  form->SetLayeredWindowAttributes(0, 128, forms::kLwaAlpha);
  // Alpha runs from 0 to 255 and Qt's opacity from 0 to 1, so 128 comes to about 0.502. The
  // tolerance allows for a coarser scale in the window system.
  EXPECT_NEAR(w->windowOpacity(), 128 / 255.0, 0.01);

  form->Hide();
  EXPECT_FALSE(w->isVisible());
  form->Unload();
  EXPECT_EQ(host->WindowOf(*form), nullptr);
}

// Uses a bare Form, because TestForm calls Move while loading and would set a place of its own.
TEST_F(WindowHostTest, AWindowLeftToTheWindowManagerIsNotPlacedUntilTheProgramSetsItsPlace) {
  forms::Form form(*desktop, "Placed");
  form.SetStartUpPosition(forms::kStartUpWindowsDefault);
  form.SetWidth(200 * 15);
  form.Show();
  QWidget* w = host->WindowOf(form);
  ASSERT_NE(w, nullptr);
  // WA_Moved is Qt's own mark for a widget that was given an explicit position. While it is unset,
  // Qt leaves the placing to the window system.
  EXPECT_FALSE(w->testAttribute(Qt::WA_Moved)) << "the window manager chooses the place";
  EXPECT_EQ(w->width(), 200 - 8) << "the size is still the form's";

  // Setting one coordinate is enough to change the start-up position to manual, and from then on
  // the window is placed from the form: 1050 twips are 70 pixels.
  form.SetLeft(70 * 15);
  EXPECT_EQ(form.StartUpPosition(), forms::kStartUpManual);
  EXPECT_TRUE(w->testAttribute(Qt::WA_Moved));
  EXPECT_EQ(w->frameGeometry().left(), 70);
}

TEST_F(WindowHostTest, UserMovesResizesAndWindowStatesReachTheForm) {
  TestForm form(*desktop);
  form.Show();
  QWidget* w = host->WindowOf(form);
  ASSERT_NE(w, nullptr);
  // Moving the widget itself stands for the user dragging the window. The form must take the new
  // place over in twips: 120 pixels become 1800, and 90 become 1350.
  w->move(120, 90);
  EXPECT_EQ(form.Left(), 120 * 15);
  EXPECT_EQ(form.Top(), 90 * 15);
  // Only the width changes in the resize below, so the height must come back exactly as it was,
  // without drift from converting pixels to twips. The new width is 328 pixels with the frame, or
  // 4920 twips.
  const double h0 = form.Height();
  w->resize(320, 200);
  EXPECT_EQ(form.Width(), (320 + 8) * 15) << "the layer counts its frame around the client";
  EXPECT_EQ(form.Height(), h0);

  w->setWindowState(Qt::WindowMinimized);
  EXPECT_EQ(form.WindowState(), forms::kWindowMinimized);
  w->setWindowState(Qt::WindowNoState);
  EXPECT_EQ(form.WindowState(), forms::kWindowNormal);
  // The state goes the other way here, from the form to the window; the lines above cover window
  // to form.
  form.SetWindowState(forms::kWindowMaximized);
  EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
}

// Checks hit testing through nested containers, and that an event goes to the innermost control
// alone: neither the picture box nor the form logs the press on the label.
TEST_F(WindowHostTest, PressesReachTheControlUnderThePointerInItsOwnCoordinates) {
  TestForm form(*desktop);
  form.Show();
  QWidget* w = host->WindowOf(form);
  std::vector<std::string> log;
  form.cmdGo.OnClick = [&] { log.push_back("cmdGo_Click"); };
  form.lblIn.OnClick = [&] { log.push_back("lblIn_Click"); };
  // The coordinates are cut to whole numbers so the log can be compared as text.
  form.lblIn.OnMouseDown = [&](int button, int shift, double x, double y) {
    log.push_back("lblIn_MouseDown " + std::to_string(button) + " " + std::to_string(shift) + " " +
                  std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
  };
  form.Pic1.OnMouseUp = [&](int button, int, double x, double y) {
    log.push_back("Pic1_MouseUp " + std::to_string(button) + " " + std::to_string(static_cast<int>(x)) + "," +
                  std::to_string(static_cast<int>(y)));
  };

  Click(w, QPointF(50, 25));  // on the button
  // On the label inside the picture box: box at (100, 10) with a 2-pixel border, label at (10, 20).
  Mouse(w, QEvent::MouseButtonPress, QPointF(100 + 2 + 10 + 5, 10 + 2 + 20 + 3), Qt::RightButton, Qt::ShiftModifier);
  // Released without Shift and with the right button, and the label still raises Click. For a
  // label, Click is not tied to the left button.
  Mouse(w, QEvent::MouseButtonRelease, QPointF(100 + 2 + 10 + 5, 10 + 2 + 20 + 3), Qt::RightButton);
  // On the box itself: its own scale, from its inside.
  Click(w, QPointF(100 + 2 + 70, 10 + 2 + 60));
  // The point is right of the picture box, which ends at x 200, and above the text box, which
  // starts at y 150, so no control is under it.
  Click(w, QPointF(250, 60));  // the form's own area
  // The press at (117, 35) in the window, less the box's place, its border and the label's place,
  // is (5, 3) in the label. The click at (172, 72) becomes (70, 60) inside the box.
  EXPECT_EQ(log, (std::vector<std::string>{"cmdGo_Click", "lblIn_MouseDown 2 1 5,3", "lblIn_Click",
                                           "Pic1_MouseUp 1 70,60"}));
  EXPECT_EQ(form.log, (std::vector<std::string>{"Form_Click"}));
}

// The pointer shape is read from the single window widget after each move, since the controls are
// not widgets with cursors of their own.
TEST_F(WindowHostTest, PointerToolTipAndDragFollowTheControlUnderThePointer) {
  TestForm form(*desktop);
  form.Show();
  QWidget* w = host->WindowOf(form);
  auto moveTo = [&](QPointF at) { Mouse(w, QEvent::MouseMove, at, Qt::NoButton); };
  // Falls in the text box, which covers x 140 to 290 and y 150 to 174.
  moveTo(QPointF(200, 160));
  EXPECT_EQ(w->cursor().shape(), Qt::IBeamCursor) << "a text box's own pointer";
  form.cmdGo.SetMousePointer(forms::kPointerHand);
  moveTo(QPointF(50, 25));
  EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor);
  // A label with the default pointer shows its picture box's; a custom one shows the icon.
  form.Pic1.SetMousePointer(forms::kPointerCross);
  moveTo(QPointF(100 + 2 + 15, 10 + 2 + 25));
  EXPECT_EQ(w->cursor().shape(), Qt::CrossCursor);
  auto icon = std::make_shared<Picture>(16, 16, Rgba{0, 0, 0, 255});
  // Off centre on purpose: a 16 by 16 picture whose hot spot was ignored would be likely to give
  // (0, 0) or (8, 8) instead.
  icon->SetHotSpot(12, 4);
  form.lblIn.SetMouseIcon(icon);
  form.lblIn.SetMousePointer(forms::kPointerCustom);
  moveTo(QPointF(100 + 2 + 15, 10 + 2 + 25));
  EXPECT_EQ(w->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(w->cursor().hotSpot(), QPoint(12, 4)) << "the icon points where its picture says";
  moveTo(QPointF(250, 60));
  EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);

  form.cmdGo.SetToolTipText("出发");
  QHelpEvent tip(QEvent::ToolTip, QPoint(50, 25), w->mapToGlobal(QPoint(50, 25)));
  Send(w, tip);
  EXPECT_EQ(QToolTip::text(), QStringLiteral("出发"));
  // Asks for a tip where no control lies. Qt hides the old tip after a short delay, hence the
  // pumping below instead of an immediate check.
  QHelpEvent none(QEvent::ToolTip, QPoint(250, 60), w->mapToGlobal(QPoint(250, 60)));
  Send(w, none);
  EXPECT_TRUE(loop->PumpUntil([] { return !QToolTip::isVisible(); }, loop->MonoMs() + 2000)) << "the tip fades out";

  // The program starts the system move from a press; the window follows the pointer.
  form.cmdGo.OnMouseDown = [&](int, int, double, double) { form.BeginSystemMove(); };
  // Kept before the press, because the expected place is this one plus the pointer's travel.
  const double left = form.Left(), top = form.Top();
  Mouse(w, QEvent::MouseButtonPress, QPointF(50, 25), Qt::LeftButton);
  // Built by hand because Mouse cannot express it: the left button is held while none changes, and
  // the global position moves by (30, 20) while the local one stays.
  QMouseEvent drag(QEvent::MouseMove, QPointF(50, 25), w->mapToGlobal(QPointF(50, 25)) + QPointF(30, 20),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  Send(w, drag);
  Mouse(w, QEvent::MouseButtonRelease, QPointF(80, 45), Qt::LeftButton);
  // The travel of 30 by 20 pixels is 450 by 300 twips. The release that ends the move must add
  // nothing to it.
  EXPECT_EQ(form.Left(), left + 30 * 15);
  EXPECT_EQ(form.Top(), top + 20 * 15);
}

// One list is used throughout, so each step starts from the scroll position the last one left: 0,
// then 3, then 4, then a page further.
TEST_F(WindowHostTest, DoubleClickAndWheelAndScrollBarOnAList) {
  TestForm form(*desktop);
  form.Show();
  QWidget* w = host->WindowOf(form);
  int dbl = 0;
  form.lstRows.OnDblClick = [&] { ++dbl; };
  const double rowH = form.lstRows.ItemHeightPx();
  // The middle of the third row, index 2: the list's top, its 2-pixel border, two whole rows and
  // half of another. Using the measured row height keeps this right for other fonts.
  const QPointF row2(40, 100 + 2 + rowH * 2 + rowH / 2);
  Click(w, row2);
  EXPECT_EQ(form.lstRows.ListIndex(), 2);
  // Qt sends the double click in place of the second press, so the full sequence is press,
  // release, double click, release. It must raise one DblClick, not two.
  Mouse(w, QEvent::MouseButtonDblClick, row2, Qt::LeftButton);
  Mouse(w, QEvent::MouseButtonRelease, row2, Qt::LeftButton);
  EXPECT_EQ(dbl, 1);

  // An angle delta of 120 is one notch of a common wheel, and negative values turn towards the
  // user, which scrolls down.
  QWheelEvent down(row2, w->mapToGlobal(row2), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  Send(w, down);
  EXPECT_EQ(form.lstRows.TopIndex(), 3) << "one notch down scrolls three rows";

  // The scroll bar at the right of the inside: its down arrow scrolls one row and selects nothing.
  const QPointF downArrow(10 + 120 - 2 - 8, 100 + 80 - 2 - 8);
  // The point is (120, 170), 8 pixels in from the inner right and bottom edges. The selection
  // stays at row 2 even though that row has scrolled out at the top.
  Click(w, downArrow);
  EXPECT_EQ(form.lstRows.TopIndex(), 4);
  EXPECT_EQ(form.lstRows.ListIndex(), 2);
  // The track below the thumb pages down.
  Click(w, QPointF(10 + 120 - 2 - 8, 100 + 80 - 2 - 20));
  // A page is as many rows as the list shows, counted from top row 4, so the last row seen before
  // becomes the one just above the new top.
  EXPECT_EQ(form.lstRows.TopIndex(), 4 + form.lstRows.VisibleRows());
}

// Checks the order of down, press and up for each key, and that a key which types nothing raises
// no press.
TEST_F(WindowHostTest, KeysBecomeVirtualKeyCodesAndTypedCharacters) {
  TestForm form(*desktop);
  form.Show();
  QWidget* w = host->WindowOf(form);
  form.txtChat.SetFocus();
  std::vector<std::string> log;
  // The key code and the character arrive by reference, so a handler could change them. These only
  // record, and the text box then handles each key as typed.
  form.txtChat.OnKeyDown = [&](int& key, int shift) {
    log.push_back("down " + std::to_string(key) + " " + std::to_string(shift));
  };
  form.txtChat.OnKeyPress = [&](int& ascii) { log.push_back("press " + std::to_string(ascii)); };
  form.txtChat.OnKeyUp = [&](int& key, int) { log.push_back("up " + std::to_string(key)); };

  Key(w, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
  Key(w, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
  Key(w, Qt::Key_Left, Qt::NoModifier, QString());
  Key(w, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
  // Key codes name the key and press codes the character: the unshifted B gives 66 down but 98
  // pressed. Left types nothing and so has no press, while Backspace has one with character 8.
  EXPECT_EQ(log, (std::vector<std::string>{"down 65 1", "press 65", "up 65", "down 66 0", "press 98", "up 66",
                                           "down 37 0", "up 37", "down 8 0", "press 8", "up 8"}));
  // The text goes from "Ab" with the caret at the end to the caret between the two letters, and
  // Backspace then deletes the letter before it.
  EXPECT_EQ(form.txtChat.Text(), "b") << "Left then Backspace removed the A";
}

TEST_F(WindowHostTest, InputMethodCommitGoesIntoTheFocusedTextBox) {
  TestForm form(*desktop);
  form.Show();
  QWidget* w = host->WindowOf(form);
  form.txtChat.SetText("说：");
  // Positions count characters, not bytes: the two characters take six bytes in UTF-8, and 2 is
  // the end of the text.
  form.txtChat.SetSelStart(2);
  // Focus by a press, as the user would give it.
  Click(w, QPointF(200, 160));
  ASSERT_EQ(desktop->ActiveControl(), &form.txtChat);
  EXPECT_TRUE(w->inputMethodQuery(Qt::ImEnabled).toBool());
  EXPECT_TRUE(w->testAttribute(Qt::WA_InputMethodEnabled));
  // Set again because the press above may have put the caret elsewhere, and the commit has to land
  // at the end for the text and position checked below.
  form.txtChat.SetSelStart(2);
  std::vector<int> pressed;
  form.txtChat.OnKeyPress = [&](int& ascii) { pressed.push_back(ascii); };

  // Carries composition text without a commit string, which is what an input method sends while
  // the user is still choosing.
  QInputMethodEvent preedit(QStringLiteral("nihao"), {});
  Send(w, preedit);
  EXPECT_EQ(form.txtChat.Text(), "说：") << "composition is not text yet";
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("你好"));
  Send(w, commit);
  EXPECT_EQ(form.txtChat.Text(), "说：你好");
  // Committed text raises KeyPress once per character with its Unicode value, just as typed text
  // does, so handlers that filter keys see it too.
  EXPECT_EQ(pressed, (std::vector<int>{0x4F60, 0x597D}));
  // Two characters were there and two were added, so the caret stands at 4.
  EXPECT_EQ(w->inputMethodQuery(Qt::ImCursorPosition).toInt(), 4);
  const QRect caret = w->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  EXPECT_TRUE(QRect(140, 150, 150, 24).contains(caret.center())) << "candidates open beside the caret";

  // A list takes no composed text.
  Click(w, QPointF(40, 110));
  EXPECT_FALSE(w->inputMethodQuery(Qt::ImEnabled).toBool());
}

TEST_F(WindowHostTest, CloseBoxAsksTheFormWhichMayRefuse) {
  auto form = std::make_unique<TestForm>(*desktop);
  form->Show();
  QWidget* w = host->WindowOf(*form);
  form->cancelClose = 1;
  // QWidget's close sends a close event, as the title bar's close box does. The form's refusal has
  // to keep both the form loaded and the widget on screen.
  w->close();
  EXPECT_TRUE(form->IsLoaded());
  EXPECT_TRUE(w->isVisible());
  form->cancelClose = 0;
  w->close();
  // One entry per attempt, the refused one included, each with the reason of a close from the
  // window's own menu or box.
  EXPECT_EQ(form->closeModes, (std::vector<int>{forms::kUnloadFormControlMenu, forms::kUnloadFormControlMenu}));
  EXPECT_FALSE(form->IsLoaded());
  // The host has let go of the window by now, so w must not be used after the second close.
  EXPECT_EQ(host->WindowOf(*form), nullptr);
}

TEST_F(WindowHostTest, ADirtyFormIsRepaintedAndMarkedClean) {
  TestForm form(*desktop);
  form.Show();
  // Painting is left to the loop, so the form stays dirty after Show until the loop is pumped. The
  // limit of two seconds turns a missing paint into a failure instead of a hang.
  EXPECT_TRUE(loop->PumpUntil([&] { return !form.Dirty(); }, loop->MonoMs() + 2000)) << "first paint";
  form.lblIn.SetCaption("变了");
  EXPECT_TRUE(form.Dirty());
  EXPECT_TRUE(loop->PumpUntil([&] { return !form.Dirty(); }, loop->MonoMs() + 2000));
  // A hidden form is not painted and stays dirty until it shows.
  form.Hide();
  form.lblIn.SetCaption("又变了");
  // There is nothing to wait for, since no paint should come, so the loop runs for a fixed time
  // instead.
  loop->PumpFor(50);
  EXPECT_TRUE(form.Dirty());
}

// Gives a control's visible rectangle in window pixels, widened to whole ones, so it can be
// compared with the region Qt reports for a paint.
QRect PixelsOf(const forms::Control& c) {
  const forms::RectF r = c.VisibleRectPx();
  return QRectF(r.x, r.y, r.w, r.h).toAlignedRect();
}

TEST_F(WindowHostTest, AnIdleTickPaintsNothingAndAChangedLabelRepaintsOnlyWhereItIsAndWas) {
  TestForm form(*desktop);
  form.Show();
  ASSERT_TRUE(loop->PumpUntil([&] { return !form.Dirty(); }, loop->MonoMs() + 2000)) << "first paint";
  // The host hands out a plain QWidget; the paint counter and last region belong to FormWindow.
  auto* w = static_cast<FormWindow*>(host->WindowOf(form));
  const int painted = w->PaintCount();

  // What a waiting table's clock does on every tick: every property set to what it already is.
  forms::Timer tick(form, "tmrIdle");
  int ticks = 0;
  tick.OnTimer = [&] {
    ++ticks;
    form.lblIn.SetCaption(std::string(form.lblIn.Caption()));
    form.lblIn.Move(10, 20, 50, 20);
    form.lblIn.SetForeColor(form.lblIn.ForeColor());
    form.cmdGo.SetVisible(true);
    form.cmdGo.SetCaption(std::string(form.cmdGo.Caption()));
    form.Pic1.SetPicture(form.Pic1.Picture());
    form.SetCaption(form.Caption());
  };
  tick.SetInterval(10);
  tick.SetEnabled(true);
  // Waits for ticks instead of time, so a slow machine still gets at least five rounds of setting
  // the same values.
  ASSERT_TRUE(loop->PumpUntil([&] { return ticks >= 5; }, loop->MonoMs() + 2000));
  tick.SetEnabled(false);
  // Lets a paint that the last tick might have asked for happen before the count is compared.
  loop->PumpFor(30);
  EXPECT_EQ(w->PaintCount(), painted) << "nothing changed, nothing painted";
  EXPECT_FALSE(form.Dirty());

  const QRect label = PixelsOf(form.lblIn);
  EXPECT_EQ(label, QRect(112, 32, 50, 20)) << "inside Pic1's two-pixel border";
  form.lblIn.SetCaption("变了");
  ASSERT_TRUE(loop->PumpUntil([&] { return !form.Dirty(); }, loop->MonoMs() + 2000));
  // Exactly one paint for one change. The counts that follow are all relative to the value taken
  // after the first paint.
  EXPECT_EQ(w->PaintCount(), painted + 1);
  EXPECT_EQ(w->LastPaintRegion(), QRegion(label)) << "the label's rectangle only";

  // A move paints where it was (uncovered now) and where it is; a hidden control where it was.
  form.lblIn.Move(30, 40);
  ASSERT_TRUE(loop->PumpUntil([&] { return !form.Dirty(); }, loop->MonoMs() + 2000));
  // The label is now at (132, 52), directly below its old rows 32 to 51 and overlapping them only
  // sideways. The box around both is (112, 32) with a size of 70 by 40.
  const QRect moved = PixelsOf(form.lblIn);
  // Qt may join the two into fewer rectangles, never beyond the box around both.
  EXPECT_TRUE(w->LastPaintRegion().contains(label));
  EXPECT_TRUE(w->LastPaintRegion().contains(moved));
  EXPECT_TRUE(label.united(moved).contains(w->LastPaintRegion().boundingRect()));
  form.lblIn.SetVisible(false);
  ASSERT_TRUE(loop->PumpUntil([&] { return !form.Dirty(); }, loop->MonoMs() + 2000));
  EXPECT_EQ(w->LastPaintRegion(), QRegion(moved));
  // One paint each for the caption, the move and the hiding.
  EXPECT_EQ(w->PaintCount(), painted + 3);

  // What the form itself shows is all of it.
  form.SetBackColor(0xFF);
  ASSERT_TRUE(loop->PumpUntil([&] { return !form.Dirty(); }, loop->MonoMs() + 2000));
  EXPECT_EQ(w->LastPaintRegion(), QRegion(w->rect()));
}

// Which of a range's pages are in memory (mincore), page by page.
std::vector<bool> PagesIn(const void* data, std::size_t bytes) {
  // mincore wants a start on a page boundary, so the address is rounded down by masking, which
  // works because a page size is a power of two. The span then grows by the bytes skipped.
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(data) & ~(page - 1);
  const std::size_t span = reinterpret_cast<std::uintptr_t>(data) + bytes - first;
  // One byte per page, with a partly used last page counted whole. For pages of 4096, a range of
  // 12288 bytes starting 2048 into a page gives a span of 14336 and so 4 entries.
  std::vector<unsigned char> in((span + page - 1) / page);
  // An empty result means the call failed. A caller that tests whether all pages are in must check
  // for it, since that is true of an empty list.
  if (mincore(reinterpret_cast<void*>(first), span, in.data()) != 0) return {};
  std::vector<bool> out;
  // Only the lowest bit tells whether the page is resident; the others have no meaning a caller
  // may rely on.
  for (unsigned char c : in) out.push_back((c & 1) != 0);
  return out;
}

TEST(Prefault, TakesInEveryPageTheRangeTouchesAndLeavesWhatTheyHoldAsItIs) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // Fresh anonymous memory has no pages behind it until it is touched, which gives a known
  // starting state of eight absent pages.
  auto* map = static_cast<unsigned char*>(mmap(nullptr, 8 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(map, MAP_FAILED);
  // Writes page 1 alone, with a pattern that wraps at 256 (1, 8, 15 and so on). A page that was
  // cleared or replaced would not match it later.
  for (std::size_t i = 0; i < page; ++i) map[page + i] = static_cast<unsigned char>(i * 7 + 1);
  ASSERT_EQ(PagesIn(map, 8 * page), std::vector<bool>({false, true, false, false, false, false, false, false}));
  // From inside page 1 to inside page 4: pages 1 to 4 are touched, none before or after.
  if (!PrefaultForWriting(map + page + page / 2, 3 * page)) {
    // GTEST_SKIP leaves the function at once, so the mapping has to be released before it.
    munmap(map, 8 * page);
    GTEST_SKIP() << "this kernel has no populate";
  }
  // Comes before the contents are read, because reading an absent page would bring it in and hide
  // a failure. The range runs from 1.5 to 4.5 pages, so both part-covered end pages count.
  EXPECT_EQ(PagesIn(map, 8 * page), std::vector<bool>({false, true, true, true, true, false, false, false}));
  bool kept = true;
  for (std::size_t i = 0; i < page; ++i) kept = kept && map[page + i] == static_cast<unsigned char>(i * 7 + 1);
  EXPECT_TRUE(kept) << "the written page is as it was";
  // Pages 2 to 4 were never written and must still read as zero: prefaulting for writing makes
  // them present without changing a byte.
  EXPECT_TRUE(std::all_of(map + 2 * page, map + 5 * page, [](unsigned char c) { return c == 0; }));
  munmap(map, 8 * page);
}

// Qt makes a window's backing store for its first paint (and again at a new size), and that paint
// writes all of it: the store's pages are taken in at once then, and at no other paint.
TEST_F(WindowHostTest, AFreshBackingStoreIsTakenInBeforeItsFirstPaintAndAtNoOtherPaint) {
  TestForm form(*desktop);
  // Loaded but not shown, so the window exists while nothing has been painted yet.
  form.Load();
  auto* w = static_cast<FormWindow*>(host->WindowOf(form));
  // Only probes whether the kernel supports the call, using the form's own memory, whose contents
  // it leaves alone. Without support the counts below could not be reached.
  if (!PrefaultForWriting(&form, sizeof form)) GTEST_SKIP() << "this kernel has no populate";
  EXPECT_EQ(w->PrefaultedStores(), 0) << "a hidden window has no store yet";
  form.Show();
  ASSERT_TRUE(loop->PumpUntil([&] { return !form.Dirty(); }, loop->MonoMs() + 2000)) << "first paint";
  EXPECT_EQ(w->PrefaultedStores(), 1);
  QPaintDevice* device = w->backingStore()->paintDevice();
  // Has to hold before the cast below, which is valid only when the store paints into a QImage.
  ASSERT_EQ(device->devType(), QInternal::Image);
  const auto& image = *static_cast<const QImage*>(device);
  // Covers every byte of the image, padding at the ends of lines included, so one page left out
  // anywhere would fail the check.
  const std::vector<bool> in = PagesIn(image.constBits(), static_cast<std::size_t>(image.sizeInBytes()));
  EXPECT_TRUE(!in.empty() && std::all_of(in.begin(), in.end(), [](bool b) { return b; }));

  // Two more paints of the same store follow, one of the label alone and one of the whole window.
  // The second shows that it is a new store that counts, not the size of the paint.
  form.lblIn.SetCaption("变了");
  ASSERT_TRUE(loop->PumpUntil([&] { return !form.Dirty(); }, loop->MonoMs() + 2000));
  form.SetBackColor(0xFF);
  ASSERT_TRUE(loop->PumpUntil([&] { return !form.Dirty(); }, loop->MonoMs() + 2000));
  EXPECT_EQ(w->LastPaintRegion(), QRegion(w->rect()));
  EXPECT_EQ(w->PrefaultedStores(), 1) << "the same store, painted again";

  // Adds 40 by 20 pixels (600 and 300 twips), so the old store no longer fits the window.
  form.Move(form.Left(), form.Top(), form.Width() + 600, form.Height() + 300);
  // Waits for the counter as well as the clean form, since the form may be clean for a moment
  // before the resize has led to a new store.
  ASSERT_TRUE(loop->PumpUntil([&] { return w->PrefaultedStores() > 1 && !form.Dirty(); }, loop->MonoMs() + 2000));
  EXPECT_EQ(w->PrefaultedStores(), 2) << "a store at the new size";
}

// A turn's changes are painted as soon as its handlers are done, before the thread waits again:
// a paint request posted to the event loop would cost the idle table another round of it first.
TEST_F(WindowHostTest, ALabelChangedByATimerIsPaintedBeforeTheThreadWaitsAgain) {
  TestForm form(*desktop);
  form.Show();
  ASSERT_TRUE(loop->PumpUntil([&] { return !form.Dirty(); }, loop->MonoMs() + 2000)) << "first paint";
  auto* w = static_cast<FormWindow*>(host->WindowOf(form));
  // The two marks start at -1, meaning not seen yet, because 0 is a possible number of waits.
  int waits = 0, waitsAtChange = -1, waitsAtPaint = -1;
  // The dispatcher emits aboutToBlock right before the thread sleeps, so the counter tells whether
  // the thread waited between two moments.
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, w, [&] { ++waits; });
  struct PaintWatch : QObject {
    std::function<void()> seen;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) seen();
      // False passes the event on. Returning true would swallow the paint, and the form would not
      // be drawn.
      return false;
    }
  } watch;
  watch.seen = [&] { waitsAtPaint = waits; };
  w->installEventFilter(&watch);
  forms::Timer tick(form, "tmrClock");
  tick.OnTimer = [&] {
    // Stops itself first, so there is one change and one mark to compare.
    tick.SetEnabled(false);
    form.lblIn.SetCaption("29");
    waitsAtChange = waits;
  };
  tick.SetInterval(10);
  tick.SetEnabled(true);
  ASSERT_TRUE(loop->PumpUntil([&] { return waitsAtPaint >= 0; }, loop->MonoMs() + 2000));
  // Equal counts mean that the thread did not go to sleep between the change and its paint. A
  // paint left for a later round of the loop would show a higher number.
  EXPECT_EQ(waitsAtPaint, waitsAtChange);
  EXPECT_EQ(w->LastPaintRegion(), QRegion(PixelsOf(form.lblIn)));
  EXPECT_FALSE(form.Dirty());
  // The watch refers to local counters, so it is taken off the window before they go.
  w->removeEventFilter(&watch);
}

TEST_F(WindowHostTest, APaintOfOneControlKeepsThePicturesItDidNotDrawConverted) {
  TestForm form(*desktop);
  // Set before the form is shown, so the first paint is the one that converts it.
  form.Pic1.SetPicture(std::make_shared<const Picture>(100, 80, Rgba{0, 128, 0, 255}));
  form.Show();
  ASSERT_TRUE(loop->PumpUntil([&] { return !form.Dirty(); }, loop->MonoMs() + 2000)) << "first paint";
  auto* w = static_cast<FormWindow*>(host->WindowOf(form));
  ASSERT_EQ(w->CachedPictures(), 1u);
  // The button's caption, beside Pic1: a paint of its rectangle alone, which must not forget the
  // picture it did not draw (converting it again at its next paint).
  const int painted = w->PaintCount();
  form.cmdGo.SetCaption("走");
  // Asks for a new paint as well as a clean form, so the checks below are about this paint and not
  // the first.
  ASSERT_TRUE(loop->PumpUntil([&] { return w->PaintCount() > painted && !form.Dirty(); }, loop->MonoMs() + 2000));
  // Makes sure that the paint left Pic1 out; a paint of the whole window would keep the picture
  // for another reason. The button ends at x 90 and the box starts at 100.
  ASSERT_EQ(w->LastPaintRegion(), QRegion(PixelsOf(form.cmdGo)));
  EXPECT_EQ(w->CachedPictures(), 1u);
  // A whole paint without it lets it go.
  form.Pic1.SetPicture(nullptr);
  form.SetBackColor(0xFF);
  ASSERT_TRUE(loop->PumpUntil([&] { return !form.Dirty(); }, loop->MonoMs() + 2000));
  ASSERT_EQ(w->LastPaintRegion(), QRegion(w->rect()));
  // A paint of everything is proof that a picture not drawn is no longer shown, so its converted
  // copy can go. A partial paint proves no such thing.
  EXPECT_EQ(w->CachedPictures(), 0u);
}

TEST_F(WindowHostTest, TheCaretBlinksInItsTextBoxOnlyAndRestsShownUntilTheNextKey) {
  TestForm form(*desktop);
  form.Show();
  auto* w = static_cast<FormWindow*>(host->WindowOf(form));
  // Far shorter than a real blink, so the blinking and its end both fit into the two-second
  // limits.
  host->SetCaretBlinkMs(5);
  Click(w, QPointF(200, 160));
  ASSERT_EQ(desktop->ActiveControl(), &form.txtChat);
  ASSERT_TRUE(loop->PumpUntil([&] { return !form.Dirty(); }, loop->MonoMs() + 2000));
  ASSERT_TRUE(host->CaretBlinking());
  const int painted = w->PaintCount();
  ASSERT_TRUE(loop->PumpUntil([&] { return w->PaintCount() > painted; }, loop->MonoMs() + 2000)) << "a blink";
  EXPECT_EQ(w->LastPaintRegion(), QRegion(PixelsOf(form.txtChat))) << "the text box only";

  // Left alone the caret stops blinking, shown, and nothing more is painted.
  ASSERT_TRUE(loop->PumpUntil([&] { return !host->CaretBlinking(); }, loop->MonoMs() + 2000));
  EXPECT_TRUE(host->CaretOn());
  loop->PumpFor(20);  // the last blink's paint
  const int rested = w->PaintCount();
  // After the last paint has been let through, 40 ms would hold several blinks of 5 ms if the
  // caret were still going.
  loop->PumpFor(40);
  EXPECT_EQ(w->PaintCount(), rested);

  Key(w, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  EXPECT_TRUE(host->CaretBlinking()) << "a key sets it blinking again";
  // Off a text box there is no caret to blink.
  Click(w, QPointF(40, 110));
  EXPECT_FALSE(host->CaretBlinking());
}

// The thread wakes twenty times a second at a table anyway: a blink nearly due is taken at such a
// wake, before the thread waits again, instead of waking it once more a little later.
TEST_F(WindowHostTest, ABlinkNearlyDueIsTakenAtAWakeOfTheThreadInsteadOfAWakeOfItsOwn) {
  TestForm form(*desktop);
  form.Show();
  auto* w = static_cast<FormWindow*>(host->WindowOf(form));
  host->SetCaretBlinkMs(200);
  Click(w, QPointF(200, 160));
  ASSERT_TRUE(host->CaretBlinking());
  ASSERT_TRUE(loop->PumpUntil([&] { return !form.Dirty(); }, loop->MonoMs() + 2000));
  // Starts the 200 ms period anew, so the sleep below is measured from here and not from the
  // click, with the first paint in between.
  host->RestartCaret();
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  // Emitted by hand to stand for a wake of the thread that is about to end, which lets the test
  // choose the exact moment.
  Q_EMIT dispatcher->aboutToBlock();
  EXPECT_TRUE(host->CaretOn()) << "a wake long before the blink is due leaves it";
  // No event is dispatched meanwhile, so the blink's own timer cannot have fired.
  std::this_thread::sleep_for(std::chrono::milliseconds(190));
  const int painted = w->PaintCount();
  // At least 190 of the 200 ms have passed, so the blink is due in 10 ms or less and is taken now,
  // turning the caret off.
  Q_EMIT dispatcher->aboutToBlock();
  EXPECT_FALSE(host->CaretOn()) << "a wake just before it takes the blink along";
  ASSERT_TRUE(loop->PumpUntil([&] { return w->PaintCount() > painted; }, loop->MonoMs() + 2000));
  EXPECT_EQ(w->LastPaintRegion(), QRegion(PixelsOf(form.txtChat)));
  // With nothing else waking the thread, the blink wakes it itself.
  ASSERT_TRUE(loop->PumpUntil([&] { return host->CaretOn(); }, loop->MonoMs() + 2000));
}

// Clicks the main form before, during and after the dialog. Only the middle click must be refused,
// so the count goes 1, 1, 2.
TEST_F(WindowHostTest, AModalFormRefusesInputToTheOthersWhileItPumps) {
  TestForm main(*desktop, "Main");
  TestForm dialog(*desktop, "Dialog");
  main.Show();
  QWidget* mainWindow = host->WindowOf(main);
  int clicks = 0;
  main.cmdGo.OnClick = [&] { ++clicks; };
  Click(mainWindow, QPointF(50, 25));
  ASSERT_EQ(clicks, 1);
  bool ran = false;
  // Posted before the dialog is shown because Show(1) does not return until the dialog is gone;
  // the call then runs inside the dialog's own pumping.
  loop->Post([&] {
    ran = true;
    Click(mainWindow, QPointF(50, 25));  // refused: the dialog is modal
    QWidget* d = host->WindowOf(dialog);
    // Also what ends the modal Show: without it the test would never get past that call.
    d->close();  // the dialog itself still takes input: its close box unloads it
  });
  dialog.Show(1);
  // Proves that the posted steps ran while Show was pumping; otherwise an unchanged click count
  // would say nothing.
  EXPECT_TRUE(ran);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(dialog.IsLoaded());
  Click(mainWindow, QPointF(50, 25));
  EXPECT_EQ(clicks, 2);
}

TEST_F(WindowHostTest, ActivationByTheWindowSystemReachesTheLayerButLateEchoesDoNot) {
  // Counts activations, so the test notices a form that was activated and then lost it again,
  // which the active form at the end would not reveal.
  struct Counting : TestForm {
    using TestForm::TestForm;
    int activated = 0;
    void Form_Activate() override { ++activated; }
  };
  Counting a(*desktop, "A"), b(*desktop, "B");
  a.Show();
  b.Show();
  ASSERT_EQ(desktop->ActiveForm(), &b);
  // Taken after B is active, so A's own activation on Show is already counted.
  const int aBefore = a.activated;
  // The window system answers both Show calls late; the answer for A must not undo B.
  loop->PumpFor(700);
  EXPECT_EQ(desktop->ActiveForm(), &b);
  EXPECT_EQ(a.activated, aBefore);
  // Now the user switches to A's window.
  QApplication::setActiveWindow(host->WindowOf(a));
  EXPECT_EQ(desktop->ActiveForm(), &a);
  EXPECT_EQ(a.activated, aBefore + 1);
}

// Widths are given tolerances because the font found depends on the machine; the relations between
// the measures hold for any of them.
TEST_F(WindowHostTest, TextIsMeasuredWithTheFontsDrawnAndOffscreenMessageBoxesAnswerTheirDefault) {
  forms::StdFont font;
  const forms::SizeF one = desktop->MeasureText(font, "中");
  const forms::SizeF four = desktop->MeasureText(font, "中文中文");
  EXPECT_GE(one.w, 11);  // about one em of 12 pixels
  EXPECT_LE(one.w, 14);
  EXPECT_NEAR(four.w, 4 * one.w, 2);
  // Room for two and a half characters holds two per line, so four characters make two lines.
  const forms::SizeF wrapped = desktop->MeasureText(font, "中文中文", 2.5 * one.w);
  EXPECT_LE(wrapped.w, 2.5 * one.w);
  EXPECT_NEAR(wrapped.h, 2 * one.h, 2);
  // A carriage return with a line feed is one break, so the text is two lines high and not three.
  EXPECT_NEAR(desktop->MeasureText(font, "a\r\nb").h, 2 * one.h, 2);
  font.Size = 18;
  EXPECT_GT(desktop->MeasureText(font, "中").w, 1.8 * one.w);

  // Must hold before the calls below: on a real display a message box would wait for somebody to
  // answer it.
  ASSERT_TRUE(host->Offscreen());
  // The second of Yes and No is the default, so the answer is No. Without a default in the style,
  // as in the next line, it is the first button.
  EXPECT_EQ(desktop->MsgBox("继续吗？", forms::kVbYesNo | forms::kVbDefaultButton2, "提示"), forms::kVbNo);
  EXPECT_EQ(desktop->MsgBox("好", forms::kVbOkCancel), forms::kVbOk);
}

TEST(MessageBoxes, ButtonsAreCaptionedInChineseWithTheDefaultAndEscapeTheStyleAsks) {
  struct Case {
    int style;
    std::vector<std::string> captions;  // in order
    std::string defaultCaption;
    // Yes and No alone, or Abort, Retry and Ignore, have no button that means backing out, so the
    // box must name none for Escape.
    std::string escapeCaption;  // "" where Escape answers nothing
  };
  const Case cases[] = {
      {forms::kVbOkOnly, {"确定"}, "确定", "确定"},
      {forms::kVbOkCancel | forms::kVbDefaultButton2, {"确定", "取消"}, "取消", "取消"},
      {forms::kVbYesNo | forms::kVbDefaultButton2, {"是(&Y)", "否(&N)"}, "否(&N)", ""},
      {forms::kVbYesNoCancel, {"是(&Y)", "否(&N)", "取消"}, "是(&Y)", "取消"},
      {forms::kVbAbortRetryIgnore | forms::kVbDefaultButton3, {"中止(&A)", "重试(&R)", "忽略(&I)"}, "忽略(&I)", ""},
      {forms::kVbRetryCancel, {"重试(&R)", "取消"}, "重试(&R)", "取消"},
  };
  for (const Case& c : cases) {
    forms::MsgBoxRequest request;
    request.prompt = "继续吗？";
    request.buttons = c.style;
    // The box is built but not shown, so its buttons can be inspected without waiting for an
    // answer.
    std::unique_ptr<QMessageBox> box = MakeMessageBox(request, nullptr);
    std::vector<std::string> captions;
    // The texts keep their ampersand, which marks the shortcut letter, so the expected captions
    // carry it as well.
    for (QAbstractButton* b : box->buttons()) captions.push_back(b->text().toStdString());
    // The layout may order them by the desktop's convention; every asked button is there once.
    std::vector<std::string> want = c.captions;
    std::sort(captions.begin(), captions.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(captions, want) << c.style;
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text().toStdString(), c.defaultCaption) << c.style;
    // Qt gives a null pointer when no escape button is set, and this turns it into the empty
    // string used in the table.
    EXPECT_EQ(box->escapeButton() ? box->escapeButton()->text().toStdString() : "", c.escapeCaption) << c.style;
    EXPECT_EQ(box->text().toStdString(), "继续吗？");
  }
}

TEST(KeyMap, QtKeysMapToTheVirtualKeyCodesTheHandlersCompareWith) {
  struct Case {
    int qtKey;
    Qt::KeyboardModifiers mods;
    int vk;
  };
  // The modifiers decide some cases: 5 on the keypad is 0x65, and plus is 0x6B there but 0xBB with
  // Shift. A shifted symbol maps to the key it sits on, so the exclamation mark gives 0x31, the
  // key of digit 1. An unknown key gives 0.
  const Case cases[] = {
      {Qt::Key_A, Qt::NoModifier, 0x41},       {Qt::Key_Z, Qt::ShiftModifier, 0x5A},
      {Qt::Key_0, Qt::NoModifier, 0x30},       {Qt::Key_5, Qt::KeypadModifier, 0x65},
      {Qt::Key_Exclam, Qt::ShiftModifier, 0x31}, {Qt::Key_F1, Qt::NoModifier, 0x70},
      {Qt::Key_F12, Qt::NoModifier, 0x7B},     {Qt::Key_Return, Qt::NoModifier, 0x0D},
      {Qt::Key_Enter, Qt::KeypadModifier, 0x0D}, {Qt::Key_Escape, Qt::NoModifier, 0x1B},
      {Qt::Key_Space, Qt::NoModifier, 0x20},   {Qt::Key_Delete, Qt::NoModifier, 0x2E},
      {Qt::Key_Home, Qt::NoModifier, 0x24},    {Qt::Key_Down, Qt::NoModifier, 0x28},
      {Qt::Key_Control, Qt::ControlModifier, 0x11}, {Qt::Key_Plus, Qt::KeypadModifier, 0x6B},
      {Qt::Key_Plus, Qt::ShiftModifier, 0xBB}, {Qt::Key_Comma, Qt::NoModifier, 0xBC},
      {Qt::Key_unknown, Qt::NoModifier, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromQt(c.qtKey, c.mods), c.vk) << std::hex << c.qtKey;
  // Masks combine, so each held modifier or button must add its own bit.
  EXPECT_EQ(ShiftFromQt(Qt::ShiftModifier | Qt::AltModifier), forms::kShiftMask | forms::kAltMask);
  EXPECT_EQ(ButtonsFromQt(Qt::LeftButton | Qt::MiddleButton), forms::kLeftButton | forms::kMiddleButton);
  // A button the forms layer has no code for gives 0 instead of being taken for another one.
  EXPECT_EQ(ButtonFromQt(Qt::BackButton), 0);
}

}  // namespace
}  // namespace kavo::qt
