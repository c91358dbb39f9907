// EngineSound: the sound of one car from up to five voices (engine, left and right tyre squeal,
// turbo or supercharger, road noise), each an interactive cue of the audio kit: a control value
// 0 to 1000 chooses and blends the recorded material, and the cue's parts (the engine cue has
// three) take volumes and pitches of their own. The car builds one, starts it when the car is
// placed, updates it every frame from its state, and stops it when the car leaves. Other cars
// use the engine-only variant (cEngineSoundOtherCar).
//
// Volumes sent to the kit lie in 0.001 to 1.0 and controls are at most 1000. The mode levels
// come from the application through iSoundLevels (game/sound/seam/SoundLevels.h).
#pragma once

#include <cstdint>

class caManager;
class caCueSheetAudio;
struct caPlayAudio;

class EngineSound {
public:
  static constexpr int32_t kEngineCount = 14;

  // One row of an engine table: the engine cue sheet and its parameters: P0 the engine level,
  // P1 the base of part 2, P2 the induction level, P3 to P5 the scales of parts 0 to 2.
  struct EngineInfo {
    const char* path;
    float param[6];
  };
  static const EngineInfo eiv_normal[kEngineCount];
  static const EngineInfo eiv_muf[kEngineCount];
  static const EngineInfo eiv_rival_normal[kEngineCount];
  static const EngineInfo eiv_rival_muf[kEngineCount];
  // The sound-bank stems of the 14 engines.
  static const char* const kEngineStems[kEngineCount];

  EngineSound(caManager& manager, int engineId, bool muffler, bool wetRoad, bool engineOnly, int induction,
              bool positional);
  virtual ~EngineSound();
  EngineSound(const EngineSound&) = delete;
  EngineSound& operator=(const EngineSound&) = delete;

  void clear();
  void start();
  void stop();

  void accel_player(int step, int rpm, float baseLevel, float loadLevel, float revPitch);
  void accel_rival(int step, int rpm);
  void turbo(int input);
  void skid_l(int control, int level, long pitch, float pan);
  void skid_r(int control, int level, long pitch, float pan);
  void roadnoise(int control, int level);
  void setWetDryLevel(float wet, float dryMix);
  void dispdebuginfo();
  void disp(caPlayAudio* voice, int x, int y);

  // The engine table row the sound chose (after limiting the id).
  const EngineInfo* getEngineInfo() const { return pEngineInfo; }
  caCueSheetAudio* getEngineSheet() const { return pSheetEngine; }
  caPlayAudio* getEngineVoice() const { return pVoiceEngine; }
  caPlayAudio* getSquealVoice(bool right) const { return right ? pVoiceSquealR : pVoiceSquealL; }
  caPlayAudio* getInductionVoice() const { return pVoiceInduction; }
  caPlayAudio* getRoadNoiseVoice() const { return pVoiceRoad; }
  int32_t getAccelState() const { return slAccelState; }
  int32_t getTurboLevel() const { return slTurboLevel; }
  // The induction it was made with (0 none, 1 turbo, 2 supercharger) and whether it is the
  // engine-only variant.
  int32_t getTurboType() const { return slInductionType; }
  bool isEngineOnly() const { return ubEngineOnly != 0; }

  float fGain;          // times the voice volumes in positional mode
  int32_t slPartPitch;  // the pitch of the engine cue's parts 1 and 2 in positional mode

protected:
  // The squeal of one side (skid_l, skid_r).
  void skid(caPlayAudio* voice, int control, int level, long pitch, float pan, int32_t& lastControl,
            int32_t& lastPitch, float& lastPan, int32_t& phase, int32_t refreshPhase, float partPan);

  caCueSheetAudio* pSheetEngine;
  caCueSheetAudio* pSheetSqueal;
  caCueSheetAudio* pSheetInduction;
  caCueSheetAudio* pSheetRoad;
  caPlayAudio* pVoiceEngine;
  caPlayAudio* pVoiceSpare;
  caPlayAudio* pVoiceSquealL;
  caPlayAudio* pVoiceSquealR;
  caPlayAudio* pVoiceInduction;
  caPlayAudio* pVoiceRoad;
  float fParam[6];
  int32_t slLastControl;
  int32_t slSquealLControl, slSquealLPitch;
  float fSquealLPan;
  int32_t slSquealRControl, slSquealRPitch;
  float fSquealRPan;
  int32_t slLastInductionInput;
  int32_t slAccelState, slLastAccelState;
  int32_t slCounter, slSquealLPhase, slSquealRPhase, slInductionPhase;
  uint8_t ubEngineOnly, ubPositional;
  int32_t slInductionType;
  int32_t slTurboLevel;
  float fLastInductionVol;
  float fPan;
  const EngineInfo* pEngineInfo;
};
