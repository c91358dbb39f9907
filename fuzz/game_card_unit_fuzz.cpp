// Fuzzes the readers of card bytes: the input as a card file of the card-unit stand-in
// (decoded from memory and loaded from a file, and when it decodes, encoded again to the same
// card), and as a ".crd" file of the file-backed card interface, of any length, which is
// found by the file search, inserted, read by header, body and predecessor body, written and
// read back; the record's CRC blocks are checked on the way.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "cabinet/cardunit/CardFile.h"
#include "game/playerdata/FileCardIF.h"
#include "platform/tests/TempDir.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void asStandInCard(const uint8_t* data, size_t size, const vantortest::TempDir& dir) {
  arcade::cardunit::CardFile card;
  if (card.decode(data, size)) {
    check(card.data.size() <= arcade::cardunit::CardFile::kMaxData);
    const std::vector<uint8_t> again = card.encode();
    check(again.size() == size && std::memcmp(again.data(), data, size) == 0);
  }
  const std::string path = dir.file("card.vcard");
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  arcade::cardunit::CardFile loaded;
  std::string error;
  const bool ok = loaded.load(path, &error);
  check(ok == card.decode(data, size));
  check(ok || !error.empty());
}

void runJob(cFileCardIF& card, cJobDesc& job, cJobDesc::JobFunc func, uint32_t parameter, void* buffer) {
  job.reset();
  job.pArg = &card;
  job.ulParam = parameter;
  job.pArg2 = buffer;
  func(&job);
}

void asFileCard(const uint8_t* data, size_t size, const vantortest::TempDir& dir) {
  std::ofstream(dir.file("VyntCrd000.crd"), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  cFileCardIF card(dir.path());
  card._time_scale = 0;
  card.initialize();
  cJobDesc job;
  runJob(card, job, cFileCardIF::fileSearchJob, 0, nullptr);
  check(card.getList().size() == 1);
  card._wait_insert = true;
  const bool inserted = card.insertCurrent();
  check(inserted == (size >= cFileCardIF::kOldFileSize));
  if (!inserted) return;
  std::vector<uint8_t> buffer(2000, 0);
  for (int region : {0, 1, 5, 2}) {
    runJob(card, job, cFileCardIF::fileReadJob, static_cast<uint32_t>(region), buffer.data());
    (void)cCardIF::CheckAllCRC(buffer.data());
  }
  std::vector<uint8_t> record(cCardIF::kRecordSize, 0);
  card.dumpCardData(record.data(), static_cast<unsigned>(record.size()));
  runJob(card, job, cFileCardIF::fileWriteJob, 1, record.data());
  check(job.slResult == 0);
  check(cCardIF::CheckAllCRC(record.data()) == 0);
  cFileCardIF::sHeader header;
  std::vector<uint8_t> back(cCardIF::kRecordSize);
  check(card.readFile("VyntCrd000.crd", &header, back.data()));
  check(back == record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vantortest::TempDir dir("fuzz-card-");
  asStandInCard(data, size, dir);
  asFileCard(data, size, dir);
  return 0;
}
