// cVostStart: the start presentation played over the start camera: a main effect with the
// course captions (course name, route, weather, time of day) and a detail effect with the
// drivers' data, on the presentation resource of the race's kind, and the start sound that
// plays a fixed number of ticked frames after the race pack arms it. The race-mode sequences
// name the rival and give the story rival's portrait; in the story race nothing starts until
// the portrait is given.
//
// Main thread only.
#pragma once

#include <cstdint>

class cVostEffect;
namespace _sSerial {
class _sSceneDatabase;
class _sTexture;
}

// One caption row of the main effect: course name, route, weather and time-of-day keys.
struct SoftIDTableCourse {
  int32_t slCourseName;
  int32_t slRoute;
  int32_t slWeather;
  int32_t slTime;
};

class cVostStart {
public:
  static constexpr int32_t kKinds = 7;
  static constexpr int32_t kColumns = 47;
  static constexpr int32_t kRivalNameColumn = 35;
  static constexpr int32_t kCourses = 8;
  static constexpr int32_t kTimeAttackSoundFrame = 14;
  static constexpr int32_t kBattleSoundFrame = 18;
  static constexpr int32_t kTopClass = 16;
  // The detail effect's driver columns as the race-mode sequences write them: the player's,
  // and the rival's team and class, then from the win rate on the rival's standing
  // kSTART_RIVAL_SHIFT after the player's (the rival's name is kRivalNameColumn).
  enum START_COLUMN : int32_t {
    kSTART_EVENT_NAME = 16,
    kSTART_EVENT_ICON = 17,  // four picture modules, 17 to 20
    kSTART_NAME = 21,
    kSTART_TEAM = 22,
    kSTART_CLASS = 23,
    kSTART_CLASS_TOP = 24,  // the top class's extra layer
    kSTART_HOME = 25,
    kSTART_WIN_RATE = 26,
    kSTART_EVENT_COUNTER = 27,
    kSTART_EVENT_DIGIT = 28,  // the counter's extra digit layer (1000 and above)
    kSTART_BATTLES = 29,
    kSTART_WINS = 30,
    kSTART_LOSSES = 31,
    kSTART_AVATAR = 32,
    kSTART_STICKER = 33,
    kSTART_RIVAL_TEAM = 36,
    kSTART_RIVAL_CLASS = 37,
    kSTART_RIVAL_CLASS_TOP = 38,
    kSTART_RIVAL_SHIFT = 13,
  };

  struct sCourseParam {
    const char* name;
    int32_t pattern;
  };
  // The course names of the course table in course-number order and their caption patterns.
  static const sCourseParam g_crsParam[kCourses];
  // Route patterns by course number x 2 + direction bit.
  static const int32_t RouteTable[kCourses * 2];
  // The story rivals' portrait files by course number.
  static const char* const rival_zfo_list[kCourses];
  static const int32_t soft_id_table[kKinds][kColumns];
  static const char* const kResources[kKinds];

  // The kind of a mode (with the rival-challenge test for the story modes when asked).
  static int32_t kindOf(long mode, bool isEvent, bool rivalChallengeTest);

  cVostStart() = default;
  // Ends and deletes both effects; destroys the portrait database.
  ~cVostStart();
  cVostStart(const cVostStart&) = delete;
  cVostStart& operator=(const cVostStart&) = delete;

  void initialize(long mode, bool isEvent);
  void setRivalAvatorVODI(long course, long rival);
  void setRivalStickerVODI(const char* name, const char* team);
  void setRivalName(const char* name);
  // The rival's team text (Shift-JIS) on its column; kinds without one ignore it.
  void setRivalTeamName(const char* team);
  // The player's side of the detail effect, each on its column of the kind (a kind without the
  // column ignores the call), only once the presentation has started, as the rival's: name and
  // team (Shift-JIS), the class pattern (level clamped to 0..16, the extra layer on at 16), the
  // store line, the avatar picture, and the team sticker (hidden without one).
  void setPlayerName(const char* name);
  void setPlayerTeamName(const char* team);
  void setPlayerClass(long level);
  void setPlayerStoreName(const char* line);
  void setPlayerAvatar(_sSerial::_sTexture* texture);
  void setPlayerSticker(_sSerial::_sTexture* texture);
  void setCourseParam(const SoftIDTableCourse* row);
  void tick();

  // ---- Fields, in order ----
  int32_t slKind = 0;
  cVostEffect* pMain = nullptr;
  cVostEffect* pDetail = nullptr;
  int32_t slMode = 0;
  _sSerial::_sSceneDatabase* pRivalPortraitDB = nullptr;
  int32_t slMainBranch = -1;
  int32_t slDetailBranch = -1;
  int32_t slSoundFrames = 0;
  int32_t slCoursePattern = 0;
  int32_t slRoutePattern = 0;
  int32_t slWeatherPattern = 0;
  int32_t slTimePattern = 0;
  bool bStarted = false;
  bool bSoundArmed = false;
  bool bEvent = false;

private:
  // The detail effect's key of a column for this kind; -1 before the start or when absent.
  int32_t detailKey(int32_t column) const;
  void startEffects();
  void playStartSound() const;
};

// cVostStartCamera: the captions that follow the cars during the start camera: one effect on
// the presentation resource, branch 2, placed once by the race pack and anchored every frame
// at car 0, or at the midpoint of cars 0 and 1.
class cVostStartCamera {
public:
  cVostStartCamera() = default;
  ~cVostStartCamera();
  cVostStartCamera(const cVostStartCamera&) = delete;
  cVostStartCamera& operator=(const cVostStartCamera&) = delete;

  void initialize(long mode, bool isEvent);
  void tick();

  cVostEffect* pEffect = nullptr;
  int32_t slMode = 0;
  bool bEvent = false;
};
