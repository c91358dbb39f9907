// The player-database server: certifies each connection like every game server, reads one
// enciphered message, answers it and keeps the players' records in a record folder and their
// time-attack times in its nationwide rankings. Its UDP echo (the alive check) listens on the
// port above its own.
//
// handle() is the request reader: it takes the message's bytes as they came, checks the length
// the message's type fixes before it reads a field, and answers what the cabinet's reader of
// the reply expects. A message of an unknown type, a short one or one naming no record gets no
// reply (the connection closes) or the refusal the cabinet reads as one; a stored record is
// only ever replaced whole.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tools/servers/PlayerRecordStore.h"
#include "tools/servers/ScriptedServers.h"
#include "tools/servers/TimeRankings.h"

namespace servers {

class PlayerDatabase : public CertifyingServer {
public:
  explicit PlayerDatabase(std::string folder);
  ~PlayerDatabase() override;

  // Opens the record folder; false with the reason.
  bool open(std::string* reason) { return store_.open(reason); }
  // The four values the configuration reply carries (the cabinet takes the third as its volume
  // profile).
  void setConfig(const int32_t values[4]);
  // The time the stamps and the ranking dates take (seconds; the server's clock by default).
  void setClock(uint32_t (*now)()) { now_ = now; }

  // The record of a card this database issued before the run (the data tree's sample cards
  // are such cards): a current online card's user, name, home area and cars, found by its
  // card id. A player already on record is left as it is (kOnRecord too). A card that holds
  // no current online record (short, offline or of an older version) gets none.
  // A member's record says its player belongs to the game's web service with the right to race
  // photos (the cabinet then offers the photo upload after a race).
  enum class Enrolment { kOnRecord, kNoOnlineRecord, kNotStored };
  Enrolment enrolCard(uint32_t cardID, const uint8_t* cardRecord, size_t size, bool member = false);

  // One request into its reply; false (no reply: the connection closes) for a request that is
  // not one.
  bool handle(const uint8_t* request, size_t size, std::vector<uint8_t>* reply);

  const PlayerRecordStore& store() const { return store_; }
  TimeRankings& rankings() { return rankings_; }
  // Requests answered, by type (for the tests and the program's log).
  int32_t answered(int16_t type) const;
  // The time-attack rank checks answered, in their order: the course index, the player, the
  // time checked and the rank answered (0 the best, -1 none).
  struct RankAnswer {
    uint8_t courseIndex = 0;
    uint32_t userID = 0;
    uint32_t total = 0;
    int32_t rank = -1;
  };
  std::vector<RankAnswer> rankAnswers() const;

protected:
  void serve(int fd, const ConnectionScript& script, ConnectionRecord* record) override;

private:
  bool create(const uint8_t* in, std::vector<uint8_t>* out);
  bool get(const uint8_t* in, std::vector<uint8_t>* out);
  bool update(const uint8_t* in, std::vector<uint8_t>* out);
  bool garageUpdate(const uint8_t* in, std::vector<uint8_t>* out);
  bool rankCheck(const uint8_t* in, std::vector<uint8_t>* out);
  bool tenBest(const uint8_t* in, std::vector<uint8_t>* out);
  bool carBest(const uint8_t* in, std::vector<uint8_t>* out);
  bool enemy(const uint8_t* in, std::vector<uint8_t>* out);
  bool recovered(int16_t type, const uint8_t* in, std::vector<uint8_t>* out);
  bool versionUp(const uint8_t* in, std::vector<uint8_t>* out);
  bool versionCheck(const uint8_t* in, std::vector<uint8_t>* out);

  PlayerRecordStore store_;
  TimeRankings rankings_;
  mutable std::mutex mutex_;  // one request at a time on the records
  std::vector<RankAnswer> rankAnswers_;
  int32_t config_[4] = {0, 0, 2, 0};
  uint32_t (*now_)() = nullptr;
  int32_t answered_[128] = {};
};

// The user-and-garage reply (type 22) of a record: the cabinet's reply image.
std::vector<uint8_t> userGarageReply(const PlayerRecord& record);
// A reply of the type, zeroed, its length the cabinet's table gives.
std::vector<uint8_t> replyOf(int16_t type);
// The done reply with its two words.
std::vector<uint8_t> doneReply(uint32_t value4, uint32_t value8);

}  // namespace servers
