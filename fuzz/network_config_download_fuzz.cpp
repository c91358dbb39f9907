// Fuzzes the settings-file download's check: the input as a downloaded body (digest head, line
// break, content) through the validity test, and through the whole job against a scratch file
// (the download replaced by the input), so that a body that passes is also written back.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/network/NetStatMonitor.h"
#include "game/util/JobDesc.h"

namespace {

const uint8_t* g_data = nullptr;
size_t g_size = 0;

long inputDownload(const char*, char* dst, long size) {
  const long n = static_cast<long>(g_size) < size ? static_cast<long>(g_size) : size;
  std::memcpy(dst, g_data, static_cast<size_t>(n));
  return n;
}

std::string scratch() {
  static const std::string path = "/tmp/vantor_config_fuzz_" + std::to_string(::getpid()) + ".ini";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)network::checkConfigDownload(data, static_cast<long>(size));
  g_data = data;
  g_size = size;
  network::setDownloadFunction(inputDownload);
  const std::string path = scratch();
  cJobDesc job;
  job.pArg = const_cast<char*>(path.c_str());
  network::readConfigFile(&job);
  ::unlink(path.c_str());
  ::unlink((path.substr(0, path.size() - 4) + ".bak").c_str());
  return 0;
}
