// One running client: the platform it runs on, its state and its windows. main() makes one; every
// test makes its own, so nothing is process-wide. The system's module-level variables are members
// of the state structs below under their own names (`net.g_lRecvRead`, `session.g_sLobbyTitle`).
#pragma once

#include <memory>

#include "cardplay/table_state.h"
#include "core/game_state.h"
#include "core/net_state.h"
#include "core/scheduler_state.h"
#include "core/seam_probe.h"
#include "core/session_state.h"
#include "core/settings.h"
#include "core/sound_state.h"
#include "platform/browser/web_browser.h"
#include "platform/forms/forms.h"
#include "platform/loop/loop.h"
#include "platform/process/process.h"
#include "platform/winmsg/bus.h"
#include "props/props_state.h"
#include "services/picture_tables.h"
#include "ui/chat_state.h"
#include "ui/main_form.h"
#include "ui/secondary_forms.h"

namespace kavo {

class Client {
 public:
  // The platform the client runs on; all of it outlives the client.
  struct Platform {
    Loop& loop;
    Process& process;
    forms::Desktop& desktop;
    winmsg::Bus& bus;
    // The sound output; without one the client has no sound device (it runs silent).
    sound::Device* sound = nullptr;
    // What shows the browser panes' pages; without one they show nothing.
    browser::Engine* browser = nullptr;
  };

  Client(Platform platform, std::unique_ptr<Socket> socket);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  Loop& loop() const { return platform_.loop; }
  Process& process() const { return platform_.process; }
  forms::Desktop& desktop() const { return platform_.desktop; }
  winmsg::Bus& bus() const { return platform_.bus; }
  sound::Device& soundDevice() const { return platform_.sound ? *platform_.sound : noSound_; }
  browser::Engine* browserEngine() const { return platform_.browser; }

  // State.
  SessionState session;
  NetState net;
  SchedulerState sched;
  GameState game;
  TableState table;
  PropsState props;
  Settings settings;
  SoundState sound;
  PictureTables pics;
  ChatState chat;

  // Calls into entry points that are not built yet (tests watch them).
  SeamProbe seams;

  // Windows. The table window lives for the whole run; the others are loaded on first touch.
  MainForm& Main() { return *mainForm_; }
  SecondaryForms forms;

 private:
  Platform platform_;
  mutable sound::NoDevice noSound_;
  std::unique_ptr<MainForm> mainForm_;
};

}  // namespace kavo
