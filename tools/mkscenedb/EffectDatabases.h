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
// The colour of the tyre-mark textures' middle.
constexpr uint32_t kTireMarkTexel = 0xFF101010u;

struct EffectDatabase {
  const char* file;  // relative to the data folder
  _sSerial::_sSceneDatabase* (*make)();
};

// The eight databases in the order above.
const std::vector<EffectDatabase>& effectDatabases();

// Each database, with one reference for the caller.
_sSerial::_sSceneDatabase* makeParticleDatabase();
_sSerial::_sSceneDatabase* makeWaysideDatabase();
_sSerial::_sSceneDatabase* makeRainDropDatabase();
_sSerial::_sSceneDatabase* makeLightGlareDatabase();
_sSerial::_sSceneDatabase* makeCrowDatabase();
_sSerial::_sSceneDatabase* makeKiteDatabase();
_sSerial::_sSceneDatabase* makeRippleDatabase();
_sSerial::_sSceneDatabase* makeSlipMarkDatabase();

// Every database below the data folder (folders made as needed), each under a temporary name
// first; false when one could not be written.
bool writeEffectDatabases(const std::string& dataDir);

}  // namespace mkscenedb
