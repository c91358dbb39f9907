// The float spline key: construction, segment evaluation, stored form, name table and field
// kinds.
#include "animation/AnimSplineKey.h"

#include "animation/AnimSplineSegment.h"

namespace pelu {

// Defines a spline key that evaluates the segment from itself to the key after it, and moves keys
// and their attribute through streams. A key stores its attribute as a plain byte, while a
// separate attribute value goes through this name table. The table is handed over without a count
// and closes with a null name, so new entries belong before that one.
const kormelin::EnumTag __enumAnimSplineKey__KEY_ATTRIBUTE[6] = {
    {AnimSplineKey::kSPLINE, "kSPLINE"},
    {AnimSplineKey::kDEFAULT, "kDEFAULT"},
    {AnimSplineKey::kREVERSE_SLOPE, "kREVERSE_SLOPE"},
    {AnimSplineKey::kCONSTANT, "kCONSTANT"},
    {AnimSplineKey::kPOINT, "kPOINT"},
    {0, nullptr},
};

// The tangent is converted once, here; the slope is what gets stored and read back, with no second
// conversion.
AnimSplineKey::AnimSplineKey(uint16_t keyFrame, float keyValue, float tangent, KEY_ATTRIBUTE keyAttribute)
    : slope(spline::slopeOf(tangent)),
      frame(keyFrame),
      value(keyValue),
      attribute(static_cast<uint8_t>(keyAttribute)) {}

// Only this key's attribute is passed on, so it governs the whole segment; the next key gives its
// frame, value and slope.
float AnimSplineKey::calcValue(float x, const AnimSplineKey& next) const {
  return spline::segment(x, static_cast<float>(frame), value, slope, attribute, static_cast<float>(next.frame),
                         next.value, next.slope);
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimSplineKey& key) {
  return op << key.frame << key.value << key.slope << key.attribute;
}

// The field order must match the writer's, as nothing in the key's stored form names its fields.
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimSplineKey& key) {
  return op >> key.frame >> key.value >> key.slope >> key.attribute;
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimSplineKey::KEY_ATTRIBUTE& value) {
  return op.writeEnum(__enumAnimSplineKey__KEY_ATTRIBUTE, static_cast<int>(value));
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimSplineKey::KEY_ATTRIBUTE& value) {
  // Starting from 0 gives the attribute a defined value even if the read stores nothing.
  int stored = 0;
  op.readEnum(__enumAnimSplineKey__KEY_ATTRIBUTE, stored);
  value = static_cast<AnimSplineKey::KEY_ATTRIBUTE>(stored);
  return op;
}

}  // namespace pelu

KORMELIN_FIELD_KINDS(pelu::AnimSplineKey)
KORMELIN_FIELD_KINDS(pelu::AnimSplineKey::KEY_ATTRIBUTE)
