// The input service: the key table, the port-1 keyboard word, edges and repeat, the mouse, and
// port 2 fed by js_event records through a FIFO.
#include "engine/system/Interface.h"

#include <X11/keysym.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/window/Joystick.h"
#include "engine/tests/FakeGame.h"
#include "platform/tests/TempDir.h"

namespace {

// Gives each test an input service with nothing held, since _sInterface is static and would carry
// keys, waiting presses and settings from one test to the next. Tests put events in through press,
// release and the mouse handlers, call frame to run execute once, and then ask what that frame
// saw. The joystick path is set after the reset, so port 2 stays at zero unless a test supplies a
// device.
class InterfaceTest : public ::testing::Test {
protected:
  void SetUp() override {
    fake::resetEngine();
    // No joystick unless a test gives one.
    _sInterface::setJoystickPath("/nonexistent/js0");
  }
  void TearDown() override { fake::resetEngine(); }

  // The symbol comes first here but second in onKeyPress, so a test that does not care about the
  // physical key can leave the keycode out. With keycode 0 several symbols can be held at once.
  static void press(unsigned long keysym, unsigned keycode = 0) { _sInterface::onKeyPress(keycode, keysym); }
  static void release(unsigned long keysym, unsigned keycode = 0) { _sInterface::onKeyRelease(keycode, keysym); }
  static void frame() { _sInterface::execute(); }
};

}  // namespace

// The key table is kept by symbol, but the press and the release of one key may report different
// symbols. Clearing only the released one would leave 'A' held after Shift was let go first.
TEST_F(InterfaceTest, LettersAreEnteredUnderTheSymbolPressedAndReleaseClearsBothCases) {
  press('A', 38);  // with Shift or Caps Lock the press reports the capital
  EXPECT_TRUE(_sInterface::checkKeyboardSts('A'));
  EXPECT_FALSE(_sInterface::checkKeyboardSts('a'));
  release('a', 38);  // Shift let go first: the release reports the small letter
  EXPECT_FALSE(_sInterface::checkKeyboardSts('A'));
  EXPECT_FALSE(_sInterface::checkKeyboardSts('a'));

  press('a', 38);
  EXPECT_TRUE(_sInterface::checkKeyboardSts('a'));
  EXPECT_FALSE(_sInterface::checkKeyboardSts('A'));
  release('A', 38);
  EXPECT_FALSE(_sInterface::checkKeyboardSts('a'));
}

// The exclamation mark and the 1 are not two cases of one letter, so the release can find the
// entry only through the shared keycode 10. Otherwise XK_exclam would stay held.
TEST_F(InterfaceTest, ReleaseClearsTheSymbolTheKeyEnteredEvenWhenShiftChanged) {
  press(XK_exclam, 10);  // Shift+1
  release(XK_1, 10);     // Shift already up
  EXPECT_FALSE(_sInterface::checkKeyboardSts(XK_exclam));
  EXPECT_FALSE(_sInterface::checkKeyboardSts(XK_1));
}

// 0x10000 is the last symbol with an entry. Larger ones have to be turned away in the press and in
// both checks before they serve as an index; ~0ul tries the largest.
TEST_F(InterfaceTest, KeysymsAboveTheTableReadFalse) {
  press(0x10000);
  EXPECT_TRUE(_sInterface::checkKeyboardSts(0x10000));
  press(0x1000041);  // a Unicode keysym: no entry, and no write outside the table
  EXPECT_FALSE(_sInterface::checkKeyboardSts(0x1000041));
  EXPECT_FALSE(_sInterface::checkKeyboardSts(0x10001));
  frame();
  EXPECT_FALSE(_sInterface::checkKeyboardTrg(0x10001));
  EXPECT_FALSE(_sInterface::checkKeyboardTrg(~0ul));
}

// checkKeyboardSts follows the events at once, while checkKeyboardTrg changes only when execute
// runs. A trigger therefore lasts one whole frame, whatever moment the key was pressed.
TEST_F(InterfaceTest, KeyboardTriggerIsTheFrameInWhichTheKeyWentDown) {
  press('O');
  EXPECT_FALSE(_sInterface::checkKeyboardTrg('O'));  // not before the frame sees it
  frame();
  EXPECT_TRUE(_sInterface::checkKeyboardTrg('O'));
  frame();
  EXPECT_FALSE(_sInterface::checkKeyboardTrg('O'));
  EXPECT_TRUE(_sInterface::checkKeyboardSts('O'));
  press('O');  // the server's repeat of a held key
  frame();
  EXPECT_FALSE(_sInterface::checkKeyboardTrg('O'));
  // Let go and pressed again between two frames: a frame with the key up, then its new press.
  release('O');
  press('O');
  frame();
  EXPECT_FALSE(_sInterface::checkKeyboardTrg('O'));
  frame();
  EXPECT_TRUE(_sInterface::checkKeyboardTrg('O'));
}

// By the time the frame runs the key is up again, so checkKeyboardSts reads false while the
// trigger and the port word still report the tap. The next frame then gives its release edge.
TEST_F(InterfaceTest, KeyTappedBetweenTwoFramesIsSeenForOneFrame) {
  press(XK_Escape);
  release(XK_Escape);
  frame();
  EXPECT_TRUE(_sInterface::checkKeyboardTrg(XK_Escape));
  EXPECT_FALSE(_sInterface::checkKeyboardSts(XK_Escape));
  EXPECT_TRUE(_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE));
  frame();
  EXPECT_FALSE(_sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE));
  EXPECT_TRUE(_sInterface::checkRelOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE));
}

// Every press is an edge of the port word of its own, however the presses fall between the
// frames: taps between two frames in a row, a tap in the frame after a hold, a key let go and
// pressed again between two frames, and two taps between the same two frames. Each press shows
// as a frame with the key down after a frame with it up; nothing is shown twice. The key table
// (held, or tapped this frame) reads the same frames as the word.
TEST_F(InterfaceTest, EveryPressIsAnEdgeHoweverThePressesFallBetweenFrames) {
  struct Case {
    const char* name;
    // Per frame, what happens before it: 'p' press, 'r' release, in order; '.' nothing.
    std::vector<std::string> before;
    std::string word;  // per frame: '1' the key's bit set, '0' clear
  };
  // With "prpr" the first frame shows the first tap, the second the key up, the third the second
  // tap: 1010. Taps before three frames in a row come faster than one every two frames, so they
  // wait their turn and the last one shows in frame five: 10101. The word needs one digit for each
  // entry of before, as the loop indexes both with f.
  const Case cases[] = {
      {"a tap between two frames", {"pr", ".", "."}, "100"},
      {"taps between frames in a row", {"pr", "pr", "pr", ".", "."}, "10101"},
      {"a tap after a hold", {"p", ".", "rpr", ".", "."}, "11010"},
      {"let go and pressed again", {"p", ".", "rp", ".", "r", "."}, "110100"},
      {"two taps between the same frames", {"prpr", ".", ".", "."}, "1010"},
      // The hold's press comes after the tap's, as a press of its own though let go by then.
      {"a hold, then a tap and a short hold", {"p", "rpr", "p", "r", "."}, "10101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Presses still waiting from the previous case would otherwise show up in this one.
    _sInterface::resetForTest();
    std::string word, edges, expectedEdges, table;
    char last = '0';
    for (size_t f = 0; f < c.before.size(); ++f) {
      for (char e : c.before[f]) {
        if (e == 'p') press(XK_Left, 113);
        if (e == 'r') release(XK_Left, 113);
      }
      frame();
      word += _sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_LEFT) ? '1' : '0';
      edges += _sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_LEFT) ? '1' : '0';
      // Either answer counts as down: a tap already let go is seen only by the trigger, and a key
      // held past its first frame only by checkKeyboardSts.
      table += _sInterface::checkKeyboardSts(XK_Left) || _sInterface::checkKeyboardTrg(XK_Left) ? '1' : '0';
      // An edge is a 1 after a 0. last starts as '0', so a press in the very first frame counts.
      expectedEdges += c.word[f] == '1' && last == '0' ? '1' : '0';
      last = c.word[f];
    }
    EXPECT_EQ(word, c.word);
    EXPECT_EQ(edges, expectedEdges);
    EXPECT_EQ(table, c.word) << "the key table reads as the port's word";
    // Counting the 'p' ties the edges to the input and not just to the word written in the table:
    // a press lost or merged with another leaves fewer edges than presses.
    long presses = 0;
    for (const std::string& b : c.before) presses += std::count(b.begin(), b.end(), 'p');
    EXPECT_EQ(std::count(edges.begin(), edges.end(), '1'), presses) << "one edge a press";
  }
}

TEST_F(InterfaceTest, KeyboardWordFromHeldKeys) {
  struct Case {
    std::vector<unsigned long> keys;
    uint32_t expected;
  };
  // The expected words are sums of key bits: Down 0x2 and Right 0x8 give 0xA, Control 0x80 and
  // Shift 0x100 give 0x180. Of two opposite arrows Up and Left win, so the word does not carry
  // both directions. Keypad keys share the bits of their main counterparts, and a letter sets the
  // same bit in either case.
  const Case cases[] = {
      {{}, 0},
      {{XK_Up}, 0x1},
      {{XK_KP_Down}, 0x2},
      {{XK_Left}, 0x4},
      {{XK_KP_Right}, 0x8},
      {{XK_Up, XK_Down}, 0x1},  // opposite pair: one reported
      {{XK_KP_Up, XK_Down}, 0x1},
      {{XK_Left, XK_Right}, 0x4},
      {{XK_Down, XK_Right}, 0xA},
      {{XK_Escape, XK_Return, XK_space}, 0x70},
      {{XK_KP_Enter}, 0x20},
      {{XK_Control_L}, 0x80},
      {{XK_Control_R, XK_Shift_R}, 0x180},
      {{XK_Tab}, 0x200},
      {{XK_ISO_Left_Tab}, 0x200},  // Tab with Shift held
      {{XK_BackSpace, XK_Alt_L}, 0xC00},
      {{XK_Insert, XK_Delete}, 0x3000},
      {{XK_Prior, XK_Next}, 0xC000},
      {{XK_Home, XK_End}, 0x30000},
      {{XK_KP_Home, XK_KP_End, XK_KP_Prior, XK_KP_Next, XK_KP_Insert, XK_KP_Delete}, 0x3F000},
      {{'z', 'x', 'c', 'v', 'b', 'q'}, 0xFC0000},
      {{'Z', 'X', 'C', 'V', 'B', 'Q'}, 0xFC0000},
      {{'a', 'w', '1'}, 0},  // keys without a bit
      {{XK_F1}, 0x1000000},
      {{XK_F2, XK_F3, XK_F4}, 0xE000000},
      {{XK_F5}, 0x10000000},
      {{XK_F6}, 0},
  };
  for (const Case& c : cases) {
    // The keys of a case are not released, so the reset has to let them go.
    _sInterface::resetForTest();
    for (const unsigned long k : c.keys) press(k);
    frame();
    EXPECT_EQ(_sInterface::getStatus(0), c.expected)
        << "keys: " << c.keys.size() << " first " << std::hex << (c.keys.empty() ? 0 : c.keys[0]);
    // Port 1 also carries the mouse buttons. With none down, the word built from the keys alone
    // must equal the port's.
    EXPECT_EQ(_sInterface::buildKeyboardWord(), c.expected);
  }
}

// The trigger fires in frame 1 only. The repeat fires in frame 1 too, then from frame 30 every 4
// frames: 30, 34, 38, 42, with 46 already beyond the loop.
TEST_F(InterfaceTest, EdgesAndRepeatOfAHeldButton) {
  press(XK_Right);
  std::vector<int> triggers;
  std::vector<int> repeats;
  for (int f = 1; f <= 45; ++f) {
    frame();
    EXPECT_TRUE(_sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_RIGHT));
    EXPECT_FALSE(_sInterface::checkStsOff(_sInterface::kPORT_1, _sInterface::kKEY_RIGHT));
    if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_RIGHT)) triggers.push_back(f);
    if (_sInterface::checkRepOn(_sInterface::kPORT_1, _sInterface::kKEY_RIGHT)) repeats.push_back(f);
    EXPECT_FALSE(_sInterface::checkRelOn(_sInterface::kPORT_1, _sInterface::kKEY_RIGHT));
  }
  EXPECT_EQ(triggers, (std::vector<int>{1}));
  EXPECT_EQ(repeats, (std::vector<int>{1, 30, 34, 38, 42}));

  release(XK_Right);
  // The first frame with the key up gives the release edge and ends the repeat; the second gives
  // no edge any more.
  frame();
  EXPECT_TRUE(_sInterface::checkRelOn(_sInterface::kPORT_1, _sInterface::kKEY_RIGHT));
  EXPECT_TRUE(_sInterface::checkStsOff(_sInterface::kPORT_1, _sInterface::kKEY_RIGHT));
  EXPECT_FALSE(_sInterface::checkRepOn(_sInterface::kPORT_1, _sInterface::kKEY_RIGHT));
  frame();
  EXPECT_FALSE(_sInterface::checkRelOn(_sInterface::kPORT_1, _sInterface::kKEY_RIGHT));

  // Holding again starts the count again.
  press(XK_Right);
  repeats.clear();
  for (int f = 1; f <= 31; ++f) {
    frame();
    if (_sInterface::checkRepOn(_sInterface::kPORT_1, _sInterface::kKEY_RIGHT)) repeats.push_back(f);
  }
  EXPECT_EQ(repeats, (std::vector<int>{1, 30}));
}

// The first number is the frame of the second repeat, the other the distance between those that
// follow: 5 and 2 give 1, 5, 7, 9, and the next would be 11.
TEST_F(InterfaceTest, RepeatSettingChangesTheCadence) {
  _sInterface::setRepeat(5, 2);
  press(XK_Left);
  std::vector<int> repeats;
  for (int f = 1; f <= 10; ++f) {
    frame();
    if (_sInterface::checkRepOn(_sInterface::kPORT_1, _sInterface::kKEY_LEFT)) repeats.push_back(f);
  }
  EXPECT_EQ(repeats, (std::vector<int>{1, 5, 7, 9}));
}

// Edges are taken from the port word after one of two opposite arrows has been dropped, not from
// the keys themselves. That is why Down gives a release edge while its key is still held.
TEST_F(InterfaceTest, SwitchingBetweenOppositeArrowsGivesEdges) {
  press(XK_Down);
  frame();
  EXPECT_TRUE(_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_DOWN));
  press(XK_Up);  // both held: Up is reported, Down counts as released
  frame();
  EXPECT_TRUE(_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_UP));
  EXPECT_TRUE(_sInterface::checkRelOn(_sInterface::kPORT_1, _sInterface::kKEY_DOWN));
  EXPECT_FALSE(_sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_DOWN));
}

// The check functions choose ports by bit, while getStatus takes an index from 0, so port 1 is
// getStatus(0).
TEST_F(InterfaceTest, PortMasksSelectThePorts) {
  press(XK_Up);
  frame();
  EXPECT_TRUE(_sInterface::checkStsOn(_sInterface::kPORT_1, 0x1));
  EXPECT_FALSE(_sInterface::checkStsOn(_sInterface::kPORT_2, 0x1));
  // With several ports in the mask one match is enough: Up is down on port 1 only. The cast is
  // needed because joining two enumerators with | gives an integer.
  EXPECT_TRUE(
      _sInterface::checkStsOn(static_cast<_sInterface::PORT_NUMBER>(_sInterface::kPORT_1 | _sInterface::kPORT_2), 0x1));
  EXPECT_TRUE(_sInterface::checkStsOff(
      static_cast<_sInterface::PORT_NUMBER>(_sInterface::kPORT_3 | _sInterface::kPORT_5), 0xFFFFFFFFul));
  // An empty button mask is not on even while a key is held, and an index outside the ports reads
  // 0.
  EXPECT_FALSE(_sInterface::checkStsOn(_sInterface::kPORT_1, 0));
  EXPECT_EQ(_sInterface::getStatus(5), 0u);
  EXPECT_EQ(_sInterface::getStatus(-1), 0u);
}

// X sends key events to the window that has the focus, so a key let go elsewhere would stay held
// without onFocusLost.
TEST_F(InterfaceTest, FocusLossReleasesEverything) {
  press(XK_Shift_L);
  press('A');
  _sInterface::onMouseButton(1, true);
  _sInterface::onFocusLost();
  // Two frames, because a press let go before its frame can still be shown in the first.
  frame();
  frame();
  EXPECT_FALSE(_sInterface::checkKeyboardSts('A'));
  EXPECT_EQ(_sInterface::getStatus(0), 0u);
}

TEST_F(InterfaceTest, MousePositionMovementWheelAndButtons) {
  frame();
  EXPECT_EQ(_sInterface::getMousePosX(), 0);
  _sInterface::onMouseMove(10, 20);
  frame();
  EXPECT_EQ(_sInterface::getMousePosX(), 10);
  EXPECT_EQ(_sInterface::getMousePosY(), 20);
  EXPECT_EQ(_sInterface::getMouseVecX(), 0);  // the first position is no movement
  _sInterface::onMouseMove(12, 19);
  _sInterface::onMouseMove(15, 18);
  // Movement is the difference between two frames, not between two events: 10 to 15 gives 5, 20 to
  // 18 gives -2, and the stop at 12, 19 leaves no trace.
  frame();
  EXPECT_EQ(_sInterface::getMouseVecX(), 5);
  EXPECT_EQ(_sInterface::getMouseVecY(), -2);
  frame();
  EXPECT_EQ(_sInterface::getMouseVecX(), 0);
  EXPECT_EQ(_sInterface::getMouseVecY(), 0);

  // X reports the wheel as buttons 4 and 5. Two presses of 4 and one of 5 give 2 - 1 = 1, and the
  // release counts for nothing. The sum starts from zero in the next frame.
  _sInterface::onMouseButton(4, true);
  _sInterface::onMouseButton(4, false);
  _sInterface::onMouseButton(4, true);
  _sInterface::onMouseButton(5, true);
  frame();
  EXPECT_EQ(_sInterface::getMouseWheelVec(), 1);
  frame();
  EXPECT_EQ(_sInterface::getMouseWheelVec(), 0);

  _sInterface::onMouseButton(1, true);
  _sInterface::onMouseButton(3, true);
  _sInterface::onMouseButton(2, true);
  frame();
  // The three buttons fill the top three bits of the port 1 word, above the key bits. Letting
  // button 3 go takes 0x40000000 away and leaves 0xA0000000.
  EXPECT_EQ(_sInterface::getStatus(0), 0xE0000000u);
  _sInterface::onMouseButton(3, false);
  frame();
  EXPECT_EQ(_sInterface::getStatus(0), 0xA0000000u);
  EXPECT_TRUE(_sInterface::checkRelOn(_sInterface::kPORT_1, _sInterface::kMOUSE_RIGHT));
}

// Position, wheel and buttons that arrive while polling is off must not show in the frame, and the
// button must not reach the port word either.
TEST_F(InterfaceTest, MouseReadsZeroWhilePollingIsOff) {
  _sInterface::setMousePolling(false);
  _sInterface::onMouseMove(30, 40);
  _sInterface::onMouseButton(1, true);
  _sInterface::onMouseButton(4, true);
  frame();
  EXPECT_EQ(_sInterface::getMousePosX(), 0);
  EXPECT_EQ(_sInterface::getMousePosY(), 0);
  EXPECT_EQ(_sInterface::getMouseWheelVec(), 0);
  EXPECT_EQ(_sInterface::getStatus(0), 0u);
}

// Port 2: the joystick.

namespace {

// Builds one event as the Linux joystick device delivers it: the time in bytes 0 to 3, the value
// in 4 and 5, then type and number. The numbers keep the machine's own byte order.
std::vector<uint8_t> record(uint32_t time, int16_t value, uint8_t type, uint8_t number) {
  std::vector<uint8_t> bytes(8);
  std::memcpy(bytes.data(), &time, 4);
  std::memcpy(bytes.data() + 4, &value, 2);
  bytes[6] = type;
  bytes[7] = number;
  return bytes;
}

// Puts a FIFO in the place of the joystick device, so that a test can send records with send and
// make the device vanish by closing writer_. The base SetUp has to run first, since it sets a path
// that leads nowhere; this one then replaces it with the FIFO's.
class JoystickTest : public InterfaceTest {
protected:
  void SetUp() override {
    InterfaceTest::SetUp();
    ASSERT_TRUE(temp_.made());
    path_ = temp_.file("js0");
    ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
    // Read and write: the FIFO keeps a writer until the test closes it, as a device would.
    writer_ = open(path_.c_str(), O_RDWR | O_NONBLOCK);
    // A non-blocking open for writing alone would have failed here, as the engine opens the
    // reading end only in a later frame.
    ASSERT_GE(writer_, 0);
    _sInterface::setJoystickPath(path_.c_str());
  }
  void TearDown() override {
    // -1 marks a writer that the test has closed itself, so that it is not closed twice.
    if (writer_ >= 0) close(writer_);
    InterfaceTest::TearDown();
  }
  void send(const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(write(writer_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  const vantortest::TempDir temp_{"engine_js_"};
  std::string path_;
  int writer_ = -1;
};

}  // namespace

// Axis 0 runs left and right, axis 1 up and down. Both records are read in the same frame and
// their bits joined in one word.
TEST_F(JoystickTest, ButtonsAndAxesGiveThePortWord) {
  frame();  // opens the device
  send(record(1, 1, _sJoystickDevice::kEVENT_BUTTON, 0));
  send(record(2, -32767, _sJoystickDevice::kEVENT_AXIS, 0));
  frame();
  EXPECT_EQ(_sInterface::getStatus(1), 0x20u | _sInterface::kJOY_LEFT);
  EXPECT_TRUE(_sInterface::checkTrgOn(_sInterface::kPORT_2, 0x20));

  send(record(3, 0, _sJoystickDevice::kEVENT_BUTTON, 0));
  send(record(4, 20000, _sJoystickDevice::kEVENT_AXIS, 1));  // down
  send(record(5, 100, _sJoystickDevice::kEVENT_AXIS, 0));    // inside the dead zone
  frame();
  EXPECT_EQ(_sInterface::getStatus(1), static_cast<uint32_t>(_sInterface::kJOY_DOWN));
  EXPECT_TRUE(_sInterface::checkRelOn(_sInterface::kPORT_2, 0x20));
}

TEST_F(JoystickTest, ButtonTableAndItsSetting) {
  frame();
  const uint32_t expected[] = {0x20, 0x40000, 0x80000, 0x200000, 0x100000, 0x20000000, 0x40000000, 0x400, 0x800};
  // The release is sent after the check, so it is read together with the next button's press, and
  // each frame shows a single bit.
  for (uint8_t b = 0; b < 9; ++b) {
    send(record(0, 1, _sJoystickDevice::kEVENT_BUTTON, b));
    frame();
    EXPECT_EQ(_sInterface::getStatus(1), expected[b]) << "button " << int(b);
    send(record(0, 0, _sJoystickDevice::kEVENT_BUTTON, b));
  }
  frame();
  // Replaces the bit of one button in the table; button 12 now gives 0x10.
  _sInterface::setJoystickButtonBit(12, 0x10);
  send(record(0, 1, _sJoystickDevice::kEVENT_BUTTON, 12));
  frame();
  EXPECT_EQ(_sInterface::getStatus(1), 0x10u);
}

// A read may end inside a record. The first five bytes hold neither type nor number, so they are
// kept and nothing is applied until the other three arrive. The INIT flag does not change the
// result: button 1 gives 0x40000 as before.
TEST_F(JoystickTest, RecordsCutAcrossReadsAreJoined) {
  frame();
  const std::vector<uint8_t> r = record(7, 1, _sJoystickDevice::kEVENT_BUTTON | _sJoystickDevice::kEVENT_INIT, 1);
  send(std::vector<uint8_t>(r.begin(), r.begin() + 5));
  frame();
  EXPECT_EQ(_sInterface::getStatus(1), 0u);
  send(std::vector<uint8_t>(r.begin() + 5, r.end()));
  frame();
  EXPECT_EQ(_sInterface::getStatus(1), 0x40000u);
}

// Closing the only writer gives the reader an end of file. No release was sent for the button, so
// the port has to drop it by itself, or it would stay held.
TEST_F(JoystickTest, DeviceGoneGivesZeros) {
  frame();
  send(record(0, 1, _sJoystickDevice::kEVENT_BUTTON, 0));
  frame();
  ASSERT_EQ(_sInterface::getStatus(1), 0x20u);
  close(writer_);
  writer_ = -1;
  frame();
  EXPECT_EQ(_sInterface::getStatus(1), 0u);
  frame();
  EXPECT_EQ(_sInterface::getStatus(1), 0u);
}

TEST_F(JoystickTest, AxesAreReadFromThePortReaderAndCountTheOpens) {
  // The count may be above zero already, so the test compares it with its value at the start.
  const uint32_t before = _sInterface::getJoystickOpenCount();
  EXPECT_FALSE(_sInterface::isJoystickOpen());
  send(record(0, -1234, _sJoystickDevice::kEVENT_AXIS | _sJoystickDevice::kEVENT_INIT, 3));
  send(record(0, 32767, _sJoystickDevice::kEVENT_AXIS | _sJoystickDevice::kEVENT_INIT, 15));
  EXPECT_EQ(_sInterface::getJoystickAxis(3), 0) << "nothing changes before the frame";
  frame();  // opens the device and reads the state it reports at the open
  ASSERT_TRUE(_sInterface::isJoystickOpen());
  EXPECT_EQ(_sInterface::getJoystickOpenCount(), before + 1);
  EXPECT_EQ(_sInterface::getJoystickAxis(3), -1234);
  EXPECT_EQ(_sInterface::getJoystickAxis(15), 32767);
  EXPECT_EQ(_sInterface::getJoystickAxis(0), 0);  // never reported
  // 16 and -1 lie outside the axis table and read 0, like an axis that has not reported.
  EXPECT_EQ(_sInterface::getJoystickAxis(16), 0);
  EXPECT_EQ(_sInterface::getJoystickAxis(-1), 0);

  send(record(0, 500, _sJoystickDevice::kEVENT_AXIS, 3));
  frame();
  EXPECT_EQ(_sInterface::getJoystickAxis(3), 500);
  EXPECT_EQ(_sInterface::getJoystickOpenCount(), before + 1) << "still the same open";

  // The device goes away: zeros, and the next open counts again.
  close(writer_);
  writer_ = -1;
  frame();
  EXPECT_FALSE(_sInterface::isJoystickOpen());
  EXPECT_EQ(_sInterface::getJoystickAxis(3), 0);
  // The FIFO gets its writer back before the next frame, or the reader would meet an end of file
  // again.
  writer_ = open(path_.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer_, 0);
  _sInterface::setJoystickPath(path_.c_str());  // look again now, not in a second
  send(record(0, 77, _sJoystickDevice::kEVENT_AXIS | _sJoystickDevice::kEVENT_INIT, 3));
  frame();
  EXPECT_TRUE(_sInterface::isJoystickOpen());
  EXPECT_EQ(_sInterface::getJoystickOpenCount(), before + 2);
  EXPECT_EQ(_sInterface::getJoystickAxis(3), 77);
}

TEST_F(InterfaceTest, AbsentJoystickGivesZeros) {
  // More than one frame, as a failed open must leave the port at zero however often execute runs.
  for (int f = 0; f < 3; ++f) frame();
  EXPECT_EQ(_sInterface::getStatus(1), 0u);
  EXPECT_TRUE(_sInterface::checkStsOff(_sInterface::kPORT_2, 0xFFFFFFFFul));
  EXPECT_FALSE(_sInterface::isJoystickOpen());
  EXPECT_EQ(_sInterface::getJoystickAxis(0), 0);
}

// A path set by the program comes first, then the environment variable, then the default. nullptr
// drops the program's choice and lets the other two apply.
TEST_F(InterfaceTest, JoystickPathIsASetting) {
  _sInterface::setJoystickPath(nullptr);
  unsetenv("VANTOR_JOYSTICK_DEVICE");
  EXPECT_STREQ(_sInterface::getJoystickPath(), "/dev/input/js0");
  setenv("VANTOR_JOYSTICK_DEVICE", "/tmp/pad", 1);
  EXPECT_STREQ(_sInterface::getJoystickPath(), "/tmp/pad");
  _sInterface::setJoystickPath("/dev/input/js1");
  EXPECT_STREQ(_sInterface::getJoystickPath(), "/dev/input/js1");
  // The environment belongs to the whole process, so the variable would reach later tests.
  unsetenv("VANTOR_JOYSTICK_DEVICE");
}

// Button numbers index bits of a 32-bit word, where 32 would shift past the end, and axis numbers
// index a table of kMaxAxes. apply has to drop such records without touching any state.
TEST(JoystickDevice, MalformedRecordsAreIgnored) {
  _sJoystickDevice device;
  const _sJoystickDevice::Event events[] = {
      {0, 1, 0x00, 0},                              // no type
      {0, 1, 0x7C, 3},                              // unknown type bits
      {0, 1, _sJoystickDevice::kEVENT_BUTTON, 32},  // button beyond the word
      {0, 1, _sJoystickDevice::kEVENT_BUTTON, 255},
      {0, 1234, _sJoystickDevice::kEVENT_AXIS, 16},  // axis beyond the table
      {0, 1234, _sJoystickDevice::kEVENT_AXIS, 255},
  };
  for (const auto& e : events) device.apply(e);
  EXPECT_EQ(device.getButtons(), 0u);
  for (int a = 0; a < _sJoystickDevice::kMaxAxes; ++a) EXPECT_EQ(device.getAxis(a), 0);
  EXPECT_EQ(device.getAxis(-1), 0);
  EXPECT_EQ(device.getAxis(99), 0);

  // The record's fields at their offsets.
  const std::vector<uint8_t> r = record(0x01020304, -2, 0x82, 5);
  const _sJoystickDevice::Event e = _sJoystickDevice::decode(r.data());
  EXPECT_EQ(e.time, 0x01020304u);
  EXPECT_EQ(e.value, -2);
  EXPECT_EQ(e.type, 0x82);
  EXPECT_EQ(e.number, 5);
  // 0x82 is an axis record with the INIT flag. decode keeps the type as it came, and apply looks
  // past the flag.
  device.apply(e);
  EXPECT_EQ(device.getAxis(5), -2);

  // After a failed open there is no device to read, and poll answers false.
  EXPECT_FALSE(device.open(""));
  EXPECT_FALSE(device.open(nullptr));
  EXPECT_FALSE(device.poll());
}

// Two devices get the same bytes, one as whole records through apply, the other in pieces through
// consume, and must end in the same state.
TEST(JoystickDevice, AnyBytesInAnyPiecesGiveTheStateOfTheirWholeRecords) {
  // A fixed seed gives the same 50 rounds on each run, so a failing round can be repeated.
  uint32_t seed = 2024;
  // Returns the top byte of a linear congruential generator, 0 to 255, since the low bits of such
  // a generator repeat after short periods.
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 24;
  };
  for (int round = 0; round < 50; ++round) {
    // The length 4n + 3 is odd, so the stream always ends inside an 8-byte record. That tail must
    // change nothing in either device.
    std::vector<uint8_t> stream(next() * 4 + 3);  // not always whole records
    for (uint8_t& b : stream) b = static_cast<uint8_t>(next());
    _sJoystickDevice whole;
    for (size_t at = 0; at + 8 <= stream.size(); at += 8) whole.apply(_sJoystickDevice::decode(&stream[at]));
    _sJoystickDevice pieces;
    for (size_t at = 0; at < stream.size();) {
      // Pieces of 0 to 12 bytes cover empty input, parts of a record, and pieces that finish one
      // record and begin the next. The min keeps the last one inside the stream.
      const size_t n = std::min<size_t>(stream.size() - at, next() % 13);
      pieces.consume(stream.data() + at, static_cast<uint32_t>(n));
      at += n;
    }
    EXPECT_EQ(pieces.getButtons(), whole.getButtons()) << "round " << round;
    for (int a = 0; a < _sJoystickDevice::kMaxAxes; ++a) EXPECT_EQ(pieces.getAxis(a), whole.getAxis(a));
  }
  _sJoystickDevice device;
  // A null pointer is ignored even with a length that is not 0.
  device.consume(nullptr, 8);
  EXPECT_EQ(device.getButtons(), 0u);
}

// The seed corpus of the joystick reader's fuzz target (fuzz/corpus/engine_joystick). The test
// checks that the committed seeds are these; with VANTOR_WRITE_JOYSTICK_CORPUS=1 it writes them.

namespace {

// Pairs each file name with its bytes: one leading cut byte, then the records of 8 bytes, so five
// records make a file of 41 bytes.
std::vector<std::pair<std::string, std::vector<uint8_t>>> joystickSeeds() {
  auto join = [](std::initializer_list<std::vector<uint8_t>> records, uint8_t cutSeed) {
    std::vector<uint8_t> out = {cutSeed};
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
  };
  constexpr uint8_t kInitAxis = _sJoystickDevice::kEVENT_AXIS | _sJoystickDevice::kEVENT_INIT;
  constexpr uint8_t kInitButton = _sJoystickDevice::kEVENT_BUTTON | _sJoystickDevice::kEVENT_INIT;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
  // What a wheel with pedals reports at the open, then a drive.
  seeds.emplace_back("open_state.bin",
                     join({record(0, 0, kInitAxis, 0), record(0, 32767, kInitAxis, 2), record(0, 32767, kInitAxis, 3),
                           record(0, 0, kInitButton, 0), record(0, 0, kInitButton, 8)},
                          7));
  seeds.emplace_back(
      "drive.bin",
      join({record(100, -32767, _sJoystickDevice::kEVENT_AXIS, 0),
            record(110, -20000, _sJoystickDevice::kEVENT_AXIS, 2), record(120, 1, _sJoystickDevice::kEVENT_BUTTON, 0),
            record(130, 0, _sJoystickDevice::kEVENT_BUTTON, 0), record(140, 1, _sJoystickDevice::kEVENT_BUTTON, 31)},
           200));
  // Numbers beyond the tables, unknown types, and a record cut at the end.
  std::vector<uint8_t> odd = join({record(0, 1, _sJoystickDevice::kEVENT_BUTTON, 32), record(0, 9, 0x7C, 1),
                                   record(0, 5, _sJoystickDevice::kEVENT_AXIS, 16),
                                   record(0, 5, _sJoystickDevice::kEVENT_AXIS, 255), record(0, 1, 0x00, 0)},
                                  3);
  const std::vector<uint8_t> cut = record(0, 1, _sJoystickDevice::kEVENT_BUTTON, 1);
  // Five of the eight bytes, so the input ends with a record left open: 1 + 40 + 5 = 46 bytes in
  // all.
  odd.insert(odd.end(), cut.begin(), cut.begin() + 5);
  seeds.emplace_back("malformed.bin", odd);
  return seeds;
}

// The two strings are joined at compile time, so ENGINE_CORPUS_DIR has to be defined as a quoted
// literal.
std::string joystickCorpusDir() { return ENGINE_CORPUS_DIR "/engine_joystick"; }

}  // namespace

TEST(JoystickCorpus, Seeds) {
  const std::string dir = joystickCorpusDir();
  const char* write = std::getenv("VANTOR_WRITE_JOYSTICK_CORPUS");
  // Only the exact value 1 writes, so an ordinary run compares and leaves the committed files as
  // they are.
  const bool writing = write != nullptr && std::strcmp(write, "1") == 0;
  // The result is not checked, as the directory may exist already. Its parent has to be there.
  if (writing) mkdir(dir.c_str(), 0755);
  for (const auto& [name, bytes] : joystickSeeds()) {
    const std::string path = dir + "/" + name;
    if (writing) {
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      // A writing run compares nothing; the check takes a second run without the variable.
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    // The extra parentheses keep this from being read as a function declaration. The stream
    // iterators take each byte as it is, whitespace included.
    const std::vector<uint8_t> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(stored, bytes) << "seed " << path << " is out of date";
  }
}
