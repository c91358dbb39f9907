// kormelin::LibraryBase: libraries live on the platform heap and go through their virtual
// destructor.
#include "kormelin/LibraryBase.h"

namespace kormelin {

LibraryBase::~LibraryBase() = default;

void* LibraryBase::operator new(std::size_t size) noexcept {
  if (size > UINT32_MAX) return nullptr;
  return raw_malloc(static_cast<unsigned>(size));
}

void LibraryBase::operator delete(void* block) noexcept { raw_free(block); }

}  // namespace kormelin
