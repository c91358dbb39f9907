// cPlayer: the local player (or a human opponent) as a race character, built on its player
// record, with the team-sticker object made from the record's sticker data. It answers the
// race, result and menu code with its id, current car, names and textures, and draws its
// avatar and team sticker as plain quads on the 2D layer.
//
// The avatar's textures and print image belong to the player's record: a player made from
// another record takes them from it (the other record keeps none), and the player releases them
// when it goes.
#pragma once

#include <cstdint>

#include "game/playerdata/Character.h"
#include "game/playerdata/PlayerData.h"

class cUserTeamSticker;

class cPlayer : public cCharacter {
public:
  enum INIT_MODE : int32_t {
    kINIT_MODE_NO_CLASS = 0,     // class "--"
    kINIT_MODE_FIRST_CLASS = 1,  // class "D3"
    kINIT_MODE_KEEP_CLASS = 2,
  };

  // The 2D layer's scene manager and sort group the quads go to.
  static constexpr unsigned long kDrawSceneManager = 3;
  static constexpr unsigned short kDrawSortGroup = 500;

  cPlayer();
  // A player with every field of src; src's avatar textures and image move to the player.
  explicit cPlayer(cPlayerData* src);
  ~cPlayer() override;

  // The issuing store from the network service and, by mode, the first class.
  void initData(INIT_MODE mode);

  int32_t getCharaID() const override { return playerData.userID; }
  // The garage's current car; slot 0's (cleared) car while the garage has no valid current one.
  cCarSpec* getCurrentCar() override;
  const char* getName() const override { return playerData.driverName; }
  const char* getTeamName() const override { return playerData.teamName; }
  _sSerial::_sTexture* getTeamStickerTexture() override;

  // The team-sticker object made again from the record: none for no team (which also clears
  // the sticker data's has-sticker word) or a team without a sticker.
  void createUserTeamSticker();
  void drawAvatar(float x, float y, float w, float h);
  void drawTeamSticker(float x, float y, float w, float h);
  // The local player's avatar is the record's; nothing to make.
  void createAvatar() {}

  cPlayerData playerData;
  cUserTeamSticker* pUserTeamSticker = nullptr;

  // The lookup of the player record of a character (a cPlayer's own record) for the race core
  // and the event code, and the maker of fresh records; installed at start, and again by
  // whoever replaced them.
  static void installRecordLookup();

private:
  void destroyUserTeamSticker();
};

// Draws a texture as one quad on the 2D layer: (x, y) to (x + w, y + h) at depth 1, texture
// corners (0, 0) to (1, 1), white, without blending. Nothing for a null texture.
void drawCharacterQuad(_sSerial::_sTexture* texture, float x, float y, float w, float h);
