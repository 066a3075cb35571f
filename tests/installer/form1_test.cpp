#include "installer/form1.h"

#include <gtest/gtest.h>

#include "tests/installer/installer_fixture.h"

namespace kavo::installer::testing {
namespace {

constexpr const char* kSuccess = "Kavo导入注册表成功";

// Presses and releases the left button over cmdReg.
void PressButton(forms::Desktop& desktop, Form1& form) {
  const double x = 72 + 153 / 2.0, y = 48 + 25 / 2.0;
  desktop.MouseDown(form, x, y, forms::kLeftButton, 0);
  desktop.MouseUp(form, x, y, forms::kLeftButton, 0);
}

TEST_F(InstallerTest, Form1HasItsDesign) {
  BlockRegistry();
  Form1& form = MakeForm();
  form.Load();
  EXPECT_EQ(form.Caption(), "Register");
  const forms::RectF client = form.ClientRectPx();
  EXPECT_EQ(client.w, 302);
  EXPECT_EQ(client.h, 83);
  EXPECT_EQ(form.StartUpPosition(), forms::kStartUpWindowsDefault);

  EXPECT_EQ(form.lMessage.Caption(), "Kavo注册表导入程序");
  EXPECT_EQ(form.lMessage.Left(), 16);
  EXPECT_EQ(form.lMessage.Top(), 8);
  EXPECT_EQ(form.lMessage.Width(), 273);
  EXPECT_EQ(form.lMessage.Height(), 25);
  EXPECT_EQ(form.lMessage.Alignment(), forms::kAlignCenter);
  EXPECT_EQ(form.lMessage.Font().Name, "宋体");
  EXPECT_EQ(form.lMessage.Font().Size, 12);

  EXPECT_EQ(form.cmdReg.Caption(), "导入注册表");
  EXPECT_EQ(form.cmdReg.Left(), 72);
  EXPECT_EQ(form.cmdReg.Top(), 48);
  EXPECT_EQ(form.cmdReg.Width(), 153);
  EXPECT_EQ(form.cmdReg.Height(), 25);
}

TEST_F(InstallerTest, AWriteWithoutFailureShowsTheBoxAfterTheWindowIsGoneAndEnds) {
  Form1& form = MakeForm();
  EXPECT_EQ(EndedBy([&] { form.Show(); }), 0);
  EXPECT_FALSE(form.IsLoaded());
  ASSERT_EQ(boxes_.asked.size(), 1u);
  EXPECT_EQ(boxes_.asked[0].prompt, kSuccess);
  EXPECT_EQ(boxes_.asked[0].title, "安装程序");
  EXPECT_EQ(boxes_.asked[0].buttons, forms::kVbOkOnly);
  EXPECT_EQ(boxes_.formLoadedAtBox, std::vector<bool>{false});
  EXPECT_EQ(Slurp(MachineFile()), "[SOFTWARE\\砚湖数码\\Kavo]\npathname=/opt/games/kavo\nexec=kavo\n");
  EXPECT_EQ(errors_.str(), "");
}

TEST_F(InstallerTest, AFailedWriteKeepsTheWindowAndItsButtonTriesAgain) {
  BlockRegistry();
  Form1& form = MakeForm();
  ASSERT_EQ(EndedBy([&] { form.Show(); }), std::nullopt);
  EXPECT_TRUE(form.Visible());
  EXPECT_TRUE(form.cmdReg.Visible());
  EXPECT_EQ(form.ErrorCount(), 1) << "the key could not be created";
  EXPECT_TRUE(boxes_.asked.empty());
  EXPECT_NE(errors_.str().find(registryDir_ + "/HKEY_LOCAL_MACHINE.reg: Not a directory"), std::string::npos)
      << errors_.str();

  // Still blocked: the count starts again from 0 and the window stays.
  PressButton(desktop, form);
  EXPECT_EQ(form.ErrorCount(), 1);
  EXPECT_TRUE(form.Visible());
  EXPECT_TRUE(boxes_.asked.empty());

  // Now the folder can be made: the press writes, shows the box and ends.
  std::filesystem::remove(base_ + "/blocker");
  std::filesystem::create_directory(base_ + "/blocker");
  EXPECT_EQ(EndedBy([&] { PressButton(desktop, form); }), 0);
  EXPECT_FALSE(form.IsLoaded());
  ASSERT_EQ(boxes_.asked.size(), 1u);
  EXPECT_EQ(boxes_.asked[0].prompt, kSuccess);
  EXPECT_EQ(Slurp(MachineFile()), "[SOFTWARE\\砚湖数码\\Kavo]\npathname=/opt/games/kavo\nexec=kavo\n");
}

TEST_F(InstallerTest, AFolderThatCannotBeRecordedFaithfullyIsAFailedStep) {
  struct Case {
    std::optional<std::string> folder;
    std::string reason;
  };
  const std::vector<Case> cases{
      {std::nullopt, "the folder of kavoreg's executable: No such file or directory"},
      {"/opt/two\nlines", "value holds a line break or NUL"},
      {"/opt/caf\xE9", "value is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.folder));
    std::filesystem::remove_all(registryDir_);
    errors_.str("");
    folder_ = c.folder;
    Form1& form = MakeForm();
    ASSERT_EQ(EndedBy([&] { form.Show(); }), std::nullopt);
    EXPECT_EQ(form.ErrorCount(), 1);
    EXPECT_TRUE(form.Visible());
    EXPECT_NE(errors_.str().find(c.reason), std::string::npos) << errors_.str();
    // The next step still ran; the folder was never stored in another form.
    EXPECT_EQ(Slurp(MachineFile()), "[SOFTWARE\\砚湖数码\\Kavo]\nexec=kavo\n");
  }
  EXPECT_TRUE(boxes_.asked.empty());
}

TEST_F(InstallerTest, ClosingTheWindowAfterAFailedWriteEndsWithoutSuccess) {
  BlockRegistry();
  Form1& form = MakeForm();
  form.Show();
  ASSERT_TRUE(form.Visible());
  EXPECT_EQ(EndedBy([&] { desktop.ReportCloseRequest(form); }), 1);
  EXPECT_TRUE(boxes_.asked.empty());
}

}  // namespace
}  // namespace kavo::installer::testing
