#include "core/command_line.h"

#include "core/client.h"
#include "platform/process/vb_convert.h"
#include "platform/text/vb_strings.h"

namespace kavo {
namespace {

// Fields 4 and 8 are TCP ports: every port must start, so they are read as whole numbers 0..65535
// rather than as 16-bit integers, which would refuse every port above 32767.
std::int32_t ToPort(std::string_view text) {
  const std::int32_t port = vb::CLng(text);
  if (port < 0 || port > 65535) ThrowRuntimeError(VbError::Overflow, "port " + std::to_string(port) + " out of range");
  return port;
}

// Field 11 counts as 1 only when it is a number equal to 1 ("1", "1.0", "01"); any other text is 0.
bool IsNumericOne(std::string_view text) { return vb::IsNumeric(text) && vb::CDbl(text) == 1.0; }

// Stores field k of the line; `rest` is everything after the field's "$".
void TakeField(CommandLine& cl, int k, const std::string& field, const std::string& rest) {
  switch (k) {
    case 1: cl.userId = field; break;
    case 2: cl.userKey = field; break;
    case 3: cl.serverHost = field; break;
    case 4: cl.serverPort = ToPort(field); break;
    case 5:
      cl.roomName = field;
      if (cl.spectator) cl.spectatorSeatValue = vb::CDbl(rest);
      break;
    case 6: cl.proxyType = vb::CInt(field); break;
    case 7: cl.proxyHost = field; break;
    case 8: cl.proxyPort = ToPort(field); break;
    case 9:
      cl.proxyUser = field;
      cl.proxyUserLen = vb::CByte(static_cast<double>(vb::Len(field)));
      break;
    case 10:
      cl.proxyPassword = field;
      cl.proxyPassLen = vb::CByte(static_cast<double>(vb::Len(field)));
      break;
    case 11: cl.cmdAutoMode = IsNumericOne(field); break;
    case 12: cl.lobbyTitle = field; break;
    case 13: cl.cmdCaption = field; break;
    case 14: cl.propSwitch = vb::CInt(field); break;
    case 15: cl.field15 = vb::CInt(field); break;
    default: break;
  }
}

}  // namespace

CommandLine ParseCommandLine(std::string_view line) {
  CommandLine cl;
  std::string cmd = vb::Trim(line);
  if (cmd.empty()) {
    cl.empty = true;
    return cl;
  }
  cl.spectator = cmd.back() != '$';
  // Only a field that a "$" ends is taken; text after the last "$" is never a field of its own.
  // "$" is one byte in UTF-8 and never part of another character, so cutting at bytes is safe.
  for (int k = 1; k <= kCommandLineFields; ++k) {
    const std::size_t j = cmd.find('$');
    if (j == std::string::npos) continue;
    const std::string field = cmd.substr(0, j);
    std::string rest = cmd.substr(j + 1);
    try {
      TakeField(cl, k, field, rest);
    } catch (const RuntimeError& e) {
      cl.failure = CommandLine::Failure{k, e.number(), e.what()};
      return cl;
    }
    cl.fieldsTaken = k;
    cmd = std::move(rest);
  }
  return cl;
}

void StoreCommandLine(Client& c, const CommandLine& cl) {
  SessionState& s = c.session;
  MainForm& m = c.Main();
  const int n = cl.fieldsTaken;
  if (n >= 1) {
    s.g_sUserId = cl.userId;
    At(c.table.custom, 0).name = cl.userId;
  }
  if (n >= 2) s.g_sUserKey = cl.userKey;
  if (n >= 3) s.g_sServerHost = cl.serverHost;
  if (n >= 4) s.g_nServerPort = cl.serverPort;
  if (n >= 5) {
    // The room name's font: 10 points at the small scale, and 2 points less for a long name.
    if (c.settings.g_sngScaleX < 1.0f) m.Location.SetFontSize(10);
    if (vb::Len(cl.roomName) > 10) m.Location.SetFontSize(m.Location.Font().Size - 2);
    m.Location.SetCaption(cl.roomName);
    if (cl.spectatorSeatValue) At(c.game.g_Users, 0).seatValue = *cl.spectatorSeatValue;
  }
  if (n >= 6) s.g_nProxyType = cl.proxyType;
  if (n >= 7) s.g_sProxyHost = cl.proxyHost;
  if (n >= 8) s.g_nProxyPort = cl.proxyPort;
  if (n >= 9) {
    s.g_sProxyUser = cl.proxyUser;
    s.g_bytProxyUserLen = cl.proxyUserLen;
  }
  if (n >= 10) {
    s.g_sProxyPassword = cl.proxyPassword;
    s.g_bytProxyPassLen = cl.proxyPassLen;
  }
  if (n >= 11) s.g_bCmdAutoMode = cl.cmdAutoMode;
  if (n >= 12) s.g_sLobbyTitle = cl.lobbyTitle;
  if (n >= 13) s.g_sCmdCaption = cl.cmdCaption;
  if (n >= 14) s.Prop_swicth = cl.propSwitch;
  if (n >= 15) s.g_nCmdField15 = cl.field15;
  if (cl.failure) ThrowRuntimeError(cl.failure->number, "command-line field " + std::to_string(cl.failure->field) + ": " + cl.failure->what);
}

}  // namespace kavo
