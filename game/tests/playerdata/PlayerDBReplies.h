// The player database tests' reply builder: a message of a type at its fixed length, its fields
// written at their offsets by the test, and the server's 1452-byte user record on its own. A
// car record is laid out field by field here (levels 0), apart from the code under test. The
// fuzz target's seeds are made with it too (PlayerDBJobsTest's seed writer).
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/playerdata/CarSpec.h"
#include "game/playerdata/PlayerDBMessages.h"
#include "game/tests/playerdata/PlayerDataFixture.h"

namespace playerdata_test {

// A car record laid out in the bytes: id, colour, levels 0, flags, purchase number, plate,
// parts, stickers.
inline void putCar(Bytes& b, size_t at, const cCarSpec& c) {
  b.u16(at, c.nCarID);
  b.u16(at + 2, c.nColorIdx);
  b.u16(at + 6, c.OptionFlags);
  b.u32(at + 8, c.CarFlags);
  b.u16(at + 12, c.uBgtSeqID);
  b.u8(at + 16, c.plate.idArea);
  b.u8(at + 17, c.plate.idKana);
  b.u16(at + 18, static_cast<uint16_t>(c.plate.nSmlNumber));
  b.u32(at + 20, static_cast<uint32_t>(c.plate.nLrgNumber));
  for (int i = 0; i < 32; ++i) b.u16(at + 24 + 2 * i, c.partsInfo[i]);
  for (int i = 0; i < 4; ++i) b.u8(at + 88 + i, c.EvStickerID[i]);
}

struct Reply : Bytes {
  explicit Reply(int16_t type) : Bytes(static_cast<size_t>(playerdb::messageSize(type))) {
    u16(0, static_cast<uint16_t>(type));
  }
  void car(size_t at, const cCarSpec& c) { putCar(*this, at, c); }
  const uint8_t* data() const { return b.data(); }
  size_t size() const { return b.size(); }
};

struct UserRecord : Bytes {
  UserRecord() : Bytes(Vynt_DB_down_user_common::kSize) {}
  Vynt_DB_down_user_common* rec() {
    std::memcpy(rec_.bytes, b.data(), sizeof rec_.bytes);
    return &rec_;
  }
  // Into a reply of type 10, 22, 28 or 31 at offset 4.
  void into(Reply& reply) const { std::memcpy(&reply.b.at(4), b.data(), b.size()); }

private:
  Vynt_DB_down_user_common rec_{};
};

}  // namespace playerdata_test
