// The hardware-monitor service over the kernel's hwmon files.
#include "cabinet/HardwareMonitor.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace arcade {

namespace {

// Reads at most capacity - 1 bytes of a small file; -1 when it cannot be read.
ssize_t readSmallFile(const std::string& path, char* out, size_t capacity) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  ssize_t n;
  do {
    n = ::read(fd, out, capacity - 1);
  } while (n < 0 && errno == EINTR);
  ::close(fd);
  if (n < 0) return -1;
  out[n] = '\0';
  return n;
}

bool sensorKind(const char* file, HardwareMonitor::Kind* kind, size_t* prefix) {
  struct Entry {
    const char* prefix;
    HardwareMonitor::Kind kind;
  };
  static const Entry kEntries[] = {{"temp", HardwareMonitor::Kind::Temperature},
                                   {"fan", HardwareMonitor::Kind::Fan},
                                   {"in", HardwareMonitor::Kind::Voltage}};
  for (const Entry& e : kEntries) {
    const size_t n = std::strlen(e.prefix);
    if (std::strncmp(file, e.prefix, n) != 0) continue;
    const char* p = file + n;
    if (*p < '0' || *p > '9') return false;
    while (*p >= '0' && *p <= '9') ++p;
    if (std::strcmp(p, "_input") != 0) return false;
    *kind = e.kind;
    *prefix = static_cast<size_t>(p - file);
    return true;
  }
  return false;
}

std::vector<std::string> listDirectory(const std::string& path) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return names;
  while (const dirent* e = ::readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    names.emplace_back(e->d_name);
    if (names.size() > 4096) break;  // a directory this large is not a hwmon tree
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

bool HardwareMonitor::parseReading(const char* text, size_t length, int32_t* out) {
  size_t i = 0;
  bool negative = false;
  if (i < length && text[i] == '-') {
    negative = true;
    ++i;
  }
  if (i == length || text[i] < '0' || text[i] > '9') return false;
  int64_t v = 0;
  for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    if (v > 2147483648LL) return false;
  }
  if (i < length && text[i] == '\n') ++i;
  if (i != length) return false;
  if (negative) v = -v;
  if (v > 2147483647LL || v < -2147483648LL) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

bool HardwareMonitor::start(const char* root) {
  sensors_.clear();
  if (root == nullptr) return false;
  const std::string base = root;
  for (const std::string& chipDir : listDirectory(base)) {
    if (chipDir.compare(0, 5, "hwmon") != 0) continue;
    const std::string dir = base + "/" + chipDir;
    std::string chip = chipDir;
    char name[64];
    const ssize_t n = readSmallFile(dir + "/name", name, sizeof name);
    if (n > 0) {
      size_t len = static_cast<size_t>(n);
      while (len > 0 && (name[len - 1] == '\n' || name[len - 1] == ' ')) --len;
      if (len > 0) chip.assign(name, len);
    }
    for (const std::string& file : listDirectory(dir)) {
      Kind kind;
      size_t prefix = 0;
      if (!sensorKind(file.c_str(), &kind, &prefix)) continue;
      if (sensors_.size() == kMaxSensors) break;
      sensors_.push_back(Sensor{kind, chip, file.substr(0, prefix), dir + "/" + file, 0, false});
    }
  }
  refresh();
  return available();
}

void HardwareMonitor::stop() { sensors_.clear(); }

int HardwareMonitor::refresh() {
  int good = 0;
  for (Sensor& s : sensors_) {
    char text[32];
    const ssize_t n = readSmallFile(s.path, text, sizeof text);
    int32_t value = 0;
    s.valid = n > 0 && parseReading(text, static_cast<size_t>(n), &value);
    s.value = s.valid ? value : 0;
    if (s.valid) ++good;
  }
  return good;
}

}  // namespace arcade
