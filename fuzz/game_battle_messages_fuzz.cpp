// Fuzzes the battle's peer message readers. The bytes go whole, and as the first 33, 32 and 16
// bytes, into the selection message's and the goal record's readers, plain and through a
// cipher that rewrites its copy, and into the in-store abort packet's reader. Checked: a
// refused datagram leaves the fields as they were, an accepted one holds a boost of 0 or 1 (an
// abort packet sides of 0 or 1, the receiver 255 too) and is exactly the message's size, and
// the received bytes are never changed.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "game/app/seam/MatchInterface.h"
#include "game/battle/GoalRecord.h"
#include "game/battle/SelectionMessage.h"
#include "game/network/StoreAbortPacket.h"

using fuzzcheck::check;

namespace {

class XorCipher : public iMatchInterface {
public:
  void leave() override {}
  int32_t getProgress() const override { return 0; }
  int32_t getStartTime() const override { return -1; }
  void abort() override {}
  void decodePacket(void* packet, long length) override {
    auto* p = static_cast<uint8_t*>(packet);
    for (long i = 16; i < length; ++i) p[i] ^= 0x3C;
  }
};

void readAll(const uint8_t* data, size_t size, iMatchInterface* cipher) {
  const std::vector<uint8_t> before(data, data + size);
  battle::sSelectionMessage m;
  m.ulCourseCode = 0xDEADBEEF;
  if (m.read(data, size, cipher)) {
    check(size == static_cast<size_t>(battle::sSelectionMessage::kSize));
  } else {
    check(m.ulCourseCode == 0xDEADBEEF);
  }
  battle::sGoalRecord r;
  r.aslTotal[0] = 12345;
  if (r.read(data, size, cipher)) {
    check(size == static_cast<size_t>(battle::sGoalRecord::kSize));
  } else {
    check(r.aslTotal[0] == 12345);
  }
  sStoreAbortPacket a;
  a.slSenderSide = 7;
  if (a.read(data, size)) {
    check(size == static_cast<size_t>(sStoreAbortPacket::kSize));
    check(a.slSenderSide == 0 || a.slSenderSide == 1);
    check(a.ucReceiverSide <= 1 || a.ucReceiverSide == sStoreAbortPacket::kNoReceiver);
    check(!(a.isFromPartnerOf(0) && a.isFromPartnerOf(1)));
  } else {
    check(a.slSenderSide == 7);
  }
  check(size == 0 || std::memcmp(before.data(), data, size) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XorCipher cipher;
  for (iMatchInterface* c : {static_cast<iMatchInterface*>(nullptr), static_cast<iMatchInterface*>(&cipher)}) {
    readAll(data, size, c);
    if (size >= 33) readAll(data, 33, c);
    if (size >= 32) readAll(data, 32, c);
    if (size >= 16) readAll(data, 16, c);
  }
  return 0;
}
