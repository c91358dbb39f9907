// Fuzzes the event server replies' mapping: the input is the body after the command word of
// reply 4 (current event) and 6 (last result and next event), each for a cabinet at home
// (region 13) and abroad (region 50), and of reply 8 (personal result) for a player at home, at
// the last prefecture and past it. Checked: a reply maps exactly when it holds the bytes its
// command and scale need; every text the mapping writes ends inside its field; the player's
// copy of the last event is written only when the reply carried one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "game/app/EventInfo.h"
#include "game/app/EventReply.h"

namespace {

using fuzzcheck::check;
using fuzzcheck::checkEnded;

void checkTexts(const cEventInfoBase& info) {
  checkEnded(info.strTitle);
  checkEnded(info.strSubTitle);
  checkEnded(info.strNote);
  checkEnded(info.strTitleUTF8);
  checkEnded(info.strSubTitleUTF8);
  checkEnded(info.strNoteUTF8);
}

std::vector<uint8_t> reply(int16_t command, const uint8_t* body, size_t size) {
  std::vector<uint8_t> bytes(2 + size);
  bytes[0] = static_cast<uint8_t>(command);
  bytes[1] = static_cast<uint8_t>(static_cast<uint16_t>(command) >> 8);
  if (size > 0) std::memcpy(bytes.data() + 2, body, size);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace event_reply;
  static const sCabinet kCabinets[] = {{13, 9}, {50, -5}};

  const std::vector<uint8_t> current = reply(kREP_CURRENT, data, size);
  const std::vector<uint8_t> advertise = reply(kREP_ADVERTISE, data, size);
  const std::vector<uint8_t> personal = reply(kREP_PERSONAL, data, size);

  for (const sCabinet& cabinet : kCabinets) {
    auto info = std::make_unique<cEventInfo>();
    const size_t needed = neededCurrentEvent(current.data(), current.size(), cabinet);
    const bool mapped = mapCurrentEvent(current.data(), current.size(), cabinet, info.get());
    check(mapped == (needed != 0 && current.size() >= needed));
    check(info->slCappedValue <= 100);
    checkTexts(*info);

    auto next = std::make_unique<cEventInfo>();
    auto last = std::make_unique<cEventResult>();
    const size_t neededAdv = neededAdvertise(advertise.data(), advertise.size());
    const bool mappedAdv = mapAdvertise(advertise.data(), advertise.size(), cabinet, next.get(), last.get());
    check(mappedAdv == (neededAdv != 0 && advertise.size() >= neededAdv));
    checkTexts(*next);
    checkTexts(*last);
    for (const cEventRanker& r : last->ranker) {
      checkEnded(r.strName);
      checkEnded(r.strSubName);
    }
  }

  for (int32_t home : {13, 53, 54, 200}) {
    auto info = std::make_unique<cEventInfo>();
    sPlayerLastEvent copy;
    bool hasResult = true;
    const size_t needed = neededPersonal(personal.data(), personal.size());
    const bool mapped = mapPersonal(personal.data(), personal.size(), home, info.get(), &copy, &hasResult);
    check(mapped == (needed != 0 && personal.size() >= needed));
    check(!hasResult || mapped);
    if (!hasResult) {
      const sPlayerLastEvent untouched;
      check(copy.ulEventID == untouched.ulEventID && copy.usFlags == untouched.usFlags &&
            copy.ulValue == untouched.ulValue && copy.usValue == untouched.usValue);
    } else {
      check(copy.ulEventID == info->ulEventID);
    }
    checkTexts(*info);
  }
  return 0;
}
