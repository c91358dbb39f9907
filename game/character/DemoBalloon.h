// Speech balloons of a cut. The balloon file ".bln" (DEMO::HEADER, little-endian, offsets from
// the file start):
//   u32 screen shakes S, u32 fades D, u32 balloons B, B x u32 balloon offsets,
//   S x DEMO::VIBRATION (16 bytes), D x DEMO::FADE (12 bytes)
// A balloon record (DEMO::BALLOON, 172 bytes, then N characters of 8 bytes and V vibrations of
// 16): i32 first frame, i32 last frame, i32 N, char[64] texture name, f32 x, y, f32 text x, y,
// 68 bytes, i32 V, i32 start animation (1: pop in), u32 flags (bit 0: texture not mirrored).
// A character (DEMO::CHAR): i32 show frame, u16 UCS-2 code (10 ends a column), i16 flags.
//
// HEADER::parse checks every count, array and offset against the file and decodes the records
// into copies; a file that does not check gives nothing (no balloons, shakes or fades).
//
// cDemoBalloon lays one balloon out once (vertical columns from right to left, characters
// top to bottom, side-by-side and leader groups, emphasis dots) and draws it each frame between
// its first and last frame: the balloon picture in sort group 1 of the given scene manager and
// the text with the cut-scene balloon font.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/character/DemoFrameRange.h"

class _sSceneManager;
namespace _sSerial {
class _sTexture;
}

namespace DEMO {

struct CHAR {
  static constexpr uint32_t kSize = 8;
  static constexpr int16_t kFLAG_LARGE = 1 << 0;
  static constexpr int16_t kFLAG_SMALL = 1 << 1;
  static constexpr int16_t kFLAG_DOT = 1 << 2;
  static constexpr int16_t kFLAG_GROUP_START = 1 << 3;
  static constexpr int16_t kFLAG_GROUP_CONTINUE = 1 << 4;
  static constexpr int16_t kFLAG_FULL_BLANK = 1 << 6;
  static constexpr int16_t kFLAG_TIGHT = 1 << 8;
  static constexpr int16_t kFLAG_LEADER_START = 1 << 10;
  static constexpr int16_t kFLAG_LEADER_END = 1 << 12;
  static constexpr int16_t kFLAG_MINIMUM = 1 << 13;
  static constexpr uint16_t kNEWLINE = 10;
  int32_t slFrame = 0;
  uint16_t usCode = 0;
  int16_t ssFlags = 0;
};

struct BALLOON {
  static constexpr uint32_t kSize = 172;
  static constexpr uint32_t kNameSize = 64;
  static constexpr uint32_t kFLAG_TEXTURE_SIDE = 1u << 0;
  int32_t slStartFrame = 0;
  int32_t slEndFrame = 0;
  char szTexture[kNameSize + 1] = {};
  float fX = 0.0f;
  float fY = 0.0f;
  float fTextX = 0.0f;
  float fTextY = 0.0f;
  int32_t slStartAnimation = 0;
  uint32_t ulFlags = 0;
  std::vector<CHAR> chars;
  std::vector<VIBRATION> vibrations;
};

// One balloon record at offset of an image of size bytes; false when its counts or arrays do
// not fit the image.
bool parseBalloon(const uint8_t* image, size_t size, uint64_t offset, BALLOON& out);

class HEADER {
public:
  // Copies and decodes the file; false (and empty) when anything does not check.
  bool parse(const uint8_t* image, size_t size);
  void clear();
  bool isEmpty() const { return image.empty(); }
  // Writes a 172-byte balloon record over balloon index's record in the image and decodes it
  // again; false (nothing changed) for an index not below the count or a record whose
  // characters and vibrations would not fit the image.
  bool replaceBalloon(uint32_t index, const uint8_t* record);

  std::vector<uint8_t> image;
  std::vector<uint32_t> offsets;
  std::vector<BALLOON> balloons;
  std::vector<VIBRATION> screenShakes;
  std::vector<FADE> fades;
};

// Balloon i of the file, null for an index not below the count (compared unsigned).
const BALLOON* getBalloon(const HEADER* header, long i);

}  // namespace DEMO

class cDemoBalloon {
public:
  struct CHARINFO {
    float fX = 0.0f;        // from the text origin
    float fAdvance = 0.0f;  // the y step after the character
    float fScaleX = 0.0f;
    float fScaleY = 0.0f;
    bool bDot = false;
  };

  static constexpr int32_t kMaxColumns = 8;
  static constexpr float lineMargin = 16.0f;
  static constexpr float fontScaleLargeX = 1.5f;
  static constexpr float fontScaleLargeY = 1.5f;
  static constexpr float fontScaleSmallX = 0.7f;
  static constexpr float fontScaleSmallY = 0.7f;
  static constexpr float fontScaleMinimumX = 0.2f;
  static constexpr float fontScaleMinimumY = 0.2f;
  static constexpr uint16_t kDOT = 0x30FB;
  static const float alphaTbl[5];
  static const float sclTbl[5];

  cDemoBalloon() = default;
  ~cDemoBalloon() { terminate(); }
  cDemoBalloon(const cDemoBalloon&) = delete;
  cDemoBalloon& operator=(const cDemoBalloon&) = delete;

  void initialize(const DEMO::BALLOON* record);
  void terminate();
  void execute(long frame) { slFrame = slLastFrame = static_cast<int32_t>(frame); }
  void draw(_sSceneManager* manager);
  void drawBalloon(_sSceneManager* manager, float x, float y, float scaleX, float scaleY, float alpha, bool side);
  void drawText(_sSceneManager* manager, float x, float y);
  long getStartFrame() const { return pRecord != nullptr ? pRecord->slStartFrame : 0; }
  long getEndFrame() const { return pRecord != nullptr ? pRecord->slEndFrame : 0; }
  void executeStartAnimation(float& scaleX, float& scaleY, float& alpha) const;
  void executeVibration(float& x, float& y, float&, float&);
  // Sets the balloon font's scale from the character's flags and returns it.
  float setFontScale(const DEMO::CHAR* c) const;
  // 1.5, 0.7, 0.2 or 1 by the flags (first match wins).
  static float flagScale(int16_t flags);

  const DEMO::BALLOON* pRecord = nullptr;
  _sSerial::_sTexture* pTexture = nullptr;
  float fTextWidth = 0.0f;
  float fMaxLength = 0.0f;
  float afColumnX[kMaxColumns] = {};
  int32_t slColumnCount = 0;
  int32_t slFrame = 0;
  int32_t slLastFrame = -1;
  std::vector<cDemoVibBalloon> vibrations;
  bool bShaking = false;
  int32_t slShakeCounter = 0;
  std::vector<CHARINFO> charInfo;

private:
  void createColumnLayout();
  void createCharArrangement();
};
