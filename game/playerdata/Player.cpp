// The local player as a race character.
#include "game/playerdata/Player.h"

#include "engine/scene/zirn_scene_manager.h"
#include "game/app/AppModules.h"
#include "game/playerdata/PlayerServices.h"
#include "game/playerdata/TeamSticker.h"
#include "game/util/Primitive.h"

cPlayer::cPlayer() : cCharacter(kKIND_PLAYER) {}

cPlayer::cPlayer(cPlayerData* src) : cCharacter(kKIND_PLAYER) {
  if (src == nullptr) return;
  playerData.copySpans(*src, cPlayerData::kSPAN_ALL, true);
  // One owner for the pictures: the player takes them, the source record keeps none.
  playerData.moveAvatarImages(*src);
}

cPlayer::~cPlayer() {
  destroyUserTeamSticker();
  playerData.avatar.destroy();
}

void cPlayer::initData(INIT_MODE mode) {
  playerData.issuedStore = static_cast<int32_t>(player_services::placeId());
  playerData.setStoreName(player_services::storeName());
  if (mode == kINIT_MODE_NO_CLASS) playerData.driverClass.classIndex = 0;
  if (mode == kINIT_MODE_FIRST_CLASS) playerData.driverClass.classIndex = 1;
}

cCarSpec* cPlayer::getCurrentCar() {
  cCarSpec* car = playerData.getGarageCurrentCar();
  return car != nullptr ? car : &playerData.garage.cars[0];
}

_sSerial::_sTexture* cPlayer::getTeamStickerTexture() {
  if (pUserTeamSticker == nullptr) return nullptr;
  const cUserTeamStickerData* data = pUserTeamSticker->getData();
  return data != nullptr ? data->pTexture : nullptr;
}

void cPlayer::destroyUserTeamSticker() {
  if (pUserTeamSticker == nullptr) return;
  pUserTeamSticker->destroy();
  delete pUserTeamSticker;
  pUserTeamSticker = nullptr;
}

void cPlayer::createUserTeamSticker() {
  destroyUserTeamSticker();
  cUserTeamStickerData& data = playerData.teamSticker;
  if (playerData.teamID == -1 || playerData.teamID == 0) {
    data.layout = 0;
    return;
  }
  if (!data.hasSticker()) return;
  pUserTeamSticker = new cUserTeamSticker;
  pUserTeamSticker->setup(&data);
}

void cPlayer::drawAvatar(float x, float y, float w, float h) {
  drawCharacterQuad(playerData.avatar.pTexture, x, y, w, h);
}

void cPlayer::drawTeamSticker(float x, float y, float w, float h) {
  drawCharacterQuad(getTeamStickerTexture(), x, y, w, h);
}

void drawCharacterQuad(_sSerial::_sTexture* texture, float x, float y, float w, float h) {
  if (texture == nullptr) return;
  cPrimitive::begin(cPrimitive::kPRIM_TEX_POLY_2D);
  cPrimitive::setSortGroup(cPlayer::kDrawSortGroup);
  cPrimitive::enableAlphaBlend(false);
  cPrimitive::setColor(_sSerial::_sColor8::white);
  cPrimitive::setTexture(texture);
  cPrimitive::setVertex(x, y, 1.0f, 0.0f, 0.0f);
  cPrimitive::setVertex(x + w, y, 1.0f, 1.0f, 0.0f);
  cPrimitive::setVertex(x, y + h, 1.0f, 0.0f, 1.0f);
  cPrimitive::setVertex(x + w, y + h, 1.0f, 1.0f, 1.0f);
  cPrimitive::end(_sSceneManager::get(cPlayer::kDrawSceneManager));
}

namespace {

iPlayerRecord* recordOf(cCharacter* character) {
  auto* player = dynamic_cast<cPlayer*>(character);
  return player != nullptr ? &player->playerData : nullptr;
}

// The race's maker of a fresh default player (the human opponent of the battle modes), the
// player-record lookup and the maker of fresh records.
void install(cAppModules& modules) {
  modules.race.newPlayer = []() -> cCharacter* { return new cPlayer(); };
  cPlayer::installRecordLookup();
}
const cAppModuleInstaller g_installer(install);

}  // namespace

void cPlayer::installRecordLookup() {
  iPlayerRecord::installLookup(recordOf);
  iPlayerRecord::Makers makers;
  makers.newRecord = []() -> iPlayerRecord* { return new cPlayerData(); };
  iPlayerRecord::installMakers(makers);
}
