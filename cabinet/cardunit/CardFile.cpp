// The stand-in's card files.
#include "cabinet/cardunit/CardFile.h"

#include "cabinet/AtomicFile.h"
#include "cabinet/CardUnitMailbox.h"
#include "cabinet/Crc32.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

namespace arcade::cardunit {

namespace {

// Turns a card into its checksummed stored bytes and back, and moves those bytes to and from disk.
// save writes what encode builds; load reads a bounded number of bytes and leaves every check of
// their content to decode, and loadAs also compares the uid. A load that fails leaves the card
// object as it was. The number helpers share one eight-digit hex form, so a file name and a typed
// number lead to the same uid.
void fail(std::string* error, const char* text) {
  if (error != nullptr) *error = text;
}

}  // namespace

CardFile CardFile::makeNew(uint32_t uid) {
  CardFile c;
  c.uid = uid;
  // 65370 + 50 = 65420, which still fits the 16-bit counter.
  c.counters[3] = static_cast<uint16_t>(kPlaysBase + kNewCardPlays);
  return c;
}

std::vector<uint8_t> CardFile::encode() const {
  // Data beyond 1968 bytes is cut off without an error, so the result is at most 32 + 1968 + 4 =
  // 2004 bytes.
  const uint32_t n = data.size() > kMaxData ? kMaxData : static_cast<uint32_t>(data.size());
  std::vector<uint8_t> out(kHeaderSize + n + 4, 0);
  uint8_t* m = out.data();
  m[0] = 'V';
  m[1] = 'C';
  m[2] = 'R';
  m[3] = 'D';
  set16(m, 4, kFormat);
  set16(m, 6, state);
  set32(m, 8, uid);
  for (uint32_t i = 0; i < 4; ++i) set16(m, 12 + 2 * i, counters[i]);
  set32(m, 20, flag);
  set32(m, 24, stamp);
  set16(m, 28, generation);
  set16(m, 30, static_cast<uint16_t>(n));
  for (uint32_t i = 0; i < n; ++i) m[kHeaderSize + i] = data[i];
  // Must come last: the checksum covers the header and data as filled in above.
  set32(m, kHeaderSize + n, crc32(m, kHeaderSize + n));
  return out;
}

// All checks run before the first field is assigned, so a refused file changes nothing in the
// card. Their order matters too: the length must match n exactly before the checksum is read at an
// offset that depends on n.
bool CardFile::decode(const uint8_t* m, size_t size, std::string* error) {
  if (m == nullptr || size < kHeaderSize + 4) {
    fail(error, "card file too short");
    return false;
  }
  if (m[0] != 'V' || m[1] != 'C' || m[2] != 'R' || m[3] != 'D') {
    fail(error, "not a card file");
    return false;
  }
  if (get16(m, 4) != kFormat) {
    fail(error, "unknown card file format");
    return false;
  }
  const uint32_t n = get16(m, 30);
  if (n > kMaxData) {
    fail(error, "card data longer than the card");
    return false;
  }
  if (size != kHeaderSize + n + 4) {
    fail(error, "card file length does not match its data length");
    return false;
  }
  if (get32(m, kHeaderSize + n) != crc32(m, kHeaderSize + n)) {
    fail(error, "card file checksum mismatch");
    return false;
  }
  const uint16_t s = get16(m, 6);
  // kCARD_STATES is the number of states, not a state: 4 passes, 5 is refused.
  if (s >= kCARD_STATES) {
    fail(error, "unknown card state");
    return false;
  }
  state = s;
  uid = get32(m, 8);
  for (uint32_t i = 0; i < 4; ++i) counters[i] = get16(m, 12 + 2 * i);
  flag = get32(m, 20);
  stamp = get32(m, 24);
  generation = get16(m, 28);
  data.assign(m + kHeaderSize, m + kHeaderSize + n);
  return true;
}

bool CardFile::load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fail(error, "card file cannot be opened");
    return false;
  }
  // A card file is small; anything much longer is not one of ours.
  std::vector<uint8_t> bytes;
  char buffer[4096];
  while (in) {
    in.read(buffer, sizeof buffer);
    // The last read usually comes up short and ends the loop; gcount still gives the bytes it
    // delivered, 0 for an empty file, which decode then refuses as too short.
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (bytes.size() > kHeaderSize + kMaxData + 4) {
      fail(error, "card file too long");
      return false;
    }
  }
  return decode(bytes.data(), bytes.size(), error);
}

bool CardFile::loadAs(const std::string& path, uint32_t expected, std::string* error) {
  // Loaded into a separate card, so that a file with another uid does not overwrite this one.
  CardFile card;
  if (!card.load(path, error)) return false;
  if (card.uid != expected) {
    if (error != nullptr) {
      char text[64];
      std::snprintf(text, sizeof text, "the file holds card %08x", static_cast<unsigned>(card.uid));
      *error = text;
    }
    return false;
  }
  *this = std::move(card);
  return true;
}

bool CardFile::save(const std::string& path, const std::function<void(int piece)>& beforePiece,
                    AtomicWriteFailure* failure) const {
  const std::vector<uint8_t> bytes = encode();
  return writeFileAtomically(path, bytes.data(), bytes.size(), beforePiece, failure);
}

std::string CardFile::fileName(uint32_t uid) {
  char name[32];
  // Padded with zeros to eight digits: uid 0x1f gives "card-0000001f.vcard".
  std::snprintf(name, sizeof name, "card-%08x.vcard", static_cast<unsigned>(uid));
  return name;
}

std::string CardFile::number(uint32_t uid) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(uid));
  return text;
}

bool CardFile::parseNumber(const std::string& text, uint32_t* uid) {
  // The prefix is skipped only when something follows it; a bare "0x" is read as digits and
  // refused at the x.
  size_t at = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') ? 2 : 0;
  // Eight digits of four bits fill the 32-bit value exactly, so the shift below loses nothing; a
  // ninth digit is refused even if it is a leading zero.
  if (text.size() == at || text.size() - at > 8) return false;
  uint32_t v = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return false;
    v = (v << 4) | static_cast<uint32_t>(digit);
  }
  *uid = v;
  return true;
}

}  // namespace arcade::cardunit
