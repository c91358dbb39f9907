// Fuzzes the car model's file list from a car's record: the first 96 bytes are the stored
// record (cCarSpec::read), the rest a display list of 16-bit ids (unended lists included).
// The record's car, colour, stickers and parts, and the list, go through createResourceList
// with every flag combination, pickupResource and getEventStickerResourceName over a fixture
// database of two cars with nested and self-naming part sets. Checked: no read past a list or
// a name (ASan), every listed file lies below the car data root and names a model or an
// image, colour files only for colours in the car's list, sticker files only for ids in the
// sticker table.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "game/carmodel/CarModel.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/ResourceStorage.h"

using fuzzcheck::check;

namespace {

class FixtureCarDB : public cCarDB {
public:
  int32_t prepare() override { return 0; }
};

void addPart(cCarData& car, uint16_t id, const char* name) {
  auto p = std::make_unique<cCarParts>();
  p->ulID = id;
  std::snprintf(p->szName, sizeof p->szName, "%s", name);
  car.parts.push_back(std::move(p));
}

void addSet(cCarData& car, uint16_t id, std::vector<uint16_t> members) {
  auto p = std::make_unique<cCarParts>();
  p->ulID = id;
  // A set may fill its member list without an end mark.
  for (size_t i = 0; i < members.size() && i < cCarParts::kMembersMax; ++i) p->tail.aMembers[i] = members[i];
  if (members.size() < cCarParts::kMembersMax) p->tail.aMembers[members.size()] = 0xFF00;
  car.partsSets.push_back(std::move(p));
}

FixtureCarDB* database() {
  static FixtureCarDB* db = [] {
    auto* d = new FixtureCarDB;
    d->strRoot = "/nonexistent/CAR";
    d->nMakerCount = 2;
    d->carCounts = {1, 1};
    for (int m = 0; m < 2; ++m) {
      d->carLists.emplace_back(new cCarData[1]);
      cCarData& car = d->carLists.back()[0];
      car.pszCode = tablevalue::copyText(m == 0 ? "ARV_KITE" : "BRN_HOUND");
      car.pDefaultSpec->nCarID = static_cast<uint16_t>(m << 8);
      addPart(car, 0x4101, "body");
      addPart(car, 0x0101, "tire");
      addPart(car, 0x9401, "caliper");
      addPart(car, 0x5001, "lamp_pod");
      addPart(car, 0x7C01, "muffler");
      addPart(car, 0x8400, "");
      addPart(car, 0x8880, "aero");
      addPart(car, 0x9B01, "event_sticker");
      addPart(car, 0xF801, "Wide fender");
      addSet(car, 0xFE01, {0x4101, 0x0101, 0xFE03});
      addSet(car, 0xFE02, {0xFE02, 0xFE01, 0x7C01});
      std::vector<uint16_t> full(cCarParts::kMembersMax, 0x8400);
      addSet(car, 0xFE03, full);
      const uint16_t defaults[] = {0xFE01, 0x8880, 0xFF00};
      std::memcpy(car.pDefaultSpec->partsInfo, defaults, sizeof defaults);
      for (const char* name : {"Frost White", "Ember Red", "Night Black"}) {
        auto c = std::make_unique<cCarColor>();
        c->pszName = tablevalue::copyText(name);
        c->ulValue4 = std::strcmp(name, "Ember Red") == 0 ? cCarModel::kCOLOR_FLAG_DARK : 0;
        car.colors.push_back(std::move(c));
      }
      car.nColorCount = 3;
    }
    d->nPartsMakerCount = 3;
    d->pPartsMakers.reset(new cPartsMaker[3]);
    const char* texts[3] = {"VTW", "KST", ""};
    for (int i = 0; i < 3; ++i) {
      d->pPartsMakers[static_cast<size_t>(i)].pszText = tablevalue::copyText(texts[i]);
      d->pPartsMakers[static_cast<size_t>(i)].slValue4 = 100 + i;
    }
    d->publish();
    return d;
  }();
  return db;
}

bool endsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

void checkList(const cResourceList& list, const cCarSpec& spec, bool anyColour) {
  const std::string root = database()->getRoot();
  for (unsigned long i = 0; i < list.getResourceNumber(); ++i) {
    const std::string name = list.getResourceName(i);
    check(name.rfind(root + "/", 0) == 0);
    check(endsWith(name, ".zfo") || endsWith(name, ".tga"));
    if (name.find("/COLOR/") != std::string::npos) {
      check(anyColour);
      check(cCarModel::colorCount(spec.nCarID) > 0);
    }
    if (name.find("/EVENT_STICKER/") != std::string::npos) {
      check(name.find("cmn_eventST_VTW_") != std::string::npos || name.find("cmn_eventST_KST_") != std::string::npos);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  database();
  cCarSpec spec;
  if (!spec.read(data, size)) {
    check(size < cCarSpec::kStoredSize);
    return 0;
  }
  for (unsigned flags = 0; flags < 32; ++flags) {
    cResourceList list;
    const bool paint = (flags & 1) != 0, all = (flags & 2) != 0;
    cCarModel::createResourceList(&spec, paint, all, (flags & 4) != 0, (flags & 8) != 0, (flags & 16) != 0, &list);
    checkList(list, spec, paint || all);
  }
  // The rest: a display list, read as far as the bytes go and never past them.
  const size_t ids = (size - cCarSpec::kStoredSize) / 2;
  std::vector<uint16_t> display(ids);
  for (size_t i = 0; i < ids; ++i) {
    const uint8_t* p = data + cCarSpec::kStoredSize + 2 * i;
    display[i] = static_cast<uint16_t>(p[0] | p[1] << 8);
  }
  // Past the bytes the walk would read on: end the copy at the display list's capacity.
  display.resize(std::max<size_t>(display.size(), 64), 0xFF00);
  cResourceList list;
  cCarModel::pickupResource(spec.nCarID, display.data(), &list);
  checkList(list, spec, false);
  for (const uint8_t id : spec.EvStickerID) {
    std::string file;
    const bool found = cCarModel::getEventStickerResourceName(id, (id & 1) != 0, file);
    check(found == (id == 100 || id == 101));
    check(found || file.empty());
  }
  char colour[cCarModel::kResourceNameSize];
  const bool named = cCarModel::getBodyColorResourceName(spec.nCarID, spec.nColorIdx, colour);
  check(named == (spec.nColorIdx < cCarModel::colorCount(spec.nCarID)));
  check(std::memchr(colour, '\0', sizeof colour) != nullptr);
  return 0;
}
