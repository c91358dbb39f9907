// arcade::SwapLibrary: the platform's optional swap library, loaded at start when present. Its
// entry "kswap_collect" takes and returns a signed 32-bit value.
#pragma once

#include <cstdint>

namespace arcade {

class SwapLibrary {
public:
  SwapLibrary() = default;
  ~SwapLibrary();
  SwapLibrary(const SwapLibrary&) = delete;
  SwapLibrary& operator=(const SwapLibrary&) = delete;

  // Loads the library by name (searched as the dynamic loader does) or path; false when it or
  // its entry is absent.
  bool load(const char* name);
  void unload();
  bool loaded() const { return collect_ != nullptr; }
  // The entry's result, or -1 without library or entry.
  int32_t collect(int32_t amount) const;

private:
  void* handle_ = nullptr;
  int32_t (*collect_)(int32_t) = nullptr;
};

}  // namespace arcade
