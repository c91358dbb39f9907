// cShadowCourseObject: the road shapes of a course that cast and take shadows, drawn with
// shadow-map variants of their materials ("shadowMapOT" for "roadShadow", "shadowMapOT2" for
// "road"), each variant holding only the material's lighting texture.
#pragma once

#include <map>

#include "game/renderer/CourseObject.h"

class cShadowCourseObject : public cCourseObject {
public:
  explicit cShadowCourseObject(COURSE_TYPE type) : cCourseObject(type) {}
  ~cShadowCourseObject() override;

  bool arrange(const tShaderOptions* options) override;
  void destroy() override;

  // The material's shader name is "road" or "roadShadow".
  static bool isShadowState(const _sSerial::_sState* state);
  // Some shape of the model's header has such a material.
  bool isShadowModel(const _sModel* model) const;

  const std::map<_sSerial::_sState*, _sSerial::_sState*>& getShadowVariants() const { return variants; }

private:
  std::map<_sSerial::_sState*, _sSerial::_sState*> variants;
};
