// kormelin::PrimitiveOperatorLE: the binary operator that stores numbers least significant
// byte first.
#pragma once

#include "kormelin/PrimitiveOperatorOrdered.h"

namespace kormelin {

class PrimitiveOperatorLE : public PrimitiveOperatorOrdered<false> {
public:
  PrimitiveOperatorLE() = default;
  ~PrimitiveOperatorLE() override = default;
};

}  // namespace kormelin
