// pelu::SceneProperty: the header of an animation database: an identification word, the frame
// count (the animation's length in playback), whether rotations are quaternions and whether the
// animated nodes ignore their parents' scale, five counts, and the animation's name (the key by
// which the registry and the scene objects find it). Only the frame count and the name are read
// at run time; nothing compares the rest with the database's contents.
#pragma once

#include <cstdint>

#include "animation/Libpelu.h"
#include "kormelin/ClassObjectOf.h"
#include "kormelin/MemberField.h"
#include "kormelin/String.h"

namespace pelu {

class SceneProperty : public kormelin::Object {
  KORMELIN_CLASS(SceneProperty, kormelin::Object)

public:
  static constexpr int32_t kMagicWord = 0x484D4130;

  int32_t _magicWord = kMagicWord;
  int32_t _frameNumber = 0;
  bool _bQuaternion = true;
  bool _bIgnoreParentScale = false;
  int32_t _cameraNumber = 0;
  int32_t _cameraAnimationNumber = 0;
  int32_t _sceneNodeNumber = 0;
  int32_t _transformAnimationNumber = 0;
  uint16_t _customParameterSetNumber = 0;
  kormelin::String _animationName;
  KORMELIN_FIELDS((VALUE, _magicWord, "int", 1, kMagicWord), (VALUE, _frameNumber, "int", 1),
                  (VALUE, _bQuaternion, "bool", 1, true), (VALUE, _bIgnoreParentScale, "bool", 1),
                  (VALUE, _cameraNumber, "int", 1), (VALUE, _cameraAnimationNumber, "int", 1),
                  (VALUE, _sceneNodeNumber, "int", 1), (VALUE, _transformAnimationNumber, "int", 1),
                  (VALUE, _customParameterSetNumber, "unsigned short", 1),
                  (VALUE, _animationName, "kormelin::String", 1))
};

}  // namespace pelu
