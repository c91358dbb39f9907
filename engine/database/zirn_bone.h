// _sSerial::_sBone: one node of a skeleton's hierarchy, a named transform (local and default
// matrices, scale, rotation, quaternion, translation) with its parent, first child and next
// sibling, the shape header drawn at it, its indices in the skeleton and in the vertex-blend
// palette, and named user parameters. The four links are weak: the skeleton owns the bones and
// the database the shape headers. A copy (deep or shallow alike) points at the same objects
// and owns copies of the parameters, user IDs included.
#pragma once

#include "engine/database/zirn_parameter.h"
#include "engine/database/zirn_resource.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_value_fields.h"

namespace _sSerial {

class _sBone : public _sResource {
  KORMELIN_CLASS(_sBone, _sResource)

public:
  // In declaration order; the stream order is that of the field list.
  kormelin::String parentName;
  bool vertexBlendTarget = false;
  _sShapeHeader* shapeHeader = nullptr;  // required; null for a bone without shape
  long parentIndex = 0;                  // parent's index in the skeleton, -1 at the top
  long blendIndex = 0;                   // slot in the vertex-blend palette, -1 for none
  long shapeHeaderIndex = 0;
  bool isInstance = false;
  _sBone* parent = nullptr;
  _sBone* child = nullptr;     // the first child
  _sBone* sibling = nullptr;   // the next bone of the same parent
  _sMatrix34 mtxLocal = {};    // relative to the parent
  _sMatrix34 mtxDefault = {};  // the rest transform relative to the parent
  _sVector3d scale = {1, 1, 1};
  _sVector3d rotation = {0, 0, 0};
  _sQuaternion quaternion = {0, 0, 0, 1};
  _sVector3d translation = {0, 0, 0};
  kormelin::Vector<_sParameter> userParameter;

  KORMELIN_FIELDS((WEAK_REF, shapeHeader, 1), (VALUE, parentName, "kormelin::String", 0),
                  (VALUE, vertexBlendTarget, "bool", 0), (VALUE, mtxLocal, "_sMatrix34", 0, _sMatrix34::unit),
                  (VALUE, mtxDefault, "_sMatrix34", 0, _sMatrix34::unit), (VALUE, parentIndex, "s32", 0),
                  (VALUE, blendIndex, "s32", 0), (VALUE, shapeHeaderIndex, "s32", 0), (VALUE, isInstance, "bool", 0),
                  (WEAK_REF, parent, 0), (WEAK_REF, child, 0), (WEAK_REF, sibling, 0),
                  (ARRAY, userParameter, "_sParameter", 0), (VALUE, scale, "_sVector3d", 0, 1.0f, 1.0f, 1.0f),
                  (VALUE, rotation, "_sVector3d", 0), (VALUE, quaternion, "_sQuaternion", 0, 0.0f, 0.0f, 0.0f, 1.0f),
                  (VALUE, translation, "_sVector3d", 0))

public:
  // A text member without a field: never streamed, never copied.
  kormelin::String userText;
};

}  // namespace _sSerial
