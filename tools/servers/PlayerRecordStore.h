// The player database's records in a folder: one file per user id ("<id>.rec", owner-only),
// each written whole to a temporary file, synced and renamed over the old one, so that a crash
// or a full disk leaves the previous record. A record is the server's user record with its
// garage, laid out as the user-and-garage reply carries them, behind a small header:
//   0  "VPRC"   magic
//   4  u32      format version (1)
//   8  u32      the card id the record was made or last fetched with
//   12 u32      the first card id (kept through re-issues)
//   16 u16      cars in the garage (0..3)
//   18 u8       conquered rivals mask;  19 u8  story rounds;  20 u8  home area;  21..23 zero
//   24 1840     the reply's bytes from offset 4: user record (1452), cars, stock, counters
// The reader checks the size, the magic and the version; anything else is not a record.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace servers {

struct PlayerRecord {
  static constexpr int32_t kBodySize = 1840;  // the user-and-garage reply less its 4-byte head
  static constexpr int32_t kHeaderSize = 24;
  static constexpr int32_t kFileSize = kHeaderSize + kBodySize;
  uint32_t cardID = 0;
  uint32_t firstCardID = 0;
  uint16_t carCount = 0;
  uint8_t rivalMask = 0;
  uint8_t storyRounds = 0;
  uint8_t homeArea = 0;
  uint8_t body[kBodySize] = {};

  uint32_t userID() const;
};

class PlayerRecordStore {
public:
  explicit PlayerRecordStore(std::string folder);

  // Makes the folder (owner-only) when missing; false with the reason when it cannot be used.
  bool open(std::string* reason);
  // False when there is no such record or its file is not a record.
  bool load(uint32_t userID, PlayerRecord* out) const;
  // Atomically replaces the record's file; false (the old file kept) on any failure.
  bool save(const PlayerRecord& record) const;
  // The user id of the record made or last fetched with the card, or of its first card; 0 none.
  uint32_t findByCard(uint32_t cardID) const;
  // A fresh user id: one above the largest stored, from kFirstUserID.
  uint32_t nextUserID() const;
  std::vector<uint32_t> userIDs() const;

  static constexpr uint32_t kFirstUserID = 100001;

  // The record's file bytes and back (the reader checks every field it relies on).
  static std::vector<uint8_t> encode(const PlayerRecord& record);
  static bool decode(const uint8_t* bytes, size_t size, PlayerRecord* out);

private:
  std::string pathOf(uint32_t userID) const;
  std::string folder_;
};

}  // namespace servers
