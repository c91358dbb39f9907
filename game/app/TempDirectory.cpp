// The temporary-directory setting.
#include "game/app/TempDirectory.h"

#include <cstdlib>

namespace {

std::string withSlash(std::string dir) {
  // The empty test must come first, as back() needs a character; "/data" becomes "/data/".
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string fromEnvironment() {
  const char* text = std::getenv("VANTOR_TEMP_DIR");
  return withSlash(text != nullptr && *text != '\0' ? text : cTempDirectory::kDefault);
}

}  // namespace

std::string& cTempDirectory::current() {
  // Read once, on first use; later changes to the variable show only after set(nullptr) or
  // set("").
  static std::string dir = fromEnvironment();
  return dir;
}

const std::string& cTempDirectory::get() { return current(); }

void cTempDirectory::set(const char* directory) {
  // Assigns in place, so references from get() see the new directory.
  current() = directory != nullptr && *directory != '\0' ? withSlash(directory) : fromEnvironment();
}
