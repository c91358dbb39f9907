// cMonologue: the rival's spoken lines in a story race or a rival-challenge race. It decides
// when a line is due (after the start, every 12 s while one side stays ahead, on a lead change,
// after a checkpoint, on the approach to the goal) and from which of the seven line sets of the
// rival record; picks a fitting line (flags against the race situation, its condition against
// the player's situation); plays its parts one after the other as "VC:RACE:" voice cues;
// lowers the race music and the rival's engine (the ducking factor) while the rival speaks; and
// shows the rival face of each part in the race display's right block.
//
// A line file (one per set; little-endian 32-bit): the file's size, the line count n, n line
// offsets. A line: the part count p (at least 1), flags, the offset of its condition
// (MONOLOGUE::CONDITION) from the line's start, p part offsets from the line's start; a part is
// a 64-byte cue name with its NUL and the face number. Every offset, count and size is checked
// against the file before use; a line that does not check never fits, a file that does not
// open (or a path over 63 characters) gives an empty set.
#pragma once

#include <cstdint>
#include <vector>

#include "game/character/MonologueCondition.h"

class cRace;
struct caPlayADX;
struct caPlayAHX;

namespace MONOLOGUE {
// One line of a line file, decoded and checked.
struct VOICEHEADER {
  struct Part {
    char cue[64] = {};
    int32_t face = 0;
  };
  bool valid = false;
  uint32_t flags = 0;
  std::vector<Part> parts;
  CONDITION condition;
};
}  // namespace MONOLOGUE

class cMonologueResource {
public:
  static constexpr int32_t kPathLimit = 63;
  static constexpr int32_t kBaseNameSize = 64;
  static constexpr uint32_t kPartSize = 68;

  // Reads a line file; an unreadable or bad file gives an empty set.
  void initialize(const char* path, bool shuffle);
  void shuffle(bool on);
  // The next line after try position position whose used bit is clear (position updated);
  // null when there is none.
  MONOLOGUE::VOICEHEADER* findNextUnused(long& position);
  void terminate();

  int32_t getLineCount() const { return static_cast<int32_t>(lines.size()); }
  MONOLOGUE::VOICEHEADER* getLine(int32_t i) { return i >= 0 && i < getLineCount() ? &lines[static_cast<size_t>(i)] : nullptr; }
  MONOLOGUE::VOICEHEADER* getTried(int32_t position);
  const char* getBaseName() const { return baseName; }
  const std::vector<int32_t>& getTryOrder() const { return tryOrder; }

  // The decoded lines (the file image is not kept: every line was checked and copied).
  std::vector<MONOLOGUE::VOICEHEADER> lines;
  std::vector<int32_t> tryOrder;
  char baseName[kBaseNameSize] = {};
};

class cMonologueVoice {
public:
  static constexpr const char* kCuePrefix = "VC:RACE:";
  explicit cMonologueVoice(const MONOLOGUE::VOICEHEADER* line) : pLine(line) {}
  caPlayAHX* play(caPlayAHX* player, long part) const;
  caPlayADX* play(caPlayADX* player, long part) const;
  // The cue of a part ("VC:RACE:" and its name); false without the part.
  bool cueName(long part, char* out, size_t size) const;

private:
  const MONOLOGUE::VOICEHEADER* pLine;
};

class cMonologueBalloon {
public:
  enum RIVALPOS : int32_t { kRIVALPOS_NONE = -1, kRIVALPOS_LEFT = 0, kRIVALPOS_RIGHT = 1 };
  static constexpr float xBalloon = 538.0f;
  static constexpr float yBalloon = 142.0f;

  ~cMonologueBalloon() { terminate(); }
  void initialize();
  void start(const char* text, RIVALPOS position);
  void end();
  void tick() {}
  void draw();
  void terminate();

  struct Impl;
  Impl* pImpl = nullptr;
  const char* pText = nullptr;
  int32_t position = kRIVALPOS_NONE;
};

class cMonologue {
public:
  static constexpr int32_t kSets = 7;
  static constexpr int32_t startWaitTime = 2000;
  static constexpr int32_t startSilentTime = 10000;
  static constexpr float goalModeThreshold = 200.0f;
  static constexpr float overtakeTolerance = 3.0f;
  static constexpr int32_t voiceOffsetTime = 4000;
  static constexpr int32_t voicePeriod = 12000;
  static constexpr int32_t checkPointTime = 1000;
  static constexpr int32_t checkPointSilentTime = 3000;
  static constexpr int32_t requestLifeTime = 3000;
  static constexpr int32_t overtakeRequestLifeTime = 250;
  static constexpr int32_t bgmVolFadeOutRatio = 15;
  static constexpr int32_t bgmVolFadeInRatio = 10;
  static float middleThoreshld;
  static float farThreshold;
  static const int32_t distanceFlagTbl[7];
  static const uint32_t courseFlagTbl[8];
  static constexpr uint32_t kFLAG_GOAL = 1u << 7;
  static constexpr uint32_t kFLAG_REPEAT = 1u << 8;
  static constexpr uint32_t kFLAG_OTHER_SPEAKER = 1u << 19;
  static constexpr uint32_t kFLAG_USED = 1u << 31;
  static constexpr int32_t kCoolDown = 180;

  enum STATE : int32_t {
    kSTATE_INIT = 0,
    kSTATE_START,
    kSTATE_WAIT,
    kSTATE_RACE,
    kSTATE_CHECKPOINT,
    kSTATE_CHECKPOINT_WAIT,
    kSTATE_ALMOST_GOAL,
    kSTATE_GOAL,
    kSTATE_ABORT,
  };

  ~cMonologue() { terminate(); }

  void initialize();
  void execute();
  void terminate();

  void execInit();
  void execStart();
  void execWait();
  void execRace();
  void execCheckpoint();
  void execCheckpointWait();
  void execAlmostGoal();
  void execGoal() {}
  void execAbort();
  void getBattle(float lead);
  bool isJustChecked();
  void notifyOvertakeStatus(long position);
  MONOLOGUE::VOICEHEADER* requestVoice(long row);
  MONOLOGUE::VOICEHEADER* getVoice(long row);
  void manageVoiceRequest();
  void manageFace();
  bool startDucking();
  bool endDucking();
  bool doDucking();
  void startBalloon(MONOLOGUE::VOICEHEADER*, long, long) {}

  // The race time in ms (the game clock less the race's start and offset).
  int32_t raceTime() const;
  // Whether a line fits the current situation on line set row.
  bool fits(long row, const MONOLOGUE::VOICEHEADER* line) const;

  cMonologueResource sets[kSets];
  cMonologueCondition condition;
  int32_t state = kSTATE_INIT;
  cRace* pRace = nullptr;
  int32_t distanceClass = 3;
  int32_t courseNumber = 0;
  int32_t position = 0;
  int32_t changeTime = 0;
  int32_t lastPeriod = -1;
  bool changed = false;
  int32_t lapCount = 0;
  int32_t checkpointCount = 0;
  int32_t requestLife = 0;
  MONOLOGUE::VOICEHEADER* pRequested = nullptr;
  int32_t requestedRow = -1;
  MONOLOGUE::VOICEHEADER* pPlaying = nullptr;
  caPlayAHX* pVoicePlayer = nullptr;
  int32_t playingRow = -1;
  int32_t partIndex = -1;
  int32_t coolDown = 0;
  int32_t duckLevel = 255;
  int32_t duckStep = 0;
  int32_t shownFace = 0;
  int32_t wantedFace = 0;
  int32_t faceTime = -100000;
  bool faceAtOnce = false;
  bool voiceSwitch = false;

private:
  void stopVoice();
  void setMusicVolume(uint8_t byte) const;
};
