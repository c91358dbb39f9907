// Fuzzes the card-unit stand-in's control FIFO: the input goes into the FIFO in pieces (each
// piece's length is its first byte), and after each the unit reads what came and carries out
// its whole lines (pollControl, handleControlLine), then takes a step. The cards folder holds
// a player's card, one whose file is damaged and one that holds another card's record; the
// stocker two unissued cards.
//
// The folder also holds a client's reply FIFO, reply.1, read after each piece, and a plain
// file and a link under reply names.
//
// Checks: the slot and the mailbox's inserted bit agree; the damaged files are left byte for
// byte as they were; the whole card stays whole; every reply on the FIFO is "ok ..." or
// "refused ..."; the plain file and the link's target are never written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "cabinet/CardUnitMailbox.h"
#include "cabinet/cardunit/CardFile.h"
#include "cabinet/cardunit/CardUnitService.h"
#include "fuzz/fuzz_checks.h"
#include "platform/tests/TempDir.h"

namespace {

namespace cu = arcade::cardunit;
using fuzzcheck::check;

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vantortest::TempDir dir("fuzz-cardcontrol-");
  const std::string folder = dir.file("unit");
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);

  auto block = std::make_unique<uint8_t[]>(cu::kMailboxSize);
  cu::CardUnitService unit(0, folder);
  unit.setLog(nullptr);
  check(unit.openOn(block.get()));
  check(unit.openControl(nullptr));
  unit.addStock(2);
  cu::CardFile card = cu::CardFile::makeNew(0x5A000001);
  card.state = cu::kCARD_DATA;
  card.data.assign(1334, 0x22);
  check(card.save(unit.cardPath(0x5A000001)));
  std::string damaged = fileBytes(unit.cardPath(0x5A000001));
  damaged[100] = static_cast<char>(damaged[100] ^ 0xFF);
  std::ofstream(unit.cardPath(0x5A000002), std::ios::binary) << damaged;
  const std::string another = fileBytes(unit.cardPath(0x5A000001));
  std::ofstream(unit.cardPath(0x5A000003), std::ios::binary) << another;

  check(::mkfifo((folder + "/reply.1").c_str(), 0600) == 0);
  const int replies = ::open((folder + "/reply.1").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  check(replies >= 0);
  std::ofstream(folder + "/reply.2") << "a plain file";
  std::ofstream(folder + "/target") << "a link's target";
  check(::symlink((folder + "/target").c_str(), (folder + "/reply.3").c_str()) == 0);
  std::string replied;
  const int fd = ::open((folder + "/control").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  check(fd >= 0);
  size_t at = 0;
  while (at < size) {
    const size_t wanted = data[at++];
    const size_t piece = std::min<size_t>(wanted, size - at);
    // The FIFO holds far more than an input; a full one would only delay the bytes.
    check(::write(fd, data + at, piece) == static_cast<ssize_t>(piece));
    at += piece;
    unit.pollControl();
    unit.poll();
    const bool inserted = (cu::get8(block.get(), cu::kUnitStatus) & cu::kStatusInserted) != 0;
    check(inserted == (unit.slot() != cu::CardUnitService::kSLOT_EMPTY));
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(replies, buffer, sizeof buffer)) > 0) replied.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  ::close(replies);
  for (size_t line = 0; line < replied.size();) {
    check(replied.compare(line, 3, "ok ") == 0 || replied.compare(line, 8, "refused ") == 0);
    const size_t end = replied.find('\n', line);
    check(end != std::string::npos);
    line = end + 1;
  }
  check(fileBytes(folder + "/reply.2") == "a plain file");
  check(fileBytes(folder + "/target") == "a link's target");
  unit.close();

  check(fileBytes(unit.cardPath(0x5A000002)) == damaged);
  check(fileBytes(unit.cardPath(0x5A000003)) == another);
  cu::CardFile whole;
  check(whole.loadAs(unit.cardPath(0x5A000001), 0x5A000001));
  return 0;
}
