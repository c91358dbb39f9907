// Fuzzes the race test's card stub: the bytes (cut or zero-filled to a card record) are read in
// through a card interface that answers each request at once, then the stub's car count, every
// slot's car (and one beyond), the car-slot list and a car added and stored. The count never
// exceeds the three slots, no slot read reaches past the image, and the list holds one item per
// counted car or the single "no car available".
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "game/devtests/SeqRaceTest.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/CardIF.h"
#include "game/util/ui/UIBasicControls.h"

using fuzzcheck::check;

namespace {

class BytesCard : public cCardIF {
public:
  explicit BytesCard(const std::vector<uint8_t>& record) : bytes(record) {}
  void reqLoad(cJobDesc* job) override {
    _card_state = kCARD_DATA;
    job->setState(cJobDesc::kSTATE_DONE);
  }
  void reqRead(cJobDesc* job, DATA_ACCESS_REGION region) override {
    const uint32_t offset = region == kDAR_HEADER ? 0 : kHeaderSize;
    const uint32_t size = region == kDAR_HEADER ? kHeaderSize : kBodySize;
    std::memcpy(job->pArg2, bytes.data() + offset, size);
    job->setState(cJobDesc::kSTATE_DONE);
  }
  void reqEject(cJobDesc* job) override {
    _card_state = kCARD_NONE;
    job->setState(cJobDesc::kSTATE_DONE);
  }
  std::vector<uint8_t> bytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> record(cCardIF::kRecordSize, 0);
  std::memcpy(record.data(), data, std::min<size_t>(size, record.size()));
  BytesCard unit(record);
  cCardIF::publish(&unit);
  {
    seqRaceTest::cCard card;
    card.initialize();
    for (int i = 0; i < 6 && !card.isEnableRead(); ++i) card.update();
    check(card.isEnableRead());
    const uint32_t count = card.getCarNumber();
    check(count <= seqRaceTest::cCard::kSlots);
    for (unsigned long slot = 0; slot <= seqRaceTest::cCard::kSlots; ++slot) {
      cCarSpec spec;
      check(card.getCarSpec(slot, spec) == (slot < seqRaceTest::cCard::kSlots));
    }
    cRadioButtonUI slots;
    seqRaceTest::fillCarSlots(slots, card);
    check(slots.getItemNumber() == std::max<uint32_t>(count, 1u));
    cCarSpec mine;
    mine.nCarID = 0x0301;
    check(card.addCarSpec(&mine) == (count < seqRaceTest::cCard::kSlots));
    card.setCarSpec(count % seqRaceTest::cCard::kSlots, &mine);
    check(card.getCarNumber() <= seqRaceTest::cCard::kSlots);
  }
  cCardIF::publish(nullptr);
  return 0;
}
