// The network test pages.
#include "game/testmode/MenuNetworkTest.h"

#include "cabinet/ArcadeManager.h"
#include "cabinet/Osinfo.h"
#include "game/network/HostStatus.h"
#include "game/network/OstravWrapper.h"
#include "game/network/Socket.h"
#include "game/testmode/TclNetworkReplies.h"
#include "game/testmode/tcl/TclGuideItem.h"
#include "game/testmode/tcl/TclStringItem.h"
#include "game/testmode/tcl/TclTitleItem.h"
#include "game/util/Backup_eeprom.h"
#include "game/util/Config.h"
#include "game/util/System.h"
#include "platform/Trace.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace {

constexpr size_t kText = 64;
constexpr char kGood[] = "GOOD ";
constexpr char kBad[] = "BAD  ";
constexpr char kNA[] = "N/A  ";
constexpr char kBlank[] = "     ";
constexpr char kCheck[] = "\tCHECK\t";

void setText(char* text, const char* value) {
  std::strncpy(text, value, kText - 1);
  text[kText - 1] = '\0';
}

void checkingText(char* text, int dots) {
  std::snprintf(text, kText, "CHECKING%.*s", dots, ".....");
}

void pause1ms() {
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::yield();
}

// ---- With a server box ----

char m_strStatus[kText] = "";
char m_strResultServer_InShop[kText] = "";
char m_strResultPairLink[kText] = "";
char m_strResultServer_Ostrav[kText] = "";
char m_strResultServer_OstravAuth[kText] = "";
char m_strResultServer_UserDB[kText] = "";
char m_strResultServer_Event[kText] = "";
char g_strUserDBServerAddr[1025] = "";
char g_strEventServerAddr[1025] = "";
uint16_t g_hsUserDBServerPortTCP = 0;
uint16_t g_hsEventServerPortTCP = 0;

enum PHASE : int { kSETUP, kIN_SHOP, kPAIR, kOSTRAV, kAUTH, kUSERDB, kEVENT, kVERDICT, kREST };
enum STAGE : int { kIDLE, kWAITING, kPROBING };
int g_enmTestPhase = kSETUP;
int g_enmDnsPhase = kIDLE;
bool g_isTestError = false;
bool g_isAllowedExternal = false;
bool g_isInvalidGateway = false;
int32_t g_nRetry = -1;
int g_nFrame = 0;
int g_nWait = 0;
int g_nQueries = 0;
constexpr int kMaxHosts = 8;
tclnet::StatusReply g_hosts[kMaxHosts];
int g_nHosts = 0;
int g_nHostsSeen = 0;  // distinct, also past the list's room
std::unique_ptr<cUDPSocket> g_pSockUDP;
std::unique_ptr<cHostEntry> g_pHostSendBC;
sHostStatus g_ownHost;
int g_nItemIndexGuide = -1;

// ---- Without a server box ----

char m_strStatusE[kText] = "";
char m_strSeatNumber[kText] = "";
char m_strResultPairLinkE[kText] = "";
int g_enmTestPhaseE = 0;
int g_nSeatSetting = 0;
int g_nWaitE = 0;
int g_nRetryE = 0;
int g_nFrameE = 0;
int g_nPings = 0;
int g_nItemIndexGuideE = -1;
int sock = -1;
uint32_t g_partner = 0;  // network byte order

void realSleep(uint32_t seconds) { std::this_thread::sleep_for(std::chrono::seconds(seconds)); }
TCL_MENU_NETWORK_TEST_ORVOE::SleepFunction g_sleep = realSleep;

int ownSeat() {
  if (g_pBackup_eeprom != nullptr) return g_pBackup_eeprom->getSeatNumber();
  const cConfig* config = cSystem::getConfig();
  return config != nullptr ? config->nSeatNumber : 0;
}

char ownLetter() {
  if (g_pBackup_eeprom != nullptr) {
    const int seat = g_pBackup_eeprom->getSeatNumber();
    return seat >= 1 && seat <= 8 ? static_cast<char>('A' + (seat - 1) / 2) : 'Z';
  }
  const cConfig* config = cSystem::getConfig();
  if (config == nullptr || config->nSeatNumber == 0) return 'Z';
  return static_cast<char>(config->nPairGroup);
}

void hideGuide(TCL_MENU* menu, int index) {
  if (auto* guide = static_cast<TCL_GUIDE_ITEM*>(menu->GetItem(index))) {
    guide->SetVisible(0);
    guide->SetExitOnDecide(0);
  }
}

void showGuide(TCL_MENU* menu, int index) {
  for (int i = 0; i < menu->GetItemCount(); ++i) menu->GetItem(i)->SetDisabled(0);
  if (auto* guide = static_cast<TCL_GUIDE_ITEM*>(menu->GetItem(index))) {
    guide->SetVisible(1);
    guide->SetExitOnDecide(1);
  }
  menu->SetCursor(-1);
}

}  // namespace

// ---------------------------------------------------------------- with a server box

const char* TCL_MENU_NETWORK_TEST_ORVO::statusText() { return m_strStatus; }
const char* TCL_MENU_NETWORK_TEST_ORVO::inShopText() { return m_strResultServer_InShop; }
const char* TCL_MENU_NETWORK_TEST_ORVO::pairText() { return m_strResultPairLink; }
const char* TCL_MENU_NETWORK_TEST_ORVO::onlineText(int row) {
  const char* rows[4] = {m_strResultServer_Ostrav, m_strResultServer_OstravAuth, m_strResultServer_UserDB,
                         m_strResultServer_Event};
  return row >= 0 && row < 4 ? rows[row] : "";
}
int TCL_MENU_NETWORK_TEST_ORVO::queriesSent() { return g_nQueries; }
bool TCL_MENU_NETWORK_TEST_ORVO::isResting() { return g_enmTestPhase == kREST; }

TCL_MENU_NETWORK_TEST_ORVO::TCL_MENU_NETWORK_TEST_ORVO() {
  int slot = 0;
  auto add = [&](TCL_ITEM* item) {
    m_pItems[slot++] = item;
    return AddItem(item);
  };
  add(new TCL_TITLE_ITEM("NETWORK TEST"));
  add(new TCL_STRING_ITEM("STATUS         ", m_strStatus));
  add(new TCL_ITEM(" "));
  add(new TCL_STRING_ITEM("IN-SHOP SERVER LINK --- ", m_strResultServer_InShop));
  add(new TCL_STRING_ITEM("PAIR LINK           --- ", m_strResultPairLink));
  add(new TCL_ITEM(" "));
  add(new TCL_STRING_ITEM("Ostrav             --- ", m_strResultServer_Ostrav));
  add(new TCL_STRING_ITEM("Ostrav  AUTH       --- ", m_strResultServer_OstravAuth));
  add(new TCL_STRING_ITEM("USER DB  SERVER     --- ", m_strResultServer_UserDB));
  add(new TCL_STRING_ITEM("EVENT SERVER        --- ", m_strResultServer_Event));
  add(new TCL_ITEM(" "));
  g_nItemIndexGuide = add(new TCL_GUIDE_ITEM("PRESS TEST BUTTON TO EXIT", 0));
  hideGuide(this, g_nItemIndexGuide);
  SetCursor(-1);

  if (const cConfig* config = cSystem::getConfig()) {
    std::snprintf(g_strUserDBServerAddr, sizeof g_strUserDBServerAddr, "%s", config->strUserDbServerAddr);
    std::snprintf(g_strEventServerAddr, sizeof g_strEventServerAddr, "%s", config->strEventServerAddr);
    // A configured port of 0 keeps the one held before.
    if (config->usUserDbServerPortTcp != 0) g_hsUserDBServerPortTCP = config->usUserDbServerPortTcp;
    if (config->usEventServerPortTcp != 0) g_hsEventServerPortTCP = config->usEventServerPortTcp;
  }
  m_probeUserDB.SetTargetPort(g_hsUserDBServerPortTCP);
  m_probeEvent.SetTargetPort(g_hsEventServerPortTCP);
}

TCL_MENU_NETWORK_TEST_ORVO::~TCL_MENU_NETWORK_TEST_ORVO() {
  for (int i = kItemSlots - 1; i >= 0; --i) delete m_pItems[i];
}

void TCL_MENU_NETWORK_TEST_ORVO::checkGateway() {
  const AM_SYSDATA_NETWORK_ETH0& eth0 = arcade::_sArcadeManager::_arcadeContext.eth0;
  if ((eth0.flags & 1u) == 0) {
    if (eth0.gateway == 0) g_isInvalidGateway = true;
  } else {
    AM_OSINFO_NETWORK_PROPERTY property{};
    if (amOsinfoGetNetworkProperty(&property) == 0 && property.gateway == 0) g_isInvalidGateway = true;
  }
}

void TCL_MENU_NETWORK_TEST_ORVO::OnEnter() {
  hideGuide(this, g_nItemIndexGuide);
  g_isTestError = false;
  g_isAllowedExternal = false;
  g_isInvalidGateway = false;
  g_enmTestPhase = kSETUP;
  g_enmDnsPhase = kIDLE;
  g_nFrame = 0;
  g_nQueries = 0;
  g_nHosts = 0;
  g_nHostsSeen = 0;

  g_pSockUDP = std::make_unique<cUDPSocket>();
  if (g_pSockUDP->open() != 0) {
    g_pSockUDP.reset();
  } else {
    const int yes = 1;
    ::setsockopt(g_pSockUDP->_nDescriptor, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes);
  }
  // "192.168.66.0/24": no host bits set, so the broadcast address of the network.
  g_pHostSendBC = std::make_unique<cHostEntry>();
  const uint32_t network = 0xC0A84200u;
  const int prefix = 24;
  const uint32_t hostMask = prefix >= 32 ? 0 : 0xFFFFFFFFu >> prefix;
  const uint32_t destination = (network & hostMask) == 0 ? network | hostMask : network;
  g_pHostSendBC->_addr.sin_family = AF_INET;
  g_pHostSendBC->_addr.sin_port = htons(kStatusPort);
  g_pHostSendBC->_addr.sin_addr.s_addr = htonl(destination);

  g_ownHost = sHostStatus();
  g_ownHost.acMark[0] = 'Q';
  g_ownHost.acMark[1] = 'V';
  g_ownHost.cKind = 'E';
  g_ownHost.cVersion = 'R';
  g_ownHost.ulType = 0;
  g_ownHost.ulModeWord = 0xFFFFFFFFu;
  const char* board = arcade::_sArcadeManager::_arcadeContext.sysStatic.mainBoardId;
  for (size_t from = 0, to = 0; from < sizeof arcade::_sArcadeManager::_arcadeContext.sysStatic.mainBoardId &&
                                board[from] != '\0' && to < sHostStatus::kSerialSize - 1;
       ++from) {
    if (from != 4) g_ownHost.szSerial[to++] = board[from];
  }
  g_ownHost.ulFlags = 1;
  g_ownHost.ulAddress = ntohl(cSocket::_localHostEntry._addr.sin_addr.s_addr);
  g_ownHost.usPlaceId = 0xFFFF;
  g_ownHost.ucSeat = static_cast<uint8_t>(ownSeat());
  g_ownHost.cGroup = ownLetter();

  checkGateway();
  g_nRetry = 15;
  setText(m_strStatus, "CHECKING");
  TCL_MENU::OnEnter();
}

void TCL_MENU_NETWORK_TEST_ORVO::OnExit() {
  g_pHostSendBC.reset();
  g_pSockUDP.reset();
  for (char* text : {m_strResultServer_InShop, m_strResultPairLink, m_strResultServer_Ostrav,
                     m_strResultServer_OstravAuth, m_strResultServer_UserDB, m_strResultServer_Event}) {
    setText(text, kBlank);
  }
  setText(m_strStatus, kBlank);
  hideGuide(this, g_nItemIndexGuide);
  TCL_MENU::OnExit();
}

void TCL_MENU_NETWORK_TEST_ORVO::next() {
  ++g_enmTestPhase;
  g_enmDnsPhase = kIDLE;
}

// One tick of a link check; true when its 300 frames are over (the result written).
bool TCL_MENU_NETWORK_TEST_ORVO::collect(bool serverBox) {
  char* text = serverBox ? m_strResultServer_InShop : m_strResultPairLink;
  if (g_enmDnsPhase == kIDLE) {
    setText(text, kCheck);
    g_nWait = kCollectFrames;
    g_nHosts = 0;
    g_nHostsSeen = 0;
    g_enmDnsPhase = kWAITING;
  }
  if (--g_nWait > 0) {
    const int fd = g_pSockUDP->_nDescriptor;
    for (int i = 0; i < 10; ++i) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 0) <= 0 || (p.revents & POLLIN) == 0) break;
      uint8_t datagram[sHostStatus::kSize];
      std::memset(datagram, 0, sizeof datagram);
      const ssize_t n = ::recv(fd, datagram, sizeof datagram, MSG_DONTWAIT);
      if (n <= 0) break;
      tclnet::StatusReply reply{};
      if (!tclnet::readStatusReply(datagram, static_cast<size_t>(n), &reply)) continue;
      const bool wanted = serverBox ? reply.seat == 0xFF && reply.letter == ' '
                                    : reply.letter == g_ownHost.cGroup && reply.seat != g_ownHost.ucSeat;
      if (!wanted) continue;
      bool known = false;
      for (int h = 0; h < g_nHosts && !known; ++h) known = std::strcmp(g_hosts[h].boardId, reply.boardId) == 0;
      if (known) continue;
      ++g_nHostsSeen;
      if (g_nHosts < kMaxHosts) g_hosts[g_nHosts++] = reply;
    }
    if (g_nWait % kQueryInterval == 0) {
      g_ownHost.slTime = static_cast<int32_t>(cSystem::getSystemTimeNow());
      g_ownHost.ulType = sHostStatus::kTYPE_QUERY;
      uint8_t out[sHostStatus::kSize];
      g_ownHost.write(out);
      ::sendto(fd, out, sizeof out, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&g_pHostSendBC->_addr),
               sizeof g_pHostSendBC->_addr);
      ++g_nQueries;
    }
    return false;
  }
  if (g_nHostsSeen == 1) {
    setText(text, kGood);
  } else {
    setText(text, kBad);
    g_isTestError = true;
  }
  g_nHosts = 0;
  return true;
}

void TCL_MENU_NETWORK_TEST_ORVO::onlineCheck(char* text, const char* name, const char* fallback, uint16_t port,
                                             TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER* probe, bool needService) {
  const cOstravWrapper* service = cOstravWrapper::_pInstance;
  const bool authorised = service != nullptr && service->_bAuthorized;
  if (g_isInvalidGateway || (needService && !(authorised && g_isAllowedExternal))) {
    setText(text, kNA);
    next();
    return;
  }
  switch (g_enmDnsPhase) {
    case kIDLE:
      setText(text, kCheck);
      m_lookup.GetDnsRequest(name);
      g_nWait = kCollectFrames;
      g_enmDnsPhase = kWAITING;
      return;
    case kWAITING: {
      if (g_nWait > 0 && --g_nWait > 0) {
        pause1ms();
        return;
      }
      if (m_lookup.GetDnsStatus() == 1) return;
      uint32_t address = m_lookup.GetFirstAddress();
      if (address == 0) {
        in_addr parsed{};
        address = inet_pton(AF_INET, fallback, &parsed) == 1 ? parsed.s_addr : 0;
      }
      if (port != 0) probe->SetTargetPort(port);
      if (address == 0 || address == 0xFFFFFFFFu || probe->SetTargetInfo(address) != 0) {
        setText(text, kBad);
        g_isTestError = true;
        next();
        return;
      }
      g_enmDnsPhase = kPROBING;
      return;
    }
    default: {
      const int r = probe->ConnectTestRequest();
      if (r == TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::kIN_PROGRESS) return;
      if (r == TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::kCONNECTED) {
        setText(text, kGood);
        if (probe == &m_probeOstrav) g_isAllowedExternal = true;
      } else {
        setText(text, kBad);
        g_isTestError = true;
      }
      next();
      return;
    }
  }
}

void TCL_MENU_NETWORK_TEST_ORVO::OnTick(uint32_t flags) {
  TCL_MENU::OnTick(flags);
  if (g_pSockUDP == nullptr) return;
  ++g_nFrame;
  if (g_enmTestPhase < kVERDICT) checkingText(m_strStatus, g_enmTestPhase == kSETUP ? g_nFrame % 6 : (g_nFrame / 30) % 6);

  switch (g_enmTestPhase) {
    case kSETUP:
      if (g_nRetry >= 0) {
        g_nRetry = g_pBackup_eeprom != nullptr ? g_pBackup_eeprom->setServerBoxEnableNetework(g_nRetry) : -1;
        return;
      }
      checkGateway();
      next();
      return;
    case kIN_SHOP:
      if (collect(true)) next();
      return;
    case kPAIR:
      if (g_ownHost.cGroup == 'Z') {
        setText(m_strResultPairLink, kNA);
        next();
        return;
      }
      if (collect(false)) next();
      return;
    case kOSTRAV:
      onlineCheck(m_strResultServer_Ostrav, netTestHost(), netTestAddress(), 80, &m_probeOstrav, false);
      return;
    case kAUTH: {
      const cOstravWrapper* service = cOstravWrapper::_pInstance;
      if (g_isInvalidGateway || !g_isAllowedExternal) {
        setText(m_strResultServer_OstravAuth, kNA);
        next();
        return;
      }
      if (g_enmDnsPhase == kIDLE) {
        setText(m_strResultServer_OstravAuth, kCheck);
        g_nWait = kCollectFrames;
        g_enmDnsPhase = kWAITING;
      }
      if (--g_nWait > 0) {
        pause1ms();
        return;
      }
      if (service != nullptr && service->_bAuthorized) {
        setText(m_strResultServer_OstravAuth, kGood);
      } else {
        setText(m_strResultServer_OstravAuth, kBad);
        g_isTestError = true;
      }
      next();
      return;
    }
    case kUSERDB:
      onlineCheck(m_strResultServer_UserDB, g_strUserDBServerAddr, g_strUserDBServerAddr, g_hsUserDBServerPortTCP,
                  &m_probeUserDB, true);
      return;
    case kEVENT:
      onlineCheck(m_strResultServer_Event, g_strEventServerAddr, g_strEventServerAddr, g_hsEventServerPortTCP,
                  &m_probeEvent, true);
      return;
    case kVERDICT:
      setText(m_strStatus, g_isTestError ? kBad : kGood);
      showGuide(this, g_nItemIndexGuide);
      g_enmTestPhase = kREST;
      return;
    default:
      return;
  }
}

// ---------------------------------------------------------------- the ping

long sendPing(uint32_t address, bool drain) {
  if (sock < 0) sock = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (sock < 0) {
    std::perror("socket");
    return 0;
  }
  g_partner = address;
  if (drain) {
    uint8_t discard[2000];
    for (;;) {
      pollfd p{sock, POLLIN, 0};
      if (::poll(&p, 1, 0) <= 0 || (p.revents & POLLIN) == 0) break;
      if (::recv(sock, discard, sizeof discard, MSG_DONTWAIT) <= 0) break;
    }
  }
  // Type 8, code 0, the checksum of this header (F7 FF), identifier and sequence 0.
  const uint8_t request[8] = {8, 0, 0xF7, 0xFF, 0, 0, 0, 0};
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = address;
  const ssize_t sent = ::sendto(sock, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  zuvo::trace("Sending Ping to: %08x (%d bytes)", ntohl(address), static_cast<int>(sent));
  ++g_nPings;
  return static_cast<long>(sent);
}

int recvPing() {
  pollfd p{sock, POLLIN, 0};
  const int n = ::poll(&p, 1, 0);
  if (n < 0) return 0;
  if (n == 0 || (p.revents & POLLIN) == 0) return -1;
  uint8_t datagram[2000];
  sockaddr_in from{};
  socklen_t length = sizeof from;
  const ssize_t got =
      ::recvfrom(sock, datagram, sizeof datagram, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &length);
  if (got <= 0) return 0;
  const int kind = tclnet::readPingDatagram(datagram, static_cast<size_t>(got), from.sin_addr.s_addr, g_partner);
  const size_t header = 4u * (datagram[0] & 0x0Fu);
  const int type = header < static_cast<size_t>(got) ? datagram[header] : -1;
  if (kind == 1) {
    zuvo::trace("received ICMP ECHO REPLY");
  } else if (type == 8) {
    zuvo::trace("received ICMP ECHO (through)");
  } else {
    zuvo::trace("received ICMP %d", type);
  }
  return kind;
}

void closePing() {
  if (sock >= 0) ::close(sock);
  sock = -1;
}

// ---------------------------------------------------------------- without a server box

void TCL_MENU_NETWORK_TEST_ORVOE::setSleepFunction(SleepFunction sleep) { g_sleep = sleep != nullptr ? sleep : realSleep; }
const char* TCL_MENU_NETWORK_TEST_ORVOE::statusText() { return m_strStatusE; }
const char* TCL_MENU_NETWORK_TEST_ORVOE::seatText() { return m_strSeatNumber; }
const char* TCL_MENU_NETWORK_TEST_ORVOE::pairText() { return m_strResultPairLinkE; }
int TCL_MENU_NETWORK_TEST_ORVOE::phase() { return g_enmTestPhaseE; }
int TCL_MENU_NETWORK_TEST_ORVOE::pingsSent() { return g_nPings; }

TCL_MENU_NETWORK_TEST_ORVOE::TCL_MENU_NETWORK_TEST_ORVOE() {
  int slot = 0;
  auto add = [&](TCL_ITEM* item) {
    m_pItems[slot++] = item;
    return AddItem(item);
  };
  add(new TCL_TITLE_ITEM("NETWORK TEST"));
  add(new TCL_STRING_ITEM("STATUS                      ", m_strStatusE));
  add(new TCL_ITEM(" "));
  add(new TCL_STRING_ITEM("CURRENT SEAT NUMBER         ", m_strSeatNumber));
  add(new TCL_STRING_ITEM("PAIR LINK                   ", m_strResultPairLinkE));
  add(new TCL_ITEM(" "));
  g_nItemIndexGuideE = add(new TCL_GUIDE_ITEM("PRESS TEST BUTTON TO EXIT", 0));
  hideGuide(this, g_nItemIndexGuideE);
  SetCursor(-1);
}

TCL_MENU_NETWORK_TEST_ORVOE::~TCL_MENU_NETWORK_TEST_ORVOE() {
  closePing();
  for (int i = kItemSlots - 1; i >= 0; --i) delete m_pItems[i];
}

void TCL_MENU_NETWORK_TEST_ORVOE::OnEnter() {
  hideGuide(this, g_nItemIndexGuideE);
  g_enmTestPhaseE = 0;
  g_nFrameE = 0;
  g_nPings = 0;
  g_nSeatSetting = g_pBackup_eeprom != nullptr ? g_pBackup_eeprom->getSeatNumber() : 0;
  if (g_nSeatSetting < 0 || g_nSeatSetting > 2) g_nSeatSetting = 0;
  const char* const seats[3] = {"SINGLE", "1P", "2P"};
  setText(m_strSeatNumber, seats[g_nSeatSetting]);
  setText(m_strResultPairLinkE, "----");
  setText(m_strStatusE, "CHECKING");
  TCL_MENU::OnEnter();
}

void TCL_MENU_NETWORK_TEST_ORVOE::OnExit() {
  closePing();
  setText(m_strSeatNumber, kBlank);
  setText(m_strResultPairLinkE, kBlank);
  hideGuide(this, g_nItemIndexGuideE);
  TCL_MENU::OnExit();
}

void TCL_MENU_NETWORK_TEST_ORVOE::OnTick(uint32_t flags) {
  TCL_MENU::OnTick(flags);
  ++g_nFrameE;
  if (g_enmTestPhaseE < 3) checkingText(m_strStatusE, (g_nFrameE / 30) % 6);
  const uint32_t own = orvo::seatAddress(g_nSeatSetting);
  const uint32_t partner = orvo::seatAddress(g_nSeatSetting == 1 ? 2 : 1);
  switch (g_enmTestPhaseE) {
    case 0:
      if (g_pBackup_eeprom != nullptr) g_pBackup_eeprom->setServerBoxDisableNetework(g_nSeatSetting);
      g_nWaitE = kWaitFrames;
      g_enmTestPhaseE = 1;
      return;
    case 1: {
      if (--g_nWaitE <= 0) {
        setText(m_strStatusE, kBad);
        g_enmTestPhaseE = 3;
        return;
      }
      AM_OSINFO_NETWORK_PROPERTY_ETH0 property{};
      if (amOsinfoGetNetworkPropertyEth0(&property) != 0) return;
      zuvo::trace("IP Address: %08x", ntohl(property.address));
      if (property.address != own) {
        setText(m_strStatusE, kBad);
        g_enmTestPhaseE = 3;
      } else if (g_nSeatSetting == 0) {
        setText(m_strResultPairLinkE, kNA);
        setText(m_strStatusE, kGood);
        g_enmTestPhaseE = 3;
      } else {
        g_enmTestPhaseE = 2;
        sendPing(partner, true);
        g_nWaitE = kWaitFrames;
        g_nRetryE = kRequests;
      }
      return;
    }
    case 2:
      setText(m_strResultPairLinkE, (g_nFrameE & 0x18) != 0 ? "CHECKING" : "");
      if (--g_nWaitE > 0) {
        if (recvPing() == 1) {
          setText(m_strResultPairLinkE, kGood);
          setText(m_strStatusE, kGood);
          g_enmTestPhaseE = 3;
          closePing();
          g_sleep(1);
        }
        return;
      }
      if (--g_nRetryE > 0) {
        closePing();
        sendPing(partner, false);
        g_nWaitE = kWaitFrames;
        return;
      }
      setText(m_strStatusE, kBad);
      setText(m_strResultPairLinkE, kBad);
      g_enmTestPhaseE = 3;
      closePing();
      g_sleep(1);
      return;
    case 3:
      showGuide(this, g_nItemIndexGuideE);
      g_enmTestPhaseE = 4;
      return;
    default:
      return;
  }
}
