// Models: binding to a shape header, handlers, colours and instances.
#include "engine/scene/zirn_model.h"

#include <cmath>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_shapde_header.h"

using _sSerial::_sColor8;
using _sSerial::_sMatrix34;
using _sSerial::_sVector2d;

// Ties a model to a shape header and holds its own overrides of colours and texture offsets.
// Binding turns the header's state and texture names into two name-to-index maps and sizes the
// override tables from them; callers look a name up, then write by index, and an accepted write
// raises the flag of its table. The header is only pointed to, while the instance matrices belong
// to the model and are freed by it.
_sModel::_sModel() = default;

_sModel::~_sModel() { delete[] pInstanceMatrix; }

// A null header still marks the model available, but leaves the name, sort group and handler
// tables as they were. pShapeHeader is set before createHandlerMap, which reads it.
void _sModel::initialize(_sSerial::_sShapeHeader* header) {
  ulFlags |= kFLAG_AVAILABLE;
  pShapeHeader = header;
  if (header == nullptr) return;
  if ((header->flag & _sSerial::_sShapeHeader::kFLAG_NO_FOG) != 0) ulFlags |= kFLAG_NO_FOG;
  // The name stays the header's: the header outlives the model.
  pName = header->getName();
  usSortGroup = header->sortGroup;
  createHandlerMap();
}

void _sModel::initialize(_sSerial::_sSceneDatabase* database, long n) {
  // Here a bad index or a null database changes nothing, not even kFLAG_AVAILABLE.
  if (database == nullptr || n < 0 || n >= database->shapeHeader._size) return;
  initialize(database->shapeHeader[static_cast<int32_t>(n)]);
}

void _sModel::createHandlerMap() {
  bHandlerTables = true;
  colorHandlerMap.clear();
  uvHandlerMap.clear();
  if (pShapeHeader != nullptr) {
    const auto& states = pShapeHeader->stateNameList;
    for (int32_t i = 0; i < states._size; ++i) colorHandlerMap[states._pData[i].getText()] = i;
    const auto& textures = pShapeHeader->textureNameList;
    for (int32_t j = 0; j < textures._size; ++j) uvHandlerMap[textures._pData[j].getText()] = j;
  }
  // Sized from the maps, so these lines must follow the loops. Binding again resets earlier
  // overrides to no offset, alpha 255 and white.
  uvOffsetTable.assign(uvHandlerMap.size(), _sVector2d{0.0f, 0.0f});
  alphaTable.assign(colorHandlerMap.size(), 255);
  const _sColor8 white = {0xFFFFFFFFu};
  ambientTable.assign(colorHandlerMap.size(), white);
  diffuseTable.assign(colorHandlerMap.size(), white);
  specularTable.assign(colorHandlerMap.size(), white);
  emissionTable.assign(colorHandlerMap.size(), white);
  constantTable.assign(colorHandlerMap.size(), white);
}

long _sModel::getColorHandler(const char* name) const {
  if (!bHandlerTables || name == nullptr) return -1;
  const auto it = colorHandlerMap.find(name);
  return it == colorHandlerMap.end() ? -1 : it->second;
}

// Indexes the texture names, a numbering apart from that of the colour handlers, so the two kinds
// of handler are not interchangeable.
long _sModel::getUVHandler(const char* name) const {
  if (!bHandlerTables || name == nullptr) return -1;
  const auto it = uvHandlerMap.find(name);
  return it == uvHandlerMap.end() ? -1 : it->second;
}

void _sModel::setTransparency(float t) {
  // The alpha is the low byte of 255 * t cut toward zero, wrapping as the byte does. A
  // product past the 32-bit range (or NaN) cannot be converted, but every float that large is
  // a multiple of 256, so its byte is 0: NaN and the infinities get that too.
  const float scaled = 255.0f * t;
  // 0.5 gives 127, 1.0 gives 255, 2.0 gives 510 and so 254, and -1.0 gives -255 and so 1. The
  // signed step in between is what lets negatives wrap, as a float of -255 has no defined
  // conversion to an unsigned type.
  const uint32_t alpha =
      std::fabs(scaled) < 2147483648.0f ? static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu : 0u;
  filterColor.ulColor = (filterColor.ulColor & 0x00FFFFFFu) | (alpha << 24);
}

// Not an exact inverse: 0.5 is stored as 127 and reads back as about 0.498.
float _sModel::getTransparency() const { return static_cast<float>(filterColor.getAlpha()) * 0.003921569f; }

namespace {

// A handler outside its table would write past it: such a call changes nothing.
template <class T>
bool storeByHandler(bool tables, std::vector<T>& table, long n, const T& value) {
  if (!tables || n < 0 || static_cast<size_t>(n) >= table.size()) return false;
  table[static_cast<size_t>(n)] = value;
  return true;
}

}  // namespace

void _sModel::setAlphaByHandler(unsigned char alpha, long n) {
  if (storeByHandler<uint8_t>(bHandlerTables, alphaTable, n, alpha)) ulFlags |= kFLAG_ALPHA_HANDLER;
}
void _sModel::setAmbientColorByHandler(const _sColor8& colour, long n) {
  if (storeByHandler(bHandlerTables, ambientTable, n, colour)) ulFlags |= kFLAG_AMBIENT_HANDLER;
}
void _sModel::setDiffuseColorByHandler(const _sColor8& colour, long n) {
  if (storeByHandler(bHandlerTables, diffuseTable, n, colour)) ulFlags |= kFLAG_DIFFUSE_HANDLER;
}
void _sModel::setSpecularColorByHandler(const _sColor8& colour, long n) {
  if (storeByHandler(bHandlerTables, specularTable, n, colour)) ulFlags |= kFLAG_SPECULAR_HANDLER;
}
void _sModel::setEmissionColorByHandler(const _sColor8& colour, long n) {
  if (storeByHandler(bHandlerTables, emissionTable, n, colour)) ulFlags |= kFLAG_EMISSION_HANDLER;
}
void _sModel::setConstantColorByHandler(const _sColor8& colour, long n) {
  if (storeByHandler(bHandlerTables, constantTable, n, colour)) ulFlags |= kFLAG_CONSTANT_HANDLER;
}
void _sModel::setUVOffsetByHandler(const _sVector2d& offset, long n) {
  if (storeByHandler(bHandlerTables, uvOffsetTable, n, offset)) ulFlags |= kFLAG_UV_HANDLER;
}

void _sModel::setInstanceMaxNumber(unsigned long n) {
  ulInstanceMaxNumber = static_cast<uint32_t>(n);
  // Old matrices are dropped, not carried over. The pointer is nulled before the new allocation,
  // so a throw there cannot lead the destructor to free the old array twice.
  delete[] pInstanceMatrix;
  pInstanceMatrix = nullptr;
  if (n == 0) return;
  pInstanceMatrix = new _sMatrix34[n];
  for (unsigned long i = 0; i < n; ++i) pInstanceMatrix[i] = _sMatrix34::unit;
}
