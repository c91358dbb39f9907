// vantor-servers: the server stand-ins the cabinets of tools/cabinets.sh talk to, in their
// private network namespace: the online service's authentication host, the player-database
// server with its alive-check echo and the server box (its store database, and its status side
// on the shop network's status port: found by the cabinets' broadcast, pairing seats 1 and 2)
// and the match server on the game servers' address (a port pair per cabinet: each cabinet's
// "MATCH_SERVER_PORT_*" ports are the base ones plus twice its pair index; its relay on the two
// ports after the pairs').
// The certification uses the cabinets' key file (owner-only);
// records go to an owner-only folder. Only the namespace's addresses are accepted to listen on,
// never a wildcard or a host interface's; no key material is ever printed.
//
//   vantor-servers --keys FILE --records DIR [--game-address A] [--db-port P]
//                  [--auth-address A] [--auth-port P] [--box-address A] [--box-port P]
//                  [--box-broadcast A] [--config V1,V2,V3,V4]
//                  [--match-ports TCP,UDPSEND,UDPRECV] [--match-pairs N]
//                  [--event FILE] [--event-port P]
//                  [--pictures DIR] [--screenshot-port P]
//                  [--ranked INDEX:MS[,MS...]]...
//
// The event server answers on the game servers' address: the event of --event's file, or none;
// the screenshot server there too, keeping the uploaded pictures (their digest checked) in
// --pictures' owner-only folder (default: "pictures" beside the records folder).
// --ranked puts times of other players (made-up ones, not on record) into the nationwide
// rankings of a course index ("*": of every one) before the cabinets come: a player's time is
// then ranked among them.
//
//   vantor-servers --records DIR --enrol CARDS [--members]
//
// puts the players of the issued online cards in CARDS (a card unit's card folder) on record, as
// the database that issued them would have them, and ends: a card inserted on a seat is then
// found by its record. Players already on record are left as they are. With --members they are
// members of the game's web service, with the right to race photos.
//
// When it stops it prints what it answered: the counts (the event server's requests among them),
// each time-attack rank check (course index, player, time, the rank answered), the nationwide
// times it holds per course index, and each picture kept with the digest the cabinet sent.
#include <arpa/inet.h>
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "cabinet/cardunit/CardFile.h"
#include "game/app/EventReply.h"
#include "game/network/StoreMonitor.h"
#include "game/playerdata/PlayerDBMessages.h"
#include "tools/servers/EventServer.h"
#include "tools/servers/KeyRing.h"
#include "tools/servers/MatchServer.h"
#include "tools/servers/PlayerDatabase.h"
#include "tools/servers/ScreenshotServer.h"
#include "tools/servers/ServerBox.h"
#include "tools/servers/ServiceHost.h"

namespace {

std::atomic<bool> g_stop{false};
void onSignal(int) { g_stop = true; }

// The private network's addresses: 10.0.0.0/24 (routers, service host, game servers) and the
// shop network 192.168.66.0/24.
bool isNamespaceAddress(const char* text) {
  in_addr a{};
  if (inet_pton(AF_INET, text, &a) != 1) return false;
  const uint32_t h = ntohl(a.s_addr);
  return ((h & 0xFFFFFF00u) == 0x0A000000u || (h & 0xFFFFFF00u) == 0xC0A84200u) && (h & 0xFFu) != 0 &&
         (h & 0xFFu) != 255;
}

// "INDEX:MS[,MS...]" into the rankings as made-up players' times ("*" for the index: every
// course index, the same players); false when it is not one.
bool rankTimes(const char* text, servers::TimeRankings* rankings, uint32_t* nextPlayer) {
  char* end = nullptr;
  long index = -1;
  if (text[0] == '*') {
    end = const_cast<char*>(text + 1);
  } else {
    index = std::strtol(text, &end, 10);
    if (end == text || index < 0 || index >= playerdb::kCourseIndices) return false;
  }
  if (*end != ':') return false;
  int n = 0;
  do {
    const char* at = end + 1;
    const long ms = std::strtol(at, &end, 10);
    if (end == at || (*end != ',' && *end != '\0') || ms < 3 || ms > 3600000 || ++n > 100) return false;
    servers::TimeEntry e;
    e.userID = (*nextPlayer)++;
    e.total = static_cast<uint32_t>(ms);
    e.sections[0] = e.sections[1] = e.total / 3;
    e.sections[2] = e.total - 2 * (e.total / 3);
    e.date = static_cast<uint32_t>(std::time(nullptr));
    e.name = "RANKED " + std::to_string(n);
    for (long i = index < 0 ? 0 : index; i < (index < 0 ? playerdb::kCourseIndices : index + 1); ++i)
      rankings->check(static_cast<uint8_t>(i), e);
  } while (*end == ',');
  return true;
}

bool parsePort(const char* text, uint16_t* out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 1 || v > 65534) return false;
  *out = static_cast<uint16_t>(v);
  return true;
}

int usage() {
  std::fprintf(stderr,
               "usage: vantor-servers --keys FILE --records DIR [--game-address A] [--db-port P]\n"
               "                      [--auth-address A] [--auth-port P] [--box-address A] [--box-port P]\n"
               "                      [--box-broadcast A] [--config V1,V2,V3,V4]\n"
               "                      [--event FILE] [--event-port P]\n"
               "                      [--pictures DIR] [--screenshot-port P] [--ranked INDEX:MS[,MS...]]\n"
               "                      [--match-ports TCP,UDPSEND,UDPRECV] [--match-pairs N]\n"
               "       vantor-servers --records DIR --enrol CARDS [--members]\n");
  return 2;
}

// The issued cards of a card folder into the record folder; the program's status.
int enrol(const std::string& records, const std::string& cards, bool members) {
  servers::PlayerDatabase database(records);
  std::string reason;
  if (!database.open(&reason)) {
    std::fprintf(stderr, "vantor-servers: %s\n", reason.c_str());
    return 1;
  }
  DIR* d = ::opendir(cards.c_str());
  if (d == nullptr) {
    std::fprintf(stderr, "vantor-servers: no card folder %s\n", cards.c_str());
    return 1;
  }
  int enrolled = 0;
  int failed = 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.rfind("card-", 0) != 0 || name.size() < 6 || name.substr(name.size() - 6) != ".vcard") continue;
    arcade::cardunit::CardFile card;
    if (!card.load(cards + "/" + name, &reason)) {
      std::fprintf(stderr, "vantor-servers: %s: %s\n", name.c_str(), reason.c_str());
      ++failed;
      continue;
    }
    if (card.state != arcade::cardunit::kCARD_DATA) continue;
    // Offline and older cards have no record here.
    switch (database.enrolCard(card.uid, card.data.data(), card.data.size(), members)) {
      case servers::PlayerDatabase::Enrolment::kOnRecord: ++enrolled; break;
      case servers::PlayerDatabase::Enrolment::kNoOnlineRecord: break;
      case servers::PlayerDatabase::Enrolment::kNotStored:
        std::fprintf(stderr, "vantor-servers: %s: the record could not be stored\n", name.c_str());
        ++failed;
        break;
    }
  }
  ::closedir(d);
  std::printf("vantor-servers: %d cards on record in %s\n", enrolled, records.c_str());
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string keys, records, gameAddress = "10.0.0.4", authAddress = "10.0.0.2", boxAddress = "10.0.0.1",
              boxBroadcast = "192.168.66.255";
  std::string eventFile, pictures, enrolCards;
  // The screenshot port is the cabinet's default "SCREENSHOT_SERVER_PORT_TCP".
  uint16_t dbPort = 21876, authPort = 80, boxPort = 11876, eventPort = 22929, screenshotPort = 2468;
  int32_t config[4] = {0, 0, 2, 0};
  servers::MatchServer::sPorts matchPorts;
  bool members = false;
  std::vector<std::string> ranked;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--members") {
      members = true;
      continue;
    }
    if (i + 1 >= argc) return usage();
    const char* v = argv[++i];
    if (a == "--keys") {
      keys = v;
    } else if (a == "--records") {
      records = v;
    } else if (a == "--game-address") {
      gameAddress = v;
    } else if (a == "--auth-address") {
      authAddress = v;
    } else if (a == "--db-port") {
      if (!parsePort(v, &dbPort)) return usage();
    } else if (a == "--box-address") {
      boxAddress = v;
    } else if (a == "--box-broadcast") {
      boxBroadcast = v;
    } else if (a == "--box-port") {
      if (!parsePort(v, &boxPort)) return usage();
    } else if (a == "--auth-port") {
      if (!parsePort(v, &authPort)) return usage();
    } else if (a == "--event") {
      eventFile = v;
    } else if (a == "--event-port") {
      if (!parsePort(v, &eventPort)) return usage();
    } else if (a == "--pictures") {
      pictures = v;
    } else if (a == "--screenshot-port") {
      if (!parsePort(v, &screenshotPort)) return usage();
    } else if (a == "--match-ports") {
      unsigned tcp = 0, send = 0, recv = 0;
      char end = 0;
      if (std::sscanf(v, "%u,%u,%u%c", &tcp, &send, &recv, &end) != 3 || tcp < 1 || send < 1 || recv < 1 ||
          tcp > 65500 || send > 65500 || recv > 65500)
        return usage();
      matchPorts.tcp = static_cast<uint16_t>(tcp);
      matchPorts.udpSend = static_cast<uint16_t>(send);
      matchPorts.udpRecv = static_cast<uint16_t>(recv);
    } else if (a == "--match-pairs") {
      char* end = nullptr;
      const long n = std::strtol(v, &end, 10);
      if (end == v || *end != '\0' || n < 1 || n > 8) return usage();
      matchPorts.pairs = static_cast<int>(n);
    } else if (a == "--ranked") {
      ranked.push_back(v);
    } else if (a == "--enrol") {
      enrolCards = v;
    } else if (a == "--config") {
      if (std::sscanf(v, "%d,%d,%d,%d", &config[0], &config[1], &config[2], &config[3]) != 4) return usage();
    } else {
      return usage();
    }
  }
  if (!enrolCards.empty()) return records.empty() ? usage() : enrol(records, enrolCards, members);
  if (members) return usage();
  if (keys.empty() || records.empty()) return usage();
  for (const std::string* address : {&gameAddress, &authAddress, &boxAddress}) {
    if (!isNamespaceAddress(address->c_str())) {
      std::fprintf(stderr, "vantor-servers: %s is not an address of the private network; refused\n", address->c_str());
      return 2;
    }
  }
  // The status side hears the cabinets' search on the shop network's broadcast address only.
  if (boxBroadcast != "192.168.66.255" && boxBroadcast != "10.0.0.255") {
    std::fprintf(stderr, "vantor-servers: %s is not a broadcast address of the private network; refused\n",
                 boxBroadcast.c_str());
    return 2;
  }
  std::string reason;
  std::unique_ptr<servers::KeyRing> ring = servers::KeyRing::fromFile(keys.c_str(), &reason);
  if (!ring) {
    std::fprintf(stderr, "vantor-servers: the key file cannot be used: %s\n", reason.c_str());
    return 1;
  }
  servers::PlayerDatabase database(records);
  if (!database.open(&reason)) {
    std::fprintf(stderr, "vantor-servers: %s\n", reason.c_str());
    return 1;
  }
  // The made-up players' ids stand far above the ones the database gives.
  uint32_t rankedPlayer = 0x7F000000u;
  for (const std::string& r : ranked) {
    if (!rankTimes(r.c_str(), &database.rankings(), &rankedPlayer)) return usage();
  }
  database.setKeys(ring.get());
  database.setConcurrent(true);
  database.setKeepRecords(false);
  database.setConfig(config);
  servers::UdpEcho echo;
  if (!database.start(gameAddress.c_str(), dbPort) ||
      !echo.start(static_cast<uint16_t>(dbPort + 1), {}, gameAddress.c_str())) {
    std::fprintf(stderr, "vantor-servers: cannot listen on %s:%u (and %u for the echo)\n", gameAddress.c_str(),
                 dbPort, dbPort + 1);
    return 1;
  }
  const servers::ShopRecord shop;
  servers::EventServer events;
  events.setTimeZone(shop.timeZone);
  if (!eventFile.empty() && !events.loadEvent(eventFile, &reason)) {
    std::fprintf(stderr, "vantor-servers: %s\n", reason.c_str());
    return 1;
  }
  events.setKeys(ring.get());
  events.setConcurrent(true);
  events.setKeepRecords(false);
  if (!events.startWithEcho(gameAddress.c_str(), eventPort)) {
    std::fprintf(stderr, "vantor-servers: cannot listen on %s:%u (and %u for the echo)\n", gameAddress.c_str(),
                 eventPort, eventPort + 1);
    return 1;
  }
  if (pictures.empty()) {
    const size_t slash = records.find_last_of('/', records.find_last_not_of('/'));
    pictures = (slash == std::string::npos ? std::string(".") : records.substr(0, slash)) + "/pictures";
  }
  servers::ScreenshotServer shots(pictures);
  if (!shots.open(&reason)) {
    std::fprintf(stderr, "vantor-servers: %s\n", reason.c_str());
    return 1;
  }
  shots.setKeys(ring.get());
  shots.setConcurrent(true);
  shots.setKeepRecords(false);
  if (!shots.start(gameAddress.c_str(), screenshotPort)) {
    std::fprintf(stderr, "vantor-servers: cannot listen on %s:%u\n", gameAddress.c_str(), screenshotPort);
    return 1;
  }
  servers::MatchServer match;
  match.setKeys(ring.get());
  if (!match.start(gameAddress.c_str(), matchPorts)) {
    std::fprintf(stderr, "vantor-servers: cannot listen for the match server on %s (TCP %u, UDP %u and %u, %d pairs)\n",
                 gameAddress.c_str(), matchPorts.tcp, matchPorts.udpSend, matchPorts.udpRecv, matchPorts.pairs);
    return 1;
  }
  servers::ServiceHost host{shop};
  if (!host.start(authAddress.c_str(), authPort)) {
    std::fprintf(stderr, "vantor-servers: cannot listen on %s:%u\n", authAddress.c_str(), authPort);
    return 1;
  }
  servers::ServerBox box;
  box.setConcurrent(true);
  box.setKeepRecords(false);
  if (!box.start(boxAddress.c_str(), boxPort) ||
      !box.status().start(boxAddress.c_str(), boxBroadcast.c_str(), cStoreServerMonitor::kPort)) {
    std::fprintf(stderr, "vantor-servers: cannot listen on %s:%u (and the status port %u there and on %s)\n",
                 boxAddress.c_str(), boxPort, cStoreServerMonitor::kPort, boxBroadcast.c_str());
    return 1;
  }
  std::printf("vantor-servers: player database on %s:%u (echo %u), records in %s; authentication host on %s:%u; "
              "server box on %s:%u (status %u); match server on %s:%u (UDP %u/%u, %d pairs, relay %u)\n",
              gameAddress.c_str(), dbPort, dbPort + 1, records.c_str(), authAddress.c_str(), authPort,
              boxAddress.c_str(), boxPort, cStoreServerMonitor::kPort, gameAddress.c_str(), matchPorts.tcp,
              matchPorts.udpSend, matchPorts.udpRecv, matchPorts.pairs, match.relayPort());
  std::printf("vantor-servers: screenshot server on %s:%u, pictures in %s\n", gameAddress.c_str(), screenshotPort,
              pictures.c_str());
  // The launcher waits for this line: it comes last.
  std::printf("vantor-servers: event server on %s:%u (%s)\n", gameAddress.c_str(), eventPort,
              events.hasEvent() ? eventFile.c_str() : "no current event");
  std::fflush(stdout);
  signal(SIGINT, onSignal);
  signal(SIGTERM, onSignal);
  while (!g_stop) ::usleep(100 * 1000);
  match.stop();
  shots.stop();
  box.status().stop();
  box.stop();
  host.stop();
  events.stopWithEcho();
  echo.stop();
  database.stop();
  std::printf("vantor-servers: %d records fetched, %d updated, %d created, %d rank checks; stopped\n",
              database.answered(playerdb::kMSG_GET), database.answered(playerdb::kMSG_UPDATE),
              database.answered(playerdb::kMSG_CREATE), database.answered(playerdb::kMSG_RANK_CHECK));
  std::printf("vantor-servers: %d current-event requests, %d next-event requests, %d personal-result requests answered\n",
              events.answered(event_reply::kREQ_CURRENT), events.answered(event_reply::kREQ_ADVERTISE),
              events.answered(event_reply::kREQ_PERSONAL));
  const servers::MatchBook::sCounts matched = match.book().counts();
  // What the relay handed on: a network race whose cars are not relayed ends with its link given up.
  std::printf("vantor-servers: %d match entries, %d matches, %d started, %d datagrams relayed, %d dropped\n",
              matched.entries, matched.matches, matched.starts, matched.relayed, matched.dropped);
  for (const servers::PlayerDatabase::RankAnswer& a : database.rankAnswers()) {
    std::printf("vantor-servers: rank check of course %u: player %u, %u ms, rank %d\n", a.courseIndex, a.userID,
                a.total, a.rank);
  }
  for (int course = 0; course < playerdb::kCourseIndices; ++course) {
    const std::vector<servers::TimeEntry> times = database.rankings().entries(static_cast<uint8_t>(course));
    if (times.empty()) continue;
    std::printf("vantor-servers: nationwide times of course %d:", course);
    for (const servers::TimeEntry& e : times) std::printf(" player %u %u ms;", e.userID, e.total);
    std::printf("\n");
  }
  std::printf("vantor-servers: %zu pictures kept, %d uploads refused\n", shots.pictures().size(), shots.refusals());
  for (const servers::ScreenshotServer::Kept& k : shots.kept()) {
    std::printf("vantor-servers: picture %s, %zu bytes, digest %s\n", k.name.c_str(), k.bytes,
                k.digest.empty() ? "none" : k.digest.c_str());
  }
  return 0;
}
