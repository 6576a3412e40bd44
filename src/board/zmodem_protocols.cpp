/*
 * Sorts the protocols a board's settings ask for into those it can offer and those it cannot.
 * OfferedProtocols turns each letter into a protocol, gets that protocol's programs from the
 * settings and looks each of them up on the host. Nothing is run here.
 */
#include "board/zmodem_protocols.h"

#include "platform/host/host_inspect.h"

namespace tarvik {

namespace {

Protocol FromKey(char key) {
  switch (key) {
    case 'Y':
      return Protocol::kYmodem;
    case 'X':
      return Protocol::kXmodem;
    case 'K':
      return Protocol::kKermit;
    default:
      // 'Z' has no case of its own: it comes here, as any letter not named above would.
      return Protocol::kZmodem;
  }
}

bool Runnable(const std::string& path) {
  // A relative path is refused before the disk is looked at.
  if (path.empty() || path.front() != '/') return false;
  HostEntry e = InspectHost(path);
  return e.exists && !e.is_directory && e.executable;
}

}  // namespace

char ProtocolKey(Protocol p) {
  switch (p) {
    case Protocol::kZmodem:
      return 'Z';
    case Protocol::kYmodem:
      return 'Y';
    case Protocol::kXmodem:
      return 'X';
    case Protocol::kKermit:
      return 'K';
  }
  // Reached only by a value that is none of the enumerators.
  return 'Z';
}

const char* ProtocolName(Protocol p) {
  switch (p) {
    case Protocol::kZmodem:
      return "ZMODEM";
    case Protocol::kYmodem:
      return "YMODEM";
    case Protocol::kXmodem:
      return "XMODEM";
    case Protocol::kKermit:
      return "Kermit";
  }
  return "";
}

std::vector<ProtocolProgram> ProtocolPrograms(Protocol p, const ZmodemSettings& s) {
  switch (p) {
    case Protocol::kZmodem:
      return {{"TARVIK_ZMODEM_RZ", s.rz}, {"TARVIK_ZMODEM_SZ", s.sz}};
    case Protocol::kYmodem:
      return {{"TARVIK_ZMODEM_RB", s.rb}, {"TARVIK_ZMODEM_SB", s.sb}};
    case Protocol::kXmodem:
      return {{"TARVIK_ZMODEM_RX", s.rx}, {"TARVIK_ZMODEM_SX", s.sx}};
    case Protocol::kKermit:
      return {{"TARVIK_ZMODEM_KERMIT", s.kermit}};
  }
  return {};
}

ProtocolOffer OfferedProtocols(const ZmodemSettings& s) {
  ProtocolOffer offer;
  for (char key : s.protocols) {
    Protocol p = FromKey(key);
    bool there = true;
    // One program that cannot be run is enough: with rz there and sz not, ZMODEM goes to
    // `missing`.
    for (const ProtocolProgram& program : ProtocolPrograms(p, s)) there &= Runnable(program.path);
    (there ? offer.offered : offer.missing).push_back(p);
  }
  return offer;
}

}  // namespace tarvik
