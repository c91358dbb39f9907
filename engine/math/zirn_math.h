// The engine's value types in one include, the shared numeric constants (_sMath) and the
// integer rectangle. The named constants of every vector, quaternion, colour and matrix type
// are defined in this unit and hold their values from the moment the program is loaded,
// before any static initialiser of another unit runs.
#pragma once

#include <cstdint>

#include "engine/math/zirn_Vector2d.h"
#include "engine/math/zirn_color.h"
#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_matrix44.h"
#include "engine/math/zirn_quaternion.h"
#include "engine/math/zirn_vector3d.h"
#include "engine/math/zirn_vector4d.h"

namespace kormelin {
class PrimitiveOperator;
}

class _sMath {
public:
  static constexpr float PI = 3.14159265358979f;
  // 2^-23: the tolerance of the engine's determinant and depth tests.
  static constexpr float EPSILON = 1.1920929e-7f;
};

namespace _sSerial {

// A rectangle of signed 32-bit edges: left, top, right, bottom.
struct _sRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

static_assert(sizeof(_sRect) == 16);

// Stored form: the four edges as signed 32-bit values, in member order.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sRect& r);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sRect& r);

}  // namespace _sSerial
