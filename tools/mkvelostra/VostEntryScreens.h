// The entry and selection screens' 2D resources: one table each (the keys the screens address,
// panels of the shared cell sheet, the module lists they switch). Added to vostScreenTables().
#pragma once

#include <string>
#include <vector>

#include "tools/mkvelostra/VostScreens.h"

namespace _sSerial {
class _sSceneDatabase;
}

namespace mkvelostra {

std::vector<ScreenTable> vostEntryScreenTables();

// The key of the fade module that opens each module list of these screens' controller leaves:
// a list in force has its module filed, so the list can be seen from outside.
int32_t screenListMarker(int32_t branch, int32_t first, int32_t second);

// The pictures these screens load from the resource root (both editions): the rival screens'
// course rows (K020) and challengers (R005), the mode screen's event pictures (M010), each a
// scene database of one numbered texture; false when one cannot be written.
bool writeEntryPictures(const std::string& dataDir);

// The tune shop's mark, shown while the shop is open: on the start menu's garage button (its
// sheet in "L040_start_m_R8A") and in the notice of its opening ("DIA030_shop_open_icon_m_R8",
// the notice's icon), one picture in both: the word "SHOP" on the mark's orange ground.
inline constexpr uint32_t kShopMarkGround = 0xFFE06418u;
inline constexpr uint32_t kShopMarkSize = 64;
_sSerial::_sSceneDatabase* shopOpenMark(const std::string& name);

// The course choice's preview of the course under the cursor (trunk 5 of "CRS000_course_m_R8"):
// centred here, right of the menus' column, clear of the music line under it.
inline constexpr float kPreviewX = 330.0f;
inline constexpr float kPreviewY = 60.0f;

}  // namespace mkvelostra
