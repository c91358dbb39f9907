// The named constants of the value types. They are ordinary (writable) statics with constant
// initialisers, so they are in place when the program is loaded: before main, before any
// stored object is read and before the static initialiser of any other unit can look at them.
// Nothing is registered to undo at exit.
#include "engine/math/zirn_math.h"

#include "kormelin/PrimitiveOperator.h"

namespace _sSerial {

// Gives storage and values to the named constants of the vector, quaternion, colour and matrix
// types, and stores and loads _sRect. Each constant is one shared writable object, so a write to
// it would change what later readers see. The initialisers fill members in declaration order, so
// reordering a type's members would change its constants without an error here.
_sVector2d _sVector2d::zero = {0.0f, 0.0f};
_sVector2d _sVector2d::one = {1.0f, 1.0f};
_sVector2d _sVector2d::half = {0.5f, 0.5f};
_sVector2d _sVector2d::unitPX = {1.0f, 0.0f};
_sVector2d _sVector2d::unitNX = {-1.0f, 0.0f};
_sVector2d _sVector2d::unitPY = {0.0f, 1.0f};
_sVector2d _sVector2d::unitNY = {0.0f, -1.0f};

_sVector3d _sVector3d::zero = {0.0f, 0.0f, 0.0f};
_sVector3d _sVector3d::one = {1.0f, 1.0f, 1.0f};
_sVector3d _sVector3d::half = {0.5f, 0.5f, 0.5f};
_sVector3d _sVector3d::unitPX = {1.0f, 0.0f, 0.0f};
_sVector3d _sVector3d::unitNX = {-1.0f, 0.0f, 0.0f};
_sVector3d _sVector3d::unitPY = {0.0f, 1.0f, 0.0f};
_sVector3d _sVector3d::unitNY = {0.0f, -1.0f, 0.0f};
_sVector3d _sVector3d::unitPZ = {0.0f, 0.0f, 1.0f};
_sVector3d _sVector3d::unitNZ = {0.0f, 0.0f, -1.0f};

_sVector4d _sVector4d::zero = {0.0f, 0.0f, 0.0f, 0.0f};
_sVector4d _sVector4d::one = {1.0f, 1.0f, 1.0f, 1.0f};
_sVector4d _sVector4d::half = {0.5f, 0.5f, 0.5f, 0.5f};
_sVector4d _sVector4d::unitPX = {1.0f, 0.0f, 0.0f, 0.0f};
_sVector4d _sVector4d::unitNX = {-1.0f, 0.0f, 0.0f, 0.0f};
_sVector4d _sVector4d::unitPY = {0.0f, 1.0f, 0.0f, 0.0f};
_sVector4d _sVector4d::unitNY = {0.0f, -1.0f, 0.0f, 0.0f};
_sVector4d _sVector4d::unitPZ = {0.0f, 0.0f, 1.0f, 0.0f};
_sVector4d _sVector4d::unitNZ = {0.0f, 0.0f, -1.0f, 0.0f};
_sVector4d _sVector4d::unitPW = {0.0f, 0.0f, 0.0f, 1.0f};
_sVector4d _sVector4d::unitNW = {0.0f, 0.0f, 0.0f, -1.0f};

// The 1 goes to the fourth member; an all-zero quaternion would have no length and stand for no
// rotation.
_sQuaternion _sQuaternion::unit = {0.0f, 0.0f, 0.0f, 1.0f};

// Fully transparent, as alpha is the top byte; black has the same colour channels with alpha 255,
// so the two compare unequal.
_sColor8 _sColor8::zero = {0x00000000u};
_sColor8 _sColor8::one = {0xFFFFFFFFu};
_sColor8 _sColor8::half = {0x80808080u};
_sColor8 _sColor8::black = {0xFF000000u};
_sColor8 _sColor8::red = {0xFFFF0000u};
_sColor8 _sColor8::green = {0xFF00FF00u};
_sColor8 _sColor8::blue = {0xFF0000FFu};
_sColor8 _sColor8::yellow = {0xFFFFFF00u};
// The same word as cyan, so == cannot tell them apart; purple and magenta pair up likewise, as do
// one and white.
_sColor8 _sColor8::skyblue = {0xFF00FFFFu};
_sColor8 _sColor8::purple = {0xFFFF00FFu};
_sColor8 _sColor8::white = {0xFFFFFFFFu};
_sColor8 _sColor8::magenta = {0xFFFF00FFu};
_sColor8 _sColor8::cyan = {0xFF00FFFFu};

// Identity in the first three columns, with a fourth column of 0.
_sMatrix34 _sMatrix34::unit = {{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}}};
_sMatrix34 _sMatrix34::zero = {{{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}}};

_sMatrix44 _sMatrix44::unit = {
    {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
_sMatrix44 _sMatrix44::zero = {
    {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}}};

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sRect& r) {
  const int left = r.left, top = r.top, right = r.right, bottom = r.bottom;
  return op << left << top << right << bottom;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sRect& r) {
  int left = 0, top = 0, right = 0, bottom = 0;
  // The edges are read into locals and r is assigned once, after the last read. The operator's
  // status is not looked at here, so r is overwritten whatever the reads gave.
  kormelin::PrimitiveOperator& result = op >> left >> top >> right >> bottom;
  r = _sRect{left, top, right, bottom};
  return result;
}

}  // namespace _sSerial
