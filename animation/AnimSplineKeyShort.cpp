// The 16-bit spline key: construction, segment evaluation, stored form and field kinds.
#include "animation/AnimSplineKeyShort.h"

#include "animation/AnimSplineSegment.h"

namespace pelu {

// Half codes as 0.5 * 32767 = 16383.5, cut to 16383, which decodes to about 0.499985. A NaN value
// is stored as 0.
AnimSplineKeyShort::AnimSplineKeyShort(uint16_t keyFrame, float keyValue, float tangent,
                                       AnimSplineKey::KEY_ATTRIBUTE keyAttribute)
    : slope(spline::slopeOf(tangent)),
      frame(keyFrame),
      value(spline::truncateToS16(keyValue * spline::kCodeScale)),
      attribute(static_cast<uint8_t>(keyAttribute)) {}

float AnimSplineKeyShort::calcValue(float x, const AnimSplineKeyShort& next) const {
  // The next key's attribute is not passed: the key that starts the segment alone decides whether
  // it is constant or has its slope reversed.
  return spline::segment(x, static_cast<float>(frame), decoded(), slope, attribute, static_cast<float>(next.frame),
                         next.decoded(), next.slope);
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimSplineKeyShort& key) {
  // The stream order differs from the member order, where slope comes first; operator>> must read
  // in exactly this order.
  return op << key.frame << key.value << key.slope << key.attribute;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimSplineKeyShort& key) {
  return op >> key.frame >> key.value >> key.slope >> key.attribute;
}

}  // namespace pelu

KORMELIN_FIELD_KINDS(pelu::AnimSplineKeyShort)
