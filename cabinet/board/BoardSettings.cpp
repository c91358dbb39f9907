// Reader and writer of the base-board stand-in's settings file.
#include "cabinet/board/BoardSettings.h"

#include "platform/Platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace arcade::board {

namespace {

constexpr size_t kMaxLine = 256;

uint32_t toNetwork(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  // Network byte order: the first octet is the first byte in memory.
  const unsigned char bytes[4] = {static_cast<unsigned char>(a), static_cast<unsigned char>(b),
                                  static_cast<unsigned char>(c), static_cast<unsigned char>(d)};
  uint32_t word;
  std::memcpy(&word, bytes, 4);
  return word;
}

bool parseFlag(const char* text, bool* out) {
  if (std::strcmp(text, "0") == 0) {
    *out = false;
    return true;
  }
  if (std::strcmp(text, "1") == 0) {
    *out = true;
    return true;
  }
  return false;
}

bool parseNumber(const char* text, uint32_t limit, uint32_t* out) {
  if (*text == '\0') return false;
  uint32_t value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + static_cast<uint32_t>(*p - '0');
    if (value > limit) return false;
  }
  *out = value;
  return true;
}

bool parseText(const char* text, char* out, size_t capacity) {
  if (!BoardSettings::isValidBoardId(text) || std::strlen(text) >= capacity) return false;
  std::memcpy(out, text, std::strlen(text) + 1);
  return true;
}

// The dotted-address keys: the interface's five, then the lease's five, in the order
// format() writes them; addressField gives the field of each.
constexpr const char* kAddressKey[] = {"if_address",   "if_netmask",   "if_gateway",   "if_dns1",   "if_dns2",
                                       "dhcp_address", "dhcp_netmask", "dhcp_gateway", "dhcp_dns1", "dhcp_dns2"};
constexpr int kAddressKeys = 10;
static_assert(sizeof kAddressKey / sizeof kAddressKey[0] == kAddressKeys);
constexpr int kInterfaceAddresses = 5;

template <class Settings>
auto* addressField(Settings& s, int i) {
  decltype(&s.ifAddress) fields[kAddressKeys] = {&s.ifAddress,  &s.ifNetmask,   &s.ifGateway,   &s.ifDns[0],
                                                 &s.ifDns[1],   &s.dhcpAddress, &s.dhcpNetmask, &s.dhcpGateway,
                                                 &s.dhcpDns[0], &s.dhcpDns[1]};
  return fields[i];
}

// The index of an address key, or -1.
int addressKey(const char* key) {
  for (int i = 0; i < kAddressKeys; ++i) {
    if (std::strcmp(key, kAddressKey[i]) == 0) return i;
  }
  return -1;
}

void appendAddresses(std::string& out, const BoardSettings& s, int first, int end) {
  for (int i = first; i < end; ++i) {
    out += std::string(kAddressKey[i]) + " = " + BoardSettings::formatAddress(*addressField(s, i)) + "\n";
  }
}

// Trims blanks at both ends in place.
char* trim(char* s) {
  while (*s == ' ' || *s == '\t') ++s;
  char* end = s + std::strlen(s);
  while (end > s && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r')) --end;
  *end = '\0';
  return s;
}

}  // namespace

BoardSettings::BoardSettings() {
  // The interface starts as the Ethernet record's defaults would set it.
  ifAddress = toNetwork(10, 0, 0, 1);
  ifNetmask = toNetwork(255, 255, 255, 0);
  dhcpAddress = toNetwork(192, 168, 66, 100);
  dhcpNetmask = toNetwork(255, 255, 255, 0);
  dhcpGateway = toNetwork(192, 168, 66, 254);
  dhcpDns[0] = toNetwork(192, 168, 66, 254);
}

bool BoardSettings::parseAddress(const char* text, uint32_t* out) {
  uint32_t part[4] = {0, 0, 0, 0};
  const char* p = text;
  for (int i = 0; i < 4; ++i) {
    if (*p < '0' || *p > '9') return false;
    uint32_t v = 0;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
      v = v * 10 + static_cast<uint32_t>(*p - '0');
      if (++digits > 3 || v > 255) return false;
      ++p;
    }
    part[i] = v;
    if (i < 3) {
      if (*p != '.') return false;
      ++p;
    }
  }
  if (*p != '\0') return false;
  *out = toNetwork(part[0], part[1], part[2], part[3]);
  return true;
}

std::string BoardSettings::formatAddress(uint32_t address) {
  unsigned char b[4];
  std::memcpy(b, &address, 4);
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  return text;
}

bool BoardSettings::isValidBoardId(const char* text) {
  const size_t n = std::strlen(text);
  if (n < 12 || n > 17 || text[4] != '-') return false;
  for (size_t i = 0; i < n; ++i) {
    if (text[i] < 0x21 || text[i] > 0x7E) return false;
  }
  return true;
}

int BoardSettings::parse(const char* text, size_t length) {
  int rejected = 0;
  int lineNumber = 0;
  size_t pos = 0;
  while (pos < length) {
    ++lineNumber;
    size_t end = pos;
    while (end < length && text[end] != '\n') ++end;
    const size_t lineLength = end - pos;
    const size_t start = pos;
    pos = end + 1;
    if (lineLength >= kMaxLine) {
      zuvo::Platform::diagnosis(zuvo::WARNING, "cabinet: board.cfg line %d: longer than %zu bytes\n", lineNumber,
                                kMaxLine - 1);
      ++rejected;
      continue;
    }
    char line[kMaxLine];
    std::memcpy(line, text + start, lineLength);
    line[lineLength] = '\0';
    if (std::memchr(line, '\0', lineLength) != nullptr) {
      ++rejected;
      continue;
    }
    if (char* hash = std::strchr(line, '#')) *hash = '\0';
    char* content = trim(line);
    if (*content == '\0') continue;
    char* equals = std::strchr(content, '=');
    if (equals == nullptr) {
      zuvo::Platform::diagnosis(zuvo::WARNING, "cabinet: board.cfg line %d: no '='\n", lineNumber);
      ++rejected;
      continue;
    }
    *equals = '\0';
    const char* key = trim(content);
    const char* value = trim(equals + 1);

    bool ok = false;
    uint32_t number = 0;
    if (std::strncmp(key, "dip", 3) == 0 && key[3] >= '1' && key[3] <= '4' && key[4] == '\0') {
      ok = parseFlag(value, &dip[key[3] - '1']);
    } else if (std::strcmp(key, "test") == 0) {
      ok = parseFlag(value, &pushTest);
    } else if (std::strcmp(key, "service") == 0) {
      ok = parseFlag(value, &pushService);
    } else if (std::strcmp(key, "region") == 0) {
      ok = parseNumber(value, 2, &number);
      if (ok) region = static_cast<uint8_t>(number);
    } else if (std::strcmp(key, "main_board_id") == 0) {
      ok = parseText(value, mainBoardId, sizeof mainBoardId);
    } else if (std::strcmp(key, "media_board_id") == 0) {
      ok = parseText(value, mediaBoardId, sizeof mediaBoardId);
    } else if (std::strcmp(key, "eth_carrier") == 0) {
      ok = parseFlag(value, &ethCarrier);
    } else if (std::strcmp(key, "if_mode") == 0) {
      ok = std::strcmp(value, "static") == 0 || std::strcmp(value, "dhcp") == 0;
      if (ok) ifDhcp = std::strcmp(value, "dhcp") == 0;
    } else if (const int a = addressKey(key); a >= 0) {
      ok = parseAddress(value, addressField(*this, a));
    } else if (std::strcmp(key, "dhcp") == 0) {
      ok = std::strcmp(value, "lease") == 0 || std::strcmp(value, "fail") == 0;
      if (ok) dhcpLease = std::strcmp(value, "lease") == 0;
    } else if (std::strcmp(key, "dhcp_busy_polls") == 0) {
      ok = parseNumber(value, 1000, &dhcpBusyPolls);
    } else {
      zuvo::Platform::diagnosis(zuvo::WARNING, "cabinet: board.cfg line %d: unknown key \"%s\"\n", lineNumber, key);
      ++rejected;
      continue;
    }
    if (!ok) {
      zuvo::Platform::diagnosis(zuvo::WARNING, "cabinet: board.cfg line %d: bad value for %s\n", lineNumber, key);
      ++rejected;
    }
  }
  return rejected;
}

bool BoardSettings::load(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
    zuvo::Platform::diagnosis(zuvo::WARNING, "cabinet: %s is not a settings file of at most %zu bytes\n", path,
                              kMaxFileBytes);
    ::close(fd);
    return false;
  }
  std::string text(static_cast<size_t>(st.st_size), '\0');
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  parse(text.data(), done);
  return true;
}

std::string BoardSettings::format() const {
  std::string out;
  out += "# Base-board stand-in: switches, region, board ids and the simulated network.\n";
  char line[128];
  for (int i = 0; i < 4; ++i) {
    std::snprintf(line, sizeof line, "dip%d = %d\n", i + 1, dip[i] ? 1 : 0);
    out += line;
  }
  std::snprintf(line, sizeof line, "test = %d\nservice = %d\nregion = %u\n", pushTest ? 1 : 0, pushService ? 1 : 0,
                region);
  out += line;
  out += std::string("main_board_id = ") + mainBoardId + "\n";
  out += std::string("media_board_id = ") + mediaBoardId + "\n";
  out += std::string("eth_carrier = ") + (ethCarrier ? "1" : "0") + "\n";
  out += std::string("if_mode = ") + (ifDhcp ? "dhcp" : "static") + "\n";
  appendAddresses(out, *this, 0, kInterfaceAddresses);
  out += std::string("dhcp = ") + (dhcpLease ? "lease" : "fail") + "\n";
  std::snprintf(line, sizeof line, "dhcp_busy_polls = %u\n", dhcpBusyPolls);
  out += line;
  appendAddresses(out, *this, kInterfaceAddresses, kAddressKeys);
  return out;
}

}  // namespace arcade::board
