// Fuzzes the web-ranking code reader. Input: two bytes of time value (little-endian), the name
// up to a zero byte (at most 31 bytes), then the code text. Checked: the reader returns an
// error from -4 to -1, or the code kind with a record that, written again for the same name
// and time value, gives the same text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/attract/WebRankPasswd.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"

namespace {

// One maker of 63 cars: every car index a code can hold names a car, so a decoded record
// writes back to the same text.
class FuzzCarDB : public cCarDB {
public:
  int32_t prepare() override { return 0; }
};

void installCars() {
  static FuzzCarDB* db = [] {
    auto* d = new FuzzCarDB();
    d->nMakerCount = 1;
    d->carCounts.push_back(cWebRankPasswd::kCarNone);
    d->carLists.emplace_back(new cCarData[cWebRankPasswd::kCarNone]);
    for (int32_t i = 0; i < cWebRankPasswd::kCarNone; ++i) d->carLists[0][i].pDefaultSpec->nCarID = static_cast<uint16_t>(i);
    d->nCarTotal = cWebRankPasswd::kCarNone;
    d->publish();
    return d;
  }();
  (void)db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  installCars();
  if (size < 2) return 0;
  const uint16_t time = static_cast<uint16_t>(data[0] | data[1] << 8);
  size_t i = 2;
  std::string name;
  while (i < size && data[i] != 0 && name.size() < 31) name.push_back(static_cast<char>(data[i++]));
  if (i < size && data[i] == 0) ++i;
  const std::string text(reinterpret_cast<const char*>(data + i), size - i);

  sWebRankCode code;
  const int32_t r = cWebRankPasswd::decodePassword(&code, text.c_str(), name.c_str(), time);
  if (r < 0) {
    if (r < -4) std::abort();
    return 0;
  }
  if (r != cWebRankPasswd::kCodeKind) return 0;  // another code kind: not one this encoder writes
  if (code.flag5) return 0;                        // the encoder never writes flag 5
  char again[cWebRankPasswd::kTextSize];
  if (!cWebRankPasswd::encodePassword(code, name.c_str(), again)) std::abort();
  if (std::strcmp(again, text.c_str()) != 0) std::abort();
  return 0;
}
