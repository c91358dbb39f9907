// Car select's and the garage's 2D resources, appended to vostScreenTables():
//   Cnew020_Md_newcar_carmodel_m_R8  trunk 0: the car's locator (key 0), lists 0 and 4
//   Cnew010_make_m_R8                trunks 0 to 2: maker rows, maker logo, car strip
//   CAR030_color_menu_m              trunk 0: the colour chips (keys 1 to 12, 16)
//   Cnew030_color_m_R8               trunk 0: the colour step's panel
//   C010_garage_m_R8                 trunks 0 to 2: the menu, the panel, the floor locators
//                                    (keys 0, 3, 6)
// and the car-type pack's list and information panels (its trunks 0 and 1).
#pragma once

#include <string>
#include <vector>

#include "tools/mkvelostra/VostScreens.h"

namespace mkvelostra {

void appendCarSelectScreens(std::vector<ScreenTable>& tables);

// The tree's cars' names in capitals by their 2D picture number (cVostManager::convCarId): cell
// 0 and the cells of no car empty, as many cells as the highest number needs.
std::vector<std::string> carNamesByPicture();

// The car-type pack's drivers' faces (its trunk 2, keys 0 and 2): their middles and size. The
// car-type pack's panels put a face's picture there.
inline constexpr float kDriverFaceX = 400.0f;
inline constexpr float kDriverFaceY[2] = {100.0f, -130.0f};
inline constexpr float kDriverFaceSize = 160.0f;

// The garage's floor stand-ins below dataDir/VELOSTRA/Resource/C010/: the silhouette
// "C010_Md_garage_dummycar_m_R8.zfo" and the loading plate "C010_Md_garage_loding_msg_m_R8.zfo"
// (transparent states, fill type 2).
bool writeGarageModels(const std::string& dataDir);

}  // namespace mkvelostra
