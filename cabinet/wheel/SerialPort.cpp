// The raw serial line on termios.
#include "cabinet/wheel/SerialPort.h"

#include "platform/Platform.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace arcade::wheel {

namespace {

// Opens a terminal device raw and non-blocking, and moves bytes over it. open() stores the
// descriptor only once the settings calls have succeeded, so _fd is either a prepared line or -1,
// which the other methods test first. One speed table serves both ways: open() turns a baud rate
// into the termios code, and baudRate() turns the code the line reports back into a rate.
struct Speed {
  int32_t baud;
  speed_t code;
};
constexpr Speed kSpeeds[] = {
    {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
};

bool speedCode(int32_t baud, speed_t* code) {
  for (const Speed& s : kSpeeds) {
    if (s.baud == baud) {
      *code = s.code;
      return true;
    }
  }
  return false;
}

}  // namespace

SerialPort::~SerialPort() { close(); }

bool SerialPort::open(const char* path, int32_t baud) {
  close();
  speed_t code = 0;
  // The speed is checked before the device is touched.
  if (path == nullptr || *path == '\0' || !speedCode(baud, &code)) return false;
  // No controlling terminal, and no wait for a carrier that this line does not have.
  const int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    zuvo::Platform::diagnosis(zuvo::WARNING, "serial: cannot open %s: %s\n", path, std::strerror(errno));
    return false;
  }
  termios tio {};
  if (!::isatty(fd) || ::tcgetattr(fd, &tio) != 0) {
    zuvo::Platform::diagnosis(zuvo::WARNING, "serial: %s is not a serial line\n", path);
    ::close(fd);
    return false;
  }
  ::cfmakeraw(&tio);
  tio.c_cflag &= static_cast<tcflag_t>(~(CSIZE | PARENB | CSTOPB | CRTSCTS));
  // CLOCAL ignores the modem lines and CREAD turns the receiver on.
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  tio.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF | IXANY));
  // With both zero a read returns at once, giving 0 when nothing has arrived.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (::cfsetispeed(&tio, code) != 0 || ::cfsetospeed(&tio, code) != 0 || ::tcsetattr(fd, TCSANOW, &tio) != 0) {
    zuvo::Platform::diagnosis(zuvo::WARNING, "serial: %s refuses %d baud: %s\n", path, static_cast<int>(baud),
                              std::strerror(errno));
    ::close(fd);
    return false;
  }
  ::tcflush(fd, TCIOFLUSH);
  _fd = fd;
  _path = path;
  return true;
}

void SerialPort::close() {
  if (_fd >= 0) ::close(_fd);
  _fd = -1;
  _path.clear();
}

bool SerialPort::write(const uint8_t* bytes, size_t count) {
  if (_fd < 0 || (bytes == nullptr && count > 0)) return false;
  size_t done = 0;
  // The line may take only part of the bytes. kWriteWaitMs limits each wait for room, not the
  // whole call, so a line that drains slowly can take longer in total.
  while (done < count) {
    const ssize_t n = ::write(_fd, bytes + done, count - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{_fd, POLLOUT, 0};
      if (::poll(&p, 1, kWriteWaitMs) > 0 && (p.revents & POLLOUT) != 0) continue;
    }
    // Some bytes may already have gone out, so false does not mean that nothing was sent.
    return false;
  }
  return true;
}

size_t SerialPort::read(uint8_t* buffer, size_t capacity) {
  if (_fd < 0 || buffer == nullptr || capacity == 0) return 0;
  for (;;) {
    const ssize_t n = ::read(_fd, buffer, capacity);
    if (n > 0) return static_cast<size_t>(n);
    // A signal is no reason to report an empty line, so the read is tried again.
    if (n < 0 && errno == EINTR) continue;
    return 0;
  }
}

void SerialPort::discardInput() {
  if (_fd >= 0) ::tcflush(_fd, TCIFLUSH);
}

int32_t SerialPort::baudRate() const {
  if (_fd < 0) return 0;
  termios tio {};
  if (::tcgetattr(_fd, &tio) != 0) return 0;
  const speed_t code = ::cfgetospeed(&tio);
  for (const Speed& s : kSpeeds) {
    if (s.code == code) return s.baud;
  }
  return 0;
}

}  // namespace arcade::wheel
