// The serial force-feedback driver against the simulated wheel board on a pseudo-terminal:
// exact command bytes, the line's speed, the start-up schedule with and without a fault, the
// board's reports, and closing and reopening the line.
#include "cabinet/wheel/WheelBoardSimulator.h"
#include "cabinet/wheel/WheelProtocol.h"
#include "game/input/FeedbackSCI.h"
#include "game/tests/input/InputFixture.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <vector>

using arcade::wheel::Command;
using arcade::wheel::WheelBoardSimulator;

namespace {

// Each test makes its driver after SetUp, so the driver opens the path set there. The board takes
// bytes off the line when service() is called, so a test must service it between a command and the
// check of what it did.
class FeedbackSCITest : public input_test::InputFixture {
protected:
  void SetUp() override {
    InputFixture::SetUp();
    // A skip in SetUp keeps the test body from running, while TearDown still puts the statics
    // back.
    if (!board_.open()) GTEST_SKIP() << "no pseudo-terminals here";
    cFeedbackSCI::setDevicePath(board_.devicePath().c_str());
  }

  // The bytes the board received since the last call.
  std::vector<uint8_t> received() {
    // Bytes the driver has just written still wait on the pseudo-terminal until the board is
    // serviced.
    board_.service();
    return board_.takeReceived();
  }
  // Steps the start-up in 100 ms steps from..to, letting the board answer between steps.
  // The first elapsed time at which initPolling reported done, or -1.
  static long runStartUp(cFeedbackSCI& ff, WheelBoardSimulator& board, long from, long to) {
    // Both ends are polled, and the time found is only as fine as the 100 ms step: 22,000 is met
    // exactly from 1,000 or from 1,600.
    for (long t = from; t <= to; t += 100) {
      const bool done = ff.initPolling(t);
      // Serviced after the poll, the board has its answer on the line before the next one.
      board.service();
      if (done) return t;
    }
    return -1;
  }

  WheelBoardSimulator board_;
};

std::vector<uint8_t> cmd(std::initializer_list<uint8_t> b) { return std::vector<uint8_t>(b); }

}  // namespace

TEST_F(FeedbackSCITest, TheLineRunsAt38400Baud) {
  cFeedbackSCI ff;
  ASSERT_TRUE(ff.isOpen());
  EXPECT_EQ(ff.getBaudRate(), 38400);
  // Read back independently of the driver, from the line itself.
  const int fd = ::open(board_.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  termios tio{};
  // The settings belong to the terminal, not to one descriptor, so this second opening sees what
  // the driver set.
  ASSERT_EQ(::tcgetattr(fd, &tio), 0);
  EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B38400));
  EXPECT_EQ(::cfgetispeed(&tio), static_cast<speed_t>(B38400));
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  // Canonical mode would hold bytes back until a line end, and echo would send the board's own
  // bytes back to it.
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u) << "raw";
  ::close(fd);
}

TEST_F(FeedbackSCITest, ServoBytes) {
  cFeedbackSCI ff;
  EXPECT_FALSE(ff.isServoOn()) << "made with the servo off";
  EXPECT_TRUE(received().empty()) << "and nothing sent";
  ff.servoOn();
  // The last byte is the exclusive-or of the first three without its top bit: 128 ^ 0 ^ 1 = 129,
  // which leaves 1.
  EXPECT_EQ(received(), cmd({128, 0, 1, 1}));
  EXPECT_TRUE(ff.isServoOn());
  EXPECT_TRUE(board_.observed().servoOn);
  ff.servoOff();
  EXPECT_EQ(received(), cmd({128, 0, 0, 0}));
  EXPECT_FALSE(ff.isServoOn());
}

TEST_F(FeedbackSCITest, TorqueBytes) {
  struct Row {
    TQ_DIR dir;
    int power;
    std::vector<uint8_t> bytes;
  };
  // v = 128 + dir * power; bytes 0x80 | (4 + v / 32768), v / 128, v mod 128, check.
  const Row rows[] = {
      {TQ_DIR_POSITIVE, 0, {0x84, 0x01, 0x00, 0x05}},    // v 128
      {TQ_DIR_NEGATIVE, 0, {0x84, 0x01, 0x00, 0x05}},    // v 128
      {TQ_DIR_POSITIVE, 24, {0x84, 0x01, 0x18, 0x1D}},   // v 152
      {TQ_DIR_NEGATIVE, 24, {0x84, 0x00, 0x68, 0x6C}},   // v 104
      {TQ_DIR_POSITIVE, 100, {0x84, 0x01, 0x64, 0x61}},  // v 228
      {TQ_DIR_NEGATIVE, 100, {0x84, 0x00, 0x1C, 0x18}},  // v 28
  };
  cFeedbackSCI ff;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.power * r.dir);
    ff.addTorque(r.dir, r.power);
    // This call services the board and empties its bytes, so each row compares one command alone
    // and the torque read next is already the new one.
    EXPECT_EQ(received(), r.bytes);
    EXPECT_EQ(board_.observed().torque, r.dir * r.power);
  }
}

TEST_F(FeedbackSCITest, TheOtherEffectsFollowTheCommandTable) {
  cFeedbackSCI ff;
  ff.setViscosity(12, 18);
  ff.addVibration(120, 10);
  ff.centering();
  ff.SetRequest_(0x1234);
  ff.BaseCenter_();
  ff.setNStest(3);
  ff.SetDummy_();
  board_.service();
  // A copy of the state at this moment; the checks after the effects are set to zero must ask the
  // board again.
  const WheelBoardSimulator::Observed o = board_.observed();
  EXPECT_EQ(o.viscosity[0], 12);
  EXPECT_EQ(o.viscosity[1], 18);
  EXPECT_EQ(o.vibration[0], 120);
  EXPECT_EQ(o.vibration[1], 10);
  EXPECT_EQ(o.centerings, 1u);
  // 0x1234 is below 0x4000, so the 14-bit mask leaves it whole.
  EXPECT_EQ(o.request, 0x1234 & 0x3FFF);
  EXPECT_EQ(o.baseCenters, 1u);
  EXPECT_EQ(o.springTest, 3);
  // One command for each of the seven driver calls above.
  EXPECT_EQ(o.commands, 7u);
  EXPECT_EQ(o.badCommands, 0u);
  // The request was answered: a status without a fault.
  EXPECT_EQ(ff.GetRecv_(), 0);
  ff.addVibration(0, 0);
  ff.setViscosity(0, 0);
  board_.service();
  EXPECT_EQ(board_.observed().vibration[0], 0);
  EXPECT_EQ(board_.observed().viscosity[0], 0);
}

TEST_F(FeedbackSCITest, StartUpIsDoneAt22000MsWithoutAFault) {
  cFeedbackSCI ff;
  EXPECT_FALSE(ff.initPolling(0));
  EXPECT_FALSE(ff.initPolling(999));
  EXPECT_TRUE(received().empty()) << "nothing before 1,000 ms";
  EXPECT_EQ(runStartUp(ff, board_, 1000, 50000), 22000);
  // Equal to the answers the board counts below: neither status was lost on the line.
  EXPECT_EQ(ff.getStatusReads(), 2);
  EXPECT_FALSE(ff.isFaultReported());
  EXPECT_TRUE(ff.initPolling(22001)) << "and stays done";
  const WheelBoardSimulator::Observed o = board_.observed();
  EXPECT_EQ(o.softResets, 1u);
  EXPECT_EQ(o.statusAnswers, 2u);
  EXPECT_EQ(o.torqueCommands, 3u);
  EXPECT_EQ(o.badCommands, 0u);
  EXPECT_FALSE(o.servoOn) << "the start-up leaves the servo off";
}

TEST_F(FeedbackSCITest, StartUpAfterAFaultRunsAgainAndIsDoneAt41000Ms) {
  cFeedbackSCI ff;
  // Stops at 1,500 ms, once the soft reset due at 1,000 ms has gone out and been serviced.
  EXPECT_EQ(runStartUp(ff, board_, 0, 1500), -1);
  board_.injectFault(0xC4, false);  // after the board's soft reset, which would clear it
  EXPECT_EQ(runStartUp(ff, board_, 1600, 21900), -1);
  EXPECT_TRUE(ff.isFaultReported());
  EXPECT_FALSE(ff.initPolling(22000)) << "not done at 22,000 ms after a fault";
  EXPECT_EQ(runStartUp(ff, board_, 22000, 60000), 41000);
  EXPECT_EQ(board_.observed().softResets, 2u) << "the sequence ran again from 20,000 ms";
  // Two status reads in each of the two runs.
  EXPECT_EQ(ff.getStatusReads(), 4);
}

TEST_F(FeedbackSCITest, ALargeJumpStillRunsEveryStepInOrder) {
  cFeedbackSCI ff;
  // The board is not serviced while this one call runs the whole table, so no status can come back
  // to report a fault, and the start-up is done at once.
  EXPECT_TRUE(ff.initPolling(30000));
  board_.service();
  const std::vector<Command> commands = board_.takeCommands();
  ASSERT_EQ(commands.size(), 12u) << "every command step of the table";
  // The first byte of a command is its number with the top bit set: the soft reset goes out as
  // 0x88.
  EXPECT_EQ(commands.front().bytes[0], 0x80 | arcade::wheel::kCMD_SOFT_RESET);
  EXPECT_EQ(commands.back().bytes[0], 0x80 | arcade::wheel::kCMD_SERVO);
}

TEST_F(FeedbackSCITest, AStatusOfTheWrongLengthIsIgnored) {
  board_.setStatusLength(3);
  cFeedbackSCI ff;
  EXPECT_EQ(runStartUp(ff, board_, 0, 1500), -1);
  board_.injectFault(0xD0, false);
  EXPECT_EQ(runStartUp(ff, board_, 1600, 50000), 22000) << "a fault nobody could read is no fault";
  EXPECT_EQ(ff.getStatusReads(), 0);
  ff.SetRequest_(1);
  board_.service();
  EXPECT_EQ(ff.GetRecv_(), 0);
  // A status of five bytes is dropped just as one of three is.
  board_.setStatusLength(5);
  ff.SetRequest_(1);
  board_.service();
  EXPECT_EQ(ff.GetRecv_(), 0);
}

TEST_F(FeedbackSCITest, GetRecvReportsAFaultOnce) {
  cFeedbackSCI ff;
  // With no status waiting the result is 0, the same as for a status without a fault.
  EXPECT_EQ(ff.GetRecv_(), 0);
  // With true the status is on the line at once: the next call reads it with no request sent and
  // no service() between.
  board_.injectFault(0xC1, true);
  EXPECT_EQ(ff.GetRecv_(), 0xC1);
  EXPECT_EQ(ff.GetRecv_(), 0);
}

TEST_F(FeedbackSCITest, TheAdvancedTestPassesOrFails) {
  cFeedbackSCI ff;
  ff.InitAdvTest_();
  // The test is polled: 0 while the answer is awaited, then 1 for a pass or -1 for a fault.
  EXPECT_EQ(ff.ExecAdvTest_(), 0) << "no answer yet";
  board_.service();
  EXPECT_EQ(ff.ExecAdvTest_(), 1);
  // With false the fault waits on the board until the next request asks for the status.
  board_.injectFault(0xC9, false);
  ff.InitAdvTest_();
  board_.service();
  EXPECT_EQ(ff.ExecAdvTest_(), -1);
}

TEST_F(FeedbackSCITest, CloseAndReopen) {
  // Held by pointer so that the driver can be destroyed, and the line closed, in the middle of the
  // test.
  auto ff = std::make_unique<cFeedbackSCI>();
  EXPECT_FALSE(ff->initPolling(500));
  ff->servoOn();
  ff->addTorque(TQ_DIR_POSITIVE, 24);
  board_.service();
  ASSERT_TRUE(board_.observed().servoOn);
  ff.reset();  // as the force-feedback test page does
  board_.service();
  EXPECT_FALSE(board_.observed().servoOn) << "the driver let the servo go";
  // Drops the first driver's bytes, so that the exact comparison below sees the second driver's
  // alone.
  board_.takeReceived();

  auto again = std::make_unique<cFeedbackSCI>();
  ASSERT_TRUE(again->isOpen());
  EXPECT_EQ(again->getBaudRate(), 38400);
  EXPECT_FALSE(again->isServoOn());
  // The first driver's progress is not carried over: the step due at 1,000 ms is run again, late,
  // by this poll.
  EXPECT_FALSE(again->initPolling(1500)) << "the start-up begins again";
  again->servoOn();
  EXPECT_EQ(received(), cmd({0x88, 0x00, 0x00, 0x08, 128, 0, 1, 1})) << "soft reset at 1,000 ms, then servo on";
  EXPECT_EQ(runStartUp(*again, board_, 1600, 50000), 22000);
}

TEST_F(FeedbackSCITest, WithoutALineNothingIsSentAndTheStartUpEndsOnTime) {
  cFeedbackSCI::setDevicePath("/nonexistent/ttyS0");
  cFeedbackSCI ff;
  EXPECT_FALSE(ff.isOpen());
  EXPECT_EQ(ff.getBaudRate(), 0);
  ff.servoOn();
  ff.addTorque(TQ_DIR_NEGATIVE, 50);
  EXPECT_EQ(ff.GetRecv_(), 0);
  // Without a line no status is read, so the schedule runs on the elapsed time alone, to the
  // millisecond.
  EXPECT_FALSE(ff.initPolling(21999));
  EXPECT_TRUE(ff.initPolling(22000));
}

TEST_F(FeedbackSCITest, TheDevicePathSetting) {
  // A null path drops the one set by the fixture, so the environment variable is asked next and
  // the built-in default last.
  cFeedbackSCI::setDevicePath(nullptr);
  ::unsetenv("VANTOR_WHEEL_SERIAL");
  EXPECT_STREQ(cFeedbackSCI::getDevicePath(), "/dev/ttyS0");
  ::setenv("VANTOR_WHEEL_SERIAL", "/dev/ttyUSB3", 1);
  // The variable is read anew at this call, not kept from the first.
  EXPECT_STREQ(cFeedbackSCI::getDevicePath(), "/dev/ttyUSB3");
  cFeedbackSCI::setDevicePath("/dev/ttyS1");
  // A path set by the program wins over the variable, which still holds its value here.
  EXPECT_STREQ(cFeedbackSCI::getDevicePath(), "/dev/ttyS1");
  ::unsetenv("VANTOR_WHEEL_SERIAL");

  // "sim" runs the simulated board inside the driver.
  cFeedbackSCI::setDevicePath("sim");
  cFeedbackSCI ff;
  ASSERT_TRUE(ff.isOpen());
  EXPECT_EQ(ff.getBaudRate(), 38400);
  long doneAt = -1;
  // The elapsed time is made up, 500 ms a step, so 22,000 ms pass in 45 polls; the short sleep is
  // real time for the board's thread.
  for (long t = 0; t <= 23000 && doneAt < 0; t += 500) {
    if (ff.initPolling(t)) doneAt = t;
    ::usleep(1000);  // the board answers on its own thread
  }
  EXPECT_EQ(doneAt, 22000);
  EXPECT_FALSE(ff.isFaultReported());
}
