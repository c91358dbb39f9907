// arcade::cardunit::CardFile: one card of the card-unit stand-in, kept as a small file of our
// own: the chip's uid, the four counters, the flag word, update stamp and generation the unit
// keeps beside the data, the card's state and its data area.
//
// Stored form (little-endian, 36 + n bytes): "VCRD", u16 format 1, u16 state, u32 uid,
// u16 counters 0 to 3, u32 flag word, u32 update stamp, u16 generation, u16 n (data bytes, at
// most 1968), n data bytes, u32 CRC-32 of everything before it.
#pragma once

#include "cabinet/AtomicFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace arcade::cardunit {

enum CARD_STATE : uint16_t {
  kCARD_NEW = 0,         // unissued: fresh from the stocker
  kCARD_DATA = 1,        // issued, holds a record
  kCARD_INTERIM = 2,     // reissued (interim) card
  kCARD_USED_UP = 3,     // voided
  kCARD_UNFINISHED = 4,  // a write began and did not end
  kCARD_STATES = 5,
};

struct CardFile {
  static constexpr uint32_t kHeaderSize = 32;
  static constexpr uint32_t kMaxData = 1968;
  static constexpr uint16_t kFormat = 1;
  // Counter 3 counts the plays left above this base.
  static constexpr uint16_t kPlaysBase = 65370;
  static constexpr uint16_t kNewCardPlays = 50;

  uint16_t state = kCARD_NEW;
  uint32_t uid = 0;
  uint16_t counters[4] = {0, 0, 0, 0};
  uint32_t flag = 0;
  uint32_t stamp = 0;
  uint16_t generation = 0;
  std::vector<uint8_t> data;

  // An unissued card with uid and a full play count.
  static CardFile makeNew(uint32_t uid);

  std::vector<uint8_t> encode() const;
  // False with a message in error for anything but a whole, well-formed card.
  bool decode(const uint8_t* bytes, size_t size, std::string* error = nullptr);

  bool load(const std::string& path, std::string* error = nullptr);
  // load, and the card must be the one of uid (the file's name): a file that holds another
  // card is not that card.
  bool loadAs(const std::string& path, uint32_t uid, std::string* error = nullptr);
  // Atomically replaced (AtomicFile); the hook is called before each piece of the write, and
  // failure says why a write failed.
  bool save(const std::string& path, const std::function<void(int piece)>& beforePiece = {},
            AtomicWriteFailure* failure = nullptr) const;

  // "card-%08x.vcard"
  static std::string fileName(uint32_t uid);
  // The card's number as the operator types it: "%08x".
  static std::string number(uint32_t uid);
  // A number typed by the operator: one to eight hex digits, "0x" before them allowed.
  static bool parseNumber(const std::string& text, uint32_t* uid);
};

}  // namespace arcade::cardunit
