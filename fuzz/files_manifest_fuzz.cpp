// Fuzzes the data tree's list: the bytes are parsed as a list; a refused text leaves the list
// empty with a reason, a taken one answers every one of its paths with its entry and is taken
// as the process's list, under which checks of its paths (held bytes and as archive members)
// never fail to answer.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "files/Manifest.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto list = std::make_unique<gorlan::Manifest>();
  std::string why;
  if (!list->parse(data, size, &why)) {
    check(!why.empty());
    check(list->count() == 0);
    return 0;
  }
  std::string probe;
  for (const auto& [path, entry] : list->entries()) {
    const gorlan::Manifest::Entry* found = list->find(path);
    check(found != nullptr && found->size == entry.size && found->crc == entry.crc);
    check(!path.empty() && path[0] != '/' && path.find('\n') == std::string::npos);
    probe = path;
  }
  gorlan::Manifest::install(std::move(list), "/fuzz-data");
  if (!probe.empty()) {
    const std::string file = "/fuzz-data/" + probe;
    std::string reason;
    // Bytes of the listed size (zero) but another check value, or none at all.
    gorlan::Manifest::check(file.c_str(), data, size, &reason);
    gorlan::Manifest::check(file.c_str(), nullptr, 0, &reason);
    gorlan::Manifest::check(("/fuzz-data/" + probe + ":member").c_str(), data, size > 16 ? 16 : size, &reason);
  }
  gorlan::Manifest::install(nullptr, nullptr);
  return 0;
}
