// The replay-camera schema, library "LibRepCam" (version 1002, reads 1000 to 1002): hand-placed
// camera tracks kept per course, driving direction and use ("replay_cam", "ending_cam",
// "goal_cam", "ss_cam", "select_cam"), one object file ("kbo") per set whose root is a
// LibRepCam::cExecutor.
//
// A set (cExecutor) is a list of tracks (cCam). A track covers a window of the course's centre
// path, in path-point index units, and holds key frames (sFrame) keyed by a time 0 to 1 across
// the window, each with the cubic coefficients (a, b, c, d as x, y, z, w) from itself to the
// next key. The set chooses the track whose window holds the car's path position, the track
// evaluates its keys there, and load copies the result into a game camera.
//
// Stream order: cExecutor: _vpCamera (cCam vector), _fVelocity (f32, optional);
// cCam: _name, _fBegin, _fLength, _vpKey (sFrame vector), _ulFlags (u32, optional);
// sFrame: fTime, v3Pos, v3Target, v3Up, fFovY, fTrace, fNear, then the twelve coefficient
// vectors v4SpPosX ... v4SpNear.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/scene/zirn_value_fields.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"
#include "kormelin/ObjectVector.h"
#include "kormelin/Reflection.h"

class cCamera;
class cPathUtil;

namespace LibRepCam {

class LibLibRepCam : public kormelin::SchemaLibrary<LibLibRepCam> {
public:
  static constexpr int kVersion = 1002;
  static constexpr int kOldestVersion = 1000;

  const char* getLibraryName() const override;  // "LibRepCam"
  int getVersion() const override;              // 1002
  bool testVersion(int version) const override;  // 1000 to 1002
  ~LibLibRepCam() override;
};

// The library's registration record; constructed before the class records.
using LibLibRepCamRegister = kormelin::LibraryRegister<LibLibRepCam>;

// One key frame.
class sFrame : public kormelin::Object {
  KORMELIN_CLASS(sFrame, kormelin::Object)

public:
  float fTime;
  _sSerial::_sVector3d v3Pos;
  _sSerial::_sVector3d v3Target;
  _sSerial::_sVector3d v3Up;
  float fFovY;
  float fTrace;
  float fNear;
  _sSerial::_sVector4d v4SpPosX;
  _sSerial::_sVector4d v4SpPosY;
  _sSerial::_sVector4d v4SpPosZ;
  _sSerial::_sVector4d v4SpTargetX;
  _sSerial::_sVector4d v4SpTargetY;
  _sSerial::_sVector4d v4SpTargetZ;
  _sSerial::_sVector4d v4SpUpX;
  _sSerial::_sVector4d v4SpUpY;
  _sSerial::_sVector4d v4SpUpZ;
  _sSerial::_sVector4d v4SpFovY;
  _sSerial::_sVector4d v4SpTrace;
  _sSerial::_sVector4d v4SpNear;

  KORMELIN_FIELDS((VALUE, fTime, "f32", 1, 0.0f), (VALUE, v3Pos, "_sVector3d", 1, 0.0f, 0.0f, 0.0f),
                  (VALUE, v3Target, "_sVector3d", 1, 0.0f, 0.0f, -1.0f),
                  (VALUE, v3Up, "_sVector3d", 1, 0.0f, 0.0f, -1.0f), (VALUE, fFovY, "f32", 1, 0.7853982f),
                  (VALUE, fTrace, "f32", 1, 0.0f), (VALUE, fNear, "f32", 1, 1.0f),
                  (VALUE, v4SpPosX, "_sVector4d", 1, 0.0f, 0.0f, 0.0f, 1.0f),
                  (VALUE, v4SpPosY, "_sVector4d", 1, 0.0f, 0.0f, 0.0f, 1.0f),
                  (VALUE, v4SpPosZ, "_sVector4d", 1, 0.0f, 0.0f, 0.0f, 1.0f),
                  (VALUE, v4SpTargetX, "_sVector4d", 1, 0.0f, 0.0f, 0.0f, 1.0f),
                  (VALUE, v4SpTargetY, "_sVector4d", 1, 0.0f, 0.0f, 0.0f, 1.0f),
                  (VALUE, v4SpTargetZ, "_sVector4d", 1, 0.0f, 0.0f, 0.0f, 1.0f),
                  (VALUE, v4SpUpX, "_sVector4d", 1, 0.0f, 0.0f, 0.0f, 1.0f),
                  (VALUE, v4SpUpY, "_sVector4d", 1, 0.0f, 0.0f, 0.0f, 1.0f),
                  (VALUE, v4SpUpZ, "_sVector4d", 1, 0.0f, 0.0f, 0.0f, 1.0f),
                  (VALUE, v4SpFovY, "_sVector4d", 1, 0.0f, 0.0f, 0.0f, 1.0f),
                  (VALUE, v4SpTrace, "_sVector4d", 1, 0.0f, 0.0f, 0.0f, 1.0f),
                  (VALUE, v4SpNear, "_sVector4d", 1, 0.0f, 0.0f, 0.0f, 1.0f))

public:
  ~sFrame() override;
  // Copies every stored field (fTime through v4SpNear); identity and reference count stay.
  sFrame& operator=(const sFrame& other);
};

// One track: a window of the centre path and its key frames.
class cCam : public kormelin::Object {
  KORMELIN_CLASS(cCam, kormelin::Object)

public:
  enum : uint32_t {
    kFLAG_FIX_NEAR = 1u << 0,  // the keys' near clip goes to the game camera
    kFLAG_VERTICAL = 1u << 1,  // composed for a portrait picture
  };

  // Orders key frames by ascending time (keys with equal times keep no defined order). A time
  // that is not a number (a damaged file) sorts after every other, so that the order stays a
  // strict weak one and sorting never runs off the list.
  struct sSortFunctor {
    bool operator()(const sFrame* a, const sFrame* b) const {
      return a->fTime < b->fTime || (!std::isnan(a->fTime) && std::isnan(b->fTime));
    }
  };

  kormelin::String _name;
  float _fBegin;
  float _fLength;
  kormelin::ObjectVector<sFrame, true> _vpKey;
  // Stored as 32 bits; only the low bits are flags.
  unsigned long _ulFlags;

  KORMELIN_FIELDS((VALUE, _name, "kormelin::String", 1, "unknown"), (VALUE, _fBegin, "f32", 1, 0.0f),
                  (VALUE, _fLength, "f32", 1, 10.0f), (REF_ARRAY, _vpKey, 1), (VALUE, _ulFlags, "u32", 0, 0ul))

public:
  // The evaluated frame, owned (one reference); made by postCreate.
  sFrame* _pCurrentFrame = nullptr;
  bool _bReset = true;

  void postCreate() override;
  void preDestroy() override;
  // Drops null keys (with a warning), then copies key 0 into the evaluated frame.
  bool postDeserialize(int version) override;
  ~cCam() override;

  // Evaluates the keys at parameter t (0 to 1 across the window) into _pCurrentFrame, the
  // interest pulled toward the car position by the frame's trace weight. Never writes a
  // non-finite value: a channel that would come out non-finite keeps key i's stored value.
  virtual void update(const _sSerial::_sVector3d& carPosition, float t);

  // The window test on a path of pathLength points; a window past the end wraps to point 0.
  bool isInside(float position, uint32_t pathLength) const;
  // Sorts the keys by time, rebuilds every key's coefficients and returns the new index of the
  // key that was at index (index itself when it was not below the count).
  uint32_t updateKey(uint32_t index);
  // Appends a key (the list takes over the caller's reference); its index after sorting.
  uint32_t addKey(sFrame* key);
  // Releases key index and closes the gap; updateKey(0). An index not below the count changes
  // nothing (and gives updateKey(index)).
  uint32_t removeKey(uint32_t index);
  void reset() { _bReset = true; }

  int32_t getKeyCount() const { return _vpKey._size; }
  sFrame* getKey(int32_t i) const { return i >= 0 && i < _vpKey._size ? _vpKey._pData[i] : nullptr; }
};

// One set of tracks, the root of a set file.
class cExecutor : public kormelin::Object {
  KORMELIN_CLASS(cExecutor, kormelin::Object)

public:
  // The index that asks update to choose the track by window: -1 as a 32-bit unsigned.
  static constexpr uint32_t kAUTO = 0xFFFFFFFFu;
  static constexpr size_t kFileNameSize = 64;
  static constexpr size_t kPathSize = 256;

  kormelin::ObjectVector<cCam, true> _vpCamera;
  float _fVelocity;

  KORMELIN_FIELDS((REF_ARRAY, _vpCamera, 1), (VALUE, _fVelocity, "f32", 0, 0.00005f))

public:
  // The track the last update chose; not owned.
  cCam* _pCurrentCamera = nullptr;

  void postCreate() override;
  void preDestroy() override;
  // Drops null tracks (with a warning); no current track.
  bool postDeserialize(int version) override;
  ~cExecutor() override;

  // The path of the set file of a course id (low 8 bits: the course-table entry; bits 28 to 31
  // not all zero: reverse direction, letter r) and use name into out (outSize bytes):
  // "<dir>/camera/<key>_<use>_<f|r>.kbo" when the course's centre path holds "/path", else the
  // bare file name, lower-cased. No course entry, or a result that does not fit: "".
  static void createFileName(uint32_t courseId, const char* useName, char* out, size_t outSize = kPathSize);
  // The same from a course key and centre path, without the course table.
  static void createFileName(const char* courseKey, const char* centerPath, bool reverse, const char* useName,
                             char* out, size_t outSize = kPathSize);

  // Unlinks every track and empties the set; it stays usable.
  void destroy();

  // Chooses the current track (by window with kAUTO, else track number index), evaluates it at
  // the path position and returns it; null when no window covers the position or the index is
  // not below the track count (then nothing changes).
  cCam* update(const cPathUtil* path, const _sSerial::_sVector3d& carPosition, float pathPosition, bool reverse,
               uint32_t index);
  // The set's update on a path of pathLength points (the only thing update reads of a path).
  cCam* update(uint32_t pathLength, const _sSerial::_sVector3d& carPosition, float pathPosition, bool reverse,
               uint32_t index);
  // Copies the current track's evaluated frame into the game camera; nothing without one.
  void load(cCamera* camera) const;
  // Track index, or null when it is not below the count.
  cCam* getCamera(uint32_t index) const;
  // Appends a track (the list takes over the caller's reference); its index.
  uint32_t addCamera(cCam* camera);
  // Releases track index and closes the gap; an index not below the count changes nothing.
  void removeCamera(uint32_t index);

  uint32_t getCameraCount() const { return static_cast<uint32_t>(_vpCamera._size > 0 ? _vpCamera._size : 0); }
};

}  // namespace LibRepCam
