// cGhostResource: one recorded race in memory, a ghost: for every frame one 44-byte record per
// car (race time, body position and orientation, packed steering, pedals and suspension
// strokes, flags) behind a 2000-byte header that names the race and its two drivers. The race
// opens a recording at its start, stores every car every frame (set), closes it at the end and
// writes it as a ghost file (".gst"); replays load a ghost file and rebuild each car at any race
// time by interpolating between the two recorded frames around it (get). The application owns
// one for the whole run; the race reaches it through iGhostResource.
//
// Ghost file, little-endian, decoded and encoded field by field: the header (u32 version, i32
// player index, u32 course word, u32 session word, i32 reserved, i8 music index and 3 reserved
// bytes, i32 frames, i32 cars, two PLAYERINFO of 984 bytes at 32 and 1016), then frames x cars
// records of RECORD's stored form (below), frame by frame. Two older header forms are read and
// turned into the current one (load).
//
// The header's fields are the first members; the in-memory members (after the header) follow.
// Replay stock, the race start and end searches and the corner analysis are in
// GhostResource_analysis.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/math/zirn_quaternion.h"
#include "engine/math/zirn_vector3d.h"
#include "game/app/seam/GhostResource.h"
#include "game/carsim/PlayerInfo.h"
#include "game/playerdata/TeamSticker.h"
#include "game/util/PathUtil.h"
#include "game/util/CornerSegment.h"

class cActor;
class cCarState;
struct cCarSpec;

class cGhostResource : public iGhostResource {
public:
  static constexpr uint32_t kVersion = 0x20200;
  static constexpr uint32_t kVersionNoAvatar = 0x20000;  // and below: the oldest header form
  static constexpr uint32_t kVersionMusicUnset = 0x20100;
  static constexpr uint32_t kHeaderSize = 2000;
  static constexpr uint32_t kHeaderSize20000 = 1992;
  static constexpr uint32_t kOldHeaderSize = 872;
  static constexpr int32_t kMaxCars = 2;
  static constexpr int32_t kCapacity = kFramesPerCar;
  static constexpr uint32_t kFLAG_STATE_MASK = 0x3u;  // the car state's flag bits 0 and 1
  static constexpr uint32_t kFLAG_RACING = 0x100u;    // the race was racing (state 4)
  static constexpr int32_t kRaceStateRacing = 4;
  static constexpr uint32_t kNameBufferSize = 256;  // a composed file name stays below this
  static constexpr const char* kDefaultFolder = "./data/GHOST/";
  static constexpr const char* kStoreTitle = "Vantor";

  // One car in one frame. Stored form: i32 time at 0, 3 f32 position at 4, 4 f32 quaternion
  // (x, y, z, w) at 16, 4 i8 strokes at 32, i8 steering, accelerator, brake at 36 to 38, a
  // padding byte at 39 (kept as read), u32 flags at 40.
  struct RECORD {
    static constexpr uint32_t kStoredSize = kRecordSize;
    int32_t slTime;
    _sSerial::_sVector3d v3Pos;
    _sSerial::_sQuaternion qRot;
    int8_t scSusStroke[4];
    int8_t scSteer;
    int8_t scAccel;
    int8_t scBrake;
    uint8_t ucPadding;  // byte 39, no field: kept as read and written back (0 in a recording)
    uint32_t ulFlags;

    void encode(uint8_t bytes[kStoredSize]) const;
    void decode(const uint8_t bytes[kStoredSize]);
  };

  // The analysis of the own car's corner passages (GhostResource_analysis.cpp): the course's
  // centre path (the base), its corners, and the passages found so far.
  struct sPassage {
    int32_t slTime;   // race time of the frame in which the own car passed the corner
    int32_t slPoint;  // the centre-path point found for that frame
  };
  class cAnalysisHandle : public cPathUtil {
  public:
    cCornerSegment corners;
    std::unique_ptr<sPassage[]> pPassage;
    int32_t nPassageMax = 0;
    int32_t nPassage = 0;
    int32_t nCorner = 0;
    int32_t nFrame = 0;
    int32_t nLastPoint = 0;
    int32_t nDirection = 1;
  };

  // A value of -1..1 packed into a signed byte: above 1 is 127, below -1 is -127, otherwise
  // 127 x truncated toward zero; not a number packs as 0.
  static int8_t pack(float x);
  static float unpack(int8_t b) { return static_cast<float>(b) / 127.0f; }
  // The body rotation of a matrix as a unit quaternion (x, y, z, w).
  static _sSerial::_sQuaternion toQuaternion(const _sSerial::_sMatrix34& m);
  // The shorter-arc spherical interpolation of the records, with its three paths.
  static _sSerial::_sQuaternion slerp(const _sSerial::_sQuaternion& a, const _sSerial::_sQuaternion& b, float t);
  // The eight suspension-arm angles of a state from the car table entry of a car id (zeros for
  // a car the table does not hold).
  static void setArmAngles(cCarState* state, uint16_t carID);

  // Header zeroed, both team-sticker copies zeroed, then reset.
  cGhostResource();
  ~cGhostResource() override;
  cGhostResource(const cGhostResource&) = delete;
  cGhostResource& operator=(const cGhostResource&) = delete;

  // ---- iGhostResource ----
  int32_t getState() const override { return _nState; }
  void reset() override;
  void openRecording(long carNum) override;
  bool set(long car, long frame, long time, long raceState, const cCarState* state) override;
  void closeRecording(unsigned long courseID, cActor* actor0, cActor* actor1, long playerIndex,
                      long bgmIndex) override;
  // True when the file was written; nameOut (when given, 260 bytes) receives the name used,
  // also when the file did not open, and an empty name when the name would not fit.
  bool save(const char* path, unsigned long courseID, cActor* actor0, cActor* actor1, long playerIndex,
            long bgmIndex, char* nameOut) override;
  // A ghost file of any of the three header forms; false (the resource empty) when it does not
  // open, is shorter than its header form, or claims cars other than 1 or 2, a negative frame
  // count or more records than it holds.
  bool load(const char* path) override;
  // The same over the bytes of a whole file.
  bool loadFromMemory(const uint8_t* data, size_t size);
  const char* getReplayStockFile(long n) override;

  // The header as held and slFrameNum x slCarNum records, unchanged, to path ("wb"); nothing
  // when it cannot be opened or the records are not there.
  void rewrite(const char* path) const;
  // The state of one car at a race time; true when the time lay inside the recording.
  bool get(long car, long time, cCarState* state);
  // The state from one stored record without interpolation; true when done.
  bool createState(long car, long frame, cCarState* state) const;
  void createCarState(const RECORD* r0, const RECORD* r1, float t, const cCarSpec* spec, _sSerial::_sVector3d& prevPos,
                      cCarState* state) const;
  // One driver from an actor (zero for a null actor).
  static void fillPlayerInfo(cActor* actor, PLAYERINFO& info);

  // ---- analysis and searches (GhostResource_analysis.cpp) ----
  long searchStartRaceTime() const;
  long searchEndRaceTime() const;
  void searchStartEndRaceTime(long& start, long& end) const;
  long searchFirstMoveTime() const;
  cAnalysisHandle* beginAnalysis() const;
  bool continueAnalysis(cAnalysisHandle* handle) const;
  static void endAnalysis(cAnalysisHandle* handle);
  // Keeps the replay stock (at most eight ghost files in the temporary directory) and returns
  // stock file n in szReplayDataPath, or null.
  static const char* getReplayStock(long n);

  // The header's stored form.
  void encodeHeader(uint8_t bytes[kHeaderSize]) const;
  void decodeHeader(const uint8_t bytes[kHeaderSize]);
  // The record of car in frame, or null outside the array.
  const RECORD* record(long car, long frame) const;
  int32_t getFrameCount() const { return _nFrame; }
  int32_t getCarCount() const { return _nCar; }
  int32_t getLastFrame() const { return _nLastFrame; }
  const RECORD* getCursor() const { return _pCursor; }
  const cUserTeamStickerData& getTeamSticker(int32_t car) const { return _aTeamSticker[car & 1]; }

  static char szReplayDataPath[kNameSize];

  // ---- the header ----
  uint32_t ulVersion;
  int32_t slPlayerIndex;
  uint32_t ulCourseID;
  uint32_t ulSessionMode;
  int32_t slReserved;
  int8_t scBGMIndex;
  uint8_t aucReserved[3];
  int32_t slFrameNum;
  int32_t slCarNum;
  PLAYERINFO aPlayerInfo[kMaxCars];

private:
  void clearHeader();
  // The session word as stored (0x1003 as 0x1005).
  static uint32_t storedSessionWord();
  // Fills a header's drivers and cars from the two actors (closeRecording and save).
  static void fillDrivers(PLAYERINFO (&info)[kMaxCars], cActor* actor0, cActor* actor1);
  bool readRecords(const uint8_t* data, size_t size);

  std::unique_ptr<RECORD[]> _pRecord;
  const RECORD* _pCursor;
  int32_t _nFrame;
  int32_t _nCar;
  int32_t _nLastFrame;
  int32_t _nState;
  _sSerial::_sVector3d _v3PrevPos[kMaxCars];
  cUserTeamStickerData _aTeamSticker[kMaxCars];
};
