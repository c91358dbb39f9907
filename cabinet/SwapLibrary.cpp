// Loading the optional swap library and calling its collect entry.
#include "cabinet/SwapLibrary.h"

#include <dlfcn.h>

namespace arcade {

SwapLibrary::~SwapLibrary() { unload(); }

bool SwapLibrary::load(const char* name) {
  unload();
  if (name == nullptr || *name == '\0') return false;
  handle_ = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) return false;
  void* entry = ::dlsym(handle_, "kswap_collect");
  if (entry == nullptr) {
    unload();
    return false;
  }
  collect_ = reinterpret_cast<int32_t (*)(int32_t)>(entry);
  return true;
}

void SwapLibrary::unload() {
  collect_ = nullptr;
  if (handle_ != nullptr) ::dlclose(handle_);
  handle_ = nullptr;
}

int32_t SwapLibrary::collect(int32_t amount) const { return collect_ != nullptr ? collect_(amount) : -1; }

}  // namespace arcade
