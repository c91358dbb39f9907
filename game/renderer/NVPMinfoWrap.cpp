// The performance-counter library's loader and wrappers, all from the one entry list.
#include "game/renderer/NVPMinfoWrap.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

// The names the library goes by, tried in this order.
const char* const kLibraryNames[] = {"libNVPerfSDK.so", "libNVPerfSDK.so.1", "libNVPerfSDK.so.1.0.9200"};
// Where the reports say they come from.
constexpr const char* kSourceName = "Renderer/NVPMinfoWrap";
constexpr int kFoundLine = 291;
constexpr int kNotFoundLine = 298;

void* g_library = nullptr;

struct Entries {
// Each row of the list becomes one pointer member with that row's own parameter types. Null means
// the entry was not found or the library is not open, and the wrappers test for it.
#define NVPM_ENTRY_POINTER(name, symbol, params, args) int(*name) params = nullptr;
  NVPM_ENTRY_LIST(NVPM_ENTRY_POINTER)
#undef NVPM_ENTRY_POINTER
};
Entries g_entries;

const char* const kSymbols[] = {
#define NVPM_ENTRY_SYMBOL(name, symbol, params, args) symbol,
    NVPM_ENTRY_LIST(NVPM_ENTRY_SYMBOL)
#undef NVPM_ENTRY_SYMBOL
};
// kEntryNumber is written by hand in the header, so a row added there without raising it stops the
// build here instead of leaving getEntrySymbol with a wrong bound.
static_assert(sizeof kSymbols / sizeof kSymbols[0] == nvpm::kEntryNumber);

// Whether the i-th entry of the list is looked up.
bool loaded(uint32_t i) {
  uint32_t n = 0;
// The list unrolls into one test per row while n counts the rows passed: i = 2 returns at the
// third row, Shutdown, and an i beyond the last row falls through to false.
#define NVPM_ENTRY_LOADED(name, symbol, params, args) \
  if (n++ == i) return g_entries.name != nullptr;
  NVPM_ENTRY_LIST(NVPM_ENTRY_LOADED)
#undef NVPM_ENTRY_LOADED
  return false;
}

}  // namespace

int NVPMinfoWrapInitialize() {
  if (g_library == nullptr) {
    for (const char* name : kLibraryNames) {
      g_library = ::dlopen(name, RTLD_LAZY);
      if (g_library != nullptr) {
        std::fprintf(stderr, "%s(%d): found libNVPerfSDK as '%s'\n", kSourceName, kFoundLine, name);
        break;
      }
    }
    if (g_library == nullptr) {
      std::fprintf(stderr, "%s(%d): not found libNVPerfSDK\n", kSourceName, kNotFoundLine);
      return 0;
    }
  }
  g_entries = Entries{};
#define NVPM_ENTRY_LOOKUP(name, symbol, params, args) \
  g_entries.name = reinterpret_cast<int(*) params>(::dlsym(g_library, symbol));
  NVPM_ENTRY_LIST(NVPM_ENTRY_LOOKUP)
#undef NVPM_ENTRY_LOOKUP
  return 1;
}

int NVPMinfoWrapTerminate() {
  // The pointers go first: after dlclose they may point into unmapped code, while null makes the
  // wrappers answer kNoEntry. A second call finds nothing to close.
  g_entries = Entries{};
  if (g_library != nullptr) ::dlclose(g_library);
  g_library = nullptr;
  return 0;
}

namespace nvpm {

#define NVPM_DEFINE_WRAPPER(name, symbol, params, args) \
  int name params {                                     \
    if (g_entries.name == nullptr) return kNoEntry;     \
    return g_entries.name args;                         \
  }
NVPM_ENTRY_LIST(NVPM_DEFINE_WRAPPER)
#undef NVPM_DEFINE_WRAPPER

const char* getEntrySymbol(uint32_t i) { return i < kEntryNumber ? kSymbols[i] : nullptr; }

bool isEntryLoaded(uint32_t i) { return loaded(i); }

}  // namespace nvpm
