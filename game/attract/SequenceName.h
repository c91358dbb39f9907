// The name a sequence of the attract and ranking screens shows in the sequence tree: a copy
// the sequence owns (the base deletes it).
#pragma once

#include <cstring>

#include "game/app/Sequence.h"

namespace attract {

inline void nameSequence(cSequence& s, const char* name) {
  delete[] s.strName;
  const size_t n = std::strlen(name) + 1;
  s.strName = new char[n];
  std::memcpy(s.strName, name, n);
}

}  // namespace attract
