// pelu::ModelNodeProperty: a scene-node property of a model node, which adds the names of the
// node's shaders (materials) and their default colours. Colour n is animated by the curves in
// slots 10 + 4n to 13 + 4n (red, green, blue, alpha).
#pragma once

#include <cstdint>

#include "animation/SceneNodeProperty.h"
#include "kormelin/Vector.h"

namespace pelu {

class ModelNodeProperty : public SceneNodeProperty {
  KORMELIN_CLASS(ModelNodeProperty, SceneNodeProperty)

public:
  static constexpr uint32_t kSLOT_COLOR = 10;

  kormelin::Vector<kormelin::String> _shaderNameVec;
  kormelin::Vector<_sSerial::_sVector4d> _defaultRGBAVec;
  KORMELIN_FIELDS((ARRAY, _shaderNameVec, "kormelin::String", 1), (ARRAY, _defaultRGBAVec, "_sVector4d", 1))

public:
  // Colour index at the frame as red, green, blue, alpha in x, y, z, w, each from its curve; a
  // missing curve (an empty slot, or one past the curve vector) gives 0 for its channel. Does
  // not look at _bHasAnim or the default colours.
  void calcDiffuseColor(_sSerial::_sVector4d& out, float frame, unsigned long index) const;
};

}  // namespace pelu
