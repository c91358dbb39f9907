// pelu::AnimCurvePrimitive: the base of the eight compact curve kinds, plain classes that are
// stored as primitive values only (no class or field records), each identified by a small type
// identifier that leads its stored form inside a holder (pelu::AnimCurveDelegater). A curve
// writes its value at a frame into memory whose width its kind fixes: one float (kinds 1-4),
// three (5, 6) or four (7, 8). A caller that cannot vouch for the kind a stream gave it reads
// into kMaxValueCount floats.
//
// A curve is filled once, by its reader or its builder, and not changed afterwards, so the
// holders that share it (copied records) share it by a reference count: the last holder to let
// go deletes it.
#pragma once

#include <atomic>
#include <cstdint>

namespace pelu {

class AnimCurvePrimitive {
public:
  enum TYPE_ID : int {
    kTYPE_NONE = 0,
    kTYPE_FLOAT = 1,                // pelu::AnimCurveFloatPrimitive
    kTYPE_FLOAT_PLOT = 2,           // pelu::AnimCurveFloatPlotPrimitive
    kTYPE_SHORT = 3,                // pelu::AnimCurveShortPrimitive
    kTYPE_SHORT_PLOT = 4,           // pelu::AnimCurveShortPlotPrimitive
    kTYPE_VEC3 = 5,                 // pelu::AnimCurveVec3Primitive
    kTYPE_VEC3_COMPOUND = 6,        // pelu::AnimCurveVec3Compound
    kTYPE_QUATERNION = 7,           // pelu::AnimCurveQuaternionPrimitive
    kTYPE_QUATERNION_COMPOUND = 8,  // pelu::AnimCurveQuaternionCompound
    kTYPE_LAST = 8,
  };
  // The widest value a kind writes.
  static constexpr int kMaxValueCount = 4;

  AnimCurvePrimitive() = default;
  AnimCurvePrimitive(const AnimCurvePrimitive&) = delete;
  AnimCurvePrimitive& operator=(const AnimCurvePrimitive&) = delete;
  virtual ~AnimCurvePrimitive();

  // Writes the value at the frame into out; the base writes nothing.
  virtual void calcValue(float frame, void* out) const;
  // 0 for the base.
  virtual int getTypeID() const;

  // The number of floats a kind writes (0 for 0 and unknown identifiers).
  static int valueCountOf(int typeID);
  // A new empty curve of the kind (ordinary allocation, one reference for the caller); null for
  // 0 and unknown identifiers, and when memory runs out.
  static AnimCurvePrimitive* create(int typeID);

  // One more holder.
  void addReference() const { _referenceCount.fetch_add(1, std::memory_order_relaxed); }
  // One holder fewer; the last one deletes the curve.
  void release() const;
  int32_t getReferenceCount() const { return _referenceCount.load(std::memory_order_relaxed); }

private:
  mutable std::atomic<int32_t> _referenceCount{1};
};

}  // namespace pelu
