// The volume base: host path and sector size.
#include "files/Volume.h"

#include "platform/media/ADXF.h"

namespace gorlan {

Volume::Volume() : _szPath{}, _nSectorSize(2048) {}

Volume::~Volume() = default;

bool Volume::isUsableSectorSize(uint32_t sectorSize) { return sectorSize == static_cast<uint32_t>(ADXF_SECTOR_SIZE); }

}  // namespace gorlan
