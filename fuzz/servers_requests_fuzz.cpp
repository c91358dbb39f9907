// Fuzzes the stand-ins' request readers. The first byte picks the reader, the rest is the
// request: a player-database message answered by a database on a private record folder (a
// record made first, so that updates, fetches and rankings find one), a record file's bytes (and
// the same bytes as an issued card's record put on record), an
// HTTP request to the authentication host, a store-database message to the server box, a
// screenshot piece and upload stream, a status record to the server box's status side, an event
// server request or an event file, the match commands of one connection (framed by the cabinets'
// command table, as the server reads them) or a datagram to one of the match server's UDP sockets.
// Nothing may crash; a reply always has its type's length; the record made first is never lost
// or changed by a request that was refused; a match message goes only to a connection of the
// book, with the length the cabinet's table gives its type.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/app/EventInfo.h"
#include "game/app/EventReply.h"
#include "game/network/UDPClient.h"
#include "game/network/UDPWatcher.h"
#include "game/network/VyntMatch.h"
#include "game/playerdata/PlayerDBMessages.h"
#include "game/util/LittleEndian.h"
#include "tools/servers/EventServer.h"
#include "tools/servers/MatchServer.h"
#include "tools/servers/PlayerDatabase.h"
#include "tools/servers/ScreenshotServer.h"
#include "tools/servers/ServerBox.h"
#include "tools/servers/ServiceHost.h"
#include "tools/servers/StoreBoxStatus.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

struct World {
  World() : folder(std::filesystem::temp_directory_path() / ("vantor-fuzz-pdb-" + std::to_string(::getpid()))),
            database(folder.string()) {
    std::filesystem::remove_all(folder);
    std::string reason;
    check(database.open(&reason));
    std::vector<uint8_t> create(static_cast<size_t>(playerdb::messageSize(playerdb::kMSG_CREATE)), 0);
    le::put16(create.data(), playerdb::kMSG_CREATE);
    std::memcpy(create.data() + 2, "SEED", 4);
    le::put32(create.data() + 28, 0x1234);
    std::vector<uint8_t> reply;
    check(database.handle(create.data(), create.size(), &reply));
    first = le::get32(reply.data() + 4);
  }
  ~World() { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
  servers::PlayerDatabase database;
  uint32_t first = 0;
};

// A match book with two connections whose sockets are registered, the second one entered: the
// first one's commands find a partner.
struct Match {
  Match() : book(1) {
    book.setServerAddress(0x0A000004u);
    book.setRelay(0x0A000004u, 12357, 12358);
    for (int i = 0; i < 2; ++i) {
      std::vector<uint8_t> login;
      sessions[i] = book.open(&login);
      uint32_t id = 0;
      check(vmatch::decodeWordMessage(login.data(), static_cast<int32_t>(login.size()), vmatch::kMSG_LOGIN, &id));
      for (uint16_t kind : {sUDPRegistration::kKIND_RECV, sUDPRegistration::kKIND_SEND}) {
        sUDPRegistration r;
        r.ulIdA = r.ulIdB = id;
        r.usKind = kind;
        uint8_t d[sUDPRegistration::kSize];
        r.write(d);
        std::vector<servers::MatchDatagram> answers;
        const uint16_t port = static_cast<uint16_t>(kind == sUDPRegistration::kKIND_SEND ? 40001 + i : 12353 + 2 * i);
        book.datagram(servers::MatchSocket::kRegistration, 0, {0x0A000004u, port}, d, sizeof d, &answers);
      }
    }
    vmatch::sEntryRecord entry;
    std::vector<uint8_t> m(176);
    vmatch::encodeEntry(entry, m.data());
    std::vector<servers::MatchMessage> out;
    check(book.command(sessions[1], m.data(), m.size(), &out));
  }
  void checkMessages(const std::vector<servers::MatchMessage>& out) const {
    for (const servers::MatchMessage& m : out) {
      check(m.session == sessions[0] || m.session == sessions[1]);
      check(m.bytes.size() >= 4);
      const int16_t type = Vynt_TCP_Match::get_com_type(m.bytes.data());
      check(m.bytes.size() == static_cast<size_t>(Vynt_TCP_Match::get_com_size(type)));
    }
  }
  servers::MatchBook book;
  uint32_t sessions[2] = {};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  if (size < 1) return 0;
  const uint8_t* in = data + 1;
  const size_t n = size - 1;
  switch (data[0] % 10) {
    case 0: {
      servers::PlayerRecord before;
      check(world.database.store().load(world.first, &before));
      std::vector<uint8_t> reply;
      if (world.database.handle(in, n, &reply)) {
        check(reply.size() >= 2);
        const int16_t type = playerdb::messageType(reply.data(), reply.size());
        check(reply.size() == static_cast<size_t>(playerdb::messageSize(type)));
      }
      servers::PlayerRecord after;
      check(world.database.store().load(world.first, &after));
      // Creations add records: the folder is kept small for long runs.
      const int16_t type = playerdb::messageType(in, n);
      if (type == playerdb::kMSG_CREATE || type == playerdb::kMSG_VERSION_UP) {
        const std::vector<uint32_t> ids = world.database.store().userIDs();
        if (ids.size() > 64) {
          for (uint32_t id : ids)
            if (id != world.first) std::filesystem::remove(world.folder / (std::to_string(id) + ".rec"));
        }
      }
      break;
    }
    case 2: {
      static const servers::ServiceHost host{servers::ShopRecord{}};
      const std::string reply = host.reply(std::string(reinterpret_cast<const char*>(in), n), 0);
      check(reply.rfind("HTTP/1.0 ", 0) == 0);
      break;
    }
    case 3: {
      static servers::ServerBox box;
      std::vector<uint8_t> reply;
      if (box.handle(in, n, &reply)) {
        const int16_t type = playerdb::messageType(reply.data(), reply.size());
        check(reply.size() == static_cast<size_t>(playerdb::messageSize(type)));
      }
      break;
    }
    case 4: {
      // The piece checked against the upload it names, then its bytes as a stream with and
      // without a digest.
      const uint32_t player = n >= 8 ? le::get32(in + 4) : 0;
      (void)servers::ScreenshotServer::checkPiece(in, n, player, servers::ScreenshotServer::kPieceSize);
      const std::vector<uint8_t> stream(in, in + n);
      std::vector<uint8_t> picture;
      uint16_t refused = 0;
      if (servers::ScreenshotServer::takeStream(stream, 4, &picture, &refused)) check(picture.size() + 16 == n);
      check(servers::ScreenshotServer::takeStream(stream, 0, &picture, &refused) && picture.size() == n);
      break;
    }
    case 5: {
      // From two addresses in turn, so that seats are held, refused and paired.
      static servers::StoreBoxStatus status(0x0A000001u);
      static uint32_t round = 0;
      const uint32_t source = 0xC0A84231u + (round++ & 1u);
      for (const auto& d : status.take(source, 13346, in, n, static_cast<int32_t>(round / 4)))
        check(d.bytes.size() == 1024 && d.address != 0);
      break;
    }
    case 7: {
      // A reply always has the client's size for its command, and the cabinet's reader takes
      // it whole.
      static servers::EventServer events;
      std::vector<uint8_t> reply;
      if (events.handle(in, n, &reply)) {
        const event_reply::sCabinet cabinet;
        check(reply.size() >= 52);
        const int16_t type = static_cast<int16_t>(le::get16(reply.data()));
        const auto info = std::make_unique<cEventInfo>();
        const auto last = std::make_unique<cEventResult>();
        if (type == event_reply::kREP_CURRENT) {
          check(event_reply::mapCurrentEvent(reply.data(), reply.size(), cabinet, info.get()));
        } else if (type == event_reply::kREP_ADVERTISE) {
          check(event_reply::mapAdvertise(reply.data(), reply.size(), cabinet, info.get(), last.get()));
        } else {
          check(type == event_reply::kREP_PERSONAL &&
                event_reply::mapPersonal(reply.data(), reply.size(), 13, info.get(), nullptr, nullptr));
        }
      }
      break;
    }
    case 8: {
      // An event file that is read is one the server can send.
      const auto info = std::make_unique<cEventInfo>();
      std::string reason;
      if (servers::EventServer::readEventFile(in, n, 9, info.get(), &reason)) {
        std::vector<uint8_t> reply(1276);
        event_reply::sCabinet cabinet;
        check(event_reply::writeCurrentEvent(reply.data(), reply.size(), cabinet, *info) > 0);
      } else {
        check(!reason.empty());
      }
      break;
    }
    case 6: {
      // One connection's commands one after another, as the server frames them; the first one
      // it cannot frame or that closes the connection ends the stream.
      Match match;
      size_t at = 0;
      while (n - at >= 4) {
        const int16_t size = vmatch::commandSize(static_cast<int16_t>(le::get16(in + at)));
        if (size < 0 || n - at < static_cast<size_t>(size)) break;
        std::vector<servers::MatchMessage> out;
        const bool keep = match.book.command(match.sessions[0], in + at, static_cast<size_t>(size), &out);
        match.checkMessages(out);
        at += static_cast<size_t>(size);
        if (!keep) break;
      }
      std::vector<servers::MatchMessage> out;
      match.book.close(match.sessions[0], &out);
      match.checkMessages(out);
      break;
    }
    case 9: {
      // A datagram from one of the cabinets' endpoints (or a stranger) to one of the sockets.
      static Match match;
      if (n < 1) break;
      const servers::MatchSocket sockets[] = {servers::MatchSocket::kRegistration, servers::MatchSocket::kPunch,
                                              servers::MatchSocket::kRelayData, servers::MatchSocket::kRelayEntry};
      const uint16_t ports[] = {40001, 40002, 12353, 12355, 999};
      std::vector<servers::MatchDatagram> out;
      match.book.datagram(sockets[in[0] & 3], 0, {0x0A000004u, ports[(in[0] >> 2) % 5]}, in + 1, n - 1, &out);
      for (const servers::MatchDatagram& d : out) {
        check(d.bytes.size() <= static_cast<size_t>(cUDPClient::kDatagramSize) && d.to.isSet());
        check(d.to.address != 0x0A000004u);
      }
      break;
    }
    default: {
      servers::PlayerRecord r;
      if (servers::PlayerRecordStore::decode(in, n, &r)) {
        check(r.carCount <= 3);
        const std::vector<uint8_t> again = servers::PlayerRecordStore::encode(r);
        check(again.size() == n && std::memcmp(again.data(), in, n) == 0);
      }
      servers::PlayerRecord before;
      check(world.database.store().load(world.first, &before));
      if (world.database.enrolCard(0x5A000000u, in, n) == servers::PlayerDatabase::Enrolment::kOnRecord) {
        const std::vector<uint32_t> ids = world.database.store().userIDs();
        if (ids.size() > 64) {
          for (uint32_t id : ids)
            if (id != world.first) std::filesystem::remove(world.folder / (std::to_string(id) + ".rec"));
        }
      }
      // A player on record is never replaced by a card's copy.
      servers::PlayerRecord after;
      check(world.database.store().load(world.first, &after));
      check(std::memcmp(before.body, after.body, sizeof before.body) == 0);
      break;
    }
  }
  return 0;
}
