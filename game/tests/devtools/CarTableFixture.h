// A car database the developer panels' tests build record by record: makers with their cars,
// each car with its parts, parts sets, colours, tuning and shop entries, stroke limits and
// folder, and the parts-maker table. It is published as the car database for its life; its
// model path is a directory the test chooses, so that resource files can be made to exist.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/playerdata/CarDB.h"

namespace car_table_test {

// One part of a car. The maker is an index into the parts makers and is stored unchecked, so a
// test can give one past the end, as Kite's lamp does with 9.
struct Part {
  uint16_t id;
  const char* name;  // also its resource name
  uint16_t maker = 0;
  uint32_t number = 0;
};
// A group of ids, which may name other sets. Members are written without a terminator; fill adds
// the 0xFF00.
struct Set {
  uint16_t id;
  std::vector<uint16_t> members;
  const char* name = "set";
  uint16_t maker = 0;
};
struct Colour {
  const char* name;
  // Bit flags, stored in ulValue4: 0x2 | 0x8 | 0x10 arrives there as 26.
  uint32_t kind = 0;
};
struct Tuning {
  // Index of the car's tuning list that takes the entry. It is used unchecked, so it must be in
  // range.
  int32_t category;
  uint32_t first, second, third;
  const char* texts[4];
  const char* fifth;
  uint16_t value;
};
struct Shop {
  uint16_t part;
  uint32_t tab;
};
struct Car {
  // Index from 0. It may lie past the names given; the constructor then adds makers with empty
  // names.
  int32_t maker;
  uint16_t id;
  const char* name;
  const char* folder = "FOLDER";
  std::vector<Part> parts = {};
  std::vector<Set> sets = {};
  std::vector<Colour> colours = {};
  std::vector<Tuning> tuning = {};
  std::vector<Shop> shop = {};
  // Stored in this order in pSoftParam[4] to pSoftParam[7].
  float strokes[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // front max, front min, rear max, rear min
};
// One parts maker. Its position in the vector becomes its id, the number that Part::maker refers
// to.
struct PartsMaker {
  const char* name;
  const char* sticker = "";  // empty: no event sticker
  int32_t stickerId = 0;
  int32_t order = 0;
};

class TestCarTable : public cCarDB {
public:
  // Works in two passes, because a maker's cars are an array of fixed length: count the cars per
  // maker, allocate, then fill. Cars with makers 0, 0 and 2 give the counts 2, 0 and 1.
  TestCarTable(const std::vector<const char*>& makers, const std::vector<Car>& cars,
               const std::vector<PartsMaker>& partsMakers = {}, const std::string& root = "./data/CAR") {
    // Files are looked for below root on the disk, never in an archive the working directory
    // may hold.
    closeXaf();
    strRoot = root;
    nMakerCount = static_cast<int32_t>(makers.size());
    // Grows the count to cover the highest maker in use: two names and a car of maker 3 make four
    // makers.
    for (const Car& c : cars) nMakerCount = std::max(nMakerCount, c.maker + 1);
    for (int32_t m = 0; m < nMakerCount; ++m) {
      makerNames.push_back(tablevalue::copyText(static_cast<size_t>(m) < makers.size() ? makers[m] : ""));
      makerCodes.push_back(tablevalue::copyText(""));
    }
    carCounts.assign(static_cast<size_t>(nMakerCount), 0);
    for (const Car& c : cars) ++carCounts[static_cast<size_t>(c.maker)];
    carLists.resize(static_cast<size_t>(nMakerCount));
    std::vector<int32_t> filled(static_cast<size_t>(nMakerCount), 0);
    for (int32_t m = 0; m < nMakerCount; ++m) {
      // A maker without cars gets an array of length zero, so carLists has an entry for it too.
      carLists[static_cast<size_t>(m)] = std::make_unique<cCarData[]>(static_cast<size_t>(carCounts[m]));
    }
    // The running index in filled keeps a maker's cars in the order given: the first car of maker
    // 2 goes to carLists[2][0], whatever came before it.
    for (const Car& c : cars) fill(carLists[static_cast<size_t>(c.maker)][filled[static_cast<size_t>(c.maker)]++], c);
    nPartsMakerCount = static_cast<int32_t>(partsMakers.size());
    pPartsMakers = std::make_unique<cPartsMaker[]>(partsMakers.size());
    for (size_t i = 0; i < partsMakers.size(); ++i) {
      cPartsMaker& p = pPartsMakers[i];
      p.ulID = static_cast<uint32_t>(i);
      p.pszName = tablevalue::copyText(partsMakers[i].name);
      p.pszText = tablevalue::copyText(partsMakers[i].sticker);
      p.slValue4 = partsMakers[i].stickerId;
      p.slValue5 = partsMakers[i].order;
    }
    // Comes last, so that the database is complete when others can find it.
    publish();
  }
  ~TestCarTable() override { unpublish(); }
  // Does nothing and returns 0, as the constructor has already built the table.
  int32_t prepare() override { return 0; }

  // Gives write access to a record for tests that alter it. The id must be in the table, since the
  // result of the lookup is dereferenced unchecked.
  cCarData& car(uint16_t id) { return *const_cast<cCarData*>(getCarByID(id)); }

private:
  // Shared by parts and sets, which are both cCarParts. A name longer than szName allows is cut,
  // leaving the last byte as cCarParts made it.
  static std::unique_ptr<cCarParts> part(uint16_t id, const char* name, uint16_t maker, uint32_t number) {
    auto p = std::make_unique<cCarParts>();
    p->ulID = id;
    std::strncpy(p->szName, name, sizeof p->szName - 1);
    p->nPartsMaker = maker;
    p->ulValue = number;
    return p;
  }
  static void fill(cCarData& d, const Car& c) {
    d.pszName = tablevalue::copyText(c.name);
    d.pszCode = tablevalue::copyText(c.folder);
    d.pDefaultSpec->nCarID = c.id;
    for (int i = 0; i < 4; ++i) d.pSoftParam[4 + i] = c.strokes[i];
    for (const Part& p : c.parts) d.parts.push_back(part(p.id, p.name, p.maker, p.number));
    // The counts are kept beside the vectors and must match them, so they are set after the vector
    // is filled.
    d.nPartsCount = static_cast<int32_t>(d.parts.size());
    for (const Set& s : c.sets) {
      auto p = part(s.id, s.name, s.maker, 0);
      size_t k = 0;
      // Stops one short of kMembersMax, so at least one 0xFF00 always follows the members. A set
      // of 0x0101 and 0x2001 becomes those two and then 0xFF00 to the end of the array.
      for (; k < s.members.size() && k + 1 < cCarParts::kMembersMax; ++k) p->tail.aMembers[k] = s.members[k];
      for (; k < cCarParts::kMembersMax; ++k) p->tail.aMembers[k] = 0xFF00;
      p->nMemberCount = static_cast<uint16_t>(s.members.size());
      d.partsSets.push_back(std::move(p));
    }
    d.nPartsSetCount = static_cast<int32_t>(d.partsSets.size());
    for (const Colour& k : c.colours) {
      auto colour = std::make_unique<cCarColor>();
      colour->pszName = tablevalue::copyText(k.name);
      colour->ulValue4 = k.kind;
      d.colors.push_back(std::move(colour));
    }
    d.nColorCount = static_cast<int32_t>(d.colors.size());
    for (const Tuning& t : c.tuning) {
      auto e = std::make_unique<cCarTuning>();
      e->ulValue[0] = t.first;
      e->ulValue[1] = t.second;
      e->ulValue[2] = t.third;
      e->pszText3 = tablevalue::copyText(t.texts[0]);
      e->pszText4 = tablevalue::copyText(t.texts[1]);
      e->pszText5 = tablevalue::copyText(t.texts[2]);
      e->pszText6 = tablevalue::copyText(t.texts[3]);
      e->pszText10 = tablevalue::copyText(t.fifth);
      e->nValue9 = t.value;
      d.tuning[t.category].push_back(std::move(e));
      // Updated with each entry, since entries of different categories may come mixed.
      d.anTuningCount[t.category] = static_cast<int32_t>(d.tuning[t.category].size());
    }
    for (const Shop& s : c.shop) {
      auto e = std::make_unique<cCarPartsShop>();
      e->nPartID = s.part;
      e->ulValue1 = s.tab;
      d.shop.push_back(std::move(e));
    }
    d.nShopCount = static_cast<int32_t>(d.shop.size());
  }
};

}  // namespace car_table_test
