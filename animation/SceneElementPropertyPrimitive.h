// pelu::SceneElementPropertyPrimitive: the head every compact record shares: the name the record
// is bound by, its curves (one holder per animated channel, for the records that keep them in
// the vector), a flags word of animated channels whose bits the derived record gives meaning,
// and which element of that name the record drives. A record counts as animated when any flag is
// set. Records are plain values, stored field by field by their own stream operators; a copy
// shares the source's curves, which are never changed after they are read.
#pragma once

#include <cstdint>

#include "animation/AnimCurveDelegater.h"
#include "kormelin/PrimitiveOperator.h"
#include "kormelin/String.h"
#include "kormelin/Vector.h"

namespace pelu {

class SceneElementPropertyPrimitive {
public:
  kormelin::String _name;
  kormelin::Vector<AnimCurveDelegater> _curveVector;
  uint16_t _flags = 0;
  uint8_t _sameNameIndex = 0;

  SceneElementPropertyPrimitive() = default;
  SceneElementPropertyPrimitive(const SceneElementPropertyPrimitive& other);
  // Copies the name, flags and index, and the curve vector's holders, which share the source's
  // curves (the target's own curves go).
  SceneElementPropertyPrimitive& operator=(const SceneElementPropertyPrimitive& other);
  // Lets go of every held curve.
  virtual ~SceneElementPropertyPrimitive();

  // n empty holders in place of the curve vector (its curves go).
  virtual void setCurveVectorSize(unsigned int n);
  // The holder at index takes the curve (and the caller's reference); an index past the vector
  // is ignored and the curve stays the caller's.
  virtual void setPrimitiveCurve(unsigned int index, AnimCurvePrimitive* curve);

  bool isAnimated() const { return _flags != 0; }
  // The curve of the vector at index; null when empty or past the vector.
  const AnimCurvePrimitive* getCurve(unsigned int index) const {
    return index < static_cast<unsigned int>(_curveVector._size) ? _curveVector._pData[index]._pCurve : nullptr;
  }

protected:
  // The stored head before the curves: name (String), flags (u16), index (u8).
  void writeHead(kormelin::PrimitiveOperator& op) const;
  void readHead(kormelin::PrimitiveOperator& op);
  // The curve vector: a u32 count and that many holders.
  void writeCurveVector(kormelin::PrimitiveOperator& op) const;
  // Lets go of the record's curves, then reads the count and that many holders. The count is
  // only believed as far as the stream holds holders: it stops at the first failed read.
  void readCurveVector(kormelin::PrimitiveOperator& op);
  // The curve of a channel's bit, which sits at the number of animated channels before it;
  // null when the vector has none there.
  const AnimCurvePrimitive* channelCurve(uint16_t bit) const;
  // The value at the frame of the curve of an animated channel into v, which has room for the
  // widest value any kind writes (the stream chose the kind, not the channel); false when the
  // channel's bit is clear or its curve is missing.
  bool channelValue(uint16_t bit, float frame, float (&v)[AnimCurvePrimitive::kMaxValueCount]) const;
};

}  // namespace pelu
