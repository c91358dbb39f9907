// Event server replies built field by field, at the offsets the server writes them, for the
// job tests and the reply fuzz target's seeds.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace event_test {

class ReplyBuilder {
public:
  // A zeroed reply of the command's full size with its command word.
  explicit ReplyBuilder(int16_t command) : bytes(sizeFor(command), 0) { u16(0, static_cast<uint16_t>(command)); }

  static size_t sizeFor(int16_t command) {
    switch (command) {
      case 4: return 1276;
      case 6: return 1016;
      case 8: return 52;
      default: return 8;
    }
  }

  ReplyBuilder& u8(size_t at, uint32_t v) {
    bytes.at(at) = static_cast<uint8_t>(v);
    return *this;
  }
  ReplyBuilder& u16(size_t at, uint32_t v) {
    u8(at, v);
    return u8(at + 1, v >> 8);
  }
  ReplyBuilder& u32(size_t at, uint32_t v) {
    u16(at, v);
    return u16(at + 2, v >> 16);
  }
  // Text bytes without their NUL (the server need not end them).
  ReplyBuilder& text(size_t at, const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) u8(at + i, static_cast<uint8_t>(s[i]));
    return *this;
  }
  // Three 24-bit big-endian section values of section record k in a block.
  ReplyBuilder& sections(size_t block, int k, uint32_t a, uint32_t b, uint32_t c) {
    const uint32_t v[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
      const size_t at = block + 9 * static_cast<size_t>(k) + 3 * static_cast<size_t>(i);
      u8(at, v[i] >> 16).u8(at + 1, v[i] >> 8).u8(at + 2, v[i]);
    }
    return *this;
  }

  // Reply 4 -------------------------------------------------------------------------------
  ReplyBuilder& event(uint16_t number, uint8_t sub, uint8_t flags) { return u16(4, number).u8(6, sub).u8(7, flags); }
  ReplyBuilder& name(size_t at, uint8_t format, uint8_t b1, uint8_t b2, uint8_t b3) {
    return u8(at, format).u8(at + 1, b1).u8(at + 2, b2).u8(at + 3, b3);
  }
  // Region record k: reference, border 2, border 1, the graph's 8 bytes.
  ReplyBuilder& region(int k, int32_t ref, int32_t border2, int32_t border1, const uint8_t graph[8]) {
    const size_t at = 120 + 20 * static_cast<size_t>(k);
    u32(at, static_cast<uint32_t>(ref)).u32(at + 4, static_cast<uint32_t>(border2));
    u32(at + 8, static_cast<uint32_t>(border1));
    for (size_t i = 0; i < 8; ++i) u8(at + 12 + i, graph[i]);
    return *this;
  }

  // Reply 6 ranker block i.
  ReplyBuilder& ranker(int i, const std::string& first, const std::string& second, uint8_t body, uint16_t item0,
                       uint8_t frame, uint8_t byte2, uint8_t byte1, int16_t value16, uint32_t value32) {
    const size_t at = 16 + 80 * static_cast<size_t>(i);
    text(at, first).text(at + 20, second).u8(at + 52, body).u16(at + 54, item0).u8(at + 68, frame);
    return u8(at + 69, byte2).u8(at + 70, byte1).u16(at + 72, static_cast<uint16_t>(value16)).u32(at + 76, value32);
  }

  std::vector<uint8_t> bytes;
};

}  // namespace event_test
