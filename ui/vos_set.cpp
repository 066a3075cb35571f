/*
 * Runs the sound settings window, where a click changes the shared settings immediately and Cancel
 * undoes it by switching again. Loading places the buttons and draws the switches from the current
 * settings. Clicks and Cancel both end in SwitchOption, while OptionChanged remembers which
 * options differ from their state at the last OK or Cancel.
 */
#include "ui/vos_set.h"

#include <memory>
#include <vector>

#include "core/client.h"
#include "platform/errors/errors.h"
#include "platform/process/vb_convert.h"
#include "platform/resources/resources.h"
#include "services/pictures.h"
#include "services/sound.h"

namespace kavo {
namespace {

using namespace forms;

// Items of g_sDlgButtonPics.
constexpr int kOkPicture = 0;
constexpr int kCancelPicture = 2;
constexpr int kOnPicture = 4;   // 关闭: the setting is on, a click switches it off
constexpr int kOffPicture = 5;  // 开启
constexpr int kColourPicture = 6;

constexpr int kSwitchLeft = 128;
constexpr int kSwitchTop = 57;
constexpr int kSwitchStep = 42;
constexpr int kOkLeft = 28;
constexpr int kButtonsTop = 234;

// The table's colour: the normal or the blue table painted over Pic1 at its own size, and Pic1
// sent behind the table's other controls.
void PaintTable(Client& c, bool blue) {
  MainForm& m = c.Main();
  const PictureBox& source = blue ? m.pic4 : m.pic3;
  m.Pic1.SetPicture(nullptr);
  // PaintPicture is given its size in pixels here, so the source's twips are divided down. Without
  // a source picture Pic1 stays cleared.
  if (const PicturePtr picture = source.Picture())
    m.Pic1.PaintPicture(picture, 0, 0, source.Width() / kDesignTwipsPerPixel, source.Height() / kDesignTwipsPerPixel);
  m.Pic1.ZOrder(1);
}

}  // namespace

VosSet::VosSet(Desktop& desktop, Client& client) : ClientForm(desktop, client, "VosSet") {
  SetBorderStyle(kBorderNone);
  SetCaption("音效设置");
  SetWidth(222 * kDesignTwipsPerPixel);
  SetHeight(285 * kDesignTwipsPerPixel);
  SetDesignPictureOnDemand(*this, "VosSet.Picture");
  // Command2 has only its first button at this point; Form_Load loads the other three.
  for (ControlArray<CommandButton>* array : {&Command1, &Command2}) {
    for (CommandButton& button : *array) {
      button.SetStyle(1);
      button.SetCaption("");
      button.SetMousePointer(kPointerHand);
    }
  }
  Command1.OnClick = [this](int index) { Command1_Click(index); };
  Command2.OnClick = [this](int index) { Command2_Click(index); };
}

void VosSet::Form_Load() {
  const Settings& s = client().settings;
  CommandButton& ok = Command1.At(0);
  ok.Move(kOkLeft * kDesignTwipsPerPixel, kButtonsTop * kDesignTwipsPerPixel);
  SetButtonPicture(ok, kOkPicture);
  CommandButton& cancel = Command1.At(1);
  SetButtonPicture(cancel, kCancelPicture);
  // Cancel's place depends on the width OK took from its picture, so OK's picture has to be set
  // first. With OK 65 pixels wide, Cancel starts at 28 + 1.4 * 65 = 119 pixels.
  cancel.Move(ok.Left() + 1.4 * ok.Width(), kButtonsTop * kDesignTwipsPerPixel);

  for (int i = 0; i < 4; ++i) {
    CommandButton& button = i == 0 ? Command2.At(0) : Command2.Load(i);
    // The rows start at 57, 99, 141 and 183 pixels.
    button.Move(kSwitchLeft * kDesignTwipsPerPixel, (kSwitchTop + kSwitchStep * i) * kDesignTwipsPerPixel);
    button.SetVisible(true);
  }
  ShowSwitch(0, s.g_bMusicOn);
  ShowSwitch(1, s.g_bEffectsOn);
  ShowSwitch(2, s.g_bVoiceOn);
  SetButtonPicture(Command2.At(3), kColourPicture);
  OptionChanged = {};
}

// Hiding keeps the form and its flags, so both buttons clear them, or the next Cancel would undo
// changes already accepted. Cancel calls SwitchOption directly, as going through Command2_Click
// would flip the flags being read.
void VosSet::Command1_Click(int index) {
  Hide();
  if (index == 1) {
    for (int i = 0; i < 4; ++i)
      if (OptionChanged.at(static_cast<std::size_t>(i))) SwitchOption(i);
  }
  OptionChanged = {};
}

// The flag holds parity, not a count: after two clicks it is false and Cancel leaves the option
// alone, after three it is true and Cancel switches once. An index outside 0 to 3 throws from
// at().
void VosSet::Command2_Click(int index) {
  bool& changed = OptionChanged.at(static_cast<std::size_t>(index));
  changed = !changed;
  SwitchOption(index);
}

// Cancel relies on a second call reversing the first. Undoing a music switch-off therefore starts
// the music again from position 0 instead of resuming it.
void VosSet::SwitchOption(int option) {
  Client& c = client();
  Settings& s = c.settings;
  switch (option) {
    case 0:
      if (s.g_bMusicOn) {
        s.g_bMusicOn = false;
        StopSound(c);
      } else {
        s.g_bMusicOn = true;
        PlaySound(c, At(s.g_sSoundFiles, 1), true, 0);
        SetSoundVolume(c, kFullVolume);
      }
      ShowSwitch(0, s.g_bMusicOn);
      break;
    case 1:
      s.g_bEffectsOn = !s.g_bEffectsOn;
      ShowSwitch(1, s.g_bEffectsOn);
      break;
    case 2: {
      s.g_bVoiceOn = !s.g_bVoiceOn;
      ShowSwitch(2, s.g_bVoiceOn);
      // The plug-in hears of this switch only, and is given the system-sounds flag, by reference.
      if (c.props.Prop_GameDllState > 0) {
        std::vector<com::Variant> args{com::Variant(std::int16_t{1}), com::Variant(s.g_bEffectsOn)};
        c.props.g_PropPlugin.Call("rec_state", args);
        s.g_bEffectsOn = args[1].ToBool();
      }
      break;
    }
    case 3:
      // The small table has no blue picture of its size.
      if (s.g_sngScaleX != 1.0f) break;
      // At any other scale the break above leaves the colour flag as it was, so a Cancel at that
      // scale has nothing to repaint either.
      s.g_bBlueTable = !s.g_bBlueTable;
      PaintTable(c, s.g_bBlueTable);
      break;
    default:
      break;
  }
}

void VosSet::ShowSwitch(int option, bool on) { SetButtonPicture(Command2.At(option), on ? kOnPicture : kOffPicture); }

// Every button shows its picture at the picture's own size.
void VosSet::SetButtonPicture(CommandButton& button, int item) {
  // The 65 by 30 pixel size is the fallback that stays when the picture can't be loaded.
  Client& c = client();
  button.SetWidth(65 * kDesignTwipsPerPixel);
  button.SetHeight(30 * kDesignTwipsPerPixel);
  if (SetPictureFromRes(c, vb::CInt(At(c.pics.g_sDlgButtonPics, item)), "GIF", button) && button.Picture()) {
    button.SetWidth(button.Picture()->width() * kDesignTwipsPerPixel);
    button.SetHeight(button.Picture()->height() * kDesignTwipsPerPixel);
  }
}

}  // namespace kavo
