// kormelin::NonCopyable: base without data for the framework's objects, streams, operators,
// handlers and chunk processors, the thread library and the file library's volumes: none of
// them may be copied.
#pragma once

#include "kormelin/Core.h"

namespace kormelin {

class NonCopyable : public Core {
protected:
  NonCopyable() = default;
  ~NonCopyable() = default;

public:
  NonCopyable(const NonCopyable&) = delete;
  NonCopyable& operator=(const NonCopyable&) = delete;
};

}  // namespace kormelin
