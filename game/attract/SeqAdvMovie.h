// seqAdvMovie: the attract movie. It plays the edition's movie file through the application's
// movie player and draws each decoded frame itself: the three planes go into one-channel
// textures, and one full-window strip with the YUV composer's material combines them. It ends
// when the player reports the end, after 110 s, on any parent signal (with its code), or with
// 0 when the file does not play or a frame's planes are smaller than the picture (or wider
// than a texture can be): only what a frame holds is ever read.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/zirn_color.h"
#include "game/app/Sequence.h"
#include "platform/media/SoundKit.h"

class _sAttribute;
namespace _sSerial {
class _sState;
class _sTexture;
}

class seqAdvMovie : public cSequence {
public:
  static constexpr const char* kMovieJapanese = "./data/ADVERTISE/movie50_j.sfd";
  static constexpr const char* kMovieChinese = "./data/ADVERTISE/movie50_c.sfd";
  static constexpr int32_t kWidth = 1360;
  static constexpr int32_t kHeight = 768;
  static constexpr int32_t kChromaWidth = 680;
  static constexpr int32_t kChromaHeight = 384;
  static constexpr int32_t kLimitMs = 110000;
  static constexpr int32_t kPreset = 9;
  static constexpr unsigned long kMovieManager = 10;
  static constexpr unsigned long kManager2D = 3;
  static constexpr unsigned long kDrawPriority = 256;
  enum PHASE : int32_t { kPHASE_START = 0, kPHASE_PLAYING = 1 };

  seqAdvMovie();
  ~seqAdvMovie() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void onExit(void* arg) override;
  bool parentSignalHandler(long sender, long signal, void* data) override;
  void makeName() override;

  // Whether a frame's planes hold the picture and fit a texture of at most maxTexture texels;
  // the horizontal extents of the picture in the luminance and colour textures.
  static bool checkPlanes(const MwsfdYccPlane& planes, int32_t maxTexture, float* lumaScale, float* chromaScale);
  static const char* moviePath();

  bool hasTextures() const;
  float getLumaScale() const { return fLumaScale; }
  float getChromaScale() const { return fChromaScale; }
  int32_t getElapsed() const { return slElapsed; }
  const _sAttribute* getAttribute() const { return pAttribute.get(); }
  // The attribute with its clone of the composer preset, no textures yet (what playback starts
  // with; made afresh, dropping any earlier one).
  void createMaterial();
  // One decoded frame into the textures: on the first, the three textures are made from its
  // planes (or the frame is bad: the movie ends); later frames replace their contents.
  void takeFrame(const MwsfdYccPlane& planes);
  // The draw callback's work (scene manager 3, priority 256).
  void drawFrame();

  int32_t slClock = -1;
  int32_t slElapsed = 0;
  std::unique_ptr<_sAttribute> pAttribute;
  _sSerial::_sState* pState = nullptr;
  // The luminance and two colour-difference textures, made on the first frame.
  _sSerial::_sTexture* apTexture[3] = {};
  float fLumaScale = 1.0f;
  float fChromaScale = 1.0f;
  _sSerial::_sColor8 savedColour;
  bool bSavedClear = false;
  bool bPlaying = false;
  bool bBadFrame = false;

private:
  static void onDrawMovie(void* self);
  void releaseTextures();
};
