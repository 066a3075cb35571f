// The table as a game-server script leaves it, for the rendering tests: the client started from a
// lobby's command line (the lobby stand-in in process) with the front end's measures, at a scale,
// and every record of the script (tests/peers/scripts) dispatched in order.
#pragma once

#include <string>

#include "core/client.h"
#include "core/dispatcher.h"
#include "tests/lobby_peer/lobby_peer.h"
#include "tests/support/client_fixture.h"
#include "tests/support/peer_scripts.h"
#include "tests/ui/qt_measure.h"

namespace kavo::testing {

struct ScriptedTable : ClientFixture {
  ScriptedTable(float scale, const std::string& script) {
    desktop.SetFrontEnd(&measure);
    if (scale < 1) desktop.SetScreen({800 * 15.0, 600 * 15.0, 15, 15});
    process.SetCommand("try$key$127.0.0.1$5000$测试房间$0$$0$$$0$云杉棋苑$$0$0$");
    c().Main().Load();
    for (const peers::Record& r : ScriptRecords(script)) {
      GameMessage record(std::span<const std::uint8_t>(r.data(), r.size()));
      ProcessServerMsg(c(), record);
      ++records;
    }
  }
  ~ScriptedTable() { desktop.SetFrontEnd(nullptr); }
  ScriptedTable(const ScriptedTable&) = delete;
  ScriptedTable& operator=(const ScriptedTable&) = delete;

  // Where a rendering test writes its picture for a look: name, then the scale.
  static std::string Out(const std::string& name, float scale) {
    return std::string(KAVO_RENDER_OUT_DIR) + "/" + name + "-" + (scale < 1 ? "0.78125" : "1.0") + ".png";
  }

  QtMeasure measure;
  testpeer::LobbyPeer lobby{bus, "云杉棋苑"};
  int records = 0;
};

}  // namespace kavo::testing
