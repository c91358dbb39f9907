// The wheel board's protocol, the serial line, the simulated board on a pseudo-terminal and the
// line opened by name.
#include "cabinet/wheel/SerialPort.h"
#include "cabinet/wheel/WheelBoardSimulator.h"
#include "cabinet/wheel/WheelLine.h"
#include "cabinet/wheel/WheelProtocol.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace arcade::wheel;

namespace {

// Checks the protocol functions on their own first, then a real SerialPort talking to the
// simulated board through a pseudo-terminal. The fixture's tests mostly follow one order: write
// commands on the port, call service() so that the board handles them, then read the answer or the
// observed state. Where the board runs on its own thread there is no service() call, so those
// tests poll for the answer with a bounded number of tries. Tests that need a pseudo-terminal are
// skipped, not failed, on a machine that gives none.
std::vector<uint8_t> bytesOf(const Command& c) { return std::vector<uint8_t>(c.bytes, c.bytes + kCommandSize); }

// GoogleTest builds a new fixture for each test, so no command, fault or limit carries over.
// Members are destroyed in reverse order: the port closes before the board's side goes away.
class WheelLineTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the bodies may take an open board
    // and port for granted.
    if (!board_.open()) GTEST_SKIP() << "no pseudo-terminals here";
    ASSERT_TRUE(port_.open(board_.devicePath().c_str(), kBaudRate));
  }
  // The assertion leaves only this helper when it fails; the calling test is marked failed but
  // goes on.
  void send(const Command& c) { ASSERT_TRUE(port_.write(c.bytes, kCommandSize)); }
  // One read that does not wait, so the board must have answered before the call; an empty vector
  // means that nothing had arrived.
  std::vector<uint8_t> readAll() {
    uint8_t buffer[64];
    const size_t n = port_.read(buffer, sizeof buffer);
    return std::vector<uint8_t>(buffer, buffer + n);
  }

  WheelBoardSimulator board_;
  SerialPort port_;
};

}  // namespace

TEST(WheelProtocolTest, EveryCommandOfTheTableKeepsTheFrameRule) {
  for (size_t i = 0; i < kCommandCount; ++i) {
    const CommandInfo& info = kCommandTable[i];
    SCOPED_TRACE(info.name);
    // For the servo entry, whose maxima are 0 and 1, the two 1000s become 0 and 1.
    const Command c = makeCommand(info.code, 1000, 1000);  // limited to the entry's ranges
    DecodedCommand d{};
    ASSERT_TRUE(decodeCommand(c.bytes, &d));
    EXPECT_EQ(d.code, info.code);
    EXPECT_EQ(d.first, info.firstMax);
    EXPECT_EQ(d.second, info.secondMax);
    // The address is compared, not the contents: a second entry with the same code would be found
    // as the first one and fail here.
    EXPECT_EQ(findCommand(info.code), &info);
  }
  EXPECT_EQ(findCommand(0x7F), nullptr);
  // An unknown code becomes the harmless dummy.
  DecodedCommand d{};
  ASSERT_TRUE(decodeCommand(makeCommand(0x7F, 1, 1).bytes, &d));
  EXPECT_EQ(d.code, kCMD_DUMMY);
}

TEST(WheelProtocolTest, DecoderRefusesBrokenCommands) {
  const Command good = servoCommand(true);
  // The check byte is the exclusive or of the first three, cut to seven bits: 128 ^ 0 ^ 1 is 129,
  // and 129 & 0x7F is 1.
  EXPECT_EQ(bytesOf(good), (std::vector<uint8_t>{128, 0, 1, 1}));
  std::vector<std::vector<uint8_t>> broken = {
      {0x00, 0, 1, 1},     // no start bit
      {0x80, 0x80, 1, 1},  // a data byte with bit 7
      {0x80, 0, 1, 0},     // wrong check byte
  };
  // Each row breaks one rule only. In the first two the check byte still agrees, since bit 7 is
  // masked out of it, so the refusal must come from the start bit and the data bit.
  for (const auto& b : broken) {
    DecodedCommand d{};
    EXPECT_FALSE(decodeCommand(b.data(), &d));
  }
  // Torque: the decoder gives back the signed power.
  for (int dir : {-1, 1}) {
    // Zero is tried with both directions and must give 0 each time. For -100 the command carries
    // 128 - 100 = 28, and the decoder takes the 128 off again.
    for (int power : {0, 24, 100}) {
      DecodedCommand t{};
      ASSERT_TRUE(decodeCommand(torqueCommand(dir, power).bytes, &t));
      EXPECT_EQ(torqueOf(t), dir * power);
    }
  }
  // Powers beyond the board's range are limited to it.
  DecodedCommand t{};
  ASSERT_TRUE(decodeCommand(torqueCommand(1, 500).bytes, &t));
  EXPECT_EQ(torqueOf(t), 100);
  // A negative power becomes 0 before the direction is applied; otherwise -1 times -7 would push
  // the other way with 7.
  ASSERT_TRUE(decodeCommand(torqueCommand(-1, -7).bytes, &t));
  EXPECT_EQ(torqueOf(t), 0);
}

TEST(WheelProtocolTest, FaultOfFindsTheFirstByteOf192OrMore) {
  const uint8_t ok[4] = {0x00, 0x01, 0x07, 0x7F};
  const uint8_t fault[4] = {0xC3, 0x01, 0x07, 0x05};
  EXPECT_EQ(faultOf(ok, 4), 0);
  EXPECT_EQ(faultOf(fault, 4), 0xC3);
  // The two values on either side of the threshold: 191 is passed over, 192 is the first that
  // counts as a fault.
  const uint8_t edge[2] = {191, 192};
  EXPECT_EQ(faultOf(edge, 2), 192);
}

TEST(SerialPortTest, RefusesWhatIsNotASerialLine) {
  SerialPort port;
  EXPECT_FALSE(port.open("/nonexistent/ttyS9", kBaudRate));
  // This device opens without trouble, so the refusal comes from the terminal check after it. The
  // null path below is refused before any system call.
  EXPECT_FALSE(port.open("/dev/null", kBaudRate));
  EXPECT_FALSE(port.open(nullptr, kBaudRate));
  EXPECT_FALSE(port.isOpen());
  EXPECT_EQ(port.baudRate(), 0);
  uint8_t b = 0;
  // After failed opens the port must behave as closed: nothing written, nothing read and no speed
  // reported.
  EXPECT_FALSE(port.write(&b, 1));
  EXPECT_EQ(port.read(&b, 1), 0u);
}

TEST_F(WheelLineTest, TheLineRunsAt38400BaudAndRefusesOtherSpeedsItDoesNotKnow) {
  // The speed is read back from the terminal's settings, not from a value remembered by open().
  EXPECT_EQ(port_.baudRate(), 38400);
  SerialPort other;
  // The speed is looked up before the device is opened, so this attempt does not touch the line
  // that port_ holds.
  EXPECT_FALSE(other.open(board_.devicePath().c_str(), 12345));
}

TEST_F(WheelLineTest, TheBoardKeepsWhatTheCommandsSetAndAnswersStatus) {
  send(servoCommand(true));
  send(torqueCommand(-1, 24));
  send(makeCommand(kCMD_VISCOSITY, 12, 18));
  send(makeCommand(kCMD_VIBRATION, 120, 10));
  send(makeCommand(kCMD_STATUS, 0, 0));
  // All twenty bytes are waiting by now, so one call handles the five commands.
  EXPECT_EQ(board_.service(), 5u);
  const WheelBoardSimulator::Observed o = board_.observed();
  EXPECT_TRUE(o.servoOn);
  EXPECT_EQ(o.torque, -24);
  EXPECT_EQ(o.viscosity[0], 12);
  EXPECT_EQ(o.viscosity[1], 18);
  EXPECT_EQ(o.vibration[0], 120);
  EXPECT_EQ(o.vibration[1], 10);
  // Only the status command is answered, so exactly four bytes arrive: the state, the servo flag,
  // the last code and the count of good commands. The count is 5 because the status command is
  // counted before its own answer is made.
  EXPECT_EQ(readAll(), (std::vector<uint8_t>{kSTATE_READY, 1, kCMD_STATUS, 5}));
}

TEST_F(WheelLineTest, AnInjectedFaultIsReportedUntilASoftReset) {
  board_.injectFault(0xC5, true);
  // The report goes out without service(). The other three bytes are zero since no command has
  // been handled yet.
  EXPECT_EQ(readAll(), (std::vector<uint8_t>{0xC5, 0, 0, 0}));
  send(makeCommand(kCMD_STATUS, 0, 0));
  board_.service();
  EXPECT_EQ(readAll()[0], 0xC5);
  // The soft reset itself gets no answer, so the first byte read below belongs to the status
  // command after it.
  send(makeCommand(kCMD_SOFT_RESET, 0, 0));
  send(makeCommand(kCMD_STATUS, 0, 0));
  board_.service();
  EXPECT_EQ(readAll()[0], kSTATE_READY);
}

TEST_F(WheelLineTest, BrokenBytesAreCountedAndTheNextCommandIsFound) {
  const uint8_t junk[] = {0x01, 0x02, 0x80, 0x00};  // two stray bytes, then a command cut short
  ASSERT_TRUE(port_.write(junk, sizeof junk));
  Command bad = servoCommand(true);
  // Flips the lowest bit of the check byte, 1 to 0, and leaves the start byte whole.
  bad.bytes[3] ^= 0x01;
  send(bad);
  send(servoCommand(true));
  EXPECT_EQ(board_.service(), 1u);
  // The four: each stray byte, the short command when the next start byte cuts it off, and the
  // command with the wrong check byte.
  EXPECT_EQ(board_.observed().badCommands, 4u);
  EXPECT_TRUE(board_.observed().servoOn);
}

TEST_F(WheelLineTest, TheThreadAnswersWithoutServiceCalls) {
  ASSERT_TRUE(board_.start());
  send(makeCommand(kCMD_STATUS, 0, 0));
  std::vector<uint8_t> got;
  // At most 200 rounds of 5 ms, about a second, so a silent board fails the test instead of
  // hanging it. The answer may come in pieces, hence the gathering.
  for (int i = 0; i < 200 && got.size() < kStatusSize; ++i) {
    const std::vector<uint8_t> more = readAll();
    got.insert(got.end(), more.begin(), more.end());
    if (got.size() < kStatusSize) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  board_.stop();
  EXPECT_EQ(got.size(), kStatusSize);
}

TEST(WheelLineByName, TheSimulatedBoardAnswersOnItsOwnThread) {
  WheelLine line;
  if (!line.open(WheelLine::kSimulatedBoard, kBaudRate)) GTEST_SKIP() << "no pseudo-terminals here";
  EXPECT_TRUE(line.isSimulated());
  ASSERT_TRUE(line.port().isOpen());
  EXPECT_EQ(line.port().baudRate(), kBaudRate);
  const Command status = makeCommand(kCMD_STATUS, 0, 0);
  ASSERT_TRUE(line.port().write(status.bytes, kCommandSize));
  std::vector<uint8_t> got;
  for (int i = 0; i < 200 && got.size() < kStatusSize; ++i) {
    uint8_t buffer[64];
    const size_t n = line.port().read(buffer, sizeof buffer);
    got.insert(got.end(), buffer, buffer + n);
    if (got.size() < kStatusSize) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(got.size(), kStatusSize) << "one status answer, with no service calls from here";
  EXPECT_EQ(faultOf(got.data(), got.size()), 0);

  // Closing drops the simulated board along with the port, which is why both checks below turn
  // false.
  line.close();
  EXPECT_FALSE(line.port().isOpen());
  EXPECT_FALSE(line.isSimulated());
}

TEST(WheelLineByName, APathOpensThatLineAndABadOneLeavesItClosed) {
  // Declared before the line, so it outlives it. This board has no thread of its own: service()
  // must be called here.
  WheelBoardSimulator board;
  if (!board.open()) GTEST_SKIP() << "no pseudo-terminals here";
  WheelLine line;
  ASSERT_TRUE(line.open(board.devicePath().c_str(), kBaudRate));
  EXPECT_FALSE(line.isSimulated());
  EXPECT_EQ(line.port().path(), board.devicePath());
  const Command servo = servoCommand(true);
  ASSERT_TRUE(line.port().write(servo.bytes, kCommandSize));
  board.service();
  EXPECT_TRUE(board.observed().servoOn) << "the bytes reach the board on that line";

  struct Row {
    const char* name;
    const char* path;
    int32_t baud;
  };
  const Row rows[] = {
      {"no such device", "/nonexistent/ttyS0", kBaudRate},
      {"not a serial line", "/dev/null", kBaudRate},
      {"a speed the line does not know", WheelLine::kSimulatedBoard, 1234},
      {"no name", nullptr, kBaudRate},
  };
  // The same line is used throughout. The first row also shows that a failed open gives up the
  // good line held before it.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_FALSE(line.open(r.path, r.baud));
    EXPECT_FALSE(line.port().isOpen());
    EXPECT_FALSE(line.isSimulated()) << "a board that cannot be reached is not kept running";
  }
}

// A board on its own thread in a running game is never asked for its record: what it keeps of
// the bytes and commands received stays within its limits, the newest kept, the rest counted.
TEST_F(WheelLineTest, TheRecordKeepsTheNewestBytesAndCommandsWithinItsLimits) {
  constexpr size_t kExtra = 100;
  // 16384 + 100 = 16484 commands are 65936 bytes, 400 more than the byte limit, so both records
  // overflow in one run.
  const size_t total = WheelBoardSimulator::kKeptCommands + kExtra;
  std::vector<Command> sent;
  std::vector<uint8_t> wire;
  for (size_t i = 0; i < total; ++i) {
    // The index is split into two seven-bit digits: 300 gives 44 and 2. Values repeat only after
    // 16384 commands, so no two kept commands are alike and a record shifted by one would show.
    sent.push_back(makeCommand(kCMD_VISCOSITY, static_cast<int32_t>(i % 128), static_cast<int32_t>(i / 128 % 128)));
    wire.insert(wire.end(), sent.back().bytes, sent.back().bytes + kCommandSize);
  }
  // In pieces the line's buffer takes, each read by the board before the next goes.
  constexpr size_t kPiece = 1024;
  for (size_t at = 0; at < wire.size(); at += kPiece) {
    const size_t n = wire.size() - at < kPiece ? wire.size() - at : kPiece;
    ASSERT_TRUE(port_.write(wire.data() + at, n));
    // Waits on the byte count, since one service() call need not see the whole piece. The sleep
    // comes only when no command was completed.
    for (int i = 0; i < 2000 && board_.observed().receivedBytes < at + n; ++i) {
      if (board_.service() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(board_.observed().receivedBytes, at + n);
  }
  ASSERT_GT(wire.size(), WheelBoardSimulator::kKeptBytes);
  const WheelBoardSimulator::Observed seen = board_.observed();
  EXPECT_EQ(seen.commands, total);
  EXPECT_EQ(seen.droppedCommands, kExtra);
  EXPECT_EQ(seen.droppedBytes, wire.size() - WheelBoardSimulator::kKeptBytes);
  const std::vector<uint8_t> kept = board_.takeReceived();
  EXPECT_TRUE(kept == std::vector<uint8_t>(wire.end() - WheelBoardSimulator::kKeptBytes, wire.end()))
      << "the newest " << WheelBoardSimulator::kKeptBytes << " bytes";
  const std::vector<Command> commands = board_.takeCommands();
  ASSERT_EQ(commands.size(), WheelBoardSimulator::kKeptCommands);
  for (size_t i = 0; i < commands.size(); ++i) {
    // The oldest hundred are gone, so the first one kept is sent[100].
    ASSERT_EQ(bytesOf(commands[i]), bytesOf(sent[kExtra + i])) << i;
  }

  // Smaller limits: three commands, the last two kept, and the last eight bytes.
  board_.setKeptLimits(8, 2);
  for (int32_t v = 1; v <= 3; ++v) send(makeCommand(kCMD_VIBRATION, v, v));
  // receivedBytes counts from open() and is not reset by the take calls, so the three new commands
  // add 12 to the earlier total.
  for (int i = 0; i < 2000 && board_.observed().receivedBytes < wire.size() + 12; ++i) {
    if (board_.service() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const std::vector<Command> lastTwo = board_.takeCommands();
  ASSERT_EQ(lastTwo.size(), 2u);
  EXPECT_EQ(bytesOf(lastTwo[0]), bytesOf(makeCommand(kCMD_VIBRATION, 2, 2)));
  EXPECT_EQ(bytesOf(lastTwo[1]), bytesOf(makeCommand(kCMD_VIBRATION, 3, 3)));
  std::vector<uint8_t> lastBytes = bytesOf(makeCommand(kCMD_VIBRATION, 2, 2));
  const std::vector<uint8_t> third = bytesOf(makeCommand(kCMD_VIBRATION, 3, 3));
  lastBytes.insert(lastBytes.end(), third.begin(), third.end());
  EXPECT_EQ(board_.takeReceived(), lastBytes);
}
