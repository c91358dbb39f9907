// The settings-file download with its MD5 head.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/network/MD5.h"
#include "game/network/NetStatMonitor.h"
#include "game/network/OstravWrapper.h"
#include "game/util/JobDesc.h"

namespace {

long defaultDownload(const char* url, char* dst, long size) { return cHttpHelper::openURL(url, dst, size); }
// Never null, since setDownloadFunction turns a null into defaultDownload, so readConfigFile calls
// it unchecked.
network::DownloadFunction g_download = defaultDownload;

// Both letter cases count as digits; -1 lies outside 0 to 15, so checkConfigDownload can tell a
// bad character from a zero.
int hexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The file's content (at most the download's size); empty when it cannot be read.
std::vector<uint8_t> readLocal(const std::string& path) {
  std::vector<uint8_t> content;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return content;
  content.resize(network::kConfigFileMax);
  const size_t n = std::fread(content.data(), 1, content.size(), f);
  std::fclose(f);
  content.resize(n);
  return content;
}

bool writeWhole(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  // fclose comes first in the expression, so the file is closed even after a short write, and its
  // result counts because buffered bytes may only fail to reach the disk then.
  return std::fclose(f) == 0 && ok;
}

// Case-sensitive, and something must stand before the extension: "a.ini" passes, ".ini" does not.
bool endsWithIni(const std::string& name) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".ini") == 0;
}

}  // namespace

namespace network {

// The returned function lets a caller put the earlier one back.
DownloadFunction setDownloadFunction(DownloadFunction function) {
  const DownloadFunction previous = g_download;
  g_download = function != nullptr ? function : defaultDownload;
  return previous;
}

bool checkConfigDownload(const uint8_t* data, long size) {
  // The length first: the digest text is read only from a download that holds it.
  if (data == nullptr || size <= kConfigHeadSize || size > kConfigFileMax) return false;
  uint8_t digest[md5::kDigestSize];
  // The digest covers only the body after the head, whose first characters spell it, two
  // hexadecimal digits a byte with the high one first: '3' and 'a' give (3 << 4) | 10 = 0x3a.
  md5().generate(data + kConfigHeadSize, static_cast<int32_t>(size - kConfigHeadSize), digest);
  for (int i = 0; i < md5::kDigestSize; ++i) {
    const int hi = hexValue(data[2 * i]);
    const int lo = hexValue(data[2 * i + 1]);
    if (hi < 0 || lo < 0 || ((hi << 4) | lo) != digest[i]) return false;
  }
  return true;
}

int32_t readConfigFile(cJobDesc* job) {
  if (job == nullptr) return 0;
  // Failure is assumed up front, so every early return reports 5; only an unchanged file or a
  // finished rename sets 0. The return value is 0 either way, so the outcome is read from
  // slResult.
  job->slResult = 5;
  const char* name = static_cast<const char*>(job->pArg);
  if (name == nullptr || !endsWithIni(name)) return 0;
  const std::string path(name);
  const std::string url = std::string(defaultNetStatHost()->downloadPath()) + path;

  const std::vector<uint8_t> local = readLocal(path);
  std::vector<char> buffer(kConfigFileMax, 0);
  const long got = g_download(url.c_str(), buffer.data(), kConfigFileMax);
  const auto* body = reinterpret_cast<const uint8_t*>(buffer.data());
  if (got <= 0 || !checkConfigDownload(body, got)) return 0;

  const size_t newSize = static_cast<size_t>(got - kConfigHeadSize);
  const uint8_t* newBody = body + kConfigHeadSize;
  // An identical file is left untouched, backup included. Empty local content counts as no file.
  if (!local.empty() && local.size() == newSize && std::memcmp(local.data(), newBody, newSize) == 0) {
    job->slResult = 0;
    return 0;
  }
  // The new body goes to a temporary file first: the old one is replaced only by a whole copy.
  const std::string temp = path + ".tmp";
  if (!writeWhole(temp, newBody, newSize)) {
    ::unlink(temp.c_str());
    return 0;
  }
  // endsWithIni guarantees the four characters cut here: "net.ini" becomes "net.bak".
  const std::string backup = path.substr(0, path.size() - 4) + ".bak";
  // The backup is written from the content read earlier, while the old file is still in place; if
  // it fails, the update is given up and the old settings stay.
  if (!local.empty() && !writeWhole(backup, local.data(), local.size())) {
    ::unlink(temp.c_str());
    return 0;
  }
  // The temporary file lies in the same directory, so rename swaps it in as one step.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return 0;
  }
  job->slResult = 0;
  return 0;
}

}  // namespace network
