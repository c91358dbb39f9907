// The engine sound of one car: its voices, their start and stop, and the per-frame updates.
#include "game/sound/EngineSound.h"

#include <cmath>

#include "game/sound/CueSheet.h"
#include "game/sound/seam/SoundLevels.h"
#include "platform/media/SoundKit.h"

namespace {

// Volumes the kit is sent: above 1 becomes 1, anything else below 0.001 becomes 0.001.
float clampVolume(float v) {
  if (v > 1.0f) return 1.0f;
  // Written with ! so that NaN, which fails every ordered comparison, also becomes 0.001.
  if (!(v >= 0.001f)) return 0.001f;
  return v;
}

int32_t clampControl(int32_t c) { return c > 1000 ? 1000 : c; }

int32_t trunc32(float v) { return static_cast<int32_t>(v); }

}  // namespace

// Makes the sheets and loads their banks but starts no voice; start does that. With engineOnly the
// squeal, induction and road sheets stay null and the engine sheet borrows two handles instead of
// one. The values set after the loads prepare the change tests of the per-frame updates.
EngineSound::EngineSound(caManager& manager, int engineId, bool muffler, bool wetRoad, bool engineOnly, int induction,
                         bool positional) {
  clear();
  pSheetEngine = new caCueSheetAudio(&manager);
  ubEngineOnly = engineOnly ? 1 : 0;
  ubPositional = positional ? 1 : 0;
  if (!engineOnly) {
    pSheetSqueal = new caCueSheetAudio(&manager);
    pSheetInduction = new caCueSheetAudio(&manager);
    pSheetRoad = new caCueSheetAudio(&manager);
  }
  // An id outside the table is moved to the nearest end, so the lookup below stays in range.
  if (engineId < 0) engineId = 0;
  if (engineId > kEngineCount - 1) engineId = kEngineCount - 1;
  const EngineInfo* table = engineOnly ? (muffler ? eiv_rival_muf : eiv_rival_normal) : (muffler ? eiv_muf : eiv_normal);
  pEngineInfo = &table[engineId];
  pSheetEngine->load(pEngineInfo->path, engineOnly ? 2 : 1);
  if (engineOnly) {
    slInductionType = 0;
  } else {
    pSheetSqueal->load(wetRoad ? "./data/SOUND/kvz/squeal_wet.kbo" : "./data/SOUND/kvz/squeal_dry.kbo", 2);
    slInductionType = induction;
    if (induction == 1) pSheetInduction->load("./data/SOUND/kvz/turbo.kbo", 1);
    if (induction == 2) pSheetInduction->load("./data/SOUND/kvz/supercharger.kbo", 1);
    pSheetRoad->load("./data/SOUND/kvz/roadnoise.kbo", 1);
  }
  for (int i = 0; i < 6; ++i) fParam[i] = pEngineInfo->param[i];
  fGain = 1.0f;
  slPartPitch = 0;
  // The updates clip rpm to 0 to 1000, so -1 matches no real value and the first one counts as a
  // change. The -1 in slLastAccelState works the same way against states 0 to 4.
  slLastControl = -1;
  slSquealLControl = slSquealLPitch = -1;
  slSquealRControl = slSquealRPitch = -1;
  slLastAccelState = -1;
  slLastInductionInput = -1;
  slAccelState = 0;
  slCounter = slSquealLPhase = slSquealRPhase = slInductionPhase = 0;
  slTurboLevel = 0;
  fLastInductionVol = 0.0f;
}

EngineSound::~EngineSound() {
  // The voices come from the free search and are unreserved, so the sheets' destructors would
  // leave their kit players alive. stop has to destroy them first, while the sheets still hold the
  // handles.
  stop();
  delete pSheetSqueal;
  delete pSheetInduction;
  delete pSheetEngine;
  delete pSheetRoad;
}

void EngineSound::clear() {
  pSheetEngine = pSheetSqueal = pSheetInduction = pSheetRoad = nullptr;
  pVoiceEngine = pVoiceSpare = pVoiceSquealL = pVoiceSquealR = pVoiceInduction = pVoiceRoad = nullptr;
  fGain = 0.0f;
  slPartPitch = 0;
  for (float& p : fParam) p = 0.0f;
  slLastControl = 0;
  slSquealLControl = slSquealLPitch = 0;
  fSquealLPan = 0.0f;
  slSquealRControl = slSquealRPitch = 0;
  fSquealRPan = 0.0f;
  slLastInductionInput = 0;
  slAccelState = slLastAccelState = 0;
  slCounter = slSquealLPhase = slSquealRPhase = slInductionPhase = 0;
  ubEngineOnly = ubPositional = 0;
  slInductionType = 0;
  slTurboLevel = 0;
  fLastInductionVol = 0.0f;
  fPan = 0.0f;
  pEngineInfo = nullptr;
}

namespace {

// A voice starts silent: control 0, volume 0.001.
caPlayAudio* startVoice(caCueSheetAudio* sheet, unsigned long cue) {
  if (sheet == nullptr) return nullptr;
  // Null when the sheet has no free handle, which is also the case after a failed load.
  caPlayAudio* voice = sheet->play(cue);
  if (voice == nullptr) return nullptr;
  criAuPly_SetControlIcs(voice->player, 0);
  criAuPly_SetVolume(voice->player, 0.001f);
  return voice;
}

}  // namespace

void EngineSound::start() {
  // A voice that already exists is kept, so a second start does not double it.
  if (pVoiceEngine == nullptr) pVoiceEngine = startVoice(pSheetEngine, 0ul);
  if (ubEngineOnly != 0) {
    pVoiceSpare = pVoiceSquealL = pVoiceSquealR = pVoiceInduction = pVoiceRoad = nullptr;
  } else {
    if (pVoiceEngine != nullptr) {
      // The three engine parts stay almost silent until accel_player sets their volumes; it also
      // raises the voice's own volume to 1.
      for (int32_t part = 0; part < 3; ++part) criAuPly_SetVolumeIcsPart(pVoiceEngine->player, part, 0.001f);
    }
    if (pVoiceSquealL == nullptr) pVoiceSquealL = startVoice(pSheetSqueal, 0ul);
    if (pVoiceSquealR == nullptr) pVoiceSquealR = startVoice(pSheetSqueal, 1ul);
    if (pVoiceRoad == nullptr) pVoiceRoad = startVoice(pSheetRoad, 0ul);
    if (slInductionType != 0 && pVoiceInduction == nullptr) pVoiceInduction = startVoice(pSheetInduction, 0ul);
  }
  setWetDryLevel(0.0f, 1.0f);
}

void EngineSound::stop() {
  // The loop takes the members' addresses so that it can set each to null. The handle itself stays
  // with its sheet, and with its player null the free search can hand it out again.
  for (caPlayAudio** slot :
       {&pVoiceEngine, &pVoiceSpare, &pVoiceSquealR, &pVoiceSquealL, &pVoiceInduction, &pVoiceRoad}) {
    if (*slot == nullptr) continue;
    criAuPly_Destroy((*slot)->player);
    (*slot)->player = nullptr;
    *slot = nullptr;
  }
}

// Mixes the three parts of the engine cue. Parts 0 and 1 follow the level H, and part 2 follows L
// and fades out as the accel state climbs from 0 to 4. Part 0's volume goes out on each call,
// while control and pitch are mostly spread over a cycle of three calls kept in slCounter.
void EngineSound::accel_player(int step, int rpm, float c, float d, float e) {
  if (pVoiceEngine == nullptr) return;
  CriAuPlayer p = pVoiceEngine->player;
  criAuPly_SetVolume(p, 1.0f);
  const float m = static_cast<float>(iSoundLevels::engineLevel()) / 255.0f;
  // The levels are on a scale of 255, and trunc32 later cuts them to whole steps. With m at 1 and
  // fParam[0] at 0.5, H is 127.5; with fParam[3] and c at 1 that is cut to 127, and 127 / 255
  // sends about 0.498.
  float H = m * fParam[0] * 255.0f;
  float L = m * fParam[1] * 255.0f;
  if (ubPositional != 0) {
    H *= fGain;
    L *= fGain;
  }
  if (step != 0) {
    slAccelState += step;
    if (slAccelState < 0) slAccelState = 0;
    if (slAccelState > 4) slAccelState = 4;
  } else {
    // A step of 0 jumps between the two ends: state 4 goes to 0, and states 0 to 3 go to 4.
    slAccelState = slAccelState == 4 ? 0 : 4;
  }
  const int32_t S = slAccelState;
  if (rpm < 0) rpm = 0;
  if (rpm > 1000) rpm = 1000;
  const bool positional = ubPositional != 0;
  const auto part1Volume = [&] {
    criAuPly_SetVolumeIcsPart(p, 1, clampVolume(static_cast<float>(trunc32(H * fParam[4] * d)) / 255.0f));
  };
  const auto part2Volume = [&] {
    // The first factor falls from 1 at state 0 to 0 at state 4, with 0.75 at state 1. At state 4
    // the clamp still sends 0.001.
    const float v = (1.0f - static_cast<float>(S) * 0.25f) * L * fParam[5] * d;
    criAuPly_SetVolumeIcsPart(p, 2, clampVolume(static_cast<float>(trunc32(v)) / 255.0f));
  };
  const auto partPitch = [&](int32_t part) {
    if (positional) criAuPly_SetPitchIcsPart(p, part, static_cast<float>(slPartPitch));
  };

  criAuPly_SetVolumeIcsPart(p, 0, clampVolume(static_cast<float>(trunc32(H * fParam[3] * c)) / 255.0f));
  // On a new object this runs 1, 2, 0 and round again. While the state holds, only the value 1
  // lets control and pitch through, so they go out on every third call.
  slCounter = (slCounter + 1) % 3;

  if (S != slLastAccelState) {
    part1Volume();
    part2Volume();
    if (rpm != slLastControl && slCounter == 1) criAuPly_SetControlIcs(p, clampControl(rpm));
    if (S == 0) {
      partPitch(2);
      // Starts the cycle anew: if the state then holds, the next full update comes three calls
      // later.
      slCounter = 1;
      slLastControl = rpm;
    } else if (S == 4) {
      partPitch(1);
      slCounter = 1;
      slLastControl = rpm;
    } else if (slCounter == 1) {
      partPitch(1);
      partPitch(2);
      slLastControl = rpm;
    }
  } else if (slCounter != 1) {
    part1Volume();
  } else {
    if (rpm != slLastControl) {
      criAuPly_SetControlIcs(p, clampControl(rpm));
      slLastControl = rpm;
    }
    const int32_t P = trunc32(e * 400.0f);
    // Writes the same pitch to all three parts, over whatever partPitch has just set. P is cut to
    // a whole number and 0 or 1 is ignored, so e has to reach about 0.005 to have an effect.
    const auto revPitch = [&] {
      if (P <= 1) return;
      for (int32_t part = 0; part < 3; ++part) criAuPly_SetPitchIcsPart(p, part, static_cast<float>(P));
    };
    if (S == 0) {
      part2Volume();
      partPitch(2);
      revPitch();
    } else if (S == 4) {
      part1Volume();
      partPitch(1);
      revPitch();
    } else {
      part1Volume();
      partPitch(1);
      revPitch();
      part2Volume();
      partPitch(2);
      // Needed a second time, because in a positional sound partPitch(2) has just overwritten part
      // 2's pitch.
      revPitch();
    }
  }
  slLastAccelState = S;
}

void EngineSound::accel_rival(int step, int rpm) {
  (void)step;
  float v = static_cast<float>(iSoundLevels::engineLevel()) / 255.0f * fParam[0];
  if (ubPositional != 0) v *= fGain;
  if (rpm < 0) rpm = 0;
  if (rpm > 1000) rpm = 1000;
  slCounter = (slCounter + 1) % 3;
  // On a new object two calls only count and the third goes on. There a changed rpm sends control,
  // volume and pitch together; an unchanged one sends nothing.
  if (slCounter != 0) return;
  if (rpm != slLastControl && pVoiceEngine != nullptr) {
    CriAuPlayer p = pVoiceEngine->player;
    criAuPly_SetControlIcs(p, rpm);
    criAuPly_SetVolume(p, clampVolume(v));
    if (ubPositional != 0) criAuPly_SetPitchIcsPart(p, 1, static_cast<float>(slPartPitch));
  }
  slLastControl = rpm;
}

void EngineSound::turbo(int x) {
  if (pVoiceInduction == nullptr) return;
  CriAuPlayer p = pVoiceInduction->player;
  const float gain = ubPositional != 0 ? fGain : 1.0f;
  const float level = static_cast<float>(iSoundLevels::engineLevel());
  if (slInductionType == 1) {
    int32_t target = 0;
    if (x > 400) {
      if (x > slLastInductionInput) {
        // A rising input aims above itself by five times the rise: from 450 to 500 the target is
        // 500 + 250 = 750. The sum is made in 64 bits so that it cannot overflow, and it is capped
        // before the cast back to 32.
        const int64_t t = static_cast<int64_t>(x) + 5 * (static_cast<int64_t>(x) - slLastInductionInput);
        target = static_cast<int32_t>(t > 1000 ? 1000 : t);
      } else {
        // Above 400, an input that holds or falls aims at half the present level, but at no less
        // than 300.
        target = slTurboLevel / 2;
        if (target < 300) target = 300;
      }
    }
    slLastInductionInput = x;
    // Goes half of the way in each call, within -30 and +100, so the level can climb faster than
    // it falls. From 0 towards 750 half is 375, which is cut to 100.
    int32_t step = (target - slTurboLevel) / 2;
    if (step < -30) step = -30;
    if (step > 100) step = 100;
    slTurboLevel += step;
    // The level moves on each call, but the kit is written only in phase 0, one call in four.
    if (slInductionPhase == 0) {
      if (slTurboLevel != 0) {
        const float v = fParam[2] * level / 255.0f * gain;
        if (v != fLastInductionVol) {
          criAuPly_SetVolume(p, clampVolume(v));
          fLastInductionVol = v;
        }
        criAuPly_SetControlIcs(p, clampControl(slTurboLevel));
      } else if (fLastInductionVol != 0.0f) {
        criAuPly_SetVolume(p, 0.001f);
        fLastInductionVol = 0.0f;
      }
    }
  } else if (slInductionType == 2) {
    if (slInductionPhase == 0) {
      if (x != 0) {
        criAuPly_SetVolume(p, clampVolume(level * fParam[2] / 255.0f * gain));
        criAuPly_SetControlIcs(p, clampControl(x));
      } else {
        criAuPly_SetVolume(p, 0.001f);
      }
    }
    slLastInductionInput = x;
  }
  slInductionPhase = (slInductionPhase + 1) % 4;
}

// Serves both squeal voices: the caller passes its side's remembered control, pitch, pan and phase
// by reference, and they are updated here. Volume follows each call with a changed control other
// than 0, while the control itself waits for its turn in the phase.
void EngineSound::skid(caPlayAudio* voice, int control, int level, long pitch, float pan, int32_t& lastControl,
                       int32_t& lastPitch, float& lastPan, int32_t& phase, int32_t refreshPhase, float partPan) {
  if (voice == nullptr) return;
  CriAuPlayer p = voice->player;
  const int32_t pitch32 = static_cast<int32_t>(pitch);
  if (control != lastControl) {
    if (control == 0) {
      criAuPly_SetVolume(p, 0.001f);
    } else {
      // 65025 is 255 * 255, as both factors are on a scale of 255: a squeal level of 255 with a
      // level of 128 gives about 0.502.
      float v = static_cast<float>(iSoundLevels::squealLevel()) * static_cast<float>(level) / 65025.0f;
      if (ubPositional != 0) v *= fGain;
      criAuPly_SetVolume(p, clampVolume(v));
      // Until the phase matches, lastControl keeps its old value, so the next calls come back here
      // and advance the phase. Left refreshes at phase 2 and right at phase 0, so on a new object
      // right sends on its first such call and left on its third.
      if (phase == refreshPhase) {
        criAuPly_SetControlIcs(p, clampControl(control));
        const int32_t parts = criAuPly_GetNumIcsPart(p);
        for (int32_t part = 0; part < parts; ++part) criAuPly_SetPan3dAngleOffsetIcsPart(p, part, partPan);
        lastControl = control;
        if (pitch32 != lastPitch) {
          criAuPly_SetPitch(p, static_cast<float>(pitch32));
          lastPitch = pitch32;
        }
      }
      phase = (phase + 1) % 4;
    }
  } else if (pitch32 != lastPitch) {
    // With the control unchanged, a new pitch does not wait for the phase.
    if (lastControl != 0) criAuPly_SetPitch(p, static_cast<float>(pitch32));
    lastPitch = pitch32;
  }
  if (pan != lastPan) {
    criAuPly_SetPan3dAngleOffset(p, pan);
    lastPan = pan;
  }
}

void EngineSound::skid_l(int control, int level, long pitch, float pan) {
  skid(pVoiceSquealL, control, level, pitch, pan, slSquealLControl, slSquealLPitch, fSquealLPan, slSquealLPhase, 2,
       -25.0f);
}

void EngineSound::skid_r(int control, int level, long pitch, float pan) {
  skid(pVoiceSquealR, control, level, pitch, pan, slSquealRControl, slSquealRPitch, fSquealRPan, slSquealRPhase, 0,
       25.0f);
}

void EngineSound::roadnoise(int control, int level) {
  if (pVoiceRoad == nullptr) return;
  criAuPly_SetVolume(pVoiceRoad->player, clampVolume(static_cast<float>(level) / 255.0f));
  criAuPly_SetControlIcs(pVoiceRoad->player, control >= 0 && control <= 1000 ? control : 1000);
}

void EngineSound::setWetDryLevel(float a, float b) {
  // b is the dry level left when a is 1. With a at 0 dry is 1 whatever b is; with a at 0.5 and b
  // at 0.4 it is 1 - 0.5 * 0.6 = 0.7.
  const float dry = 1.0f - a * (1.0f - b);
  const float wetLevels[4] = {a, a, 0.0f, 0.0f};
  const float dryLevels[4] = {dry, dry, 0.0f, 0.0f};
  for (caPlayAudio* voice : {pVoiceEngine, pVoiceSpare, pVoiceSquealR, pVoiceSquealL, pVoiceInduction}) {
    if (voice == nullptr) continue;
    criAuPly_SetWetSendLevel(voice->player, 4, wetLevels);
    criAuPly_SetDrySendLevel(voice->player, 4, dryLevels);
  }
}

void EngineSound::dispdebuginfo() {
  disp(pVoiceEngine, 0, 0);
  disp(pVoiceSpare, 0, 1);
  disp(pVoiceSquealL, 0, 2);
  disp(pVoiceSquealR, 0, 3);
  disp(pVoiceInduction, 0, 4);
}

void EngineSound::disp(caPlayAudio* voice, int x, int y) {
  (void)x;
  (void)y;
  if (voice == nullptr) return;
  // The queries below need a kit player, so a voice without one gets a new one on the shared kit
  // heap.
  if (voice->player == nullptr) voice->player = criAuPly_Create(caManager::criHeap);
  const int32_t parts = criAuPly_GetNumIcsPart(voice->player);
  for (int32_t part = 0; part < parts; ++part) {
    // Read for a read-out this cabinet does not draw.
    (void)criAuPly_GetVolumeIcsPart(voice->player, part);
    (void)criAuPly_GetPitchIcsPart(voice->player, part);
  }
}
