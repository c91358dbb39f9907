// iCourseModel: the drawable course of one time of day and weather as the course builds and
// drives it: started with the course record, the centre path, the course word, the start
// point, the mini-map flag and the road collision; then polled once a frame until built (each
// poll builds for about 15 ms, true once the build had finished), ticked, updated, drawn and
// reset with the race. The car selector shows one as its backdrop (no path, no collision) and
// applies its shader configuration each frame. The course model implements it and installs its
// maker; until then the course makes no model and every model call reaches nothing.
#pragma once

#include <cstdint>

class cCourseCollision;
class cCourseData;
class cPathUtil;

class iCourseModel {
public:
  using Maker = iCourseModel* (*)();

  virtual ~iCourseModel() = default;

  virtual void initialize(const cCourseData* record, const cPathUtil* centerPath, uint32_t courseId, int32_t startPoint,
                          bool withMiniMap, cCourseCollision* collision) = 0;
  virtual bool createPolling() = 0;
  virtual void tick() = 0;
  virtual void update() = 0;
  virtual void draw() = 0;
  virtual void reset() = 0;
  // The model's shader configuration blender loads its current set into the renderer's drivers
  // (at once when `immediate`); nothing without a blender.
  virtual void loadShaderConfig(bool immediate) = 0;

  // The installed maker; null makes no model.
  static Maker getMaker() { return _pfnMaker; }
  static void install(Maker maker) { _pfnMaker = maker; }

private:
  static inline Maker _pfnMaker = nullptr;
};
