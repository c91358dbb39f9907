// The scene database's GL-side settings.
#include "engine/database/common/zirn_Scene_database.h"

namespace _sSerial {

uint32_t _sSceneDatabase::poolModeTexture = 0;

void _sSceneDatabase::setTexturePool(unsigned int parameter) { poolModeTexture = parameter; }

void _sSceneDatabase::setGeometryUsage(unsigned long usage) { (void)usage; }

}  // namespace _sSerial
