// Fuzzes the card-unit stand-in's reading of its mailbox: the game's commands posted one after
// another as the game posts them, each with its parameter and the fields the game fills before
// it (flag word, update stamp, generation, print area, card buffer, print image), the game's
// control bits (cancel, hold) between them, cards put at the slot and taken out, and steps of
// the unit. The input first gives the bytes of one player's card file, which may be damaged.
// The mailbox is a heap block of its exact size, so that a reach past it is seen.
//
// Checks: the unit never writes a card file it cannot read back; a card file that could not be
// read is left byte for byte as it was; a command answered clears the busy bit; every stocker
// card stays whole.
#include <dirent.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cabinet/CardUnitMailbox.h"
#include "cabinet/cardunit/CardFile.h"
#include "cabinet/cardunit/CardUnitService.h"
#include "fuzz/fuzz_checks.h"
#include "platform/tests/TempDir.h"

namespace {

namespace cu = arcade::cardunit;
using fuzzcheck::check;

constexpr uint32_t kPlayerCard = 0x5A000001;
constexpr uint32_t kOtherCard = 0x5A000002;  // a whole card of the unit's own

// The commands the game posts, and two it never does.
const uint8_t kCommands[] = {
    cu::kCMD_INITIALIZE,    cu::kCMD_PRINT_MODE,  cu::kCMD_PRINT_WHOLE, cu::kCMD_PRINT_AREA,  cu::kCMD_STOCKER_CHECK,
    cu::kCMD_CLOSE_SHUTTER, cu::kCMD_CLEAN_STOCKER, cu::kCMD_STEP_COUNTER, cu::kCMD_LOAD,      cu::kCMD_READ_HEADER,
    cu::kCMD_READ_DATA,     cu::kCMD_WRITE,       cu::kCMD_REWRITE,     cu::kCMD_VOID,        cu::kCMD_INHERIT,
    cu::kCMD_EJECT,         cu::kCMD_CLEAN_PRINTER, cu::kCMD_DRAWOUT,   cu::kCMD_INTERIM,     cu::kCMD_WRITE_FLAG,
    cu::kCMD_STOP_SERVICE,  0,                    200,
};

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void copyIn(uint8_t* m, uint32_t area, uint32_t areaSize, fuzzcheck::ByteReader& in) {
  const uint32_t at = in.take(2) % areaSize;
  const uint32_t n = in.take(1);
  for (uint32_t i = 0; i < n && at + i < areaSize; ++i) m[area + at + i] = static_cast<uint8_t>(in.take(1));
}

void post(cu::CardUnitService& unit, uint8_t* m, fuzzcheck::ByteReader& in) {
  const uint32_t pick = in.take(1);
  const uint8_t command = (pick & 0x80) != 0 ? static_cast<uint8_t>(in.take(1)) : kCommands[pick % std::size(kCommands)];
  const uint32_t parameter = in.take(4);
  const uint32_t fields = in.take(1);
  if (fields & 0x01) cu::set32(m, cu::kFlagWord, in.take(4));
  if (fields & 0x02) cu::set32(m, cu::kUpdateStamp, in.take(4));
  if (fields & 0x04) cu::set16(m, cu::kGeneration, static_cast<uint16_t>(in.take(2)));
  if (fields & 0x08) {
    for (uint32_t i = 0; i < 4; ++i) cu::set16(m, cu::kPrintAreaX + 2 * i, static_cast<uint16_t>(in.take(2)));
  }
  if (fields & 0x10) copyIn(m, cu::kCardBuffer, cu::kCardBufferSize, in);
  if (fields & 0x20) copyIn(m, cu::kPrintImage, cu::kPrintImageSize, in);
  cu::set8(m, cu::kCommand, command);
  cu::set32(m, cu::kParameter, parameter);
  // Without the sequence moved on the command is not posted: the unit must not serve it.
  if ((fields & 0x40) == 0) cu::sequence(m).store(static_cast<uint16_t>(cu::sequence(m).load() + 1));
  const int steps = 1 + static_cast<int>(in.take(1) % 4);
  for (int i = 0; i < steps; ++i) {
    if (!unit.poll()) return;
  }
  // Served at once unless it waits on the game or the player (a load for a card).
  if (!unit.isAnswering() && !unit.isWaitingOnOutside()) check((cu::control(m).load() & cu::kControlBusy) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vantortest::TempDir dir("fuzz-cardunit-");
  fuzzcheck::ByteReader in{data, size};
  const std::string folder = dir.file("unit");
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);

  auto block = std::make_unique<uint8_t[]>(cu::kMailboxSize);
  cu::CardUnitService unit(0, folder);
  unit.setLog(nullptr);
  check(unit.openOn(block.get()));
  uint8_t* m = block.get();

  // The player's card as the input gives it, and one of the unit's own.
  const uint32_t length = in.take(2) % 2048;
  std::string card;
  for (uint32_t i = 0; i < length; ++i) card.push_back(static_cast<char>(in.take(1)));
  std::ofstream(unit.cardPath(kPlayerCard), std::ios::binary) << card;
  cu::CardFile readable;
  const bool wasReadable = readable.loadAs(unit.cardPath(kPlayerCard), kPlayerCard);
  cu::CardFile other = cu::CardFile::makeNew(kOtherCard);
  other.state = cu::kCARD_DATA;
  other.data.assign(1334, 0x11);
  check(other.save(unit.cardPath(kOtherCard)));
  // Cards in the stocker, and how long an ejected card takes to come out.
  const uint32_t setup = in.take(1);
  unit.addStock(static_cast<int>(setup % 3));
  unit.setEjectPolls(static_cast<int>((setup >> 4) % 4));

  while (in.at < in.size) {
    switch (in.take(1) % 6) {
      case 0:
        post(unit, m, in);
        break;
      case 1: {
        // The game's own control bits: cancel and its hold.
        const uint8_t bits = static_cast<uint8_t>(in.take(1) & (cu::kControlCancel | cu::kControlGameLock));
        if ((in.take(1) & 1) != 0)
          cu::control(m).fetch_or(bits);
        else
          cu::control(m).fetch_and(static_cast<uint8_t>(~bits));
        break;
      }
      case 2: {
        const uint32_t pick = in.take(1);
        const uint32_t uids[] = {kPlayerCard, kOtherCard, 0x3A000001, 0x77};
        unit.insert(uids[pick % 4], (pick & 0x10) != 0);
        break;
      }
      case 3:
        unit.takeCardOut();
        break;
      case 4: {
        // A few scripted answers and holds, as the tests drive the unit.
        const uint32_t pick = in.take(1);
        if (pick % 4 == 0) unit.holdMailbox((pick & 0x10) != 0);
        if (pick % 4 == 1) unit.holdAnswers((pick & 0x10) != 0);
        if (pick % 4 == 2) unit.scriptAnswer(static_cast<uint8_t>(in.take(1)), static_cast<uint8_t>(in.take(1)));
        break;
      }
      default: {
        const int steps = 1 + static_cast<int>(in.take(1) % 8);
        for (int i = 0; i < steps; ++i) unit.poll();
        break;
      }
    }
  }
  unit.close();

  if (!wasReadable) check(fileBytes(unit.cardPath(kPlayerCard)) == card);
  for (const char* sub : {"/cards", "/stocker"}) {
    DIR* d = ::opendir((folder + sub).c_str());
    check(d != nullptr);
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      if (std::string(sub) == "/cards" && name == cu::CardFile::fileName(kPlayerCard) && !wasReadable) continue;
      cu::CardFile c;
      check(c.load(folder + sub + "/" + name));
    }
    ::closedir(d);
  }
  return 0;
}
