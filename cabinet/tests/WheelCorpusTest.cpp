// The seed inputs of the wheel line's fuzz targets come from the command encoder: commands of
// every kind, broken ones, statuses, the driver's start-up as the board receives it, and runs
// of status reads of every length. This test rebuilds them and checks that the committed seeds
// still match; with VANTOR_WRITE_WHEEL_CORPUS=1 it writes them instead.
#include "cabinet/tests/TestSupport.h"
#include "cabinet/wheel/WheelProtocol.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace arcade::wheel;

namespace {

using Seeds = std::vector<std::pair<std::string, std::string>>;

std::string bytes(const Command& c) { return std::string(reinterpret_cast<const char*>(c.bytes), kCommandSize); }
std::string bytes(std::initializer_list<uint8_t> b) { return std::string(b.begin(), b.end()); }

// Every command of the table with its largest data bytes.
std::string everyCommand() {
  std::string out;
  for (size_t i = 0; i < kCommandCount; ++i) {
    const CommandInfo& c = kCommandTable[i];
    out += bytes(makeCommand(c.code, c.firstMax, c.secondMax));
  }
  return out;
}

// Stray data bytes, a wrong check byte, a command cut short by the next, an unknown code.
std::string broken() {
  Command bad = servoCommand(true);
  bad.bytes[3] ^= 0x01;
  Command unknown = makeCommand(kCMD_DUMMY, 0, 0);
  unknown.bytes[0] = 0x80 | 0x3F;
  unknown.bytes[3] = checkByte(unknown.bytes[0], unknown.bytes[1], unknown.bytes[2]);
  return bytes({0x01, 0x7F}) + bytes(bad) + bytes({0x80, 0x00}) + bytes(unknown) + bytes(servoCommand(true));
}

Seeds protocolSeeds() {
  Seeds s;
  s.emplace_back("every_command.bin", everyCommand());
  s.emplace_back("torque.bin", bytes(torqueCommand(-1, 100)) + bytes(torqueCommand(1, 0)) + bytes(torqueCommand(1, 100)));
  s.emplace_back("broken.bin", broken());
  s.emplace_back("statuses.bin", bytes({kSTATE_READY, 1, kCMD_STATUS, 5, 0xC3, 0, kCMD_REQUEST, 9}));
  return s;
}

// Byte 0: the status length (bits 0 to 2) and a fault injected (bit 3); byte 1 the fault.
std::string board(uint8_t statusLength, uint8_t fault, const std::string& line) {
  const uint8_t settings = static_cast<uint8_t>(statusLength | (fault != 0 ? 8 : 0));
  return bytes({settings, fault}) + line;
}

Seeds boardSeeds() {
  Seeds s;
  const std::string startUp = bytes(makeCommand(kCMD_SOFT_RESET, 0, 0)) + bytes(servoCommand(false)) +
                              bytes(servoCommand(true)) + bytes(makeCommand(kCMD_STATUS, 0, 0)) +
                              bytes(makeCommand(kCMD_BASE_CENTER, 0, 0)) + bytes(makeCommand(kCMD_CENTERING, 0, 0)) +
                              bytes(torqueCommand(1, 40)) + bytes(torqueCommand(-1, 40)) + bytes(makeCommand(kCMD_REQUEST, 3, 5));
  s.emplace_back("start_up.bin", board(4, 0, startUp));
  s.emplace_back("every_command.bin", board(4, 0, everyCommand()));
  s.emplace_back("fault_then_reset.bin",
                 board(4, 0xC5,
                       bytes(makeCommand(kCMD_STATUS, 0, 0)) + bytes(makeCommand(kCMD_SOFT_RESET, 0, 0)) +
                           bytes(makeCommand(kCMD_ADV_TEST, 0, 2))));
  s.emplace_back("broken_short_status.bin", board(3, 0, broken() + bytes(makeCommand(kCMD_STATUS, 0, 0))));
  s.emplace_back("no_status.bin", board(0, 0, bytes(makeCommand(kCMD_STATUS, 0, 0))));
  // More commands than the target's record keeps (16 commands, 256 bytes).
  std::string many;
  for (int32_t i = 0; i < 80; ++i) many += bytes(makeCommand(kCMD_VIBRATION, i, 127 - i));
  s.emplace_back("more_than_kept.bin", board(4, 0, many));
  return s;
}

// A chunk of the status reader's input: header (length, bit 7 for the advanced test), bytes.
std::string chunk(bool advancedTest, const std::string& b) {
  return std::string(1, static_cast<char>((advancedTest ? 0x80 : 0) | b.size())) + b;
}

Seeds statusSeeds() {
  Seeds s;
  const std::string ready = bytes({kSTATE_READY, 1, kCMD_STATUS, 3});
  const std::string fault = bytes({0xC1, 0, kCMD_STATUS, 4});
  s.emplace_back("ready.bin", chunk(false, ready) + chunk(true, ready));
  s.emplace_back("fault.bin", chunk(false, fault) + chunk(true, bytes({0, 0xD0, kCMD_ADV_TEST, 5})));
  s.emplace_back("wrong_lengths.bin", chunk(false, ready.substr(0, 3)) + chunk(true, ready + "\x01") + chunk(false, ""));
  // 100 bytes: one read takes 64, the next the 36 left, neither a status.
  s.emplace_back("longer_than_a_read.bin", chunk(false, std::string(100, '\x05')) + chunk(false, ""));
  return s;
}

void checkOrWrite(const std::string& target, const Seeds& seeds) {
  const std::string dir = CABINET_CORPUS_DIR "/" + target;
  const char* write = std::getenv("VANTOR_WRITE_WHEEL_CORPUS");
  const bool writing = write != nullptr && std::strcmp(write, "1") == 0;
  if (writing) ::mkdir(dir.c_str(), 0755);
  for (const auto& [name, content] : seeds) {
    ASSERT_FALSE(content.empty()) << name;
    const std::string path = dir + "/" + name;
    if (writing) {
      cabinet_test::writeFile(path, content);
      continue;
    }
    ASSERT_TRUE(cabinet_test::exists(path)) << path;
    EXPECT_EQ(cabinet_test::readFile(path), content) << "seed " << path << " is out of date";
  }
}

}  // namespace

TEST(WheelCorpusTest, ProtocolSeeds) { checkOrWrite("cabinet_wheel_protocol", protocolSeeds()); }
TEST(WheelCorpusTest, BoardSeeds) { checkOrWrite("cabinet_wheel_board", boardSeeds()); }
TEST(WheelCorpusTest, StatusSeeds) { checkOrWrite("game_wheel_status", statusSeeds()); }
