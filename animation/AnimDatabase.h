// pelu::AnimDatabase: one animation, the root object of an animation file: its header, the
// full-form properties of its cameras and scene nodes (some of them model nodes) with their
// curves, its custom parameter sets, and the same node, material-colour and texture animation
// as compact records. Playback animates scene nodes from the full-form properties when there
// are any and from the compact records otherwise.
//
// Copies follow the framework: a deep copy clones the header, the properties and the sets, a
// shallow copy shares them; the records are copied either way and share their curves. The
// database holds one reference on its header and on each element of its object vectors;
// destroying it releases the header first, then its members from the last to the first.
#pragma once

#include <cstdint>

#include "animation/CameraProperty.h"
#include "animation/CustomParameterSetProperty.h"
#include "animation/Libpelu.h"
#include "animation/MaterialColorPropertyPrimitive.h"
#include "animation/SceneNodeProperty.h"
#include "animation/SceneNodePropertyPrimitive.h"
#include "animation/SceneProperty.h"
#include "animation/TexturePropertyPrimitive.h"
#include "kormelin/ClassObjectOf.h"
#include "kormelin/MemberField.h"
#include "kormelin/ObjectVector.h"
#include "kormelin/Vector.h"

namespace pelu {

class AnimDatabase : public kormelin::Object {
  KORMELIN_CLASS(AnimDatabase, kormelin::Object)

public:
  SceneProperty* _pSceneProperty = nullptr;
  kormelin::ObjectVector<CameraProperty, true> _cameraPropertyVector;
  kormelin::ObjectVector<SceneNodeProperty, true> _sceneNodePropertyVector;
  kormelin::ObjectVector<CustomParameterSetProperty, true> _customParameterSetVector;
  kormelin::Vector<SceneNodePropertyPrimitive> _sceneNodePrimitiveVector;
  kormelin::Vector<MaterialColorPropertyPrimitive> _materialColorPrimitiveVector;
  kormelin::Vector<TexturePropertyPrimitive> _texturePrimitiveVector;
  KORMELIN_FIELDS((REF, _pSceneProperty, 1), (REF_ARRAY, _cameraPropertyVector, 1),
                  (REF_ARRAY, _sceneNodePropertyVector, 1), (REF_ARRAY, _customParameterSetVector, 1),
                  (ARRAY, _sceneNodePrimitiveVector, "SceneNodePropertyPrimitive", 1),
                  (ARRAY, _materialColorPrimitiveVector, "MaterialColorPropertyPrimitive", 1),
                  (ARRAY, _texturePrimitiveVector, "TexturePropertyPrimitive", 1))

public:
  // Not stored: the registry slot that holds the database (0 until it is registered).
  uint32_t _id = 0;

  // Does nothing: the fields release themselves.
  void preDestroy() override;

  // The header's frame count and animation name; 0 and "" without a header.
  int32_t getFrameNumber() const { return _pSceneProperty != nullptr ? _pSceneProperty->_frameNumber : 0; }
  const char* getAnimationName() const {
    return _pSceneProperty != nullptr ? _pSceneProperty->_animationName.getText() : "";
  }
};

}  // namespace pelu
