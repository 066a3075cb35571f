#include "installer/form1.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace kavo::installer {

using registry::RootKey;

Form1::Form1(forms::Desktop& desktop, Platform platform)
    : Form(desktop, "Form1"), lMessage(*this, "lMessage"), cmdReg(*this, "cmdReg"), platform_(std::move(platform)) {
  SetCaption("Register");
  SetBorderStyle(forms::kBorderFixedSingle);
  SetScaleMode(forms::kScalePixels);
  // A client area of 302 × 83 pixels inside the frame, wherever the window manager puts it.
  const forms::FrameInsets frame = FrameInsetsPx();
  const forms::ScreenMetrics& screen = desktop.Screen();
  Move(Left(), Top(), (302 + frame.left + frame.right) * screen.TwipsPerPixelX,
       (83 + frame.top + frame.bottom) * screen.TwipsPerPixelY);
  SetStartUpPosition(forms::kStartUpWindowsDefault);

  lMessage.Move(16, 8, 273, 25);
  lMessage.SetAlignment(forms::kAlignCenter);
  forms::StdFont font;
  font.Name = "宋体";
  font.Size = 12;
  lMessage.SetFont(font);

  cmdReg.Move(72, 48, 153, 25);
  cmdReg.SetCaption("导入注册表");
  cmdReg.OnClick = [this] { cmdReg_Click(); };
}

void Form1::Form_Load() {
  ResumeNext([this] { lMessage.SetCaption(std::string("Kavo") + "注册表导入程序"); });
  ResumeNext([this] { WriteRegistry(); });
}

void Form1::Form_Activate() { FinishRegistration(); }

void Form1::cmdReg_Click() {
  WriteRegistry();
  FinishRegistration();
}

void Form1::Form_Unload(int& /*cancel*/) {
  // Closed by the user (or the session) before a write succeeded: nothing was registered.
  if (!finishing_) platform_.process.EndNow(1);
}

void Form1::StepFailed(const std::string& reason) {
  ++errorCount_;
  platform_.errors << "kavoreg: " << reason << std::endl;
}

void Form1::WriteRegistry() {
  errorCount_ = 0;
  // A key that cannot be created or opened, and a value that is not written, are failed steps:
  // otherwise the tool would report success with nothing recorded.
  registry::Result<registry::Key> key = platform_.registry.CreateKey(RootKey::LocalMachine, kKavoKeyPath);
  if (!key) {
    StepFailed(key.failure().Text());
    return;
  }
  // The folder must be the executable's own and whole; the working directory is no stand-in.
  if (const std::optional<std::string> folder = platform_.programFolder()) {
    if (const registry::Status set = key->SetString("pathname", *folder); !set) StepFailed(set.failure().Text());
  } else {
    StepFailed(std::string("the folder of kavoreg's executable: ") + std::strerror(errno));
  }
  if (const registry::Status set = key->SetString("exec", kClientExecutable); !set) StepFailed(set.failure().Text());
  key->Close();
}

void Form1::FinishRegistration() {
  if (errorCount_ != 0) return;
  finishing_ = true;
  Unload();
  desktop().MsgBox(std::string("Kavo") + "导入注册表成功", forms::kVbOkOnly, "安装程序");
  platform_.process.EndNow(0);
}

}  // namespace kavo::installer
