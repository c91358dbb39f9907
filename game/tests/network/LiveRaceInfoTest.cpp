// The live-cast race description: the 948-byte record at its offsets with a player and a
// computer rival, the driver class range, a one-driver race, cut texts, other kinds, and the
// live opponent built from a received record.
#include "game/network/LiveRaceInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/app/Actor.h"
#include "game/app/Rival.h"
#include "game/playerdata/Characters.h"
#include "game/playerdata/DriverClass.h"
#include "game/playerdata/LiveCharacter.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerRecordImage.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/playerdata/TeamSticker.h"
#include "game/tests/playerdata/PlayerDataFixture.h"
#include "game/util/LittleEndian.h"

namespace {

using playerdata_test::PlayerDataFixture;

using le::get16;
using le::get32;

// Holds one fully filled player that the tests turn into live records. Almost every field gets its
// own value, so a field written at the wrong offset shows up as a wrong number in the checks.
class LiveRaceInfoTest : public PlayerDataFixture {
protected:
  // The base fixture is set up first, then the player is filled. Tests that need another value
  // overwrite the field before calling setLiveCharaInfo.
  void SetUp() override {
    PlayerDataFixture::SetUp();
    cPlayerData& d = player_.playerData;
    d.setDriverName("DRIVER");
    d.setTeamName("TEAM");
    std::strcpy(d.storeName, "STORE");
    std::strcpy(d.battleComment, "HELLO");
    d.driverClass.classIndex = 9;
    // Wider than the 16 bits the live record has for it: only the low half, 0x5678, is expected at
    // offset 258.
    d.issuedStore = 0x12345678;
    d.homeAreaID = 13;
    d.storeAreaID = 27;
    d.netBattle.curStreak = 4;
    d.storeBattle.curStreak = 11;
    d.avatar.bodyType = 2;
    d.avatar.frameId = 6;
    for (int i = 0; i < 7; ++i) d.avatar.catalogue.items[i] = 100 + i;
    d.teamSticker.layout = 3;
    d.teamSticker.bgType = 1;
    d.teamSticker.bgColor[0] = 0x00FF00FFu;
    std::strcpy(d.teamSticker.line[0].text, "STICK");
    // A live texture pointer must never leave the cabinet.
    d.teamSticker.pTexture = reinterpret_cast<_sSerial::_sTexture*>(&player_);
    const cCarSpec a = car(0x0105);
    d.garage.add(&a, false);
    d.garage.current = 0;
  }
  // The texture pointer really points at player_ itself, so it is dropped before the base teardown
  // and before player_ is destroyed, while nothing has used it as a texture.
  void TearDown() override {
    player_.playerData.teamSticker.pTexture = nullptr;
    PlayerDataFixture::TearDown();
  }

  // Clears the record before filling it, so whatever is not set here has the cleared value. The
  // seven header words are set by hand and the two driver records come from the actors; slot 0 is
  // a and slot 1 is b.
  cNetLiveRaceInfo buildTwo(cActor& a, cActor& b) {
    cNetLiveRaceInfo info;
    network::clearLiveRaceInfo(info);
    info.slSessionMode = 3;
    info.slModeFlags = 0x10;
    info.slActorCount = 2;
    info.slStartBase = 7;
    info.slLocalSlot = 1;
    info.slMusic = 5;
    info.ulCourseKey = 0x10020003u;
    network::setLiveCharaInfo(info.chara[0], &a);
    network::setLiveCharaInfo(info.chara[1], &b);
    return info;
  }

  cPlayer player_;
};

// Checks the layout by raw offsets instead of through the reader, so a matching mistake in writer
// and reader cannot hide. Seven 32-bit words take 28 bytes and each driver record takes 460, which
// puts the drivers at 28 and 488 and the end at 948.
TEST_F(LiveRaceInfoTest, ThePlayerAndTheComputerRivalAtTheirOffsets) {
  cRivalData r;
  std::strcpy(r.szName, "Ozmar");
  std::strcpy(r.szTeam, "Ridge");
  r.uHomeArea = 38;
  r.carSpec.nCarID = 0x0201;
  cRival rival;
  rival.setRivalData(&r, 0);
  cActor a(&player_, nullptr);
  cActor b(&rival, nullptr);
  const cNetLiveRaceInfo info = buildTwo(a, b);
  uint8_t w[network::kLiveRaceInfoSize];
  network::writeLiveRaceInfo(info, w);

  EXPECT_EQ(get32(w + 0), 3u);
  EXPECT_EQ(get32(w + 4), 0x10u);
  EXPECT_EQ(get32(w + 8), 2u);
  EXPECT_EQ(get32(w + 12), 7u);
  EXPECT_EQ(get32(w + 16), 1u);
  EXPECT_EQ(get32(w + 20), 5u);
  EXPECT_EQ(get32(w + 24), 0x10020003u);

  const uint8_t* p = w + 28;
  EXPECT_STREQ(reinterpret_cast<const char*>(p), "DRIVER");
  EXPECT_STREQ(reinterpret_cast<const char*>(p + 32), "TEAM");
  EXPECT_STREQ(reinterpret_cast<const char*>(p + 64), "STORE");
  EXPECT_STREQ(reinterpret_cast<const char*>(p + 128), "HELLO");
  // The car starts at 160 and has the 96 bytes up to the driver class at 256.
  EXPECT_EQ(get16(p + 160), 0x0105);
  EXPECT_EQ(get16(p + 160 + 32), 0x1202) << "the car's first part";
  EXPECT_EQ(get16(p + 256), 9);
  EXPECT_EQ(get16(p + 258), 0x5678);
  EXPECT_EQ(p[260], 13);
  EXPECT_EQ(p[261], 27);
  EXPECT_EQ(get16(p + 262), 0);
  EXPECT_EQ(get16(p + 264), 4);
  EXPECT_EQ(get16(p + 266), 11);
  // The player record's bytes 912..1067: the sticker, then its texture word as 0.
  EXPECT_EQ(get16(p + 268 + 4), 3) << "the sticker's layout";
  EXPECT_EQ(get16(p + 268 + 6), 1);
  EXPECT_EQ(get32(p + 268 + 8), 0x00FF00FFu);
  EXPECT_STREQ(reinterpret_cast<const char*>(p + 268 + 20 + 12), "STICK");
  EXPECT_EQ(get32(p + 268 + 152), 0u) << "never the sender's pointer";
  EXPECT_EQ(get16(p + 424), 2);
  EXPECT_EQ(p[426], 6);
  EXPECT_EQ(p[427], 0);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(get32(p + 428 + 4 * i), 100u + i);
  // This last word tells the two kinds apart: 0 for the player, 1 for the computer rival below.
  EXPECT_EQ(get32(p + 456), 0u);

  const uint8_t* q = w + 488;
  EXPECT_STREQ(reinterpret_cast<const char*>(q), "Ozmar");
  EXPECT_STREQ(reinterpret_cast<const char*>(q + 32), "Ridge");
  // Nine bytes are compared: four characters of two bytes each and the terminator, so a longer
  // title would fail as well.
  EXPECT_EQ(0, std::memcmp(q + 64, "\x82\x75\x82\x60\x82\x6d\x82\x73", 9)) << "the title in four full-width characters";
  EXPECT_EQ(q[128], 0);
  EXPECT_EQ(get16(q + 160), 0x0201);
  EXPECT_EQ(get16(q + 256), 0);
  // A rival has no store, so the store number and store area go out with all bits set (0xFFFF and
  // 255), as does the avatar's frame. The driver class and the avatar items are 0 instead.
  EXPECT_EQ(get16(q + 258), 0xFFFF);
  EXPECT_EQ(q[260], 38);
  EXPECT_EQ(q[261], 255);
  EXPECT_EQ(q[426], 255);
  EXPECT_EQ(get32(q + 428), 0u);
  EXPECT_EQ(get32(q + 456), 1u);

  // Reading the bytes and writing them again must give the same 948 bytes, so no field may be lost
  // or changed on the way in.
  cNetLiveRaceInfo back;
  ASSERT_TRUE(network::readLiveRaceInfo(w, sizeof w, back));
  uint8_t again[network::kLiveRaceInfoSize];
  network::writeLiveRaceInfo(back, again);
  EXPECT_EQ(0, std::memcmp(w, again, sizeof w));
  // One byte short, 947 instead of 948, is refused, and the marker 99 shows that the caller's
  // record keeps its contents after a refusal.
  cNetLiveRaceInfo untouched;
  untouched.slMusic = 99;
  EXPECT_FALSE(network::readLiveRaceInfo(w, sizeof w - 1, untouched));
  EXPECT_EQ(untouched.slMusic, 99);
}

TEST_F(LiveRaceInfoTest, ADriverClassOutsideOneToSixteenIsSentAsZero) {
  const struct {
    int32_t cls;
    // Both ends of the range and their neighbours: 1 and 16 pass, 0 and 17 become 0. Plain
    // narrowing to 16 bits would send -1 as 0xFFFF and 255 as 255, so the range has to be checked
    // before the value is stored.
    uint16_t sent;
  } cases[] = {{0, 0}, {1, 1}, {16, 16}, {17, 0}, {-1, 0}, {255, 0}};
  cActor a(&player_, nullptr);
  for (const auto& c : cases) {
    // The actor is made once, outside the loop, so setLiveCharaInfo has to take the class from the
    // player at the time of the call.
    player_.playerData.driverClass.classIndex = c.cls;
    cLiveCharaInfo info;
    network::setLiveCharaInfo(info, &a);
    EXPECT_EQ(get16(info.aucData + 256), c.sent) << c.cls;
  }
}

TEST_F(LiveRaceInfoTest, ALongNameArrivesCutToThirtyBytesAndTheStoreNameToSixtyTwo) {
  const std::string name(31, 'N');
  // The arrays are filled directly, so setDriverName has no part in the cut. 31 characters and the
  // terminator fill the 32 bytes; 30 characters are expected to arrive.
  std::memset(player_.playerData.driverName, 'N', 31);
  player_.playerData.driverName[31] = '\0';
  std::memset(player_.playerData.storeName, 'S', 63);
  player_.playerData.storeName[63] = '\0';
  cActor a(&player_, nullptr);
  cLiveCharaInfo info;
  network::setLiveCharaInfo(info, &a);
  // Building a string from the bytes stops at the first zero, so equality also proves that the
  // terminator follows the thirtieth character.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(info.aucData)), name.substr(0, 30));
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(info.aucData + 64)), 62u);
}

// A cleared driver record is not all zeros: its texts and computer word are 0, but the car has the
// empty car ID and the avatar frame is 255. Code that looks for an unused slot must not test for
// zero bytes alone.
TEST_F(LiveRaceInfoTest, OneDriverLeavesTheSecondClearedAndOtherKindsAreCleared) {
  cActor a(&player_, nullptr);
  cNetLiveRaceInfo info;
  network::clearLiveRaceInfo(info);
  info.slActorCount = 1;
  network::setLiveCharaInfo(info.chara[0], &a);
  uint8_t w[network::kLiveRaceInfoSize];
  network::writeLiveRaceInfo(info, w);
  const uint8_t* q = w + 488;
  for (int i = 0; i < 160; ++i) ASSERT_EQ(q[i], 0) << i;
  EXPECT_EQ(get16(q + 160), cCarSpec::kEmptyCarID);
  EXPECT_EQ(q[426], 255);
  EXPECT_EQ(get32(q + 456), 0u);

  cGhostCharacter ghost;
  ghost.car.nCarID = 0x0303;
  cActor g(&ghost, nullptr);
  cLiveCharaInfo other;
  // The fill pattern makes sure the ghost case rewrites the whole record; a byte left alone would
  // stay 0xCC and differ from the cleared slot.
  std::memset(other.aucData, 0xCC, sizeof other.aucData);
  network::setLiveCharaInfo(other, &g);
  EXPECT_EQ(0, std::memcmp(other.aucData, q, cLiveCharaInfo::kSize)) << "a ghost goes out cleared";
  cLiveCharaInfo same = other;
  network::setLiveCharaInfo(same, nullptr);
  EXPECT_EQ(0, std::memcmp(same.aucData, other.aucData, cLiveCharaInfo::kSize)) << "nothing for a null actor";
}

TEST_F(LiveRaceInfoTest, ALiveOpponentAnswersFromTheReceivedRecord) {
  cActor a(&player_, nullptr);
  cLiveCharaInfo info;
  network::setLiveCharaInfo(info, &a);
  // A sender that filled the comment to the field's end: the text still ends inside it.
  std::memset(info.aucData + 128, 'C', 32);
  cLiveCharacter live(info);
  EXPECT_STREQ(live.getName(), "DRIVER");
  EXPECT_STREQ(live.getTeamName(), "TEAM");
  EXPECT_STREQ(live.getStoreName(), "STORE");
  EXPECT_EQ(std::strlen(live.getBattleComment()), 31u);
  EXPECT_EQ(live.getCurrentCar()->nCarID, 0x0105);
  EXPECT_STREQ(live.getDriverClassName(), cDriverClass::static_getClassLetter(9));
  EXPECT_STREQ(live.getPrefName(), cPrefNameDB::getPrefName(13));
  EXPECT_EQ(live.getNetContinuousWinningCount(), 4);
  EXPECT_EQ(live.getVSContinuousWinningCount(), 11);
  EXPECT_FALSE(live.isVantorCharacter());
  EXPECT_FALSE(live.isOstravBattle());
  // The items were numbered from 100, so the last of the seven is 106.
  EXPECT_EQ(live.getFields().items[6], 106);
  EXPECT_EQ(live.getTeamStickerTexture(), nullptr);

  // No avatar without a first item; the sticker object only for a sticker.
  cLiveCharaInfo bare = info;
  // Only the first item is zeroed and the other six keep 101 to 106, so the first one alone
  // decides that no avatar is built. The next line zeroes the sticker's 16-bit layout at 272, and
  // layout 0 counts as no sticker.
  std::memset(bare.aucData + 428, 0, 4);
  std::memset(bare.aucData + 268 + 4, 0, 2);
  cLiveCharacter plain(bare);
  plain.createAvatarTexture();
  EXPECT_EQ(plain.getAvatarTexture(), nullptr);
  plain.createUserTeamSticker();
  EXPECT_EQ(plain.getTeamStickerTexture(), nullptr);
}

// Two answers come from single bits of the computer word: bit 0 for isVantorCharacter, bit 1 for
// isOstravBattle. The last case sets every other bit and expects both to be false, so the word
// must not be tested as a whole.
TEST_F(LiveRaceInfoTest, ALiveDriverHasNoIdItsFlagBitsAndABoundedHomeArea) {
  cActor a(&player_, nullptr);
  cLiveCharaInfo info;
  network::setLiveCharaInfo(info, &a);
  struct Case {
    uint32_t flags;
    uint8_t homeArea;
    bool own, net;
    int32_t prefEntry;  // -1: none
  };
  const Case cases[] = {
      {0, 13, false, false, 13}, {1, 0, true, false, 0},   {2, 53, false, true, 53},
      {3, 54, true, true, 53},   {0, 200, false, false, 53}, {0xFFFFFFFCu, 0xFF, false, false, -1},
  };
  for (const Case& c : cases) {
    // Only the two fields under test are changed; the rest is read from a valid record and written
    // back over a copy of it, leaving info as it was for the next case.
    sLiveCharaFields f;
    f.read(info);
    f.computer = c.flags;
    f.homeArea = c.homeArea;
    cLiveCharaInfo changed = info;
    f.write(changed);
    cLiveCharacter live(changed);
    EXPECT_EQ(live.getCharaID(), -1);
    EXPECT_EQ(live.isVantorCharacter(), c.own) << c.flags;
    EXPECT_EQ(live.isOstravBattle(), c.net) << c.flags;
    if (c.prefEntry < 0) {
      // The cast makes the message print a number; a uint8_t would be printed as a character.
      EXPECT_EQ(live.getPrefName(), nullptr) << int(c.homeArea);
    } else {
      EXPECT_STREQ(live.getPrefName(), cPrefNameDB::getPrefName(c.prefEntry)) << int(c.homeArea);
    }
  }
}

// Tests the end of the player image by itself: 152 bytes of sticker and a 4-byte texture word, 156
// together, from 912 to the end at 1068.
TEST(PlayerRecordImage, TheTailAnchorsAndItsReader) {
  EXPECT_EQ(playerimage::kStickerOffset, 912u);
  EXPECT_EQ(playerimage::kStickerTextureOffset - playerimage::kStickerOffset,
            static_cast<uint32_t>(cUserTeamStickerData::kStoredSize));
  EXPECT_EQ(playerimage::kImageSize - playerimage::kStickerOffset, 156u);
  cUserTeamStickerData s;
  s.layout = 5;
  std::strcpy(s.line[2].text, "LAST");
  s.pTexture = reinterpret_cast<_sSerial::_sTexture*>(&s);
  uint8_t tail[playerimage::kTailSize];
  // With every byte set beforehand, the zero texture word proves that writeTail stores it and does
  // not just skip it.
  std::memset(tail, 0xEE, sizeof tail);
  playerimage::writeTail(s, tail);
  EXPECT_EQ(get32(tail + 152), 0u);
  cUserTeamStickerData back;
  // The short read comes first, while back still has its default layout 0, so that a partial read
  // would be noticed.
  EXPECT_FALSE(playerimage::readTail(tail, sizeof tail - 1, back));
  EXPECT_EQ(back.layout, 0);
  ASSERT_TRUE(playerimage::readTail(tail, sizeof tail, back));
  EXPECT_EQ(back.layout, 5);
  EXPECT_STREQ(back.line[2].text, "LAST");
  EXPECT_EQ(back.pTexture, nullptr);
}

}  // namespace

namespace {

using playerdata_test::PlayerDataFixture;

// Adds nothing of its own; it gives the image test the shared player data setup under a separate
// suite name.
class PlayerImageTest : public PlayerDataFixture {};

// Writes a filled record, checks it by raw offsets, then reads it into a second record and writes
// that again. Pointers and built flags belong to the running program, so they go out as 0 and come
// back null or 0.
TEST_F(PlayerImageTest, TheImageAnchorsAndARoundTripThatNeverCarriesAPointer) {
  cPlayer source;
  cPlayerData& d = source.playerData;
  d.userID = 0x11223344;
  d.homeAreaID = 12;
  d.setDriverName("ANCHOR");
  std::strcpy(d.storeName, "SHOP");
  d.drvFlags = 0xA5A5A5A5u;
  d.avatarPoint = 0x4321;
  d.driverClass.state = 2;
  d.driverClass.classIndex = 14;
  d.driverClass.points = 77;
  d.driverClass.counter = 3;
  d.avatar.bodyType = 1;
  d.avatar.frameId = 9;
  // Set so that the zeros expected in the image and after reading cannot be mere defaults.
  d.avatar.built = 1;
  d.avatar.framedBuilt = 1;
  d.avatar.catalogue.items[0] = 501;
  d.avatar.catalogue.items[6] = 507;
  d.avatar.catalogue.resolved[1].offset = 0x1000;
  d.avatar.catalogue.resolved[6].placement[23] = 0xEE;
  d.avatar.ownedItems[49] = 1;
  d.avatar.ownedCount = 5;
  d.avatar.wonItem = 42;
  d.avatar.slotState[31] = 8;
  d.avatar.slotStateValue = 6;
  d.avatar.changed = 1;
  d.avatar.pPrintImage = new uint8_t[16];
  d.teamSticker.layout = 4;
  d.teamSticker.pTexture = reinterpret_cast<_sSerial::_sTexture*>(&d);

  uint8_t image[playerimage::kImageSize];
  playerimage::write(d, image);
  // The pointer was never a texture, so it is dropped as soon as the image is written, before any
  // ASSERT can leave the test early and before source is destroyed.
  d.teamSticker.pTexture = nullptr;
  EXPECT_EQ(get32(image + 0), 0x11223344u);
  EXPECT_EQ(image[12], 12);
  EXPECT_STREQ(reinterpret_cast<const char*>(image + 32), "ANCHOR");
  EXPECT_STREQ(reinterpret_cast<const char*>(image + 96), "SHOP");
  EXPECT_EQ(get32(image + 192), 0xA5A5A5A5u);
  EXPECT_EQ(get16(image + 214), 0x4321);
  // The driver class is four 32-bit words in a row from 216: state, index, points and counter. In
  // the live record only the index is checked, as 16 bits.
  EXPECT_EQ(get32(image + 216), 2u) << "the driver class";
  EXPECT_EQ(get32(image + 220), 14u) << "its index";
  EXPECT_EQ(get32(image + 224), 77u);
  EXPECT_EQ(get32(image + 228), 3u);
  EXPECT_EQ(get32(image + 232), 0u) << "the avatar's table slot";
  EXPECT_EQ(get16(image + 236), 1);
  EXPECT_EQ(image[238], 9);
  EXPECT_EQ(image[239], 0) << "never sent built";
  EXPECT_EQ(get32(image + 240), 501u) << "the catalogue";
  EXPECT_EQ(get32(image + 264), 507u);
  // The resolved entries follow the seven 4-byte items, 240 + 28 = 268, and are 76 bytes each.
  // Entry 1 starts at 344 and has its offset 4 bytes in, at 348.
  EXPECT_EQ(get32(image + 268 + 76 + 4), 0x1000u);
  // Last byte of the last entry's placement: 268 + 456 + 34 + 23 = 781.
  EXPECT_EQ(image[268 + 6 * 76 + 34 + 23], 0xEE);
  for (uint32_t p : playerimage::kAvatarPointerOffsets) EXPECT_EQ(get32(image + p), 0u) << p;
  EXPECT_EQ(image[812 + 49], 1);
  EXPECT_EQ(get32(image + 864), 5u);
  EXPECT_EQ(get32(image + 868), 42u);
  EXPECT_EQ(image[872 + 31], 8);
  EXPECT_EQ(get32(image + 904), 6u);
  EXPECT_EQ(image[908], 1);
  EXPECT_EQ(image[909], 0);
  EXPECT_EQ(get16(image + 912 + 4), 4) << "the sticker";
  EXPECT_EQ(get32(image + 1064), 0u);

  // Into a record that owns an avatar print image: it is released, never overwritten.
  cPlayer target;
  target.playerData.avatar.pPrintImage = new uint8_t[16];
  target.playerData.avatar.built = 1;
  // The length has to be checked before the old print image is released; otherwise a refused read
  // would already have destroyed part of the record.
  EXPECT_FALSE(playerimage::read(image, sizeof image - 1, target.playerData));
  EXPECT_NE(target.playerData.avatar.pPrintImage, nullptr) << "a short image changes nothing";
  ASSERT_TRUE(playerimage::read(image, sizeof image, target.playerData));
  const cPlayerData& t = target.playerData;
  EXPECT_EQ(t.avatar.pPrintImage, nullptr);
  EXPECT_EQ(t.avatar.built, 0);
  EXPECT_EQ(t.avatar.framedBuilt, 0);
  EXPECT_EQ(t.userID, 0x11223344);
  EXPECT_STREQ(t.driverName, "ANCHOR");
  EXPECT_EQ(t.driverClass.classIndex, 14);
  EXPECT_EQ(t.avatar.catalogue.items[6], 507);
  EXPECT_EQ(t.avatar.catalogue.resolved[6].placement[23], 0xEE);
  EXPECT_EQ(t.avatar.wonItem, 42);
  EXPECT_EQ(t.teamSticker.layout, 4);
  uint8_t again[playerimage::kImageSize];
  playerimage::write(t, again);
  // The bytes can match although the two records differ in memory, because source's pointers and
  // built flags were written as 0 in the first place.
  EXPECT_EQ(0, std::memcmp(image, again, sizeof image));
}

}  // namespace
