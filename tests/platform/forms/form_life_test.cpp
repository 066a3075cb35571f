/*
 * Takes forms through loading, showing, unloading and destruction on a virtual loop, and checks
 * the events, observer notices, window messages, dirty marks and message box answers met on the
 * way. Unloading and destruction are separate steps: Unload takes the form out of its FormRef and
 * the desktop at once, while the object lives on until the loop runs. Tests therefore call
 * loop.RunPending() before they expect a destructor to have run. Counters that must outlive a form
 * belong to the test and are passed in by reference. Using a FormRef through -> loads the form, so
 * checks that must not load one use IsLoaded, IfLoaded or Unload on the FormRef itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/errors/errors.h"
#include "tests/platform/forms/forms_fixture.h"

namespace kavo::forms::testing {
namespace {

// A secondary form as the system writes them: design state in the constructor, Form_Load after.
struct ScoreForm : Form {
  // Member initializers run before this body, so State and ID already exist here. Setting a
  // control's caption at this point does not count as a first touch and does not run Form_Load.
  ScoreForm(Desktop& d, int& loads, int& destroyed) : Form(d, "Score"), loads_(loads), destroyed_(destroyed) {
    SetCaption("Score");
    ID.At(0).SetCaption("design");
  }
  ~ScoreForm() override { ++destroyed_; }
  void Form_Load() override {
    ++loads_;
    visibleInLoad = Visible();
    State.At(0).AddItem("from Form_Load");
  }
  ControlArray<ListBox> State{*this, "State", 8};
  ControlArray<Label> ID{*this, "ID", 4};
  // Starts true so that the false expected by the test can only come from a Form_Load that ran
  // while the form was hidden.
  bool visibleInLoad = true;
  int& loads_;
  int& destroyed_;
};

class FormLife : public FormsTest {
 protected:
  // Declared before Score and so destroyed after it; the forms hold references to both.
  int loads = 0, destroyed = 0;
  // The factory runs again for each load, so every ScoreForm is a new object counting into the
  // same two integers.
  FormRef<ScoreForm> Score{[this] { return std::make_unique<ScoreForm>(desktop, loads, destroyed); }};
};

TEST_F(FormLife, FirstTouchOfAnyControlLoadsTheFormOnceAndHidden) {
  EXPECT_FALSE(Score.IsLoaded());
  EXPECT_EQ(Score.IfLoaded(), nullptr);
  Score->State.At(3).AddItem("line");
  EXPECT_TRUE(Score.IsLoaded());
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(Score->visibleInLoad);
  EXPECT_FALSE(Score->Visible());
  // A second use through -> finds the form loaded: the item joins the first one, giving two, and
  // loads stays at 1.
  Score->State.At(3).AddItem("second");
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(Score->State.At(3).ListCount(), 2);
  EXPECT_EQ(Score->State.At(0).List(0), "from Form_Load");
  ASSERT_EQ(desktop.Forms().size(), 1u);
  EXPECT_EQ(desktop.Forms()[0], Score.IfLoaded());
  EXPECT_EQ(desktop.FormFromHwnd(Score->hWnd()), Score.IfLoaded());
}

TEST_F(FormLife, HidingAFormThatDoesNotExistCreatesItHidden) {
  // The -> has to produce a form before Hide can run, so even hiding costs a load.
  Score->Hide();
  EXPECT_TRUE(Score.IsLoaded());
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(Score->Visible());
}

TEST_F(FormLife, UnloadDestroysAndTheNextTouchRebuildsTheDesignState) {
  Score->ID.At(0).SetCaption("changed");
  Score->State.At(5).AddItem("x");
  Score->Show();
  // Saved now, because asking Score for its handle after the unload would load a new form and
  // return the new handle.
  std::int64_t firstHwnd = Score->hWnd();
  EXPECT_TRUE(Score.Unload());
  EXPECT_FALSE(Score.IsLoaded());
  EXPECT_TRUE(desktop.Forms().empty());
  EXPECT_EQ(desktop.FormFromHwnd(firstHwnd), nullptr);
  // The destructor runs from the loop, not inside Unload.
  loop.RunPending();
  EXPECT_EQ(destroyed, 1);

  // This -> builds the second form. The "changed" caption and the item "x" went with the first
  // object, so the constructor's state is back.
  EXPECT_EQ(Score->ID.At(0).Caption(), "design");
  EXPECT_EQ(Score->State.At(5).ListCount(), 0);
  EXPECT_FALSE(Score->Visible());
  EXPECT_EQ(loads, 2);
  EXPECT_NE(Score->hWnd(), firstHwnd);
}

TEST_F(FormLife, UnloadOfAFormNotLoadedDoesNotLoadIt) {
  // Called with a dot on the FormRef; going through -> would load the form just to unload it. With
  // nothing to unload the answer is still true.
  EXPECT_TRUE(Score.Unload());
  EXPECT_FALSE(Score.IsLoaded());
  EXPECT_EQ(loads, 0);
}

struct QuitterForm : Form {
  explicit QuitterForm(Desktop& d) : Form(d, "huifu") {}
  void Form_Load() override { Unload(); }
};

TEST_F(FormsTest, AFormThatUnloadsItselfInFormLoadGivesError364NotADanglingForm) {
  FormRef<QuitterForm> huifu{desktop};
  try {
    huifu->Show();
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(static_cast<int>(e.number()), 364);
  }
  EXPECT_FALSE(huifu.IsLoaded());
  EXPECT_TRUE(desktop.Forms().empty());
}

// Each handler logs before it hands back its preset cancel value, so a refused unload leaves a
// trace too. A nonzero cancel keeps the form loaded.
struct GuardedForm : Form {
  explicit GuardedForm(Desktop& d) : Form(d, "frmExit") {}
  void Form_QueryUnload(int& cancel, int mode) override {
    log.push_back("QueryUnload " + std::to_string(mode));
    cancel = cancelQuery;
  }
  void Form_Unload(int& cancel) override {
    log.push_back("Unload");
    cancel = cancelUnload;
  }
  int cancelQuery = 0, cancelUnload = 0;
  std::vector<std::string> log;
};

TEST_F(FormsTest, QueryUnloadAndUnloadRunInOrderAndEitherMayCancel) {
  FormRef<GuardedForm> frmExit{desktop};
  frmExit->cancelQuery = 1;
  EXPECT_FALSE(frmExit.Unload());
  EXPECT_TRUE(frmExit.IsLoaded());
  frmExit->cancelQuery = 0;
  frmExit->cancelUnload = 1;
  EXPECT_FALSE(frmExit.Unload());
  EXPECT_TRUE(frmExit.IsLoaded());
  // The first attempt stops at QueryUnload, so Form_Unload is not asked; the second passes it and
  // is refused by Unload. Mode 1 marks an unload requested by code.
  EXPECT_EQ(frmExit->log, (std::vector<std::string>{"QueryUnload 1", "QueryUnload 1", "Unload"}));
  frmExit->cancelUnload = 0;
  frmExit->log.clear();
  // The close box passes UnloadMode 0.
  GuardedForm* first = frmExit.IfLoaded();
  // Keeps a direct pointer to the log, because frmExit-> after the close would load a fresh form
  // with an empty log. The old object stays readable only because the loop has not run since the
  // close.
  std::vector<std::string>* log = &first->log;
  desktop.ReportCloseRequest(*first);
  EXPECT_EQ(*log, (std::vector<std::string>{"QueryUnload 0", "Unload"}));
  EXPECT_FALSE(frmExit.IsLoaded());
}

// A form that unloads itself from its own timer, as the reconnection window does.
struct SelfUnloadingForm : Form {
  SelfUnloadingForm(Desktop& d, int& ticks, bool& destroyed) : Form(d, "frmReconnect"), ticks_(ticks), destroyed_(destroyed) {
    Timer1.SetInterval(3000);
    Timer1.OnTimer = [this] {
      ++ticks_;
      // The first tick only counts, which shows that the timer repeats; the form unloads on the
      // second.
      if (ticks_ == 2) {
        Unload();
        // Still inside the handler: the object must be alive until it returns.
        afterUnload = !IsLoaded() && !destroyed_;
      }
    };
  }
  ~SelfUnloadingForm() override { destroyed_ = true; }
  Timer Timer1{*this, "Timer1"};
  // Set inside the handler, where the form is already unloaded but its destructor has not yet run.
  // It dies with the form, so the test has to copy it out in time.
  bool afterUnload = false;
  int& ticks_;
  bool& destroyed_;
};

TEST_F(FormsTest, AFormUnloadingItselfInItsTimerIsDestroyedOnlyAfterTheHandlerAndStopsTicking) {
  int ticks = 0;
  bool destroyed = false;
  bool afterUnload = false;
  FormRef<SelfUnloadingForm> frmReconnect{[&] { return std::make_unique<SelfUnloadingForm>(desktop, ticks, destroyed); }};
  frmReconnect.Get();
  SelfUnloadingForm* raw = frmReconnect.IfLoaded();
  // Wraps the form's own handler. The init-capture copies the old handler before the assignment
  // replaces it, and the flag is copied to a local while raw is still valid; after RunPending it
  // would dangle.
  raw->Timer1.OnTimer = [&, raw, inner = raw->Timer1.OnTimer] {
    inner();
    if (ticks == 2) afterUnload = raw->afterUnload;
  };
  loop.Advance(3000);
  EXPECT_EQ(ticks, 1);
  loop.Advance(3000);
  EXPECT_EQ(ticks, 2);
  EXPECT_TRUE(afterUnload);
  EXPECT_FALSE(frmReconnect.IsLoaded());
  loop.RunPending();
  EXPECT_TRUE(destroyed);
  // Ten more intervals pass without a tick, so the timer ended with its form.
  loop.Advance(30000);
  EXPECT_EQ(ticks, 2);
}

struct LoggingForm : Form {
  LoggingForm(Desktop& d, std::string name, std::vector<std::string>& log) : Form(d, name), log_(log) {}
  void Form_Load() override { log_.push_back(Name() + " Load"); }
  // The number is the window state at the time of the event: 1 for minimized, 0 for normal.
  void Form_Resize() override { log_.push_back(Name() + " Resize " + std::to_string(WindowState())); }
  void Form_Activate() override { log_.push_back(Name() + " Activate"); }
  void Form_Deactivate() override { log_.push_back(Name() + " Deactivate"); }
  std::vector<std::string>& log_;
};

TEST_F(FormsTest, ShowLoadsResizesOnceAndActivatesAndAnotherShowDeactivates) {
  std::vector<std::string> log;
  // Both forms live on the stack and refer to log, so log has to be declared first.
  LoggingForm main(desktop, "MainForm", log), talk(desktop, "Talk", log);
  main.SetWindowState(kWindowMinimized);  // design state: no events before the load
  main.Show();
  // Already loaded and active: this second Show adds nothing to the log.
  main.Show();
  talk.Show();
  EXPECT_EQ(log, (std::vector<std::string>{"MainForm Load", "MainForm Resize 1", "MainForm Activate", "Talk Load",
                                           "Talk Resize 0", "MainForm Deactivate", "Talk Activate"}));
  EXPECT_EQ(desktop.ActiveForm(), &talk);
  log.clear();
  main.SetWindowState(kWindowNormal);
  main.SetWidth(main.Width());  // unchanged: no event
  main.SetHeight(9000);
  // One entry comes from the state change and one from the new height; setting the same width adds
  // none.
  EXPECT_EQ(log, (std::vector<std::string>{"MainForm Resize 0", "MainForm Resize 0"}));
  // Hiding the active form leaves no form active; MainForm does not take over by itself.
  talk.Hide();
  EXPECT_EQ(desktop.ActiveForm(), nullptr);
}

// Writes each notice as text so that a test can compare the whole sequence at once. Whole-form
// dirty notices are only counted, which keeps repaint marks out of those exact comparisons.
class RecordingObserver : public FormObserver {
 public:
  void FormLoaded(Form& f) override { log.push_back("loaded " + f.Name()); }
  void FormUnloaded(Form& f) override { log.push_back("unloaded " + f.Name()); }
  void FormVisibilityChanged(Form& f) override { log.push_back(std::string(f.Visible() ? "shown " : "hidden ") + f.Name()); }
  void FormGeometryChanged(Form& f) override { log.push_back("geometry " + f.Name()); }
  void FormWindowStateChanged(Form& f) override { log.push_back("state " + std::to_string(f.WindowState())); }
  void FormCaptionChanged(Form& f) override { log.push_back("caption " + f.Caption()); }
  void FormTopmostChanged(Form& f) override { log.push_back(std::string("topmost ") + (f.Topmost() ? "on" : "off")); }
  void FormAlphaChanged(Form& f) override { log.push_back("alpha " + std::to_string(f.Alpha())); }
  void FormDirtied(Form&) override { ++dirtied; }
  void FormRaised(Form&) override { log.push_back("raised"); }
  void FormSystemMove(Form&) override { log.push_back("system move"); }
  std::vector<std::string> log;
  int dirtied = 0;
};

TEST_F(FormsTest, ObserversHearLoadedFormsOnly) {
  RecordingObserver obs;
  desktop.AddObserver(&obs);
  Form f(desktop, "frmOtherExit");
  f.SetCaption("design");  // not loaded yet: nothing to tell
  f.Load();
  f.SetCaption("逐星牌");
  f.Show();
  f.Hide();
  f.Unload();
  EXPECT_EQ(obs.log, (std::vector<std::string>{"loaded frmOtherExit", "caption 逐星牌", "shown frmOtherExit", "raised",
                                               "hidden frmOtherExit", "unloaded frmOtherExit"}));
  // obs ends with this scope, before the fixture's desktop, so its address has to be taken out
  // first.
  desktop.RemoveObserver(&obs);
}

TEST_F(FormsTest, SetWindowPosTopmostKeepsTheSizeAndMovesInPixels) {
  RecordingObserver obs;
  Form f(desktop, "frmOtherExit");
  f.Load();
  f.Move(1500, 1500, 4500, 3000);
  desktop.AddObserver(&obs);
  // Position is in pixels while Left and Top are in twips: at 15 twips a pixel, 10 and 20 become
  // 150 and 300. kSwpNoSize makes the two zero sizes ignored.
  f.SetWindowPos(kHwndTopmost, 10, 20, 0, 0, kSwpNoSize);
  EXPECT_TRUE(f.Topmost());
  EXPECT_DOUBLE_EQ(f.Left(), 150);
  EXPECT_DOUBLE_EQ(f.Top(), 300);
  EXPECT_DOUBLE_EQ(f.Width(), 4500);
  EXPECT_DOUBLE_EQ(f.Height(), 3000);
  // With both flags set only the topmost state changes, so the log gains no second geometry entry.
  f.SetWindowPos(kHwndNoTopmost, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize);
  EXPECT_FALSE(f.Topmost());
  EXPECT_DOUBLE_EQ(f.Left(), 150);
  // Only kLwaAlpha is given, so the colour argument 0 is not taken as a colour key.
  f.SetLayeredWindowAttributes(0, 200, kLwaAlpha);
  EXPECT_EQ(f.Alpha(), 200);
  EXPECT_FALSE(f.ColorKey().has_value());
  EXPECT_EQ(obs.log, (std::vector<std::string>{"topmost on", "raised", "geometry frmOtherExit", "topmost off", "raised",
                                               "alpha 200"}));
  desktop.RemoveObserver(&obs);
}

TEST_F(FormsTest, WindowProcedureSubclassingChainsToTheDefaultOne) {
  RecordingObserver obs;
  desktop.AddObserver(&obs);
  std::vector<std::string> log;
  LoggingForm f(desktop, "MainForm", log);
  f.Show();
  std::vector<std::uint32_t> seen;
  // Declared ahead of the lambda, which captures it by reference and calls it for messages it does
  // not answer itself. It must be assigned before such a message arrives and must outlive the
  // subclassing.
  WindowProc old;
  old = f.SetWindowProc([&](std::int64_t h, std::uint32_t msg, std::uint64_t w, std::uint64_t l) -> std::int64_t {
    seen.push_back(msg);
    if (msg == 0x401) return 77;  // the system's own message
    return old(h, msg, w, l);
  });
  EXPECT_EQ(f.SendMessage(0x401, 0, 0), 77);
  f.SendMessage(kWmSysCommand, kScMinimize, 0);
  EXPECT_EQ(f.WindowState(), kWindowMinimized);
  f.SendMessage(kWmSysCommand, kScRestore, 0);
  EXPECT_EQ(f.WindowState(), kWindowNormal);
  obs.log.clear();
  // The system uses the low four bits of a system command for itself, so a move has to be
  // recognised with them set.
  f.SendMessage(kWmSysCommand, kScMove + 2, 0);  // a caption drag
  EXPECT_EQ(obs.log, (std::vector<std::string>{"system move"}));
  f.PostMessage(0x401, 0, 0);
  // Four so far: 0x401, minimize, restore and move. The posted message waits until the loop runs.
  EXPECT_EQ(seen.size(), 4u);
  loop.RunPending();
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{0x401, kWmSysCommand, kWmSysCommand, kWmSysCommand, 0x401}));
  // Putting the old procedure back ends the subclassing.
  f.SetWindowProc(old);
  f.SendMessage(0x401, 0, 0);
  EXPECT_EQ(seen.size(), 5u);
  desktop.RemoveObserver(&obs);
}

struct DirtyForm : Form {
  explicit DirtyForm(Desktop& d) : Form(d, "Dirty") {}
  Label lbl{*this, "lbl"};
};

TEST_F(FormsTest, ChangesMarkTheFormDirtyOnceUntilItIsPaintedAndAControlOnlyItsRectangle) {
  // Adds the partial notices to the base's whole-form count, so the test can tell the two kinds of
  // dirtying apart.
  struct AreaObserver : RecordingObserver {
    void FormAreaDirtied(Form&, const RectF& area) override { areas.push_back(area); }
    std::vector<RectF> areas;
  } obs;
  desktop.AddObserver(&obs);
  DirtyForm f(desktop);
  f.Load();
  f.lbl.Move(150, 300, 600, 450);  // twips: 10, 20, 40 × 30 pixels
  // Stands for a paint and sets the baseline. Before it, the fresh form had reported neither an
  // area nor a whole-form notice, even for the Move above.
  f.ClearDirty();
  std::uint64_t before = f.ChangeCount();
  f.lbl.SetCaption("");  // unchanged
  f.lbl.SetTag("tags are not drawn");
  f.lbl.Move(150, 300, 600, 450);
  EXPECT_FALSE(f.Dirty());
  EXPECT_EQ(f.ChangeCount(), before);
  EXPECT_TRUE(obs.areas.empty());
  f.lbl.SetCaption("x");
  EXPECT_TRUE(f.Dirty());
  f.lbl.SetLeft(300);
  // The count rises once for each effective change, not for each rectangle: the caption and the
  // move make two, though the move reports two areas.
  EXPECT_EQ(f.ChangeCount(), before + 2);
  EXPECT_EQ(obs.dirtied, 0) << "not the whole form";
  // Its rectangle; then where it was and where it is.
  EXPECT_EQ(obs.areas, (std::vector<RectF>{{10, 20, 40, 30}, {10, 20, 40, 30}, {20, 20, 40, 30}}));

  f.ClearDirty();
  obs.areas.clear();
  f.lbl.ZOrder(1);  // alone in its container: nothing moves
  EXPECT_FALSE(f.Dirty());
  f.lbl.SetVisible(false);
  EXPECT_TRUE(f.Dirty());
  EXPECT_EQ(obs.areas, (std::vector<RectF>{{20, 20, 40, 30}})) << "where it was";
  f.lbl.SetCaption("hidden");
  EXPECT_EQ(obs.areas.size(), 1u) << "a hidden control paints nothing";

  // The form's own look is all of it, told once until painted; the parts inside add nothing.
  f.SetBackColor(0xFF);
  f.SetForeColor(0xFF00);
  f.lbl.SetVisible(true);
  EXPECT_EQ(obs.dirtied, 1);
  EXPECT_EQ(obs.areas.size(), 1u);
  // Painting rearms the notice, so the next colour change is told again and the count reaches 2.
  f.ClearDirty();
  f.SetBackColor(0xFF0000);
  EXPECT_EQ(obs.dirtied, 2);
  desktop.RemoveObserver(&obs);
}

TEST_F(FormsTest, MsgBoxWithoutDisplayWritesToStandardErrorAndAnswersTheDefaultButton) {
  ::testing::internal::CaptureStderr();
  int answer = desktop.MsgBox("逐星牌已经运行！", kVbOkOnly, "警告");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, kVbOk);
  EXPECT_NE(err.find("逐星牌已经运行！"), std::string::npos);
  EXPECT_NE(err.find("警告"), std::string::npos);

  // buttons joins a button set with an optional icon and default-button flag. For example,
  // abort-retry-ignore with the second button as default must answer retry.
  struct Case {
    int buttons, answer;
  };
  for (Case c : {Case{kVbOkCancel, kVbOk}, Case{kVbOkCancel | kVbDefaultButton2, kVbCancel},
                 Case{kVbYesNo | kVbQuestion, kVbYes}, Case{kVbYesNo | kVbDefaultButton2, kVbNo},
                 Case{kVbYesNoCancel | kVbDefaultButton3, kVbCancel}, Case{kVbAbortRetryIgnore | kVbDefaultButton2, kVbRetry},
                 Case{kVbRetryCancel, kVbRetry}}) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(desktop.MsgBox("?", c.buttons), c.answer) << c.buttons;
    ::testing::internal::GetCapturedStderr();
  }
}

TEST_F(FormsTest, MsgBoxWithAFrontEndAsksIt) {
  FixedMetricsFrontEnd fe;
  desktop.SetFrontEnd(&fe);
  ::testing::internal::CaptureStderr();
  // The default button here would be OK, so getting Cancel proves that the answer came from the
  // front end.
  EXPECT_EQ(desktop.MsgBox("本游戏需从游戏大厅中启动！", kVbOkCancel, "警告"), kVbCancel);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(fe.asked.size(), 1u);
  EXPECT_EQ(fe.asked[0].prompt, "本游戏需从游戏大厅中启动！");
  EXPECT_EQ(fe.asked[0].title, "警告");
  // fe is local and the desktop outlives it, so it is detached before the scope ends.
  desktop.SetFrontEnd(nullptr);
}

}  // namespace
}  // namespace kavo::forms::testing
