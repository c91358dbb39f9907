// The player car: the sound step at the end of each frame. The engine sound's voices follow
// the driving model; one-shot cues start on the rising edges of two flag words (road and
// collision contact, car events) and loops sit on the application's numbered player slots.
#include <algorithm>
#include <cmath>

#include "engine/math/zirn_random_core.h"
#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/AppSound.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/KelmCar.h"
#include "game/carsim/KelmCarTables.h"
#include "game/carsim/seam/RivalLights.h"
#include "game/sound/EngineSound.h"
#include "game/sound/Manager.h"
#include "platform/media/SoundKit.h"

namespace {

// The application's volume categories of the player car's sounds.
constexpr int32_t kVolCollision = 7;
constexpr int32_t kVolCarCue = 11;
constexpr int32_t kVolTyre = 12;
constexpr int32_t kVolWind = 13;
constexpr int32_t kVolRoadNoise = 14;

// Bits of the road and collision flag word.
constexpr uint32_t kROAD_DRAIN_L = 0x1, kROAD_DRAIN_R = 0x2, kROAD_DRAIN_CAP_L = 0x4, kROAD_DRAIN_CAP_R = 0x8;
constexpr uint32_t kROAD_PUDDLE_L = 0x10, kROAD_PUDDLE_R = 0x20, kROAD_DRAIN_OPEN_L = 0x40, kROAD_DRAIN_OPEN_R = 0x80;
constexpr uint32_t kROAD_LANDED = 0x100, kROAD_SPEED_BUMP = 0x200, kROAD_LEAF = 0x400, kROAD_JOINT = 0x800;
constexpr uint32_t kGUARD_LEFT = 0x1000, kGUARD_AHEAD = 0x2000, kGUARD_RIGHT = 0x4000;
constexpr uint32_t kWALL_LEFT = 0x8000, kWALL_AHEAD = 0x10000, kWALL_RIGHT = 0x20000, kCAR_HIT = 0x80000;

// Bits of the car-cue flag word.
constexpr uint32_t kCUE_LIGHTS = 0x1, kCUE_AFTERFIRE_BIT = 0x2, kCUE_SHIFT_DOWN_BIT = 0x4, kCUE_SHIFT_UP_BIT = 0x8;
constexpr uint32_t kCUE_LIMITER = 0x20, kCUE_BLOW_OFF = 0x40, kCUE_MISFIRE_BIT = 0x80;

// The car state's flag bits the cues read.
constexpr uint32_t kSTATE_LIGHTS = 0x1, kSTATE_AFTERFIRE = 0x2, kSTATE_MISFIRE = 0x40;
constexpr uint32_t kSPEC_SHIFT_CUES = 1u << 15;
constexpr uint32_t kATTR_WALL = 0x8000;

// Story event bits of the program's word: the car's own events, and the lead changes the
// rival's spoken lines mark (the player behind, the player ahead).
constexpr uint32_t kEVENT_JUMP = iCarProgram::kCONDITION_JUMP;
constexpr uint32_t kEVENT_ATTACK_GUTTER = iCarProgram::kCONDITION_ATTACK_GUTTER;
constexpr uint32_t kEVENT_ATTACK_PLAYER = iCarProgram::kCONDITION_ATTACK_PLAYER;
constexpr uint32_t kEVENT_ATTACK_RIVAL = iCarProgram::kCONDITION_ATTACK_RIVAL;
constexpr uint32_t kEVENT_GUTTER = iCarProgram::kSTORY_GUTTER;
constexpr uint32_t kEVENT_OVERTAKE_1 = iCarProgram::kNOTICE_BEHIND, kEVENT_OVERTAKE_2 = iCarProgram::kNOTICE_AHEAD;

// Result slots of the car state: the body, four tyres, four corners.
constexpr int32_t kResultBody = 0;
constexpr int32_t kResultTyre = 1;
// Corners 0 and 1 are the front pair, 0 and 2 the left side; the tyres are split into left and
// right the same way.
constexpr int32_t kResultCorner = 5;

// A level of 0 still goes out as 0.001, so loops are ended with destroy and not by volume.
float clampVolume(float v) { return std::clamp(v, 0.001f, 1.0f); }

// Road attributes are read by nibble: 0x2B has the low nibble 11, a joint, and the high nibble 2,
// the drain group; bits above the low byte are ignored.
uint32_t lowNibble(uint32_t a) { return a & 0xFu; }
uint32_t highNibble(uint32_t a) { return (a >> 4) & 0xFu; }

// The application's sound players as the car uses them; every call is skipped without an
// application, a sound kit or the car cue sheet.
struct CarSound {
  // Both pointers are looked up when the object is built, so the step methods build their own and
  // do not carry one over from an earlier frame.
  cApplication* app = cApplication::pInst;
  iAppSound* kit = iAppSound::get();

  uint8_t volume(int32_t category) const {
    if (app == nullptr) return 0;
    const auto& v = app->ucVolume;
    return app->getModeVol(v[0][category], v[2][category], v[1][category]);
  }
  caPlayAudio* slot(int32_t i) const { return app != nullptr ? app->pCarSE[i] : nullptr; }
  // The player comes back only when a cue was started; stepWindAndTyres keeps that result as the
  // sign that its voice is running and tries again after a null.
  caPlayAudio* play(caPlayAudio* player, const char* cue, float level) const {
    if (kit == nullptr || app == nullptr || app->pCueSheetSE == nullptr || player == nullptr || cue == nullptr) {
      return nullptr;
    }
    kit->play(app->pCueSheetSE, player, cue);
    kit->setVolume(player, clampVolume(level));
    return player;
  }
  void cue(KELM_CUE which, float level) const {
    if (app != nullptr) play(app->getCarSE(), KelmCarCue[which].name, level);
  }
  void cue(const char* name, float level) const {
    if (app != nullptr && name != nullptr) play(app->getCarSE(), name, level);
  }
  void setVolume(caPlayAudio* player, float level) const {
    if (kit != nullptr && player != nullptr) kit->setVolume(player, clampVolume(level));
  }
  void destroy(caPlayAudio* player) const {
    if (kit != nullptr && player != nullptr) kit->destroyPlayer(player);
  }
};

// The attribute of a road result; 0 when it did not hit.
uint32_t attributeOf(const cCrsColliResult& r) { return r.bHit ? r.ulAttribute : 0u; }

// A corner's contact: 0 none, 1 a guard rail (a marked side path), 2 a wall.
int32_t cornerCode(const cCrsColliResult& r) {
  // A side mark without the wall attribute gives no contact here, although stepStoryCounters
  // counts it as a hit.
  if (!r.bHit || (r.ulAttribute & kATTR_WALL) == 0) return 0;
  return r.bSideMark ? 1 : 2;
}

// Moves value a share of the way to target.
void approach(float& value, float target, float share) { value += (target - value) * share; }

}  // namespace

// The order matters: roadCueWord fills ucArea, bHardWall and bWetSend for the steps after it, and
// the previous-frame values are stored after the steps that look for edges in them.
void cKelmCar::stepSound() {
  if (pEngineSound != nullptr) stepEngineVoices();

  // V7: the blow-off latch on a lift above the turbo threshold after a steady throttle.
  CAR_WORK& w = *pWork;
  if (w.fWheelRpm > shiftRow().fTurboRpm && w.fAccelPrev > w.fAccel && w.slSteadyFrames > 20 && w.ucTurbo == 1) {
    ulCueLatch |= 1u;  // nothing in the car clears it again
  }
  ++w.slSteadyFrames;
  // The reset follows the latch test above, so the frame of a lift still sees how long the
  // throttle had been steady before it.
  if (w.fAccelPrev != w.fAccel || w.slGear != w.slPrevGear) w.slSteadyFrames = 0;

  const uint32_t word = roadCueWord();
  stepRoadCues(word);
  stepAreaAndScrape();
  ulRoadCuesPrev = word;
  ucAreaPrev = ucArea;
  stepCarCues();
  stepWindAndTyres();

  // V17.
  ulCarCuesPrev = ulCarCues;
  w.fAccelPrev = w.fAccel;
  w.fSteerDelayedPrev = w.fSteerDelayed;
  w.fBrakePrev = w.fBrake;
  w.slPrevGear = w.slGear;

  stepWetSend();
  if (slSessionMode == cGameSession::kSESSION_MODE_STORY) stepStoryCounters();
}

// Needs pEngineSound, which stepSound checks. The throttle edges set swing, bias and hold first,
// because the three voice levels built from them go to the engine voice in the same frame.
void cKelmCar::stepEngineVoices() {
  CAR_WORK& w = *pWork;
  EngineSound& sound = *pEngineSound;
  const CarSound out;
  const cCarState* state = getCarState();

  // V1: road noise fades in and out over each gear's band of engine speed.
  {
    const int32_t control = std::clamp(static_cast<int32_t>(w.fSpeedRatio * 1200.0f), 0, 1000);
    const RoadNoiseRow& row = (w.slTopGear == 5 ? RoadNoiseTbl5 : RoadNoiseTbl6)[static_cast<uint32_t>(w.slGear) & 7u];
    const float d = w.fRpmRatio - row.x;
    // A triangle over the gear's band: 0 at x, full at y, back to 0 at z. With a row of 0.2, 0.5
    // and 0.9 a ratio of 0.7 gives 0.5, hence 127 of 255.
    const float o = row.y - row.x > d ? d / (row.y - row.x) : (row.z - row.x - d) / (row.z - row.y);
    int32_t t = o < 0.0f ? 0 : (o > 1.0f ? 255 : static_cast<int32_t>(o * 255.0f));
    if (w.fSpeedRatio < 0.08f) t = static_cast<int32_t>(static_cast<float>(t) * 0.3f);
    if (w.fSpeedRatio < 0.001f) t = 0;
    sound.roadnoise(control, t * out.volume(kVolRoadNoise) / 255);
  }

  // V2: the swing of the engine note after a throttle edge or a shift.
  w.fSndAmp *= 0.91f;
  // Cutting off small swings ends the decay: from 0.7 the amplitude drops below 0.2 on the 14th
  // frame.
  if (w.fSndAmp < 0.2f) w.fSndAmp = 0.0f;
  w.fSndBias *= 0.92f;
  if (w.fSpeedRatio != 0.0f && w.fSndAmp != 0.0f) {
    w.fSndPhase = wrapAngle(w.fSndPhase + 0.45f);
    w.fSndSwing = std::clamp(std::sin(w.fSndPhase), -1.0f, 1.0f) * w.fSndAmp;
  } else if (w.fSpeedRatio == 0.0f) {
    w.fSndSwing = 0.0f;
  }
  if (w.bAccelFull != 0) {
    // Full throttle starts the swing at the bottom of the sine and a release starts it at the top,
    // so the two edges bend the note in opposite directions.
    w.fSndPhase = -1.57f;
    w.fSndAmp = 0.7f;
    w.fSndBias = 0.1f * w.fLiftAtFull;
    w.fBounceAmp = 0.01f;
    w.fBouncePhase = 0.0f;
  }
  if (w.bAccelReleased != 0) {
    w.fSndPhase = 1.57f;
    w.fSndAmp = 0.7f;
    w.fSndBias = -0.05f;
    w.slSndHold = 4;
    w.fBounceAmp = 0.005f;
    w.fBouncePhase = -1.57f;
  }

  // V3: the three voice levels.
  if (w.slSndHold > 0) {
    // A single held frame brings the levels to their floors: 0.99 falls to 0.099, and the clamps
    // below raise it to 0.1 for the throttle and 0.3 for the other two.
    w.fSndThrottle *= 0.1f;
    w.fSndLoad *= 0.1f;
    w.fSndPitch *= 0.1f;
  } else {
    approach(w.fSndThrottle, std::clamp(std::clamp(w.fAccel, 0.01f, 1.0f) + w.fSndSwing, 0.0001f, 0.99f), 0.5f);
    const float p = std::clamp(0.25f * w.fPitch, -1.0f, 0.0f);
    const float r = std::min(std::fabs(0.55f * w.fRpmChange), 1.0f) + w.fSndSwing - p;
    approach(w.fSndLoad, std::clamp(r, 0.7f, 0.99f), 0.7f);
    approach(w.fSndPitch, std::clamp(w.fSndSwing, 0.01f, 1.0f), 0.95f);
    w.fSndThrottle += w.fSndBias;
    w.fSndLoad += w.fSndBias;
  }
  w.slSndHold = std::max(w.slSndHold - 1, 0);
  w.fSndThrottle = std::clamp(w.fSndThrottle, 0.1f, 0.99f);
  w.fSndLoad = std::clamp(w.fSndLoad, 0.3f, 0.99f);
  w.fSndPitch = std::clamp(w.fSndPitch, 0.3f, 0.99f);

  // V4: the engine voice.
  {
    // The scale puts an fRpmSmooth of about 854 at 0 and one of about 7923 at 1000.
    int32_t v = static_cast<int32_t>((1.05f * w.fRpmSmooth * 1.19f / 1.2319f - 866.0f) / 7.17f);
    if (v > 1000) v = 1000;
    // At the bottom of the scale a tacho above 0 still gives 1, so 0 stays reserved for a tacho at
    // 0 or a missing car state.
    if (v <= 0) v = state != nullptr && state->fTacho > 0.0f ? 1 : 0;
    int32_t mode = 0;
    if (w.bLimiter != 0) {
      mode = w.fRpmChange >= 1.0f ? 4 : 0;
    } else if (w.fSpeedRatio > 0.69f && w.fAccel == 1.0f) {
      mode = 1;
    } else {
      mode = w.fRpmSpeed > -1.0f ? 1 : -1;
    }
    if (sound.isEngineOnly()) {
      sound.accel_rival(mode, v);
    } else {
      sound.accel_player(mode, v, w.fSndThrottle, w.fSndLoad, w.fSndPitch);
    }
  }

  // V5: turbo or supercharger.
  {
    const bool turbo = sound.getTurboType() == 1;
    // A turbo works on the speed above its threshold, so a steady 2000 over it ends at 500; the
    // other type works from 0, and a steady 8000 ends at 975.
    const float p = turbo ? std::clamp(w.fWheelRpm - shiftRow().fTurboRpm, 0.0f, 4000.0f)
                          : std::clamp(w.fWheelRpm, 0.0f, 8000.0f);
    // The level falls at once but rises by a tenth of the gap a frame, so the sound spools up
    // slowly and drops without a tail.
    if (p < fTurboLevel) fTurboLevel = p;
    approach(fTurboLevel, p, 0.1f);
    int32_t value = 0;
    if (w.fAccel < 0.1f) {
      fTurboLevel = 0.0f;
    } else {
      value = turbo ? static_cast<int32_t>(0.25f * fTurboLevel) : static_cast<int32_t>(fTurboLevel / 8.2f);
      value = std::clamp(value, 0, 1000);
    }
    sound.turbo(value);
  }

  stepSqueal();
}

// The first matching cause wins, in the order braking, over-steer, slip, standing start and
// over-revving, and sets targets that fSkidLeft and fSkidRight follow by 7 % a frame. Its caller,
// stepEngineVoices, runs only with an engine sound.
void cKelmCar::stepSqueal() {
  CAR_WORK& w = *pWork;
  EngineSound& sound = *pEngineSound;
  // Silence still changes the level every frame, so the voice takes it.
  const auto silence = [&] {
    sound.skid_l(slFrame % 2, 0, 0, 0.0f);
    sound.skid_r(slFrame % 2, 0, 0, 0.0f);
  };
  if (bFinished || !bRacing) {
    std::fill(std::begin(fSkidRight), std::end(fSkidRight), 0.0f);
    std::fill(std::begin(fSkidLeft), std::end(fSkidLeft), 0.0f);
    silence();
    return;
  }
  float right[3] = {0.0f, 0.0f, 0.0f};  // level, volume, pitch
  float left[3] = {0.0f, 0.0f, 0.0f};
  bool quiet = false;
  // The two sides are bent in opposite directions: an over-steer of 0.1 with positive steering
  // gives level 300, q -300, and pitches of -180 on the right and 180 on the left.
  const float side = w.fSteer > 0.0f ? -1.0f : 1.0f;
  if (w.fBrake > 0.8f && w.fSpeedRatio > 0.2f) {
    const float level = std::clamp((w.fSpeedRatio - 0.2f) * 1250.0f, 0.0f, 1000.0f);
    right[0] = left[0] = level;
    right[1] = left[1] = 700.0f;
    right[2] = left[2] = -100.0f;
  } else if (w.fSpeedRatio > 0.2f && std::fabs(w.fSteerOver) > 0.01f) {
    const float level = std::clamp(3000.0f * w.fSteerOver, 0.0f, 1000.0f);
    const float q = level * side;
    right[0] = left[0] = level;
    right[1] = left[1] = 255.0f;
    right[2] = 0.6f * q;
    left[2] = -0.6f * q;
  } else if (w.fSpeedRatio > 0.2f && w.fSlipRatio >= 0.08f) {
    right[0] = left[0] = std::clamp((w.fSlipRatio - 0.08f) * 1090.0f, 0.0f, 1000.0f);
    // The volume is full at a slip of 0.205, long before the level, which needs about 0.997.
    right[1] = left[1] = std::clamp((w.fSlipRatio - 0.08f) * 2040.0f, 0.0f, 255.0f);
    const float q = std::clamp(1500.0f * w.fSlipRatio, 0.0f, 1000.0f) * side;
    right[2] = std::clamp(0.6f * q, -600.0f, 600.0f);
    left[2] = std::clamp(-0.6f * q, -600.0f, 600.0f);
  } else if (w.fRevBoost > 500.0f && w.slGear == 1) {
    // A standing start: the squeal sounds at once, then settles.
    const int32_t high = R8SetCarSkidHigh[w.slCarIndex & (kCarTableSize - 1)];
    const int32_t level = static_cast<int32_t>(w.fRevBoost / 6.0f);
    sound.skid_l(level, 700, high, 0.0f);
    sound.skid_r(level, 700, high, 0.0f);
    right[0] = left[0] = w.fRevBoost / 6.0f;
    right[1] = left[1] = 255.0f;
    right[2] = left[2] = static_cast<float>(high);
  } else if (w.fWheelRpm > 8500.0f) {
    const float d = std::min((w.fWheelRpm - 8500.0f) / 20.0f, 1000.0f);
    // Over-revving is followed faster than the other causes: this extra step plus the common one
    // below closes about a quarter of the gap a frame for level and pitch, and over nine tenths
    // for volume.
    for (float* s : {fSkidRight, fSkidLeft}) {
      approach(s[0], d, 0.2f);
      approach(s[1], 255.0f, 0.9f);
      approach(s[2], 600.0f, 0.2f);
    }
    right[0] = left[0] = d;
    right[1] = left[1] = 255.0f;
    right[2] = left[2] = 600.0f;
  } else {
    quiet = true;
  }
  for (int32_t i = 0; i < 3; ++i) {
    approach(fSkidRight[i], right[i], 0.07f);
    approach(fSkidLeft[i], left[i], 0.07f);
  }
  // A quiet frame has already moved the smoothed values toward 0 above, so a squeal that returns
  // soon picks up from what is left.
  if (quiet) {
    silence();
    return;
  }
  sound.skid_l(static_cast<int>(fSkidLeft[0]), static_cast<int>(fSkidLeft[1]), static_cast<long>(fSkidLeft[2]), 0.0f);
  sound.skid_r(static_cast<int>(fSkidRight[0]), static_cast<int>(fSkidRight[1]), static_cast<long>(fSkidRight[2]),
               0.0f);
}

// Besides the word it returns, this sets ucArea, bHardWall, bWetSend and bRumble; the last is what
// stepForceFeedback turns into its road-joint vibration.
uint32_t cKelmCar::roadCueWord() {
  CAR_WORK& w = *pWork;
  const cCarState* state = getCarState();
  static const cCrsColliResult kNone{};
  const auto result = [&](int32_t i) -> const cCrsColliResult& {
    return state != nullptr ? state->collision[i] : kNone;
  };
  const float speed = state != nullptr ? state->speed : 0.0f;

  // V8: the corners' wall and guard-rail contact.
  int32_t corner[4];
  for (int32_t i = 0; i < 4; ++i) corner[i] = cornerCode(result(kResultCorner + i));
  uint32_t word = 0;
  // Both front or both rear corners count as ahead. The left and right bits are set as well, which
  // is why stepRoadCues tests the ahead bits first.
  if ((corner[0] == 1 && corner[1] == 1) || (corner[2] == 1 && corner[3] == 1)) word |= kGUARD_AHEAD;
  if (corner[0] == 1 || corner[2] == 1) word |= kGUARD_LEFT;
  if (corner[1] == 1 || corner[3] == 1) word |= kGUARD_RIGHT;
  if ((corner[0] == 2 && corner[1] == 2) || (corner[2] == 2 && corner[3] == 2)) word |= kWALL_AHEAD;
  if (corner[0] == 2 || corner[2] == 2) word |= kWALL_LEFT;
  if (corner[1] == 2 || corner[3] == 2) word |= kWALL_RIGHT;
  if (w.bCarHit != 0 && !bFinished) word |= kCAR_HIT;

  const uint32_t body = attributeOf(result(kResultBody)) & 0xFFu;
  uint32_t tyre[4];
  // The body's attribute is cut to its low byte, the tyres' are kept whole, so an exact comparison
  // such as 0x30 fails for a tyre whose attribute has a higher bit set.
  for (int32_t i = 0; i < 4; ++i) tyre[i] = attributeOf(result(kResultTyre + i));
  const auto anyTyre = [&](auto test) { return test(tyre[0]) || test(tyre[1]) || test(tyre[2]) || test(tyre[3]); };

  // Drains, left from tyres 0 and 2, right from tyres 1 and 3.
  const bool gorge = w.slCourseNumber == 3;
  for (int32_t right = 0; right < 2; ++right) {
    const uint32_t a = tyre[right], b = tyre[2 + right];
    const auto either = [&](auto test) { return test(a) || test(b); };
    const auto is = [](uint32_t v, uint32_t x, uint32_t y, uint32_t z) { return v == x || v == y || v == z; };
    uint32_t bit = 0;
    // The exact values come before the nibble test because 0x2E and 0x2F also have a high nibble
    // of 2; at most one drain bit per side results. On course 3, 0x20 counts as open and the plain
    // drain is left out.
    if (either([&](uint32_t v) { return gorge ? is(v, 0x20, 0x2E, 0x2F) : is(v, 0x2B, 0x2E, 0x2F); })) {
      bit = right != 0 ? kROAD_DRAIN_OPEN_R : kROAD_DRAIN_OPEN_L;
    } else if (either([](uint32_t v) { return v == 0x30; })) {
      bit = right != 0 ? kROAD_DRAIN_CAP_R : kROAD_DRAIN_CAP_L;
    } else if (!gorge && either([](uint32_t v) { return highNibble(v) == 2; })) {
      bit = right != 0 ? kROAD_DRAIN_R : kROAD_DRAIN_L;
    }
    word |= bit;
    if (either([](uint32_t v) { return lowNibble(v) == 8; })) word |= right != 0 ? kROAD_PUDDLE_R : kROAD_PUDDLE_L;
  }
  if (bLanded) word |= kROAD_LANDED;
  w.bRumble = 0;
  if (anyTyre([](uint32_t v) { return lowNibble(v) == 11; })) {
    word |= kROAD_JOINT;
    // Course 4 keeps the sound of the joint but gets no vibration from it.
    if (w.slCourseNumber != 4) w.bRumble = 1;
  }

  // The area the car drives through, only at speed.
  ucArea = 0;
  // Below speed 20, or without a car state, the area stays 0, which makes stepAreaAndScrape end a
  // running loop.
  if (speed >= 20.0f) {
    if (body == 18 || anyTyre([](uint32_t v) { return v == 0x32; })) {
      ucArea = 1;
      word |= kROAD_LEAF;
    } else if (body == 20) {
      ucArea = 2;
    } else if (body == 21) {
      ucArea = 2;
      word |= kROAD_SPEED_BUMP;
    } else if (body == 25 || anyTyre([](uint32_t v) { return v == 0x39; })) {
      ucArea = 3;
    } else if (anyTyre([](uint32_t v) { return highNibble(v) == 2; })) {
      ucArea = 4;
    }
  }
  // The ahead bits need no test here, since a corner in contact sets its left or right bit too.
  bHardWall = speed >= 20.0f && (word & (kGUARD_LEFT | kGUARD_RIGHT | kWALL_LEFT | kWALL_RIGHT)) != 0 ? 1 : 0;
  bWetSend = anyTyre([](uint32_t v) { return lowNibble(v) == 6 || lowNibble(v) == 7; }) ? 1 : 0;
  return word;
}

void cKelmCar::stepRoadCues(uint32_t word) {
  const CarSound out;
  const CAR_WORK& w = *pWork;
  const cCarState* state = getCarState();
  const float speed = state != nullptr ? state->speed : 0.0f;
  // Bits set now and clear last frame: word 0x1100 after 0x1000 leaves 0x100, so the landing cue
  // plays while the guard contact that continues stays silent.
  const uint32_t rising = word & ~ulRoadCuesPrev;
  const bool strong = std::fabs(w.fWallPushX) + std::fabs(w.fWallPushZ) > 0.175f;
  const float volume = static_cast<float>(out.volume(kVolCollision)) / 255.0f;

  // V9: one collision cue at a time, then a hold of four frames.
  if (slCollisionHold != 0) {
    // Edges that rise during the hold are lost, because stepSound stores the word as previous
    // whether or not a cue was played.
    --slCollisionHold;
  } else {
    const auto play = [&](KELM_CUE strongCue, KELM_CUE lightCue) {
      out.cue(strong ? strongCue : lightCue, volume);
      slCollisionHold = 4;
    };
    if ((rising & kCAR_HIT) != 0) {
      out.cue(kCUE_COLLISION_CAR_STRONG_C, volume);
      slCollisionHold = 4;
    } else if ((rising & kWALL_AHEAD) != 0) {
      play(kCUE_COLLISION_WALL_STRONG_C, kCUE_COLLISION_WALL_LIGHT_C);
    } else if ((rising & kGUARD_AHEAD) != 0) {
      play(kCUE_COLLISION_GUARD_STRONG_C, kCUE_COLLISION_GUARD_LIGHT_C);
    } else {
      // The sides are independent, so a left and a right contact in the same frame both sound; the
      // hold takes effect from the next frame.
      if ((rising & kWALL_LEFT) != 0) {
        play(kCUE_COLLISION_WALL_STRONG_L, kCUE_COLLISION_WALL_LIGHT_L);
      } else if ((rising & kGUARD_LEFT) != 0) {
        play(kCUE_COLLISION_GUARD_STRONG_L, kCUE_COLLISION_GUARD_LIGHT_L);
      }
      if ((rising & kWALL_RIGHT) != 0) {
        play(kCUE_COLLISION_WALL_STRONG_R, kCUE_COLLISION_WALL_LIGHT_R);
      } else if ((rising & kGUARD_RIGHT) != 0) {
        play(kCUE_COLLISION_GUARD_STRONG_R, kCUE_COLLISION_GUARD_LIGHT_R);
      }
    }
  }

  // V10: the road's cues on entry.
  const uint32_t road = rising & 0xFFFFu;
  if ((road & kROAD_LANDED) != 0) out.cue(kCUE_CAR_LANDING, volume);
  if ((road & kROAD_JOINT) != 0) out.cue(kCUE_ROAD_CONNECTION, volume);
  if ((road & kROAD_DRAIN_OPEN_L) != 0) {
    out.cue(kCUE_DRAIN_OPEN_L, volume);
  } else if ((road & kROAD_DRAIN_CAP_L) != 0) {
    out.cue(kCUE_DRAIN_CAP_L, volume);
  } else if ((road & kROAD_DRAIN_L) != 0) {
    out.cue(kCUE_DRAIN_L, volume);
  }
  if ((road & kROAD_DRAIN_OPEN_R) != 0) {
    out.cue(kCUE_DRAIN_OPEN_R, volume);
  } else if ((road & kROAD_DRAIN_CAP_R) != 0) {
    out.cue(kCUE_DRAIN_CAP_R, volume);
  } else if ((road & kROAD_DRAIN_R) != 0) {
    out.cue(kCUE_DRAIN_R, volume);
  }
  if ((road & kROAD_PUDDLE_L) != 0) out.cue(strong ? kCUE_PUDDLE_STRONG_L : kCUE_PUDDLE_L, volume);
  if ((road & kROAD_PUDDLE_R) != 0) out.cue(strong ? kCUE_PUDDLE_STRONG_R : kCUE_PUDDLE_R, volume);
  if ((road & kROAD_SPEED_BUMP) != 0) out.cue(kCUE_SPEED_BUMP, volume);
  // The leaf bit rises from speed 20 on, and the test for 40 is made on that frame, so speeding up
  // later inside the same area does not start the cue.
  if ((road & kROAD_LEAF) != 0 && speed > 40.0f) out.cue(kCUE_BRANCH_LEAF, volume);
}

void cKelmCar::stepAreaAndScrape() {
  const CarSound out;
  const uint8_t collision = out.volume(kVolCollision);
  // V11: the area loop; the suppression area follows the engine's blend level.
  const float blend = out.app != nullptr ? out.app->fDuckGain : 0.0f;
  // An fDuckGain of 1 leaves the volume as it is, 0 takes 55 off: 200 becomes 145, a level of
  // about 0.57.
  const float suppression =
      static_cast<float>(collision - static_cast<int32_t>((1.0f - blend) * 55.0f)) / 255.0f;
  caPlayAudio* area = out.slot(kSlotArea);
  if (ucArea != ucAreaPrev) {
    static constexpr KELM_CUE kLoop[5] = {kCUE_AREA_LEAF_LOOP, kCUE_AREA_LEAF_LOOP, kCUE_AREA_SUPPRESSION_LOOP,
                                          kCUE_AREA_GLASS_LOOP, kCUE_AREA_GUTTER_LOOP};
    if (ucArea == 0) {
      out.destroy(area);
    } else if (ucArea <= 4) {
      out.play(area, KelmCarCue[kLoop[ucArea]].name, ucArea == 2 ? suppression : collision / 255.0f);
    }
  } else if (ucArea == 2) {
    out.setVolume(area, suppression);
  }

  // V12: the scrape loop, with a cool-down before it may start again.
  if (bHardWall != 0) {
    if (slHardWallState < 0) slHardWallState = 0;
    if (slHardWallState == 0) {
      slHardWallState = 4;
      out.play(out.slot(kSlotScrape), KelmCarCue[kCUE_HARD_WALL_LOOP].name, collision / 255.0f);
    }
    // Contact builds the state up to 8 and its loss counts it down, so short gaps do not cut the
    // loop: after a single frame of contact it stands at 5, and the loop ends on the fifth frame
    // without one.
    if (slHardWallState < 8) ++slHardWallState;
  } else if (slHardWallState > 0) {
    if (slHardWallState == 1) {
      out.destroy(out.slot(kSlotScrape));
      slHardWallState = -4;
    } else {
      --slHardWallState;
    }
  } else if (slHardWallState < 0) {
    ++slHardWallState;
  }
}

void cKelmCar::stepCarCues() {
  const CarSound out;
  const CAR_WORK& w = *pWork;
  const cCarState* state = getCarState();
  const uint32_t flags = state != nullptr ? state->flags : 0u;

  // V13: the car-cue word; the shift cues take a draw of the shared generator each.
  uint32_t f = 0;
  if (w.bLimiter != 0) f |= kCUE_LIMITER;
  if ((flags & kSTATE_LIGHTS) != 0) f |= kCUE_LIGHTS;
  if ((flags & kSTATE_AFTERFIRE) != 0) f |= kCUE_AFTERFIRE_BIT;
  if ((flags & kSTATE_MISFIRE) != 0) f |= kCUE_MISFIRE_BIT;
  if ((w.ulSpecFlags & kSPEC_SHIFT_CUES) != 0 && state != nullptr) {
    // The draw's result is thrown away, but it advances the shared generator; dropping it would
    // change the numbers later users get.
    if (state->slShiftDir == 1) {
      f |= kCUE_SHIFT_UP_BIT;
      (void)_sRandom::getRandMT_U32();
    } else if (state->slShiftDir == -1) {
      f |= kCUE_SHIFT_DOWN_BIT;
      (void)_sRandom::getRandMT_U32();
    }
  }
  ulCueLatch &= 1u;
  if ((ulCueLatch & 1u) != 0) f |= kCUE_BLOW_OFF;
  ulCarCues = f;

  const float volume = static_cast<float>(out.volume(kVolCarCue)) / 255.0f;
  const uint32_t rising = (f & ~ulCarCuesPrev) & 0xFFu;
  // The lights sound on both edges, on and off, the others on a rise. One cue of this chain plays
  // per frame, and a rise that comes behind an earlier case is not made up for later.
  if (((f ^ ulCarCuesPrev) & kCUE_LIGHTS) != 0) {
    out.cue(kCUE_RETRACTABLE_LIGHT, volume);
  } else if ((rising & kCUE_AFTERFIRE_BIT) != 0) {
    out.cue(kCUE_AFTERFIRE, volume);
  } else if ((rising & kCUE_MISFIRE_BIT) != 0) {
    out.cue(kCUE_MISFIRE, volume);
  } else if ((rising & kCUE_SHIFT_DOWN_BIT) != 0) {
    out.cue(kCUE_SHIFT_DOWN, volume);
  } else if ((rising & kCUE_SHIFT_UP_BIT) != 0) {
    out.cue(kCUE_SHIFT_UP, volume);
  }
  if ((rising & kCUE_BLOW_OFF) != 0) out.cue(getBlowOffCue(slCarID), volume);

  // V16: the rev-limit alert, late in first gear, at once in the others.
  if ((f & kCUE_LIMITER) != 0) {
    // The count before the increment is compared for equality, so the alert is not restarted frame
    // after frame; it starts on the 41st frame at the limit in first gear and on the second in the
    // others.
    const int32_t before = slRevAlertFrames++;
    if (before == (w.slGear <= 1 ? 40 : 1)) out.play(out.slot(kSlotRevAlert), getRevAlertCue(slCarID), volume);
  } else if (slRevAlertFrames != 0) {
    out.destroy(out.slot(kSlotRevAlert));
    slRevAlertFrames = 0;
  }
}

void cKelmCar::stepWindAndTyres() {
  const CarSound out;
  const CAR_WORK& w = *pWork;

  // V14: wind pressure from 65 % of top speed on.
  const int32_t level =
      std::max(static_cast<int32_t>(160.0f * std::sin(2.85f * std::clamp(w.fSpeedRatio - 0.65f, 0.0f, 1.0f))), 0);
  // Level and category volume are both on a scale of 255, hence the two divisions: at a speed
  // ratio of 1 the level is 134, and a full category gives about 0.53.
  const float windVolume = static_cast<float>(out.volume(kVolWind)) * static_cast<float>(level) / 255.0f / 255.0f;
  if (level > 0 && pWindVoice == nullptr) {
    pWindVoice = out.play(out.slot(kSlotWind), KelmCarCue[kCUE_WIND_PRESSURE].name, windVolume);
  }
  if (level != slWindLevel && pWindVoice != nullptr) {
    out.setVolume(pWindVoice, windVolume);
    slWindLevel = level;
  }
  if (level == 0 && pWindVoice != nullptr) {
    out.destroy(pWindVoice);
    pWindVoice = nullptr;
  }

  // V15: the tyres, panned to the outside and the inside of the slide.
  int32_t c = std::clamp(static_cast<int32_t>((w.fSlipRatio - 0.04f) * 196.0f), 0, 255);
  // A slip of 0.5 gives 90; at a speed ratio of 0.1 that shrinks to 9, so a nearly standing car
  // slides almost silently.
  if (w.fSpeedRatio < 0.2f) c = static_cast<int32_t>(static_cast<float>(c) * w.fSpeedRatio);
  const float tyreVolume = static_cast<float>(out.volume(kVolTyre)) * static_cast<float>(c) / 255.0f / 255.0f;
  const float pan = w.fDriftRate > 0.0f ? 22.0f : -22.0f;
  struct Voice {
    // voice and last are references to the car's own fields, so what the loop writes through its
    // const entries is still there next frame.
    caPlayAudio*& voice;
    int32_t& last;
    int32_t slot;
    KELM_CUE cue;
    float pan;
    bool pitched;
  };
  const Voice voices[2] = {{pTyreOutVoice, slTyreOutLevel, kSlotTyresOut, kCUE_TYRES_OUTSIDE, pan, true},
                           {pTyreInVoice, slTyreInLevel, kSlotTyresIn, kCUE_TYRES_INSIDE, -pan, false}};
  for (const Voice& v : voices) {
    if (c > 0 && v.voice == nullptr) {
      v.voice = out.play(out.slot(v.slot), KelmCarCue[v.cue].name, tyreVolume);
      // Pan and pitch are set when a voice starts, so a running voice keeps its side until it has
      // been destroyed and started again.
      if (v.voice != nullptr && v.voice->player != nullptr) {
        criAuPly_SetPan3dAngleOffset(v.voice->player, v.pan);
        if (v.pitched) criAuPly_SetPitch(v.voice->player, -1200.0f);
      }
    }
    if (c != v.last) {
      out.setVolume(v.voice, tyreVolume);
      v.last = c;
    }
    if (c == 0 && v.voice != nullptr) {
      out.destroy(v.voice);
      v.voice = nullptr;
    }
  }
}

void cKelmCar::stepWetSend() {
  // V18: the wet bus fades in and out over 16 frames.
  cApplication* app = cApplication::pInst;
  if (bWetSend != 0) {
    if (app != nullptr) app->setAllCarSE_WetDrySendOn(1.0f, 0.45f);
    // The cue players switch at once, while this level moves one step a frame and goes to the
    // engine sound as a share, 4 of 16 being 0.25.
    slWetLevel = std::min(slWetLevel + 1, 16);
  } else {
    if (app != nullptr) app->setAllCarSE_WetDrySendOff();
    slWetLevel = std::max(slWetLevel - 1, 0);
  }
  if (pEngineSound != nullptr) pEngineSound->setWetDryLevel(static_cast<float>(slWetLevel) / 16.0f, 0.45f);
}

void cKelmCar::stepStoryCounters() {
  const CAR_WORK& w = *pWork;
  const cCarState* state = getCarState();
  // V19.1: a wall or guard-rail hit counts once until the hold has passed without one.
  if (state != nullptr) {
    for (int32_t i = 0; i < 4; ++i) {  // the front corners first
      const cCrsColliResult& r = state->collision[kResultCorner + i];
      if (r.bHit && ((r.ulAttribute & kATTR_WALL) != 0 || r.bSideMark)) {
        // The timer is set again on each frame of contact and runs down at the end of the step, so
        // a long scrape counts once. With a hold of 3, contact on frame 0 alone lets frame 3 count
        // a new hit.
        if (slWallHitTimer < 1) ++slWallHitCount;
        slWallHitTimer = slWallHitHold;
        break;
      }
    }
  }
  // V19.2.
  if (w.bCarHit != 0) {
    if (slRivalHitTimer < 1) ++slRivalHitCount;
    slRivalHitTimer = slRivalHitHold;
  }
  // V19.3: the event bits and the state byte of the own pose record.
  uint8_t& s = geoOwn.ucState;
  if ((s & CAR_GEO::kSTATE_JUMP) != 0) ulStoryEvents |= kEVENT_JUMP;
  if (w.bSlippery != 0) {
    // The story bits stay set once raised here, while the bits of the pose record follow the
    // current frame.
    ulStoryEvents |= kEVENT_ATTACK_GUTTER;
    s |= CAR_GEO::kSTATE_SLIPPERY;
  } else {
    s &= static_cast<uint8_t>(~CAR_GEO::kSTATE_SLIPPERY);
  }
  if (w.bGutter != 0) {
    ulStoryEvents |= kEVENT_GUTTER;
    s |= CAR_GEO::kSTATE_GUTTER;
  } else {
    s &= static_cast<uint8_t>(~CAR_GEO::kSTATE_GUTTER);
  }
  // Cleared first and set again below, so the bit holds only for a night course with the lights
  // off at present.
  s &= static_cast<uint8_t>(~CAR_GEO::kSTATE_LIGHTS_OFF);
  const uint32_t flags = state != nullptr ? state->flags : 0u;
  if ((ulStoryEvents & kSTORY_NIGHT) != 0 && (flags & kSTATE_LIGHTS) == 0) {
    s |= CAR_GEO::kSTATE_LIGHTS_OFF;
    if ((ulStoryEvents & kEVENT_OVERTAKE_2) != 0) ulStoryEvents |= kEVENT_ATTACK_PLAYER;
  }
  if ((ulStoryEvents & kEVENT_OVERTAKE_1) != 0) {
    const cGameSession* session = cGameSession::_pInstance;
    const cRace* race = session != nullptr ? session->pRace : nullptr;
    const cActor* other = race != nullptr && slActorIndex >= 0 ? race->getActor(1 - slActorIndex % 2) : nullptr;
    const iCarProgram* program = other != nullptr ? other->pCarProgram : nullptr;
    const auto* rival = program != nullptr && program->slKind == kKIND_RIVAL
                            ? dynamic_cast<const iRivalLights*>(program)
                            : nullptr;
    // The cast gives null for a rival program that does not implement iRivalLights, so the event
    // then stays unset.
    if (rival != nullptr && rival->isLightsOff()) ulStoryEvents |= kEVENT_ATTACK_RIVAL;
  }
  // V19.4.
  slWallHitTimer = std::max(slWallHitTimer - 1, 0);
  slRivalHitTimer = std::max(slRivalHitTimer - 1, 0);
  // The two lead-change notices last for one step: they are cleared after the light tests above
  // have read them.
  ulStoryEvents &= ~(kEVENT_OVERTAKE_1 | kEVENT_OVERTAKE_2);
}
