// The shop tests' car record: three tuning steps in every category (priced 1000 per step; step
// 2's flag value carries bits 16 and 23, category 2's step 1 fits part 0x1201), parts of the
// accessory shop's categories 2, 4, 11 and 17 with their offers (and one offer whose part the
// car lacks), colours priced 1000 per place.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "game/playerdata/CarData.h"

namespace shop_test {

inline void fillShopCar(cCarData& car) {
  // Three steps in every tuning category, priced 1000 x step; step 2's flag value carries
  // bits 16 and 23 (only 16 to 22 may be set) and category 2's step 1 fits part 0x1201.
  for (int32_t g = 0; g < cCarData::kTuningGroups; ++g) {
    for (uint32_t step = 1; step <= 3; ++step) {
      auto t = std::make_unique<cCarTuning>();
      t->ulValue[0] = static_cast<uint32_t>(g);
      t->ulValue[1] = step;
      t->ulValue[2] = 1000 * step;
      t->ulValue7 = step == 2 ? 0x00810000u : 0;
      t->nValue9 = g == 2 && step == 1 ? 0x1201 : 0xFFFF;
      t->pszText3 = tablevalue::copyText(("step " + std::to_string(g) + "." + std::to_string(step)).c_str());
      car.tuning[g].push_back(std::move(t));
    }
  }
  // Parts: muffler 0x0201 (category 2) and 0x0202, wheel 0x0401 (4), a sticker 0x8801 (17),
  // mirror 0x0B01 (11); the shop offers them, plus one id the car has no part for.
  const struct {
    uint16_t id;
    int32_t category;
    uint32_t price;
  } parts[] = {{0x1201, 3, 0}, {0x0201, 2, 8000}, {0x0202, 2, 9000}, {0x0401, 4, 6000}, {0x8801, 17, 3000}, {0x0B01, 11, 500}};
  for (const auto& p : parts) {
    auto part = std::make_unique<cCarParts>();
    part->ulID = p.id;
    part->ulAttribute = static_cast<uint32_t>(p.category);
    part->ulValue = p.price;
    part->nPartsMaker = 0xFFFF;
    std::snprintf(part->szName, sizeof part->szName, "part%04X", p.id);
    car.parts.push_back(std::move(part));
    if (p.id == 0x1201) continue;
    auto offer = std::make_unique<cCarPartsShop>();
    offer->nPartID = p.id;
    offer->ulValue1 = static_cast<uint32_t>(p.category);
    car.shop.push_back(std::move(offer));
  }
  auto ghost = std::make_unique<cCarPartsShop>();
  ghost->nPartID = 0x0203;
  ghost->ulValue1 = 2;
  car.shop.push_back(std::move(ghost));
  for (size_t i = 0; i < car.colors.size(); ++i) car.colors[i]->ulNumber = static_cast<uint32_t>(1000 * (i + 1));
}

}  // namespace shop_test
