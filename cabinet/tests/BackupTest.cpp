// User regions of the SRAM and EEPROM, raw device access and two-copy records.
#include "cabinet/ArcadeBackup.h"
#include "cabinet/ArcadeManager.h"
#include "cabinet/Backup.h"
#include "cabinet/Crc32.h"
#include "cabinet/SysData.h"
#include "cabinet/board/BaseBoard.h"
#include "cabinet/tests/TestSupport.h"

#include <arpa/inet.h>

#include <cstring>
#include <vector>

using arcade::_sArcadeBackup;
using cabinet_test::le32;
using cabinet_test::readDevice;
using cabinet_test::writeDevice;

namespace {

// Each byte is seed + 7 * i modulo 256, so neighbouring bytes differ and the sequence repeats
// after 256 bytes, 7 being odd. Two different seeds differ at every index, which lets a test tell
// one region's data from another's. For example, pattern(3, 250) gives 250, 1, 8.
std::vector<uint8_t> pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7);
  return v;
}

// A registered region keeps the caller's buffer: new contents go into it in place.
void fill(std::vector<uint8_t>* buffer, const std::vector<uint8_t>& contents) {
  // A size mismatch marks the test failed and leaves this helper before the copy could run past
  // the buffer. The caller itself goes on, because a fatal assertion returns from its own function
  // only.
  ASSERT_EQ(buffer->size(), contents.size());
  std::copy(contents.begin(), contents.end(), buffer->begin());
}

// The fixture starts the platform and the backup library, and its helpers lead a test through the
// usual course: register the regions, change the buffers, update, damage device bytes, power cycle
// and register again. The handles belong to the library's current run, so registerGameRegions must
// follow powerCycle before they are used again. It also clears images_, so whatever a test finds
// there afterwards was read from the device.
class BackupTest : public cabinet_test::CabinetFixture {
protected:
  void SetUp() override {
    CabinetFixture::SetUp();
    // The platform has to run before regions are registered. The library's initialize returns 0
    // without it, but registrations then give kUnavailable, as FullTableAndMissingPlatform checks.
    startPlatform();
    ASSERT_EQ(_sArcadeBackup::initialize(16, 16), 0);
  }

  // Registers the game's three SRAM regions as the game lays them out: each at the previous
  // one's aligned offset plus its aligned size (twice for the two-copy region).
  void registerGameRegions() {
    uint32_t offset = 0;
    // The region sizes in kRegionSizes include this header, while the library is given the data
    // size alone. With the 4-byte CRC header, the 2048-byte region carries 2044 bytes of data.
    const uint32_t header = _sArcadeBackup::getUserDataOffset();
    for (int i = 0; i < 3; ++i) {
      // The buffer gets its final size before its address is handed over, since the library goes
      // on using that address in later updates. Zeroing it also drops data from an earlier
      // registration.
      images_[i].assign(kRegionSizes[i] - header, 0);
      // The result is kept and not asserted, because a blank or damaged region gives kBadData and
      // is registered all the same. Tests judge results_ by what they put on the device.
      results_[i] = _sArcadeBackup::initUserBuSRAM(&handles_[i], offset, kRegionSizes[i] - header, images_[i].data(),
                                                   kTwoCopies[i]);
      // Without a handle the two queries below would return -1, and the next region's offset would
      // be computed from that.
      ASSERT_NE(handles_[i], _sArcadeBackup::kNoHandle) << "region " << i;
      offsets_[i] = _sArcadeBackup::getRegionAlignedOffsetBuSRAM(handles_[i]);
      sizes_[i] = _sArcadeBackup::getRegionAlignedSizeBuSRAM(handles_[i]);
      // A two-copy region takes its aligned size twice, the second copy directly behind the first.
      // When the sizes need no rounding, the offsets are 0, 126976 and 126976 + 2 * 2048 = 131072.
      offset = static_cast<uint32_t>(offsets_[i] + sizes_[i] * (kTwoCopies[i] ? 2 : 1));
    }
  }

  // Power off and on: the devices keep their bytes, the library starts afresh.
  void powerCycle() {
    restartPlatform();
    ASSERT_EQ(_sArcadeBackup::initialize(16, 16), 0);
  }

  // The two-copy region (region 1) written with a pattern: where its copies lie on the
  // device and what they hold.
  struct TwoCopies {
    // Both are addresses on the device, as readDevice and writeDevice take them, not offsets in
    // the user area. Each points at a copy's header, and the data starts 4 bytes later.
    uint32_t first = 0;
    uint32_t second = 0;
    std::vector<uint8_t> stored;
  };
  // Registers all three regions but writes region 1 alone, so the other two stay blank. Callers
  // wrap it in ASSERT_NO_FATAL_FAILURE, since a fatal failure in here would otherwise let the test
  // go on with an unset region.
  void writeTwoCopyRegion(uint8_t seed, TwoCopies* region) {
    registerGameRegions();
    fill(&images_[1], pattern(images_[1].size(), seed));
    ASSERT_EQ(_sArcadeBackup::updateUserBuSRAM(handles_[1]), 0);
    // Copied because the next registerGameRegions zeroes images_. It holds the data without the
    // header.
    region->stored = images_[1];
    // The library counts region offsets from the start of the user area, so the base is added to
    // get a device address. With the base at 0x8000 and an offset of 126976 (0x1F000), the first
    // copy lies at 0x27000.
    region->first = _sArcadeBackup::kBuSramUserBase + static_cast<uint32_t>(offsets_[1]);
    region->second = region->first + static_cast<uint32_t>(sizes_[1]);
  }

  // Whole regions, header included, before the library aligns them.
  static constexpr uint32_t kRegionSizes[3] = {126976, 2048, 33024};
  static constexpr bool kTwoCopies[3] = {false, true, false};
  // The library reads and fills these vectors through the pointers it was given, so they must not
  // be resized while their handles are in use. That is why tests go through fill.
  std::vector<uint8_t> images_[3];
  uint32_t handles_[3] = {};
  int32_t results_[3] = {};
  int32_t offsets_[3] = {};
  int32_t sizes_[3] = {};
};

}  // namespace

TEST_F(BackupTest, GameRegionsFollowTheOffsetChain) {
  EXPECT_EQ(_sArcadeBackup::getUserDataOffset(), 4u);
  registerGameRegions();
  // A blank SRAM fails every check, but each region is registered.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(results_[i], _sArcadeBackup::kBadData) << "region " << i;

  EXPECT_EQ(offsets_[0], 0);
  EXPECT_EQ(offsets_[1], offsets_[0] + sizes_[0]);
  EXPECT_EQ(offsets_[2], offsets_[1] + 2 * sizes_[1]);
  for (int i = 0; i < 3; ++i) {
    // The aligned size covers header, data and rounding, so it can't be smaller than the size the
    // game reserves. It must also be a multiple of the alignment, or the next region's offset
    // would not be aligned.
    EXPECT_GE(static_cast<uint32_t>(sizes_[i]), kRegionSizes[i]);
    EXPECT_EQ(sizes_[i] % static_cast<int32_t>(_sArcadeBackup::kBuSramAlign), 0);
  }

  // Written and read again after a power cycle, every region comes back.
  for (int i = 0; i < 3; ++i) {
    // The seeds are 1, 11 and 21, so data that came back in the wrong region would not compare
    // equal.
    fill(&images_[i], pattern(images_[i].size(), static_cast<uint8_t>(10 * i + 1)));
    ASSERT_EQ(_sArcadeBackup::updateUserBuSRAM(handles_[i]), 0);
  }
  // Snapshots, because registering again after the power cycle overwrites images_.
  const std::vector<uint8_t> written[3] = {images_[0], images_[1], images_[2]};
  ASSERT_NO_FATAL_FAILURE(powerCycle());
  registerGameRegions();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(results_[i], 0) << "region " << i;
    EXPECT_EQ(images_[i], written[i]) << "region " << i;
  }
  // The user area starts at 0x8000: the first region's header is the CRC of its data there,
  // and the online client's area 0x4400..0x459F is untouched.
  const std::vector<uint8_t> header = readDevice(false, _sArcadeBackup::kBuSramUserBase, 4);
  // The CRC is stored with its low byte first and covers the data, not the header itself.
  EXPECT_EQ(le32(header.data()), arcade::crc32(written[0].data(), written[0].size()));
  // 0x1A0 bytes from 0x4400 end just before 0x45A0. They lie below the user base, so no region may
  // reach them.
  EXPECT_EQ(readDevice(false, 0x4400, 0x1A0), std::vector<uint8_t>(0x1A0, 0));
}

TEST_F(BackupTest, DamagedFirstCopyIsRecoveredFromTheSecond) {
  TwoCopies region;
  ASSERT_NO_FATAL_FAILURE(writeTwoCopyRegion(3, &region));
  const auto& [first, second, stored] = region;
  // Offset 100 is byte 96 of the data, behind the 4-byte header. The pattern with seed 3 holds
  // 0xA3 and 0xAA there, so these two bytes really change the copy and its CRC no longer fits.
  writeDevice(false, first + 100, {0xDE, 0xAD});

  ASSERT_NO_FATAL_FAILURE(powerCycle());
  registerGameRegions();
  EXPECT_EQ(results_[1], 0);
  EXPECT_EQ(images_[1], stored);
  // Recovered at once: both copies hold the data again.
  EXPECT_EQ(readDevice(false, first, 2048), readDevice(false, second, 2048));

  // An update rewrites both copies.
  fill(&images_[1], pattern(images_[1].size(), 99));
  ASSERT_EQ(_sArcadeBackup::updateUserBuSRAM(handles_[1]), 0);
  // Each copy is checked on its own against the buffer, header and data. Comparing the copies with
  // each other would not show that both had missed the update.
  for (uint32_t copy : {first, second}) {
    const std::vector<uint8_t> bytes = readDevice(false, copy, 2048);
    EXPECT_EQ(le32(bytes.data()), arcade::crc32(images_[1].data(), images_[1].size()));
    EXPECT_TRUE(std::equal(images_[1].begin(), images_[1].end(), bytes.begin() + 4));
  }
}

TEST_F(BackupTest, DamagedSecondCopyIsRepairedFromTheFirst) {
  TwoCopies region;
  ASSERT_NO_FATAL_FAILURE(writeTwoCopyRegion(5, &region));
  const auto& [first, second, stored] = region;
  // Here the header is hit and the data stays whole: the zeros replace the stored CRC, so the copy
  // fails its check although its data bytes are right.
  writeDevice(false, second, {0, 0, 0, 0});

  ASSERT_NO_FATAL_FAILURE(powerCycle());
  registerGameRegions();
  EXPECT_EQ(results_[1], 0);
  EXPECT_EQ(images_[1], stored);
  // The result 0 and the right data could come from the intact first copy alone. Equal copies show
  // that the second was written again during registration.
  EXPECT_EQ(readDevice(false, first, 2048), readDevice(false, second, 2048));
}

TEST_F(BackupTest, BothCopiesDamagedGivesNegativeWithTheHandleSet) {
  TwoCopies region;
  ASSERT_NO_FATAL_FAILURE(writeTwoCopyRegion(7, &region));
  // Both copies get the same wrong byte at the same place, so they still agree with each other.
  // Each fails its CRC, and agreement alone must not make them count as valid.
  writeDevice(false, region.first + 10, {1});
  writeDevice(false, region.second + 10, {1});

  ASSERT_NO_FATAL_FAILURE(powerCycle());
  const uint32_t header = _sArcadeBackup::getUserDataOffset();
  // The caller's defaults stay in its buffer: damaged bytes never reach it.
  std::vector<uint8_t> defaults(2048 - header, 0x5A);
  uint32_t bookkeeping = _sArcadeBackup::kNoHandle;
  // Registered directly and not through registerGameRegions, which would zero the buffer and so
  // hide whether the defaults survive. The offset found before the power cycle still applies, as
  // the layout depends on the sizes alone.
  EXPECT_EQ(_sArcadeBackup::initUserBuSRAM(&bookkeeping, static_cast<uint32_t>(offsets_[1]), 2048 - header,
                                           defaults.data(), true),
            _sArcadeBackup::kBadData);
  // kBadData concerns the contents, not the registration, so a caller has to look at the handle to
  // know whether the region can be used.
  EXPECT_NE(bookkeeping, _sArcadeBackup::kNoHandle);
  EXPECT_EQ(defaults, std::vector<uint8_t>(2048 - header, 0x5A));
  // The handle works: writing the defaults makes the region valid again.
  EXPECT_EQ(_sArcadeBackup::updateUserBuSRAM(bookkeeping), 0);
  EXPECT_EQ(_sArcadeBackup::getRegionAlignedOffsetBuSRAM(bookkeeping), offsets_[1]);
}

TEST_F(BackupTest, DamagedSingleCopyRegionFailsItsCheck) {
  registerGameRegions();
  for (int i = 0; i < 3; ++i) {
    fill(&images_[i], pattern(images_[i].size(), static_cast<uint8_t>(11 + i)));
    ASSERT_EQ(_sArcadeBackup::updateUserBuSRAM(handles_[i]), 0);
  }
  // Byte 500 of the last region's data: the 4 skips its header. The pattern with seed 13 holds
  // 0xB9 there, so 0xFF is a change.
  writeDevice(false, _sArcadeBackup::kBuSramUserBase + static_cast<uint32_t>(offsets_[2]) + 4 + 500, {0xFF});
  ASSERT_NO_FATAL_FAILURE(powerCycle());
  registerGameRegions();
  EXPECT_EQ(results_[0], 0);
  EXPECT_EQ(results_[1], 0);
  // With a single copy there is nothing to recover from. The neighbours pass because each region
  // has a CRC of its own.
  EXPECT_EQ(results_[2], _sArcadeBackup::kBadData);
}

TEST_F(BackupTest, EepromFirstRegionStartsAt4096) {
  // Filled with 0x77 so that the zeros expected below can only have come from the device.
  std::vector<uint8_t> record(100, 0x77);
  uint32_t handle = _sArcadeBackup::kNoHandle;
  EXPECT_EQ(_sArcadeBackup::initUserEEPROM(&handle, 0, 100, record.data(), true), _sArcadeBackup::kBadData);
  ASSERT_NE(handle, _sArcadeBackup::kNoHandle);
  // The blank device's bytes reach the buffer although they fail the check.
  EXPECT_EQ(record, std::vector<uint8_t>(100, 0));
  fill(&record, pattern(100, 42));
  // The offset is relative to the EEPROM's user area. The same region is found at device address
  // 4096 below.
  EXPECT_EQ(_sArcadeBackup::getRegionAlignedOffsetEEPROM(handle), 0);
  const int32_t alignedSize = _sArcadeBackup::getRegionAlignedSizeEEPROM(handle);
  // 100 bytes of data and the 4-byte CRC header are the least one copy can take.
  EXPECT_GE(alignedSize, 104);
  ASSERT_EQ(_sArcadeBackup::updateUserEEPROM(handle), 0);

  for (uint32_t copy : {4096u, 4096u + static_cast<uint32_t>(alignedSize)}) {
    const std::vector<uint8_t> bytes = readDevice(true, copy, 104);
    EXPECT_EQ(le32(bytes.data()), arcade::crc32(record.data(), 100)) << "copy at " << copy;
    EXPECT_TRUE(std::equal(record.begin(), record.end(), bytes.begin() + 4));
  }
  // The system records below 4096 are not user data.
  EXPECT_EQ(readDevice(true, 0x100, 0xF00), std::vector<uint8_t>(0xF00, 0));

  // A fresh zeroed buffer, so the record can reach it from the device only.
  std::vector<uint8_t> again(100, 0);
  ASSERT_NO_FATAL_FAILURE(powerCycle());
  EXPECT_EQ(_sArcadeBackup::initUserEEPROM(&handle, 0, 100, again.data(), true), 0);
  EXPECT_EQ(again, record);
}

// Unlike the SRAM, the EEPROM copies what it read into the buffer even when no copy passes
// its check: the first copy's data, or the second's when the first cannot be read.
TEST_F(BackupTest, EepromCopiesTheStoredBytesEvenWhenTheCheckFails) {
  std::vector<uint8_t> record(100, 0);
  uint32_t handle = _sArcadeBackup::kNoHandle;
  // The result is of no interest here: the blank device fails the check, and the call serves to
  // get the handle.
  _sArcadeBackup::initUserEEPROM(&handle, 0, 100, record.data(), true);
  const std::vector<uint8_t> stored = pattern(100, 9);
  fill(&record, stored);
  ASSERT_EQ(_sArcadeBackup::updateUserEEPROM(handle), 0);
  const uint32_t first = _sArcadeBackup::kEepromUserBase;
  const uint32_t second = first + static_cast<uint32_t>(_sArcadeBackup::getRegionAlignedSizeEEPROM(handle));
  // Byte 10 of the first copy's data and byte 20 of the second's are damaged.
  writeDevice(true, first + 4 + 10, {static_cast<uint8_t>(stored[10] ^ 0xFF)});
  // The two copies are damaged at different bytes, so the buffer shows which one was delivered.
  // Inverting a byte is certain to change it, whatever the pattern holds there.
  writeDevice(true, second + 4 + 20, {static_cast<uint8_t>(stored[20] ^ 0xFF)});

  ASSERT_NO_FATAL_FAILURE(powerCycle());
  std::vector<uint8_t> again(100, 0x5A);
  EXPECT_EQ(_sArcadeBackup::initUserEEPROM(&handle, 0, 100, again.data(), true), _sArcadeBackup::kBadData);
  EXPECT_NE(handle, _sArcadeBackup::kNoHandle);
  std::vector<uint8_t> expected = stored;
  // Byte 10 wrong and byte 20 right is the first copy as it lies on the device. The second copy,
  // or a mixture of the two, would not match.
  expected[10] ^= 0xFF;
  EXPECT_EQ(again, expected);
  // Neither copy is repaired from damaged data.
  EXPECT_EQ(readDevice(true, second + 4 + 20, 1)[0], static_cast<uint8_t>(stored[20] ^ 0xFF));

  // A copy that does pass gives its data, and the result is 0.
  writeDevice(true, second + 4 + 20, {stored[20]});
  // The power cycle empties the region table, so the same region can be registered again and is
  // read from the device anew. The first copy still has its bad byte, so the data must come from
  // the mended second one.
  ASSERT_NO_FATAL_FAILURE(powerCycle());
  std::fill(again.begin(), again.end(), 0);
  EXPECT_EQ(_sArcadeBackup::initUserEEPROM(&handle, 0, 100, again.data(), true), 0);
  EXPECT_EQ(again, stored);
}

TEST_F(BackupTest, RegistrationRefusesBadRegions) {
  std::vector<uint8_t> buf(64);
  uint32_t h = 0;
  struct Case {
    const char* what;
    uint32_t offset;
    uint32_t size;
    bool twoCopies;
    bool nullBuffer;
    int32_t expected;
  };
  // The bytes from the user base to the end of the SRAM. With 0x40000 bytes of device and the base
  // at 0x8000, that is 0x38000.
  const uint32_t area = arcade::board::BaseBoard::kBuSramSize - _sArcadeBackup::kBuSramUserBase;
  // The last two-copy and single-copy entries share the offset area - 256: one copy fits there,
  // but a second one would run past the end. The fitting case still gives kBadData, as the device
  // is blank, which shows that it passed the argument checks.
  const Case cases[] = {
      {"size 0", 0, 0, false, false, _sArcadeBackup::kBadArgument},
      {"null buffer", 0, 64, false, true, _sArcadeBackup::kBadArgument},
      {"past the end", area - 32, 64, false, false, _sArcadeBackup::kBadArgument},
      {"second copy past the end", area - 256, 64, true, false, _sArcadeBackup::kBadArgument},
      {"offset that wraps", 0xFFFFFF00u, 64, false, false, _sArcadeBackup::kBadArgument},
      {"last fitting", area - 256, 64, false, false, _sArcadeBackup::kBadData},
  };
  for (const Case& c : cases) {
    h = 0;
    EXPECT_EQ(_sArcadeBackup::initUserBuSRAM(&h, c.offset, c.size, c.nullBuffer ? nullptr : buf.data(), c.twoCopies),
              c.expected)
        << c.what;
    // A refused registration must clear the caller's handle, so that an old value is not taken for
    // a region. After kBadData the handle is set.
    if (c.expected == _sArcadeBackup::kBadArgument) {
      EXPECT_EQ(h, _sArcadeBackup::kNoHandle) << c.what;
    }
  }
  EXPECT_EQ(_sArcadeBackup::initUserBuSRAM(nullptr, 0, 64, buf.data(), false), _sArcadeBackup::kBadArgument);

  // Overlap with a registered region.
  ASSERT_EQ(_sArcadeBackup::initUserBuSRAM(&h, 0, 1000, buf.data(), true), _sArcadeBackup::kBadData);
  uint32_t other = 0;
  // Each copy of the region above needs at least 1004 bytes, so its two copies reach to 2008 or
  // beyond. Offset 1024 therefore overlaps it, and the second copy has to be counted to notice.
  EXPECT_EQ(_sArcadeBackup::initUserBuSRAM(&other, 1024, 64, buf.data(), false), _sArcadeBackup::kBadArgument);
  // Unknown handles, and a handle of the other device.
  EXPECT_EQ(_sArcadeBackup::getRegionAlignedOffsetBuSRAM(0x12345), -1);
  EXPECT_EQ(_sArcadeBackup::getRegionAlignedSizeBuSRAM(_sArcadeBackup::kNoHandle), -1);
  EXPECT_LT(_sArcadeBackup::updateUserBuSRAM(_sArcadeBackup::kNoHandle), 0);
  // h is a valid SRAM handle, so this refusal comes from the device it belongs to and not from an
  // unknown number.
  EXPECT_EQ(_sArcadeBackup::getRegionAlignedOffsetEEPROM(h), -1);
  EXPECT_LT(_sArcadeBackup::updateUserEEPROM(h), 0);
}

TEST_F(BackupTest, FullTableAndMissingPlatform) {
  // Starting the library again replaces the table of SetUp, this time with room for two SRAM
  // regions.
  ASSERT_EQ(_sArcadeBackup::initialize(2, 1), 0);
  std::vector<uint8_t> buf(16);
  uint32_t h = 0;
  EXPECT_EQ(_sArcadeBackup::initUserBuSRAM(&h, 0, 16, buf.data(), false), _sArcadeBackup::kBadData);
  EXPECT_EQ(_sArcadeBackup::initUserBuSRAM(&h, 256, 16, buf.data(), false), _sArcadeBackup::kBadData);
  // The two regions before this one failed their check and yet hold their places in the table.
  // Offset 512 is free, so kNoRegion means that the table is full, not that the range is bad.
  EXPECT_EQ(_sArcadeBackup::initUserBuSRAM(&h, 512, 16, buf.data(), false), _sArcadeBackup::kNoRegion);
  EXPECT_EQ(h, _sArcadeBackup::kNoHandle);
  EXPECT_EQ(_sArcadeBackup::initialize(0, 16), _sArcadeBackup::kBadArgument);

  arcade::_sArcadeManager::terminate();
  // initialize succeeds with the platform gone; the registrations are what report its absence.
  ASSERT_EQ(_sArcadeBackup::initialize(16, 16), 0);
  EXPECT_EQ(_sArcadeBackup::initUserBuSRAM(&h, 0, 16, buf.data(), false), _sArcadeBackup::kUnavailable);
  EXPECT_EQ(_sArcadeBackup::initUserEEPROM(&h, 0, 16, buf.data(), true), _sArcadeBackup::kUnavailable);
  EXPECT_EQ(h, _sArcadeBackup::kNoHandle);
}

TEST_F(BackupTest, HeaderWithoutCrcHasNoBytes) {
  const arcade::HeaderOptions options{false, true};
  ASSERT_EQ(_sArcadeBackup::initialize(16, 16, &options), 0);
  EXPECT_EQ(_sArcadeBackup::getUserDataOffset(), 0u);
  EXPECT_FALSE(_sArcadeBackup::getHeaderOptions().useCrc);
  std::vector<uint8_t> buf = pattern(256, 1);
  uint32_t h = 0;
  // Without a check any stored bytes are accepted.
  EXPECT_EQ(_sArcadeBackup::initUserBuSRAM(&h, 0, 256, buf.data(), false), 0);
  // Without a header the 256 data bytes are the whole region. A CRC header would have made it 260
  // bytes before alignment.
  EXPECT_EQ(_sArcadeBackup::getRegionAlignedSizeBuSRAM(h), 256);
}

TEST_F(BackupTest, RawAccessChecksRangesAgainstTheDevice) {
  uint8_t buf[64] = {};
  struct Case {
    const AM_BACKUP_DEVICE_INFO* device;
    uint32_t address;
    uint32_t size;
    bool ok;
  };
  // Address 0 with one byte is as small as a request gets, so the refusal of this entry is due to
  // the device and not to the range.
  const AM_BACKUP_DEVICE_INFO unknown = {9, "none", 100};
  // The entries sit on both sides of each end: 0x40000 - 64 plus 64 bytes ends exactly at the end
  // of the SRAM, one byte further does not fit. 0xFFFFFFF0 + 32 would come to 0x10 in 32 bits and
  // look like a small address.
  const Case cases[] = {
      {&amBackupDevInfo_BbBuSram, 0x4400, 64, true},
      {&amBackupDevInfo_BbBuSram, 0x40000 - 64, 64, true},
      {&amBackupDevInfo_BbBuSram, 0x40000 - 63, 64, false},
      {&amBackupDevInfo_BbBuSram, 0x40000, 1, false},
      {&amBackupDevInfo_BbBuSram, 0xFFFFFFF0u, 32, false},  // wraps in 32 bits
      {&amBackupDevInfo_Eeprom, 0x2000 - 1, 1, true},
      {&amBackupDevInfo_Eeprom, 0x2000 - 1, 2, false},
      {&unknown, 0, 1, false},
      {nullptr, 0, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(amBackupRead(c.device, c.address, buf, c.size) >= 0, c.ok) << "read at " << c.address;
    // In the accepted cases this writes back the bytes just read from the same range, so the
    // device keeps its contents.
    EXPECT_EQ(amBackupWrite(c.device, buf, c.address, c.size) >= 0, c.ok) << "write at " << c.address;
  }
  EXPECT_LT(amBackupRead(&amBackupDevInfo_BbBuSram, 0, nullptr, 4), 0);
  EXPECT_LT(amBackupWrite(&amBackupDevInfo_BbBuSram, nullptr, 0, 4), 0);

  const uint8_t bytes[3] = {1, 2, 3};
  ASSERT_EQ(amBackupWrite(&amBackupDevInfo_BbBuSram, bytes, 0x4400, 3), 0);
  uint8_t back[3] = {};
  ASSERT_EQ(amBackupRead(&amBackupDevInfo_BbBuSram, 0x4400, back, 3), 0);
  EXPECT_EQ(std::memcmp(back, bytes, 3), 0);

  arcade::_sArcadeManager::terminate();
  EXPECT_LT(amBackupRead(&amBackupDevInfo_BbBuSram, 0, buf, 4), 0);
}

TEST_F(BackupTest, EthernetRecordDefaultsAndTwoCopies) {
  AM_SYSDATA_NETWORK_ETH0 eth{};
  EXPECT_LT(amBackupRecordReadDup(&amSysDataRecord_Eth0, &eth), 0);  // blank EEPROM
  amSysData_InitNetwork0(&eth);
  EXPECT_EQ(eth.flags, 0u);
  EXPECT_EQ(eth.address, htonl(0x0A000001));
  EXPECT_EQ(eth.netmask, htonl(0xFFFFFF00));
  // The context copy follows the stored record.
  eth.flags = AM_SYSDATA_ETH0_FLAG_DHCP;
  eth.gateway = htonl(0xC0A842FE);
  // The write takes the data first and the record second, the read the other way round.
  ASSERT_EQ(amBackupRecordWriteDup(&eth, &amSysDataRecord_Eth0), 0);
  EXPECT_EQ(arcade::_sArcadeManager::_arcadeContext.eth0.gateway, eth.gateway);
  EXPECT_EQ(arcade::_sArcadeManager::_arcadeContext.eth0.flags, AM_SYSDATA_ETH0_FLAG_DHCP);

  // Stored field by field: flags little-endian, then the address octets in order.
  const std::vector<uint8_t> stored = readDevice(true, amSysDataRecord_Eth0.address[0], 28);
  // Bytes 0 to 3 are the CRC and 4 to 7 the flags. The address follows at 8, the netmask at 12 and
  // the gateway at 16.
  EXPECT_EQ(le32(stored.data() + 4), 1u);
  EXPECT_EQ(stored[8], 10);
  EXPECT_EQ(stored[11], 1);
  EXPECT_EQ(stored[16], 192);
  EXPECT_EQ(stored[19], 254);

  // Byte 6 of the copy lies in the flags, where a zero was stored. The read below has to use the
  // second copy and to repair the first.
  writeDevice(true, amSysDataRecord_Eth0.address[0] + 6, {0x77});
  AM_SYSDATA_NETWORK_ETH0 back{};
  ASSERT_EQ(amBackupRecordReadDup(&amSysDataRecord_Eth0, &back), 0);
  EXPECT_EQ(std::memcmp(&back, &eth, sizeof eth), 0);
  EXPECT_EQ(readDevice(true, amSysDataRecord_Eth0.address[0], 28),
            readDevice(true, amSysDataRecord_Eth0.address[1], 28));

  restartPlatform();
  // After the restart the context is filled from the stored record, not from the values set
  // before.
  EXPECT_EQ(arcade::_sArcadeManager::_arcadeContext.eth0.gateway, eth.gateway);

  writeDevice(true, amSysDataRecord_Eth0.address[0] + 6, {0x77});
  writeDevice(true, amSysDataRecord_Eth0.address[1] + 6, {0x77});
  EXPECT_LT(amBackupRecordReadDup(&amSysDataRecord_Eth0, &back), 0);
  EXPECT_LT(amBackupRecordReadDup(nullptr, &back), 0);
  EXPECT_LT(amBackupRecordReadDup(&amSysDataRecord_Eth0, nullptr), 0);
}

TEST_F(BackupTest, RecordWithValidCrcButImpossibleFieldsIsRejected) {
  // Credit data whose credits byte is 200: a record no configuration can produce.
  std::vector<uint8_t> data(32, 0);
  data[0] = 200;
  data[2] = 1;
  std::vector<uint8_t> copy(4 + 32);
  const uint32_t crc = arcade::crc32(data.data(), 32);
  // The header is built by hand with the low byte first, as the library stores it. The CRC is
  // right, so the check of the fields is all that can reject the record.
  for (int i = 0; i < 4; ++i) copy[i] = static_cast<uint8_t>(crc >> (8 * i));
  std::copy(data.begin(), data.end(), copy.begin() + 4);
  writeDevice(false, amSysDataRecord_CreditData.address[0], copy);
  // Both copies get the same record, or the read could fall back on the other one.
  writeDevice(false, amSysDataRecord_CreditData.address[1], copy);
  AM_CREDIT_DATA out[AM_CREDIT_PLAYER_MAX];
  EXPECT_LT(amBackupRecordReadDup(&amSysDataRecord_CreditData, out), 0);
}

TEST(Crc32Test, KnownValues) {
  // The standard check value of CRC-32 for these nine digits.
  EXPECT_EQ(arcade::crc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(arcade::crc32("", 0), 0u);
  const std::vector<uint8_t> zeros(100, 0);
  EXPECT_NE(arcade::crc32(zeros.data(), zeros.size()), 0u);  // a blank device fails its check
}
