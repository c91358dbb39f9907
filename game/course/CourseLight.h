// cCourseLight: the street lights of a course, a list of light records each tied to a point of
// the course's centre path and kept sorted by it, each point at most once. The course reads
// the list from the file its record names (LightSetting); the race lighting asks for the light
// nearest to a racer's path position; a developer test edits the list and saves it.
//
// Lights file (little-endian): "CLSF", u32 version (written as 1), u32 count, then count
// records of 40 bytes: u32 path point, f32 direction x y z, f32 direction range, f32 intensity
// range, f32 lamp offset x y z, f32 direction blend. The reader takes any magic and version;
// a file whose count its length does not hold, or that cannot be read whole, is refused and
// the list kept as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/zirn_vector3d.h"

class cCourseLight {
public:
  static constexpr uint32_t kHeaderSize = 12;
  static constexpr uint32_t kRecordSize = 40;
  static constexpr uint32_t kVersion = 1;
  static const char kMagic[4];  // "CLSF"

  struct sLight {
    uint32_t ulPathPoint;
    _sSerial::_sVector3d v3Direction;
    float fDirectionRange;  // path points
    float fIntensityRange;  // path points
    _sSerial::_sVector3d v3Offset;  // the lamp relative to its path point
    float fDirectionBlend;
  };

  cCourseLight();
  virtual ~cCourseLight();
  cCourseLight(const cCourseLight&) = delete;
  cCourseLight& operator=(const cCourseLight&) = delete;

  void initialize() {}
  void dump() const {}

  uint32_t getLightNumber() const { return ulCount; }
  // Null at or beyond the count.
  const sLight* getLightByIndex(unsigned long i) const;
  const sLight* getLightByPathPoint(unsigned long p) const;
  // The light's data after its path point (its direction first), null when none is there.
  _sSerial::_sVector3d* getLightInfoByPathPoint(unsigned long p);
  bool isExistPathPoint(unsigned long p) const;
  // The light nearest to path point p; on a closed course of length points the list wraps
  // around. Ties go to the first light at the ends of the list and to the light ahead between
  // two lights. Null when the list is empty.
  const sLight* getNearestLight(unsigned long p, bool closed, unsigned long length) const;

  // Replaces the light at the same path point, else inserts the light at its sorted place.
  void appendLight(const sLight& light);
  // Nothing for an index at or beyond the count, or a point without a light.
  void removeLightByIndex(unsigned long i);
  void removeLightByPathPoint(unsigned long p);

  bool serialize(const char* name) const;
  // Reads the file and takes its list; false (the list kept) when it cannot be opened or
  // holds fewer bytes than its count asks. A refusal prints an ERROR line, or, when why is
  // given, puts its reason in *why instead (the caller's message names the file and its use).
  bool deserialize(const char* name, std::string* why = nullptr);
  // The one reader of the format, over size bytes of a whole file.
  bool deserializeFromMemory(const uint8_t* data, size_t size, std::string* why = nullptr);

  // Frees the list; count 0.
  void destroy();

private:
  // The list without record i.
  void removeAt(uint32_t i);

  std::unique_ptr<sLight[]> pLights;  // null when empty
  uint32_t ulCount;
};
