// The race characters: the local player over its record (getters, the init modes, the current
// car of an empty garage, the pictures it takes from a source record, its team-sticker object)
// and the ghost over its driver record, with and without one.
#include <gtest/gtest.h>

#include <cstring>

#include "game/carsim/PlayerInfo.h"
#include "game/playerdata/Characters.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/TeamSticker.h"
#include "game/tests/playerdata/PlayerDataFixture.h"

namespace playerdata_test {
namespace {

TEST(Ghost, WithoutADriverRecord) {
  cGhostCharacter ghost;
  EXPECT_EQ(ghost.slKind, cCharacter::kKIND_GHOST);
  EXPECT_EQ(ghost.getCharaID(), static_cast<int32_t>(0xFEFFFFFFu));
  EXPECT_EQ(ghost.getName(), nullptr);
  EXPECT_EQ(ghost.getTeamName(), nullptr);
  EXPECT_EQ(ghost.getPrefName(), nullptr);
  EXPECT_EQ(ghost.getStoreName(), nullptr);
  EXPECT_EQ(ghost.getDriverClassName(), nullptr);
  EXPECT_EQ(ghost.getBattleComment(), nullptr);
  EXPECT_FALSE(ghost.isVantorCharacter());
  EXPECT_FALSE(ghost.isOstravBattle());
  EXPECT_EQ(ghost.getVSContinuousWinningCount(), -1);
  EXPECT_EQ(ghost.getNetContinuousWinningCount(), 0);
  EXPECT_EQ(ghost.getAvatarTexture(), nullptr);
  EXPECT_EQ(ghost.getTeamStickerTexture(), nullptr);
  ghost.createAvatarTexture();
  EXPECT_EQ(ghost.getAvatarTexture(), nullptr);
  cUserTeamStickerData none;
  ghost.createUserTeamSticker(&none);
  EXPECT_EQ(ghost.pUserTeamSticker, nullptr);
}

TEST(Ghost, ReadsItsDriverRecord) {
  PLAYERINFO info;
  info.ulFlags = PLAYERINFO::kOnlineBattle;
  info.slWinningCount = 7;
  std::strcpy(info.szName, "GHOST");
  std::strcpy(info.szTeamName, "GT");
  std::strcpy(info.szPrefName, "PREF");
  std::strcpy(info.szStoreName, "SHOP");
  std::strcpy(info.szDriverClassName, "A1");
  std::strcpy(info.szBattleComment, "HI");
  info.carSpec.nCarID = 0x0203;
  cGhostCharacter ghost(&info);
  EXPECT_STREQ(ghost.getName(), "GHOST");
  EXPECT_STREQ(ghost.getTeamName(), "GT");
  EXPECT_STREQ(ghost.getPrefName(), "PREF");
  EXPECT_STREQ(ghost.getStoreName(), "SHOP");
  EXPECT_STREQ(ghost.getDriverClassName(), "A1");
  EXPECT_STREQ(ghost.getBattleComment(), "HI");
  EXPECT_FALSE(ghost.isVantorCharacter());
  EXPECT_TRUE(ghost.isOstravBattle());
  EXPECT_EQ(ghost.getVSContinuousWinningCount(), 7);
  EXPECT_EQ(ghost.getCurrentCar()->nCarID, 0x0203);
  info.ulFlags = PLAYERINFO::kStoryCharacter;
  EXPECT_TRUE(ghost.isVantorCharacter());
  EXPECT_FALSE(ghost.isOstravBattle());
}

class PlayerCharacter : public PlayerDataFixture {};

TEST_F(PlayerCharacter, GettersAndInitModes) {
  cPlayer player;
  EXPECT_EQ(player.slKind, cCharacter::kKIND_PLAYER);
  player.playerData.userID = 321;
  player.playerData.setDriverName("ME");
  player.playerData.setTeamName("US");
  EXPECT_EQ(player.getCharaID(), 321);
  EXPECT_STREQ(player.getName(), "ME");
  EXPECT_STREQ(player.getTeamName(), "US");
  EXPECT_EQ(player.getTeamStickerTexture(), nullptr);

  // An empty garage answers with slot 0's cleared car.
  cCarSpec* none = player.getCurrentCar();
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none, &player.playerData.garage.cars[0]);
  EXPECT_EQ(none->nCarID, cCarSpec::kEmptyCarID);
  const cCarSpec a = car(0x0105), b = car(0x0203);
  player.playerData.garage.add(&a, false);
  player.playerData.garage.add(&b, false);
  player.playerData.garage.current = 1;
  EXPECT_EQ(player.getCurrentCar()->nCarID, 0x0203);
  player.playerData.garage.current = 7;
  EXPECT_EQ(player.getCurrentCar(), &player.playerData.garage.cars[0]);

  struct Case {
    cPlayer::INIT_MODE mode;
    int32_t cls;
  } cases[] = {{cPlayer::kINIT_MODE_NO_CLASS, 0}, {cPlayer::kINIT_MODE_FIRST_CLASS, 1}, {cPlayer::kINIT_MODE_KEEP_CLASS, 9}};
  for (const Case& c : cases) {
    player.playerData.driverClass.classIndex = 9;
    player.playerData.issuedStore = 1;
    player.playerData.setStoreName("OLD");
    values_.store = std::string(70, 'Q');
    player.initData(c.mode);
    EXPECT_EQ(player.playerData.driverClass.classIndex, c.cls) << c.mode;
    EXPECT_EQ(player.playerData.issuedStore, 0x2345);
    EXPECT_EQ(std::strlen(player.playerData.storeName), 63u);
  }
}

TEST_F(PlayerCharacter, TakesThePicturesOfItsSource) {
  cPlayerData source;
  source.setDriverName("SOURCE");
  source.eventProgress.ulEventID = 5;
  const cCarSpec a = car(0x0307);
  source.garage.add(&a, false);
  source.avatar.pPrintImage = new uint8_t[8];
  uint8_t* image = source.avatar.pPrintImage;
  source.teamSticker.layout = 2;
  source.teamSticker.pTexture = reinterpret_cast<_sSerial::_sTexture*>(&source);
  {
    cPlayer player(&source);
    EXPECT_STREQ(player.getName(), "SOURCE");
    EXPECT_EQ(player.getCurrentCar()->nCarID, 0x0307);
    EXPECT_EQ(player.playerData.eventProgress.ulEventID, 5u);
    EXPECT_EQ(player.playerData.avatar.pPrintImage, image);
    EXPECT_EQ(source.avatar.pPrintImage, nullptr) << "moved, not shared";
    EXPECT_EQ(player.playerData.teamSticker.layout, 2);
    EXPECT_EQ(player.playerData.teamSticker.pTexture, nullptr) << "the sticker texture is never copied";
  }  // the player releases the image once; the source has none to release
  source.teamSticker.pTexture = nullptr;
}

TEST_F(PlayerCharacter, TeamStickerObject) {
  cPlayer player;
  struct Case {
    int32_t team;
    uint16_t layout;
    bool object;
    uint16_t layoutAfter;
  } cases[] = {{-1, 3, false, 0}, {0, 3, false, 0}, {8, 0, false, 0}, {8, 3, true, 3}};
  for (const Case& c : cases) {
    player.playerData.teamID = c.team;
    player.playerData.teamSticker.layout = c.layout;
    player.createUserTeamSticker();
    EXPECT_EQ(player.pUserTeamSticker != nullptr, c.object) << c.team << " " << c.layout;
    EXPECT_EQ(player.playerData.teamSticker.layout, c.layoutAfter) << c.team;
  }
  player.playerData.teamID = -1;
  player.createUserTeamSticker();
  EXPECT_EQ(player.pUserTeamSticker, nullptr) << "the old object goes";
  // Without a texture nothing is drawn, and nothing breaks.
  player.drawAvatar(0, 0, 10, 10);
  player.drawTeamSticker(0, 0, 10, 10);
}

// The session's player answers as the record of the race core and the events.
TEST_F(PlayerCharacter, SessionPlayerIsThePlayerRecord) {
  EXPECT_EQ(session_.getCurrentPlayerRecord(), static_cast<iPlayerRecord*>(player_));
  EXPECT_EQ(iPlayerRecord::of(session_.pPlayer), static_cast<iPlayerRecord*>(player_));
  player_->garage.init();
  const cCarSpec a = car(0x0105);
  player_->garage.add(&a, false);
  player_->garage.cars[0].OptionFlags = 0x0002;
  player_->syncCardGarageData();
  EXPECT_EQ(manager_->cardImage[0x056], 1);
  EXPECT_EQ(manager_->cardImage[0x0B0] | manager_->cardImage[0x0B1] << 8, 0x0105);
}

}  // namespace
}  // namespace playerdata_test
