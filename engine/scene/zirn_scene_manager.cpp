// Scene managers: the table, settings, fog, the packet pool and the packets the game adds.
#include "engine/scene/zirn_scene_manager.h"

#include <cmath>
#include <cstring>

#include "engine/database/zirn_shapde_header.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_light.h"
#include "engine/scene/zirn_model.h"
#include "engine/system/System.h"

using _sSerial::_sColor8;
using _sSerial::_sMatrix34;
using _sSerial::_sMatrix44;
using _sSerial::_sVector3d;
using _sSerial::_sVector4d;

// Fills each scene manager's render queue and builds the 64-bit keys that order it. The managers
// share one packet pool and one write pointer: takePacket moves the pointer on and notes the
// packet in the manager's own list, and initializePacket rewinds it for all of them. A manager is
// set up by initialize, then beginPacketList empties its list and takes the camera snapshot, and
// only then do the add methods measure depth against that snapshot and queue packets. Fog setters
// meet in updateFog, and terminate gives up the list, the occlusion query and the table slots.
scenePacket scenePacket::packet_list[scenePacket::kPoolSize];
scenePacket* scenePacket::pPacketData = scenePacket::packet_list;

// Only the pointer moves, since takePacket zeroes each packet as it hands it out. Lists filled
// earlier still point into the pool, so they must be emptied before their entries are reused.
void _sScene::initializePacket() { scenePacket::pPacketData = scenePacket::packet_list; }

namespace {

constexpr float kDepthScale = 134217728.0f;  // 2^27
constexpr uint64_t kStateMask = 0x1FFFF;
constexpr uint64_t kGroupMask = 0xFFFF;
constexpr uint64_t kAttributeMask = 0xF;
constexpr uint32_t kTransparentAttribute = 2;

// These attributes sort by inverted depth, placed above the state bits, so that blending order
// wins over grouping by state.
bool isTransparentStyle(uint64_t attribute) {
  return attribute == 2 || attribute == 5 || attribute == 8 || attribute == 11 || attribute == 14;
}

// The truncated depth product. A negative product (or one that is not a number) has no
// unsigned value: it counts as 0; one past the 64 bits as the largest.
uint64_t depthBits(float product) {
  // NaN fails every comparison, so the negated test catches it together with zero and negatives.
  // Converting such a float, or one of 2^64 and more, to uint64_t would be undefined.
  if (!(product > 0.0f)) return 0;
  if (product >= 18446744073709551616.0f) return UINT64_MAX;
  return static_cast<uint64_t>(product);
}

}  // namespace

uint64_t _sSceneManager::getSortKey(float depth, unsigned long attribute, unsigned long group, unsigned long state) {
  if (std::isnan(depth)) depth = 1.0f - _sMath::EPSILON;
  // The masks keep an oversized argument out of its neighbour's bits, but it wraps: group 0x10001
  // sorts as group 1.
  const uint64_t a = attribute & kAttributeMask;
  const uint64_t g = group & kGroupMask;
  const uint64_t s = state & kStateMask;
  if (isTransparentStyle(a)) {
    const float inverse = 1.0f - depth;
    return (a << 60) + (g << 44) + (depthBits(inverse * kDepthScale) << 17) + s;
  }
  return (a << 60) + (g << 44) + (s << 27) + depthBits(depth * kDepthScale);
}

// Keeps both ends open because a depth of exactly 1 times 2^27 needs a 28th bit and would carry
// into the next field; the inverted depth has the same limit at 0. NaN is handled first, as it
// would pass through the comparisons unchanged.
float _sSceneManager::clampDepth(float depth) {
  if (std::isnan(depth)) return 1.0f - _sMath::EPSILON;
  if (depth < 0.0f) depth = 0.0f;
  if (depth > 1.0f) depth = 1.0f;
  if (depth < _sMath::EPSILON) depth = _sMath::EPSILON;
  if (depth > 1.0f - _sMath::EPSILON) depth = 1.0f - _sMath::EPSILON;
  return depth;
}

_sSceneManager::_sSceneManager()
    : mtxView(_sMatrix34::unit),
      mtxProjection(_sMatrix44::unit),
      mtxViewProjection(_sMatrix44::unit),
      mtxOrthoScale3D(_sMatrix34::unit),
      mtxOrthoScale2D(_sMatrix34::unit) {}

// Frees nothing itself: the packet array, the occlusion query and the table slots are given up by
// terminate, which has to run before.
_sSceneManager::~_sSceneManager() = default;

void _sSceneManager::initialize(unsigned long n) {
  if (n == 0) {
    // The lowest free slot from 1 up; none free leaves n out of range.
    n = _sScene::kSceneManagerCount;
    // Slot 0 is skipped because 0 is the request for a free slot. If 1 to 47 are taken, n stays 48
    // and the branch below takes the manager out of the table.
    for (unsigned long i = 1; i < static_cast<unsigned long>(_sScene::kSceneManagerCount); ++i) {
      if (_sScene::pSceneManagerList[i] == nullptr) {
        n = i;
        break;
      }
    }
  }
  if (n < static_cast<unsigned long>(_sScene::kSceneManagerCount)) {
    _sScene::pSceneManagerList[n] = this;
    ulIndex = static_cast<uint32_t>(n);
    ulFlags |= kFLAG_ENTRY;
  } else {
    // Out of the table means out of every slot: one held from an earlier initialize would
    // outlive the manager, since terminate only frees the slot of a manager holding one.
    releaseSlots();
    ulIndex = 0;
    ulFlags &= ~kFLAG_ENTRY;
  }
  // A list that already exists keeps its size, so createPacketList may be called before initialize
  // to choose another one.
  if (ppPacketList == nullptr) createPacketList(kDefaultPacketListSize);
  // The window size is read here once, and again for the ortho scale below; a later change of the
  // window does not reach the manager by itself.
  viewport = {0, 0, static_cast<int32_t>(_sSystem::ulWindowSizeX), static_cast<int32_t>(_sSystem::ulWindowSizeY), -1, -1};
  scissor = {0, 0, 0, 0, -1, -1};
  ulFlags |= kFLAG_CLEAR_COLOR | kFLAG_CLEAR_DEPTH | kFLAG_CLEAR_STENCIL;
  backgroundColor.ulColor = kBackgroundColor;
  ulClearStencilValue = 0;
  fogKind = _sScene::kFOGKIND_NONE;
  fFogDensity = 0.0f;
  fFogNear = 0.0f;
  fFogFar = 1.0f;
  fogColor.ulColor = kBackgroundColor;
  // The same values updateFog would compute for near 0 and far 1.
  fFogOffset = 1.0f;
  fFogScale = -1.0f;
  // Of the switches, only these two are reset; others, such as kFLAG_NO_SORT or kFLAG_STATE_SORT,
  // survive a second initialize.
  ulFlags &= ~(kFLAG_FOG | kFLAG_DITHER);
  pShadowMapSceneManager = nullptr;
  bForcedPunchThrough = false;
  ulForcedPunchThroughThreshold = 0;
  bDisableAlphaTestOpaque = bDisableAlphaTestPunchThrough = bDisableAlphaTestTransparent = false;
  bDisableDepthTestOpaque = bDisableDepthTestPunchThrough = bDisableDepthTestTransparent = false;
  bDisableDepthWriteOpaque = bDisableDepthWritePunchThrough = false;
  ulOrthoScaleWindowWidth = _sSystem::ulWindowSizeX;
  ulOrthoScaleWindowHeight = _sSystem::ulWindowSizeY;
}

void _sSceneManager::releaseSlots() {
  // A manager initialised again with another number holds both slots; the table must not keep
  // a pointer to a manager that is gone. Slots since given to another manager stay its own.
  for (int32_t i = 0; i < _sScene::kSceneManagerCount; ++i) {
    if (_sScene::pSceneManagerList[i] == this) _sScene::pSceneManagerList[i] = nullptr;
  }
}

// The manager owns this array of pointers, not the packets, which belong to the pool. Whatever was
// queued is dropped with the old array.
void _sSceneManager::createPacketList(unsigned long n) {
  destroyPacketList();
  ppPacketList = new scenePacket*[n]();
  ulPacketListSize = static_cast<uint32_t>(n);
  ulPacketNumber = 0;
}

void _sSceneManager::destroyPacketList() {
  delete[] ppPacketList;
  ppPacketList = nullptr;
  ulPacketListSize = 0;
  ulPacketNumber = 0;
}

void _sSceneManager::initializePacketList() {
  if (ppPacketList != nullptr) std::memset(ppPacketList, 0, sizeof(scenePacket*) * ulPacketListSize);
  // Clearing the bit makes the next beginPacketList take a new camera snapshot. The packet count
  // is reset there too, so that call must come before packets are added.
  ulFlags &= ~kFLAG_BEGIN;
}

void _sSceneManager::terminate() {
  destroyPacketList();
  setOcclusionQuery(false);
  releaseSlots();
  ulIndex = 0;
  ulFlags &= ~kFLAG_ENTRY;
}

void _sSceneManager::beginPacketList() {
  if (ppPacketList != nullptr) std::memset(ppPacketList, 0, sizeof(scenePacket*) * ulPacketListSize);
  ulPacketNumber = 0;
  // A second call in the same frame empties the list but keeps the first snapshot, so later camera
  // movement does not change it. The dropped packets stay used up in the pool until
  // initializePacket.
  if ((ulFlags & kFLAG_BEGIN) != 0) return;
  // Without a camera (2D primitives and callbacks only) the last snapshot stays.
  if (pCamera != nullptr) {
    mtxView = pCamera->mtxView;
    mtxProjection = pCamera->mtxProjection;
    mtxViewProjection.setMul(mtxProjection, mtxView);
    vCameraPosition = pCamera->vPosition;
    vCameraDirection = pCamera->vDirection;
    fNear = pCamera->fNear;
    fFar = pCamera->fFar;
  }
  // The height alone sets the scale, and the 2D matrix shifts x to keep the picture centred. With
  // a 1280x720 reference and a 1440x1080 viewport, x is 1.5, tx is -(1280 - 960) / 2 = -160 and
  // the stored shift is -240, so reference x 640 lands on 720, the middle. Both heights must be
  // non-zero.
  const float x = static_cast<float>(viewport.slHeight) / static_cast<float>(ulOrthoScaleWindowHeight);
  mtxOrthoScale3D = _sMatrix34::unit;
  mtxOrthoScale3D.m[0][0] = x;
  mtxOrthoScale3D.m[1][1] = x;
  const float tx = -(static_cast<float>(ulOrthoScaleWindowWidth) - static_cast<float>(viewport.slWidth) / x) * 0.5f;
  mtxOrthoScale2D = mtxOrthoScale3D;
  mtxOrthoScale2D.m[0][3] = x * tx;
  ulFlags |= kFLAG_BEGIN;
}

void _sSceneManager::attachDepthBuffer(_sSerial::_sTexture* texture, bool depthOnly) {
  pDepthTexture = texture;
  // Detaching with null also ends depth-only drawing, whatever depthOnly says.
  setFlag(kFLAG_DEPTH_ONLY, texture != nullptr && depthOnly);
}

void _sSceneManager::attachFrameBuffer(_sSceneFrameBuffer* buffer) {
  pFrameBuffer = buffer;
  if (buffer == nullptr) return;
  // Only the frame size follows the buffer; the rectangle stays as set. setViewport overwrites
  // these two fields as well, so its argument must carry them if it is called after attaching.
  // Detaching leaves the last size in place.
  viewport.slFrameWidth = static_cast<int32_t>(buffer->getWidth());
  viewport.slFrameHeight = static_cast<int32_t>(buffer->getHeight());
}

void _sSceneManager::setViewportClearMode(bool clearColor, bool clearDepth, const _sColor8& colour) {
  setFlag(kFLAG_CLEAR_COLOR, clearColor);
  setFlag(kFLAG_CLEAR_DEPTH, clearDepth);
  backgroundColor = colour;
}

// ---- Fog ----

void _sSceneManager::updateFog() {
  // The replacement is stored: with far at 100, setFogNear(100) leaves getFogFar returning 0.1.
  // Use setFog to move both distances at once.
  if (fFogFar == fFogNear) fFogFar = 0.1f;
  fFogOffset = fFogFar / (fFogFar - fFogNear);
  fFogScale = -1.0f / (fFogFar - fFogNear);
  setFlag(kFLAG_FOG, fogKind != _sScene::kFOGKIND_NONE);
}

void _sSceneManager::setFog(_sScene::FOG_KIND kind, float density, float near, float far, const _sColor8& colour) {
  fogKind = kind;
  fFogDensity = density;
  fFogNear = near;
  fFogFar = far;
  fogColor = colour;
  updateFog();
}

void _sSceneManager::setFogType(_sScene::FOG_KIND kind) {
  fogKind = kind;
  updateFog();
}

void _sSceneManager::setFogDensity(float density) {
  fFogDensity = density;
  updateFog();
}

void _sSceneManager::setFogNear(float near) {
  fFogNear = near;
  updateFog();
}

void _sSceneManager::setFogFar(float far) {
  fFogFar = far;
  updateFog();
}

void _sSceneManager::setFogColor(const _sColor8& colour) {
  fogColor = colour;
  updateFog();
}

// Writes through all five pointers without a check, so none may be null.
void _sSceneManager::getFog(_sScene::FOG_KIND* kind, float* density, float* near, float* far, _sColor8* colour) const {
  *kind = fogKind;
  *density = fFogDensity;
  *near = fFogNear;
  *far = fFogFar;
  *colour = fogColor;
}

// ---- Occlusion ----

void _sSceneManager::setOcclusionQuery(bool on) {
  if (on) {
    ulFlags |= kFLAG_OCCLUSION_QUERY;
    // The query object is made once and kept while the switch stays on. If creation fails the id
    // stays 0, getOcclusionResult reports 0, and the next call with true tries again.
    if (uiOcclusionQuery == 0 && !_sScene::createOcclusionQuery(&uiOcclusionQuery)) uiOcclusionQuery = 0;
    return;
  }
  ulFlags &= ~kFLAG_OCCLUSION_QUERY;
  if (uiOcclusionQuery != 0) {
    _sScene::destroyOcclusionQuery(uiOcclusionQuery);
    uiOcclusionQuery = 0;
  }
}

// ---- Packets ----

scenePacket* _sSceneManager::takePacket() {
  // The list and the pool run out separately: four full lists of the default 1024 use all 4096
  // packets, after which every manager is refused until initializePacket.
  if (ulPacketNumber >= ulPacketListSize || ppPacketList == nullptr ||
      scenePacket::pPacketData >= scenePacket::packet_list + scenePacket::kPoolSize) {
    _sScene::bPacketOverflow = true;
    return nullptr;
  }
  scenePacket* packet = scenePacket::pPacketData++;
  // The packet may hold last frame's data; zeroing it clears usIgnore and the payload fields of
  // the other packet types.
  std::memset(static_cast<void*>(packet), 0, sizeof(scenePacket));
  ppPacketList[ulPacketNumber++] = packet;
  return packet;
}

void _sSceneManager::addCallBackKey(uint64_t key, CallBack proc, void* data) {
  scenePacket* packet = takePacket();
  if (packet == nullptr) return;
  packet->ulType = scenePacket::kTYPE_CALLBACK;
  packet->ullKey = key;
  packet->pCallbackProc = proc;
  packet->pCallbackData = data;
}

// Most keys are a bare attribute in the top four bits, so the callback sorts to the front of that
// attribute: type 1 runs after everything of attributes 0 to 5. An unknown type gets key 0, the
// very front of the list.
void _sSceneManager::addCallBack(unsigned long type, CallBack proc, void* data) {
  uint64_t key = 0;
  switch (type) {
    case 0:
    case 259:
      key = 0x3000000000000000ull;
      break;
    case 1:
      key = 0x6000000000000000ull;
      break;
    case 2:
      key = 0x9000000000000000ull;
      break;
    case 3:
      key = 0xC000000000000000ull;
      break;
    case 4:
      key = 0xF000000000000000ull;
      break;
    case 257:
      key = 0x2000000000000000ull;
      break;
    case 258:
      // Attribute 0, group 0xFFFF, state 1, depth 0: behind all attribute 0 packets of lower
      // groups, yet ahead of attribute 1.
      key = 0x0FFFF00008000000ull;
      break;
    default:
      key = 0;
      break;
  }
  addCallBackKey(key, proc, data);
}

uint32_t _sSceneManager::stateValue(const _sModel* model, uint32_t shape) const {
  if ((ulFlags & kFLAG_STATE_SORT) == 0) return 0;
  const _sSerial::_sShapeHeader* header = model->getShapeHeader();
  if (header == nullptr || shape >= static_cast<uint32_t>(header->getShapeNumber())) return 0;
  const _sSerial::_sShape* s = header->getShape(shape);
  if (s == nullptr || s->getState() == nullptr) return 0;
  // Only the low 17 bits fit the key, so states that differ above them sort as equal.
  return static_cast<uint32_t>(s->getState()->sortKey) & kStateMask;
}

void _sSceneManager::addModelPacket(_sModel* model, uint16_t first, uint16_t number, float depth, uint32_t attribute,
                                    uint32_t state) {
  scenePacket* packet = takePacket();
  if (packet == nullptr) return;
  packet->ulType = scenePacket::kTYPE_MODEL;
  packet->pModel = model;
  packet->usShapeIndex = first;
  packet->usShapeNumber = number;
  packet->fDepth = depth;
  if ((ulFlags & kFLAG_NO_SORT_ATTR) != 0) {
    // With attribute sorting off, opaque and transparent shapes share one far-to-near order within
    // each sort group, and the state is dropped.
    packet->ullKey = getSortKey(depth, kTransparentAttribute, model->getSortGroup(), 0);
  } else {
    packet->ullKey = getSortKey(depth, attribute, model->getSortGroup(), state);
  }
}

// Gives the unclamped depth as a fraction of the far distance. View space looks along negative z,
// so a centre at z -25 with far 100 gives 0.25, and an ordering bias of 10 pushes it back to 0.35.
// The view matrix is the snapshot, so beginPacketList must have run; the header must not be null,
// which both callers check.
float _sSceneManager::modelDepth(const _sModel* model) const {
  const _sSerial::_sShapeHeader* header = model->getShapeHeader();
  const _sMatrix34& world = model->getWorldMatrix() != nullptr ? *model->getWorldMatrix() : _sMatrix34::unit;
  if ((header->flag & _sSerial::_sShapeHeader::kFLAG_SCREEN_SPACE) != 0) return world.m[2][3];
  // A manager without a camera draws no 3D depth order: the far end.
  if (pCamera == nullptr) return 1.0f - _sMath::EPSILON;
  // Row 2 of view x world, applied to the box centre.
  float row[4];
  for (int j = 0; j < 4; ++j) {
    row[j] = mtxView.m[2][0] * world.m[0][j] + mtxView.m[2][1] * world.m[1][j] + mtxView.m[2][2] * world.m[2][j];
  }
  // The bottom row of an affine world matrix is 0 0 0 1, so the view translation enters the last
  // column only.
  row[3] += mtxView.m[2][3];
  const _sVector3d& c = header->BBoxCenter;
  const float z = row[0] * c.x + row[1] * c.y + row[2] * c.z + row[3];
  return (model->getOrderingTableBias() - z) / pCamera->fFar;
}

float _sSceneManager::getCameraDistance(_sModel* model) const {
  if (model == nullptr || model->getShapeHeader() == nullptr) return 0.0f;
  float d = modelDepth(model);
  if (std::isnan(d)) return 1.0f;
  if (d < 0.0f) d = 0.0f;
  if (d > 1.0f) d = 1.0f;
  return d;
}

void _sSceneManager::addModel(_sModel* model) {
  if (model == nullptr || (model->getFlags() & _sModel::kFLAG_HIDE) != 0) return;
  _sSerial::_sShapeHeader* header = model->getShapeHeader();
  if (header == nullptr) return;
  model->setQueued(true);
  // The model takes the light information as it stands now, so _sLight::lightInfo must be current
  // before the call.
  model->getLightInfo() = _sLight::lightInfo;
  const float d = clampDepth(modelDepth(model));
  const uint32_t shapes = static_cast<uint32_t>(header->getShapeNumber());
  // Shapes lie in the header in this order, and the loop index doubles as sort attribute 0, 1 or
  // 2. With 10 shapes and counts 6, 3 and 4, the runs are 0 to 5, 6 to 8 and, cut short, 9 alone.
  const uint16_t counts[3] = {header->opaqueShapeNumber, header->alphaTestShapeNumber, header->transparentShapeNumber};
  uint16_t remainder = static_cast<uint16_t>(shapes);
  uint32_t index = 0;
  for (uint32_t group = 0; group < 3 && remainder != 0; ++group) {
    // Counts that game code set beyond the header's shapes stop at its last shape.
    const uint16_t count = counts[group] < remainder ? counts[group] : remainder;
    if (count == 0) continue;
    const uint32_t attribute = (model->getFlags() & _sModel::kFLAG_FORCED_ALPHA) != 0 ? kTransparentAttribute : group;
    // State sorting costs one packet per shape instead of one per run, so it fills the list and
    // the pool much sooner. All packets of the model share the one depth.
    if ((ulFlags & kFLAG_STATE_SORT) != 0) {
      for (uint32_t k = index; k < index + count; ++k) {
        addModelPacket(model, static_cast<uint16_t>(k), 1, d, attribute, stateValue(model, k));
      }
    } else {
      addModelPacket(model, static_cast<uint16_t>(index), count, d, attribute, 0);
    }
    index += count;
    remainder = static_cast<uint16_t>(remainder - count);
  }
}

// The depth goes into the key as given, so pass one within clampDepth's range. The first shape's
// state stands for the whole run. Unlike addModel, this neither tests the hide flag nor marks the
// model queued nor updates its light information.
void _sSceneManager::addShapeList(_sModel* model, unsigned short first, unsigned short number, float depth,
                                  unsigned long attribute) {
  if (model == nullptr) return;
  addModelPacket(model, first, number, depth, static_cast<uint32_t>(attribute), stateValue(model, first));
}

// ---- Geometry queries ----

void _sSceneManager::getProject(_sVector3d* out, const _sVector3d* point, const _sMatrix34* model) const {
  _sMatrix44 pvm;
  pvm.setMul(mtxViewProjection, *model);
  const _sVector4d c = pvm.transformPoint(*point);
  float w = c.w;
  if (std::fabs(w) <= _sMath::EPSILON) w = _sMath::EPSILON;
  const float halfW = static_cast<float>(viewport.slWidth) * 0.5f;
  const float halfH = static_cast<float>(viewport.slHeight) * 0.5f;
  out->x = halfW + (c.x / w) * halfW;
  out->y = halfH - (c.y / w) * halfH;
  out->z = w / 16777215.0f;
}

// Reverses the pixel mapping of getProject, but z means something else here: the fraction of the
// near-to-far distance to travel from the unprojected point, away from the camera. It reads the
// live camera, not the snapshot, and ignores the matrix argument.
void _sSceneManager::getUnProject(_sVector3d* out, const _sVector3d* screen, const _sMatrix34*) const {
  if (pCamera == nullptr) {
    *out = *screen;
    return;
  }
  const float nx = screen->x / static_cast<float>(viewport.slWidth) * 2.0f - 1.0f;
  const float ny = 1.0f - screen->y / static_cast<float>(viewport.slHeight) * 2.0f;
  _sMatrix44 pv;
  pv.setMul(pCamera->mtxProjection, pCamera->mtxView);
  const _sMatrix44 inverse = pv.getInverse44();
  const _sVector4d q4 = inverse.transform(_sVector4d{nx, ny, 0.0f, 1.0f});
  const _sVector3d q = {q4.x / q4.w, q4.y / q4.w, q4.z / q4.w};
  _sVector3d dir = {q.x - pCamera->vPosition.x, q.y - pCamera->vPosition.y, q.z - pCamera->vPosition.z};
  const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
  // A point that coincides with the camera has no direction; the zero vector is kept rather than
  // divided by zero.
  if (len > 0.0f) dir = {dir.x / len, dir.y / len, dir.z / len};
  const float reach = (pCamera->fFar - pCamera->fNear) * screen->z;
  *out = {q.x + dir.x * reach, q.y + dir.y * reach, q.z + dir.z * reach};
}
