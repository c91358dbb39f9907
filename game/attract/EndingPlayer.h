// cEndingPlayer: the story mode's ending over the replay of the final race: the game's title
// flickering in and stretched away (160 ticks), then the staff roll of endRollTbl's 278 lines
// scrolling up through the screen, and near its end the maker's logo sliding in from below.
// The story-ending sequence owns one: initialize at its creation, tick and draw once a frame
// (isTitleEnd starts its music and replay), terminate on exit. It has no time limit of its own.
//
// Random numbers: the engine's Mersenne-twister source, its words cut to their low 15 bits
// before the modulo. Every printer is recomputed in place; only the lines inside the band
// -400..400 are drawn.
#pragma once

#include <cstdint>

#include "game/util/FitPrint.h"

namespace _sSerial {
class _sSceneDatabase;
class _sTexture;
}

// One line of the staff roll.
struct sEndText {
  const char* text;
  int32_t row;  // 1 to 340
  float x;      // -600 the main column, -350 the second
  bool heading;
  bool rule;  // the text "-" drawn as a long bar
};

constexpr int32_t kEndRollLines = 278;
extern const sEndText endRollTbl[kEndRollLines];

class cEndingText : public cFitPrint {
public:
  static constexpr float kSpeed = 1.5f;
  static constexpr float kTop = 400.0f;
  static constexpr float kStart = -400.0f;
  static constexpr float kRowPitch = 23.0f;

  void init(const sEndText& line);
  void onTick();
  void onDraw();
  // Inside the band, faded in and not yet faded out.
  bool isVisible() const;

  int32_t slFadeIn = 0;
  int32_t slFadeOut = 0;
  float fSpeed = 0.0f;
  float fX = 0.0f;
  float fY = 0.0f;
  bool bHeading = false;
  bool bRule = false;

private:
  void setColours(uint32_t rgb, int32_t topAlpha, int32_t bottomAlpha);
};

class cEndingTorvLogo {
public:
  static constexpr float kStartX = 128.0f;
  static constexpr float kStartY = 768.0f;
  static constexpr float kStopY = 297.0f;
  static constexpr float kSpeed = -1.5f;
  static constexpr float kDepth = 0.5f;

  void init(_sSerial::_sTexture* texture);
  void onTick();
  void onDraw();

  _sSerial::_sTexture* pTexture = nullptr;
  float fWidth = 0.0f;
  float fHeight = 0.0f;
  int32_t slTick = 0;
  int32_t slAlpha = 0;
  float fSpeedY = 0.0f;
  float fX = 0.0f;
  float fY = 0.0f;
  bool bActive = false;
};

class cEndingPlayer {
public:
  enum STATE : int32_t { kSTATE_TITLE = 0, kSTATE_ROLL = 1 };
  static constexpr int32_t kTitleTicks = 160;
  static constexpr int32_t kLogoFrame = 5450;
  static constexpr int32_t kLogoTexture = 7;
  static constexpr const char* kDatabaseName = "staffroll.zfo";
  // The title in its two-line form: the words with a gap of two full-width spaces (Shift-JIS)
  // where line 2's large letter stands.
  static const char* const kTitleLine1;
  static const char* const kTitleLine2;

  cEndingPlayer();
  virtual ~cEndingPlayer();
  cEndingPlayer(const cEndingPlayer&) = delete;
  cEndingPlayer& operator=(const cEndingPlayer&) = delete;

  void initialize();
  void tick();
  void draw();
  bool isTitleEnd() const { return slState != kSTATE_TITLE; }
  void terminate() {}

  void tickTitle();
  void tickEndRoll();
  void drawTitle();
  void drawEndRoll();

  int32_t slState = kSTATE_TITLE;
  cFitPrint title[2];
  int32_t slTitleCounter = 0;
  int32_t slFrameCounter = 0;
  cEndingTorvLogo logo;
  bool bLogoStarted = false;
  cEndingText lines[kEndRollLines];
  _sSerial::_sSceneDatabase* pDatabase = nullptr;
};
