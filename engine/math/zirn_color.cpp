// Stored form of the packed colour. The channels are taken from the word by value, not from
// its bytes in memory, so the stored order R, G, B, A holds on any host.
#include "engine/math/zirn_color.h"

#include "kormelin/PrimitiveOperator.h"

namespace _sSerial {

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sColor8& c) {
  const unsigned char red = c.getRed();
  const unsigned char green = c.getGreen();
  const unsigned char blue = c.getBlue();
  const unsigned char alpha = c.getAlpha();
  return op << red << green << blue << alpha;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sColor8& c) {
  unsigned char red = 0;
  unsigned char green = 0;
  unsigned char blue = 0;
  unsigned char alpha = 0;
  kormelin::PrimitiveOperator& result = op >> red >> green >> blue >> alpha;
  c = _sColor8::fromARGB(alpha, red, green, blue);
  return result;
}

}  // namespace _sSerial
