// The base-board stand-in: its settings file, its device images and its coin counters.
#include "cabinet/board/BaseBoard.h"
#include "cabinet/board/BoardSettings.h"
#include "cabinet/board/DeviceImage.h"
#include "cabinet/tests/TestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

using arcade::board::BoardSettings;
using arcade::board::DeviceImage;

namespace {

// Returns the number of rejected lines, so 0 means that the whole text was accepted. The length is
// passed along and the text need not end in a zero byte.
int parse(BoardSettings* s, const std::string& text) { return s->parse(text.data(), text.size()); }

class DeviceImageTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(temp_.made()); }
  const vantortest::TempDir temp_{"cabinet-image-"};
  // Refers to the path inside temp_, so it must stay declared after temp_, which is constructed
  // first.
  const std::string& dir_ = temp_.path();
};

}  // namespace

TEST(BoardSettingsTest, ReadsEveryKey) {
  BoardSettings s;
  const std::string text =
      "  dip1 = 1\n"
      "dip4=1   # trailing comment\n"
      "test = 1\r\n"
      "service = 0\n"
      "\n"
      "# a comment line\n"
      "region = 1\n"
      "main_board_id = QWER-1234567\n"
      "eth_carrier = 0\n"
      "if_mode = dhcp\n"
      "if_gateway = 10.0.0.254\n"
      "dhcp = lease\n"
      "dhcp_busy_polls = 7\n"
      "dhcp_address = 192.168.66.77\n";
  // Blanks around keys and values, trailing comments, a carriage return, empty lines and comment
  // lines must not count as rejected.
  EXPECT_EQ(parse(&s, text), 0);
  // The keys count from 1 and the array from 0: dip1 is dip[0] and dip4 is dip[3]. dip2 is not in
  // the text, so dip[1] keeps its default.
  EXPECT_TRUE(s.dip[0]);
  EXPECT_FALSE(s.dip[1]);
  EXPECT_TRUE(s.dip[3]);
  EXPECT_TRUE(s.pushTest);
  EXPECT_FALSE(s.pushService);
  EXPECT_EQ(s.region, 1);
  EXPECT_STREQ(s.mainBoardId, "QWER-1234567");
  EXPECT_FALSE(s.ethCarrier);
  EXPECT_TRUE(s.ifDhcp);
  EXPECT_EQ(BoardSettings::formatAddress(s.ifGateway), "10.0.0.254");
  EXPECT_TRUE(s.dhcpLease);
  EXPECT_EQ(s.dhcpBusyPolls, 7u);
  EXPECT_EQ(BoardSettings::formatAddress(s.dhcpAddress), "192.168.66.77");

  // What format writes, parse reads back.
  BoardSettings again;
  const std::string written = s.format();
  EXPECT_EQ(parse(&again, written), 0);
  // Comparing the two texts covers every setting that format writes, without listing the fields
  // here.
  EXPECT_EQ(again.format(), written);
}

// Each of the ten address keys reaches its own field and is written back under its own name.
TEST(BoardSettingsTest, EveryAddressKeyHasItsOwnField) {
  BoardSettings s;
  const std::string text =
      "if_address = 10.0.0.1\nif_netmask = 10.0.0.2\nif_gateway = 10.0.0.3\nif_dns1 = 10.0.0.4\n"
      "if_dns2 = 10.0.0.5\ndhcp_address = 10.0.0.6\ndhcp_netmask = 10.0.0.7\ndhcp_gateway = 10.0.0.8\n"
      "dhcp_dns1 = 10.0.0.9\ndhcp_dns2 = 10.0.0.10\n";
  ASSERT_EQ(parse(&s, text), 0);
  // In the order of the keys in the text, so the field at index i must hold 10.0.0.(i + 1). Two
  // keys sharing a field, or swapped ones, would show up as a wrong last octet.
  const uint32_t fields[] = {s.ifAddress,   s.ifNetmask,   s.ifGateway,   s.ifDns[0],   s.ifDns[1],
                             s.dhcpAddress, s.dhcpNetmask, s.dhcpGateway, s.dhcpDns[0], s.dhcpDns[1]};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(BoardSettings::formatAddress(fields[i]), "10.0.0." + std::to_string(i + 1));
  const std::string written = s.format();
  size_t from = 0;
  // Walks the text line by line. Each line ends in a line feed, so find succeeds for each and
  // start moves past it.
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    const size_t at = written.find(line + "\n", from);
    EXPECT_NE(at, std::string::npos) << line;
    // A line that is missing leaves the position alone, so it does not make the following ones
    // fail as well.
    if (at != std::string::npos) from = at;
    start = end + 1;
  }
}

TEST(BoardSettingsTest, InvalidInputKeepsTheDefaults) {
  struct Case {
    const char* text;
    int rejected;
  };
  const Case cases[] = {
      {"region = 3\n", 1},
      {"region = -1\n", 1},
      {"region = 99999999999999999999\n", 1},
      {"dip1 = yes\n", 1},
      {"dip5 = 1\n", 1},
      {"dip = 1\n", 1},
      {"unknown = 1\n", 1},
      {"no equals sign\n", 1},
      {"main_board_id = SHORT\n", 1},
      {"main_board_id = ABCDE0123456\n", 1},           // fifth character not a separator
      {"main_board_id = ABCD-0123456789ABCDEF\n", 1},  // too long
      {"main_board_id = ABCD-012 3456\n", 1},          // blank inside
      {"if_address = 256.1.1.1\n", 1},
      {"if_address = 1.2.3\n", 1},
      {"if_address = 1.2.3.4.5\n", 1},
      {"if_address = 01234.1.1.1\n", 1},
      {"if_address = \n", 1},
      {"if_mode = auto\n", 1},
      {"dhcp_busy_polls = 1001\n", 1},
      {"dhcp = maybe\nregion = 4\ntest = 2\n", 3},
  };
  for (const Case& c : cases) {
    BoardSettings s;
    const std::string before = s.format();
    EXPECT_EQ(parse(&s, c.text), c.rejected) << c.text;
    // A rejected line must change no setting at all, so the written form has to equal that of the
    // untouched defaults.
    EXPECT_EQ(s.format(), before) << c.text;
  }
  // A line too long to be a setting, and bytes that are not text.
  BoardSettings s;
  // The overlong line counts as one rejection, and reading resumes after its line feed, so region
  // is set.
  EXPECT_EQ(parse(&s, std::string(300, 'a') + "\nregion = 2\n"), 1);
  EXPECT_EQ(s.region, 2);
  const char withNul[] = "region = 1\0junk\nregion = 2";
  // The size takes in the embedded zero byte but not the literal's terminator. The line with the
  // zero byte is rejected whole, so region comes from the second line.
  EXPECT_EQ(s.parse(withNul, sizeof withNul - 1), 1);
  EXPECT_EQ(s.region, 2);
  EXPECT_EQ(s.parse(nullptr, 0), 0);
}

TEST(BoardSettingsTest, FileLoadingLimits) {
  const vantortest::TempDir temp("cabinet-settings-");
  ASSERT_TRUE(temp.made());
  const std::string& dir = temp.path();
  BoardSettings s;
  EXPECT_FALSE(s.load((dir + "/missing.cfg").c_str()));
  // One byte more than the limit.
  cabinet_test::writeFile(dir + "/big.cfg", std::string(BoardSettings::kMaxFileBytes + 1, '#'));
  EXPECT_FALSE(s.load((dir + "/big.cfg").c_str()));
  EXPECT_FALSE(s.load(dir.c_str()));                       // a directory
  cabinet_test::writeFile(dir + "/ok.cfg", "region = 2");  // no final line feed
  // The last line counts even when the file ends without a line feed.
  EXPECT_TRUE(s.load((dir + "/ok.cfg").c_str()));
  EXPECT_EQ(s.region, 2);
}

TEST(BoardSettingsTest, AddressesTable) {
  struct Case {
    const char* text;
    bool ok;
    const char* back;
  };
  const Case cases[] = {
      {"0.0.0.0", true, "0.0.0.0"},
      {"255.255.255.255", true, "255.255.255.255"},
      {"192.168.66.48", true, "192.168.66.48"},
      {"1.2.3.256", false, ""},
      {"1..2.3", false, ""},
      {"1.2.3.4 ", false, ""},
      {"-1.2.3.4", false, ""},
      {"a.b.c.d", false, ""},
  };
  for (const Case& c : cases) {
    uint32_t v = 0;
    EXPECT_EQ(BoardSettings::parseAddress(c.text, &v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(BoardSettings::formatAddress(v), c.back);
    }
  }
  uint32_t v = 0;
  ASSERT_TRUE(BoardSettings::parseAddress("10.0.0.1", &v));
  // Looks at the value as it lies in memory, which holds on hosts of either byte order.
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&v);
  EXPECT_EQ(b[0], 10);  // network byte order: the first octet first in memory
  EXPECT_EQ(b[3], 1);
}

TEST_F(DeviceImageTest, CreatesResizesAndChecksRanges) {
  const std::string path = dir_ + "/dev.bin";
  {
    // The block ends this image's life before the file is cut from outside.
    DeviceImage d;
    ASSERT_TRUE(d.open(path.c_str(), 4096));
    // Filled with 0xFF so that the zeros below must come from the image.
    std::vector<uint8_t> buf(4096, 0xFF);
    ASSERT_TRUE(d.read(0, buf.data(), 4096));
    EXPECT_EQ(buf, std::vector<uint8_t>(4096, 0));  // created zero-filled
    const uint8_t bytes[4] = {1, 2, 3, 4};
    // 4092 + 4 ends exactly at the device size of 4096; starting one byte later does not fit.
    EXPECT_TRUE(d.write(4092, bytes, 4));
    EXPECT_FALSE(d.write(4093, bytes, 4));
    EXPECT_FALSE(d.read(4096, buf.data(), 1));
    // In 32 bits 0xFFFFFFFF + 2 would wrap to 1 and seem to lie within the device.
    EXPECT_FALSE(d.read(0xFFFFFFFFu, buf.data(), 2));
    // An empty read right at the end is within range, unlike the one-byte read there.
    EXPECT_TRUE(d.read(4096, buf.data(), 0));
    EXPECT_FALSE(d.read(0, nullptr, 1));
  }
  // A cut file is brought back to the device size; the kept bytes stay.
  ASSERT_EQ(::truncate(path.c_str(), 100), 0);
  cabinet_test::writeFile(dir_ + "/keep.bin", "abc");
  DeviceImage d;
  ASSERT_TRUE(d.open((dir_ + "/keep.bin").c_str(), 64));
  // Four zero bytes for three that are read, so the text is terminated for the comparison.
  char back[4] = {};
  ASSERT_TRUE(d.read(0, back, 3));
  EXPECT_STREQ(back, "abc");
  // Opens another file with the image that still has keep.bin open. The new one takes its place.
  ASSERT_TRUE(d.open(path.c_str(), 4096));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 4096);
  uint8_t tail[4] = {9, 9, 9, 9};
  ASSERT_TRUE(d.read(4092, tail, 4));
  // The byte 1 written at 4092 went with the cut. The regrown part is zeros, and the nines put in
  // tail show that it was read.
  EXPECT_EQ(tail[0], 0);
  // Not a file: refused.
  EXPECT_FALSE(d.open(dir_.c_str(), 64));
  // The failed open leaves the image closed, although dev.bin was open in it before, so the read
  // that follows is refused too.
  EXPECT_FALSE(d.isOpen());
  EXPECT_FALSE(d.read(0, tail, 1));
}

TEST(BaseBoardTest, CoinCountersOnlyWhileOpen) {
  const vantortest::TempDir temp("cabinet-board-");
  ASSERT_TRUE(temp.made());
  const std::string& dir = temp.path();
  // One board object serves the whole process, so its state outlasts this test. The close at the
  // end leaves it shut for the tests that follow.
  arcade::board::BaseBoard& b = arcade::board::BaseBoard::instance();
  EXPECT_FALSE(arcade::board::insertCoin(0));
  ASSERT_TRUE(b.open((dir + "/state").c_str()));
  EXPECT_TRUE(arcade::board::insertCoin(0));
  // Slots run from 0 to 3 and the second argument is the number of coins, so slot 3 counts 5 at
  // once. Slots 4 and -1 are refused.
  EXPECT_TRUE(b.insertCoin(3, 5));
  EXPECT_FALSE(b.insertCoin(4));
  EXPECT_FALSE(b.insertCoin(-1));
  EXPECT_EQ(b.coinCounter(0), 1u);
  EXPECT_EQ(b.coinCounter(3), 5u);
  EXPECT_TRUE(b.requestServiceCredit(1));
  EXPECT_EQ(b.serviceCounter(1), 1u);
  b.close();
  // The free function works on the same board object, so closing that object stops it as well.
  EXPECT_FALSE(arcade::board::insertCoin(0));
}
