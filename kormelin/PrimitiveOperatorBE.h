// kormelin::PrimitiveOperatorBE: the binary operator that stores numbers most significant
// byte first.
#pragma once

#include "kormelin/PrimitiveOperatorOrdered.h"

namespace kormelin {

class PrimitiveOperatorBE : public PrimitiveOperatorOrdered<true> {
public:
  PrimitiveOperatorBE() = default;
  ~PrimitiveOperatorBE() override = default;
};

}  // namespace kormelin
