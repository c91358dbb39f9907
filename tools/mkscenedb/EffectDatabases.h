// The race effects' scene databases of the data tree, each written below the data folder:
//
//   EFFECT/Particle.zfo      "Particle": textures "Particle" (texture 0, 512 x 256: a soft white
//                            blob in every picture rectangle of the particle table), "LensFlare"
//                            (64 x 64, a bright ring) and "TireMark" (32 x 32, dark, opaque in
//                            the middle and fading to both sides)
//   EFFECT/Wayside.zfo       "Wayside": texture 0, 32 x 160, five debris pictures of 32 x 32
//                            from top to bottom (leaf, grass, dust, stone, insect)
//   DEMO/char_rain_drop_m.zfo  "char_rain_drop_m": shape header 0, a streak quad from
//                            (-0.5, -1, 0) to (0.5, 0, 0) of state "rain_drop" (shader "efA")
//                            with texture 0, 8 x 32, pale blue fading toward its ends
//   EFFECT/LightGlare.zfo    "LightGlare": texture 0, 512 x 512, four glare pictures of 256 x 256
//                            (a round glow, a star, a horizontal streak, a ring)
//   EFFECT/crow.zfo          "crow": seven shape headers "crow_0".."crow_6", a dark body with two
//                            wings whose tips rise and fall over the beat
//   EFFECT/kite.zfo          "kite": nineteen headers "kite_0".."kite_18", the wings beating in
//                            the first eighteen and spread flat and wider in the last (soaring)
//   DEMO/eff_raindrop_ripple_m.zfo  "eff_raindrop_ripple_m": shape header 0, a flat ring of
//                            radius 0.8 to 1 on the xz plane (state "ripple", shader "efA",
//                            transparent, a white texture)
//   TEST/SoftEffect/Tx_eff_road_slipmark_m.zfo  "Tx_eff_road_slipmark_m": texture 0, 32 x 32,
//                            the tyre trail of the single-trail mark store
//   EFFECT/RAC020_start_countdown_lm.zfo  "RAC020_start_countdown_lm": texture 0, 256 x 256,
//                            the countdown's four count images, one a quarter (3 top left, 2 top
//                            right, 1 bottom left, the start ring bottom right)
//   EFFECT/RAC000_notice_time_extended_m.zfo  "RAC000_notice_time_extended_m": texture 0,
//                            512 x 64, the time-extended notice in u 0 to 0.875, v 0 to 0.4375
//                            and its flash in u 0 to 0.875, v 0.5 to 1
//   TEST/TailLampLine.zfo    "TailLampLine": texture 0, 64 x 4, red, its alpha rising from 0 at
//                            the left edge to 1 at the right (the particle bench's sheet tool)
//   ../SmokeSeparated.zfo    "SmokeSeparated" beside the data folder (the program's working
//                            folder): five flat textures, 0 to 2 and 4 of 128 x 128, 3 of 256 x 256,
//                            one colour each (kSmokeSeparatedTexel)
//
// The birds draw with shader "bgV" on position-and-UV boxes; every texture is BGRA8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace _sSerial {
class _sSceneDatabase;
}

namespace mkscenedb {

constexpr uint32_t kParticleTextureWidth = 512;
constexpr uint32_t kParticleTextureHeight = 256;
constexpr uint32_t kWaysideTextureWidth = 32;
constexpr uint32_t kWaysideTextureHeight = 160;
constexpr uint32_t kGlareTextureSize = 512;
constexpr uint32_t kCrowFrames = 7;
constexpr uint32_t kKiteFrames = 19;
// The ripple ring's radii.
constexpr float kRippleInner = 0.8f;
constexpr float kRippleOuter = 1.0f;
constexpr uint32_t kStartCountTextureSize = 256;
constexpr uint32_t kNoticeTextureWidth = 512;
constexpr uint32_t kNoticeTextureHeight = 64;
// The colour of the tyre-mark textures' middle.
constexpr uint32_t kTireMarkTexel = 0xFF101010u;

constexpr uint32_t kTailLampLineWidth = 64;
constexpr uint32_t kTailLampLineHeight = 4;
constexpr uint32_t kSmokeSeparatedTextures = 5;
constexpr uint32_t kSmokeSeparatedTexel[kSmokeSeparatedTextures] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                                                    0xFFFFFF00u, 0xFF00FFFFu};

struct EffectDatabase {
  const char* file;  // relative to the data folder
  _sSerial::_sSceneDatabase* (*make)();
};

// The twelve databases in the order above.
const std::vector<EffectDatabase>& effectDatabases();

// Each database, with one reference for the caller.
_sSerial::_sSceneDatabase* makeParticleDatabase();
_sSerial::_sSceneDatabase* makeWaysideDatabase();
_sSerial::_sSceneDatabase* makeStartCountDatabase();
_sSerial::_sSceneDatabase* makeTimeExtendedDatabase();
_sSerial::_sSceneDatabase* makeRainDropDatabase();
_sSerial::_sSceneDatabase* makeLightGlareDatabase();
_sSerial::_sSceneDatabase* makeCrowDatabase();
_sSerial::_sSceneDatabase* makeKiteDatabase();
_sSerial::_sSceneDatabase* makeRippleDatabase();
_sSerial::_sSceneDatabase* makeSlipMarkDatabase();
_sSerial::_sSceneDatabase* makeTailLampLineDatabase();
_sSerial::_sSceneDatabase* makeSmokeSeparatedDatabase();

// Every database below the data folder (folders made as needed), each under a temporary name
// first; false when one could not be written.
bool writeEffectDatabases(const std::string& dataDir);

}  // namespace mkscenedb
