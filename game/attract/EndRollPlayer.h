// cEndRollPlayer: a staff roll of pre-rendered lines: strips 24 pixels high of six textures of
// the staff-roll scene database rise through the screen on a timetable (a line every 400 ms in
// four blocks, each on screen 7 s) with a flicker and a glow, introduced by the title picture
// with a turning red diamond and closed by the maker's logo. Its owner calls initialize, tick
// once a frame with a roll time from 0 (ms), draws the task list every frame and terminate at
// the end. Random numbers: the engine's Mersenne-twister words cut to their low 15 bits.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/util/PetitTask.h"
#include "game/util/PetitTaskManager.h"

namespace _sSerial {
class _sSceneDatabase;
class _sTexture;
}

class cEndRollPlayer {
public:
  static constexpr int32_t rowHeight = 24;
  static constexpr uint32_t WHITECYAN = 0xE0FFE8;
  static constexpr uint32_t HEADERCOL = 0xFF4040;
  static constexpr int32_t itemLife = 7000;
  static constexpr int32_t period = 400;
  static const char* const efoName;

  static constexpr int32_t kEntries = 162;
  struct sTexInfo {
    int32_t texture;  // 1 to 6; -1 an empty line
    int32_t strip;    // 0 to 20
    uint32_t colour;  // RGB
  };
  static const std::array<sTexInfo, kEntries> texInfoTbl;

  enum SELECT : int32_t { kSELECT_ALL = 0, kSELECT_EVEN = 1, kSELECT_ODD = 2 };
  struct sBlock {
    int32_t start;  // ms
    int32_t first, last;
    float x;
    int32_t select;
  };
  static constexpr int32_t kBlocks = 4;
  static const sBlock blkTbl[kBlocks];

  static constexpr int32_t kRollEndMs = 62000;
  static constexpr float kLineTop = 624.0f;
  static constexpr float kLineEnd = 120.0f;
  static constexpr uint16_t kSortGroup = 512;
  static constexpr float kDepth = 0.5f;

  // One line's strip: texture (null for an empty line), its texture rows, its size and colour.
  struct sLine {
    _sSerial::_sTexture* pTexture = nullptr;
    float fTop = 0.0f;
    float fBottom = 0.0f;
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    uint32_t ulColour = 0xF0FFF8;
  };

  class cRollBase : public cPetitTask {
  public:
    void onTick() override;
    virtual void doTick(long now) = 0;
    float fX0 = 0, fY0 = 0, fX1 = 0, fY1 = 0, fX = 0, fY = 0;
    int32_t slStart = 0, slEnd = 0, slPrev = 0;
  };
  class cRollTex : public cRollBase {
  public:
    void doTick(long now) override;
    void onDraw() override;
    sLine* pLine = nullptr;
    int32_t slStage = 0;
    int32_t slAlpha = 255;
    int32_t slGlowAlpha = 255;
    float fGlowSpread = 0.0f;
  };
  class cLogoTex : public cRollBase {
  public:
    static constexpr float kClipLeft = 64.0f, kClipRight = 1296.0f, kClipTop = 120.0f, kClipBottom = 648.0f;
    // The quad cut to the clip box: corners and texture coordinates.
    struct sQuad {
      float x0, y0, x1, y1;
      float u0, v0, u1, v1;
    };
    static sQuad clip(float x, float y, float width, float height);
    void doTick(long now) override;
    void onDraw() override;
    _sSerial::_sTexture* pTexture = nullptr;
    float fWidth = 0, fHeight = 0;
    int32_t slStage = 0;
    int32_t slAlpha = 254;
  };
  class cTitleTex : public cPetitTask {
  public:
    void onTick() override;
    void onDraw() override;
    _sSerial::_sTexture* pTexture = nullptr;
    float fX0 = 0, fY0 = 0, fX1 = 0, fY1 = 0;
    int32_t slStart = 0, slPrev = 0;
    int32_t slStage = 0;
    int32_t slAlpha = 254;
    float fGlowSpread = 0.0f;
    int32_t slGlowAlpha = 255;
  };
  class cRedDiamond : public cPetitTask {
  public:
    void onTick() override;
    void onDraw() override;
    float fX = 0, fY = 0, fAngle = 0, fSize = 0;
    int32_t slAlpha = 254;
  };

  cEndRollPlayer() = default;
  ~cEndRollPlayer();
  cEndRollPlayer(const cEndRollPlayer&) = delete;
  cEndRollPlayer& operator=(const cEndRollPlayer&) = delete;

  void initialize();
  void tick(long rollTime);
  void terminate();
  void tickTitle(long now, long previous);
  void tickEndRoll(long now, long previous);
  void tickTorvLogo(long, long) {}

  _sSerial::_sSceneDatabase* pDatabase = nullptr;
  _sSerial::_sTexture* apTexture[8] = {};
  cPetitTaskManager tasks;
  std::unique_ptr<sLine[]> pLines;
  int32_t slLineCount = 0;
  int32_t slStage = 0;
  long slPrevTime = -1;
};
