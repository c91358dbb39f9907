/*
 * Arranges, draws and measures the models of one car part, and regroups their shapes by shader on
 * request. arrange has the base build the models, then collects glow materials into groups; update
 * writes each group's opacity into them, and draw queues the models with shifted sort groups
 * before the shadow work. The groups hold borrowed material pointers, so whatever exchanges
 * materials must refill them. assignSortGroupByShader replaces the models with ones showing
 * headers kept in shaderedHeaders, whose shapes borrow states and display lists; models therefore
 * have to go before those headers do.
 */
#include "game/renderer/CarObject.h"

#include <algorithm>
#include <cstring>

#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_primitive_list_gl.h"
#include "engine/database/zirn_state.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/shader/zirn_shader.h"
#include "game/renderer/RenderObject_local.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceDuplicator.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShaderUtility.h"
#include "game/renderer/ShadowLight.h"
#include "game/renderer/seam/PartsTexture.h"
#include "game/util/Arith.h"
#include "kormelin/ClassObject.h"

// Name prefixes that settle shadow casting in _isShadowShape before the material is looked at.
const char* const cCarObject::s_szNonShadowCaster = "noshadow_";
const char* const cCarObject::s_szShadowCaster = "shadow_";

namespace {

using render_object::driverManager;
using render_object::shaderIs;
using render_object::textOf;

// Exact, case-sensitive comparison: "lampG" does not match "lamp", so each shader variant has to
// be listed.
bool isOneOf(const char* name, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if (std::strcmp(name, n) == 0) return true;
  }
  return false;
}

// Seeds an inside-out box, so that the first point widened into it replaces both corners.
constexpr float kFloatMax = 3.4028235e38f;

void widen(_sSerial::_sVector3d& min, _sSerial::_sVector3d& max, const _sSerial::_sVector3d& p) {
  min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
  max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

// The box centre c with full extent s, as its two opposite corners.
void widenByBox(_sSerial::_sVector3d& min, _sSerial::_sVector3d& max, const _sSerial::_sVector3d& c,
                const _sSerial::_sVector3d& s) {
  // Centre 1 with extent 4 on an axis widens the range to -1 and 3.
  widen(min, max, {c.x - s.x * 0.5f, c.y - s.y * 0.5f, c.z - s.z * 0.5f});
  widen(min, max, {c.x + s.x * 0.5f, c.y + s.y * 0.5f, c.z + s.z * 0.5f});
}

// The positions a shape's primitive lists use, in list and index order. The display list's
// indices and ranges and the geometry's counts come from the file: an index range past the
// index list, or an index past the vertices the array holds, is skipped.
std::vector<_sSerial::_sVector3d> usedPositions(const _sSerial::_sShape* shape) {
  std::vector<_sSerial::_sVector3d> out;
  const _sSerial::_sDisplayList* list = shape->displayList;
  if (list == nullptr || list->geometry == nullptr || list->geometry->vertexArray == nullptr) return out;
  const _sSerial::_sGeometry* geometry = list->geometry;
  // A list drawing from another's buffer has its indices there.
  const _sSerial::_sDisplayList* indexed = list->displayListRef != nullptr ? list->displayListRef : list;
  const uint64_t element = _sSerial::_sGeometry::getVertexElementSize(geometry->vertexDesc);
  // Casting through uint32_t keeps a negative file value from being sign-extended to 64 bits; the
  // sums and comparisons below are then done in 64 bits, where start + count cannot wrap.
  const uint64_t stride = static_cast<uint32_t>(geometry->strideSize);
  const uint64_t records = geometry->vertexArray->getVertexNumber();
  const auto* base = static_cast<const unsigned char*>(geometry->vertexArray->getBuffer());
  // A position takes three floats, 12 bytes, at the start of a record; smaller records or a
  // missing buffer give an empty result, which recalcBoundary takes as "keep the bounds".
  if (base == nullptr || element < 3 * sizeof(float) || stride < 3 * sizeof(float)) return out;
  const uint64_t bytes = records * element;
  const uint64_t indexCount = static_cast<uint32_t>(indexed->index._size);
  for (int32_t p = 0; p < list->primitiveList._size; ++p) {
    const _sSerial::_sPrimitiveList* run = list->primitiveList._pData[p];
    if (run == nullptr) continue;
    const uint64_t start = static_cast<uint32_t>(run->indexStart);
    const uint64_t count = static_cast<uint32_t>(run->indexNumber);
    // With start 6, count 6 and an index list of 9, indices 6, 7 and 8 are read and the rest of
    // the run is dropped.
    for (uint64_t i = start; i < start + count && i < indexCount; ++i) {
      const uint64_t vertex = indexed->index._pData[i];
      const uint64_t offset = vertex * stride;
      // All 12 bytes must fit: with 10 records of 32 bytes and the same stride, vertex 9 ends at
      // 300 of 320 and is read, vertex 10 starts at 320 and is skipped.
      if (offset + 3 * sizeof(float) > bytes) continue;
      float xyz[3];
      // Copied rather than read through a float pointer, as the byte offset need not be aligned
      // for floats. A vertex used by several indices is returned several times, which does not
      // change a box.
      std::memcpy(xyz, base + offset, sizeof xyz);
      out.push_back({xyz[0], xyz[1], xyz[2]});
    }
  }
  return out;
}

}  // namespace

// The qualified call makes plain that an override in a further derived class is not reached from
// here.
cCarObject::~cCarObject() { cCarObject::destroy(); }

bool cCarObject::arrange(const tShaderOptions* options) {
  cModelObject::arrange(options);
  // 10 is the resting sort group; draw adds the object's offset to it only while queuing.
  for (_sModel* model : models) model->setSortGroup(10);
  extractDynamicMaterials();
  // Set last: until then draw returns without queuing anything.
  bLoaded = true;
  return true;
}

void cCarObject::update() { updateMaterial(); }

void cCarObject::updateMaterial() {
  for (const sDynamicMaterialGroup& group : aDynamicMaterial) {
    if (group.materials.empty()) continue;
    // Truncated, not rounded: 0.5 gives 127 and 1.0 gives 255. The owner must keep the opacity
    // within [0, 1], because 1.01 would give 257, which is stored as 1.
    const auto opacity = static_cast<uint8_t>(static_cast<int32_t>(group.fOpacity * 255.0f));
    for (_sSerial::_sState* material : group.materials) material->opacity = opacity;
  }
}

void cCarObject::draw() {
  if (!bLoaded) return;
  _sSceneManager* manager = _sSceneManager::get(ulSceneManagerID);
  for (_sModel* model : models) {
    const unsigned short group = model->getSortGroup();
    // The shift lasts only for the addModel call and is undone right after, so it does not add up
    // over frames: group 10 with offset 20 is queued as 30 and returns to 10.
    model->setSortGroup(static_cast<unsigned short>(group + usSortGroupOffset));
    // A missing scene manager drops only the models; the shadow work below still runs.
    if (manager != nullptr) manager->addModel(model);
    model->setSortGroup(group);
  }
  cShadowingObject::draw();
}

void cCarObject::drawBackMirrorModel() {
  if (_sSceneManager* manager = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR)) {
    // The mirror pass queues the models with their resting sort groups; usSortGroupOffset is not
    // applied.
    for (_sModel* model : models) manager->addModel(model);
  }
  cShadowingObject::draw();
}

void cCarObject::destroy() {
  // The material pointers are borrowed, so they are dropped before the teardown releases what they
  // point to.
  for (sDynamicMaterialGroup& group : aDynamicMaterial) group.materials.clear();
  // The base teardown comes before destroyShaderedHeaders, because the models may be showing those
  // headers.
  cShadowingObject::destroy();
  destroyShaderedHeaders();
  // The teardown's resetMaterial refills the groups from models that are gone now.
  for (sDynamicMaterialGroup& group : aDynamicMaterial) group.materials.clear();
}

void cCarObject::setMaterial(cMaterial* material) {
  cModelObject::setMaterial(material);
  // The exchange can give the shapes other materials; without a refill updateMaterial would go on
  // writing opacity through the old pointers.
  extractDynamicMaterials();
}

void cCarObject::resetMaterial() {
  cModelObject::resetMaterial();
  extractDynamicMaterials();
}

// The virtual hook forwards to the static test, so the same verdict is available without an
// object.
bool cCarObject::isShadowShape(const _sSerial::_sShape* shape) const { return _isShadowShape(shape); }

// The name prefix decides first, even for a shape with no material; after it the shader name
// decides, and a shape without a shader matches no list and casts nothing.
bool cCarObject::_isShadowShape(const _sSerial::_sShape* shape) {
  if (shape == nullptr) return false;
  const char* name = textOf(shape->getName());
  if (isBeginWith(name, s_szNonShadowCaster)) return false;
  if (isBeginWith(name, s_szShadowCaster)) return true;
  const _sSerial::_sState* material = shape->state;
  if (material == nullptr) return false;
  const char* shader = material->shader != nullptr ? material->shader->getName() : "";
  // These shaders cast whatever their fill type, so this test must stay ahead of the opaque check:
  // a non-opaque "glass" casts, a non-opaque "carDSF" does not.
  if (isOneOf(shader, {"glass", "lamp", "lampG", "lampCover"})) return true;
  if (material->fillType != _sScene::kFILL_OPAQUE) return false;
  return isOneOf(shader, {"carDSF", "carDSGF", "carSF", "carSFR", "carDF", "carDC1", "carDC1F", "carDC1FA", "carDC1GF",
                          "carDSC1F", "carDSC1G", "carDSC1GF", "carDSC1GFA", "carbonDSF", "constant", "constantV",
                          "constant2"});
}

void cCarObject::sortWithFill(std::vector<_sSerial::_sShape*>& shapes) {
  auto fill = [](const _sSerial::_sShape* s) { return s->state != nullptr ? s->state->fillType : 0; };
  // Stable, so shapes of equal fill type keep their order, and a shape without a material counts
  // as 0. Fill types 2, 0, 1, 0 of shapes a, b, c, d give b, d, c, a.
  std::stable_sort(shapes.begin(), shapes.end(),
                   [&fill](const _sSerial::_sShape* a, const _sSerial::_sShape* b) { return fill(a) < fill(b); });
}

void cCarObject::extractDynamicMaterials() {
  // Starts from empty groups, so repeated calls do not pile up entries. The groups' opacities are
  // left alone and reach the new materials at the next update.
  for (sDynamicMaterialGroup& group : aDynamicMaterial) group.materials.clear();
  forEachShape([this](_sModel*, _sSerial::_sShape* shape) {
    _sSerial::_sState* m = shape->state;
    if (m == nullptr) return;
    // The additive shader is a condition of its own: a material named "lamp_on" with another
    // shader is left out, and its blending stays untouched.
    if (!isOneOf(textOf(m->shaderName.getText()), {"carAddVT", "carAddV", "add", "addGg", "addGgA"})) return;
    const char* name = textOf(m->name.getText());
    // The group count serves as "no group"; without the check below it would index one past the
    // array.
    uint32_t group = kDYNAMIC_GROUP_NUM;
    // The suffixes exclude each other, so the order of tests is free: "lamp_on_Rr" does not end in
    // "_on" and goes to kDYNAMIC_ON_RR.
    if (isTerminateWith(name, "_on")) {
      group = kDYNAMIC_ON;
    } else if (isTerminateWith(name, "_brake")) {
      group = kDYNAMIC_BRAKE;
    } else if (isTerminateWith(name, "_hole")) {
      group = kDYNAMIC_HOLE;
    } else if (isTerminateWith(name, "_heat")) {
      group = kDYNAMIC_HEAT;
    } else if (isTerminateWith(name, "_on_Rr")) {
      group = kDYNAMIC_ON_RR;
    }
    if (group == kDYNAMIC_GROUP_NUM) return;
    // A material shared by several shapes can be entered more than once, which only repeats the
    // same writes.
    aDynamicMaterial[group].materials.push_back(m);
  });
  for (sDynamicMaterialGroup& group : aDynamicMaterial) {
    for (_sSerial::_sState* m : group.materials) {
      // Source alpha with a destination factor of one adds the glow to the picture, scaled by its
      // alpha: at alpha 0 nothing is added.
      m->blendSrc = _sScene::kBLENDFACTOR_SRCALPHA;
      m->blendDst = _sScene::kBLENDFACTOR_ONE;
    }
  }
}

// The address is kept, not the matrix, so a matrix passed in must outlive its use here or be
// replaced by another call. Null makes all followers use ownWorldMatrix.
void cCarObject::entryWorldMatrix(_sSerial::_sMatrix34* matrix) {
  pWorldMatrix = matrix;
  _sSerial::_sMatrix34* w = getWorldMatrixPtr();
  for (_sModel* model : models) model->entryWorldMatrix(w);
  if (pShadowModel != nullptr) {
    pShadowModel->entryWorldMatrix(w);
    // The clippers hold a matrix pointer of their own, so they are redirected along with the
    // shadow model; otherwise they would go on following the previous matrix.
    for (cShadowClipper* clipper : shadowClippers) clipper->pMatrix = w;
  }
}

// The first model answers for all, though models made by assignSortGroupByShader can have
// different groups.
unsigned short cCarObject::getSortGroup() const { return models.empty() ? 0 : models.front()->getSortGroup(); }

void cCarObject::updateAttachedMaterial(const tShaderOptions* options) {
  if (cShaderDriverManager* drivers = driverManager()) drivers->attachShaderDriver(models, options);
}

void cCarObject::setEnableEffectColor(bool on) {
  for (_sModel* model : models) model->enableEffectColor(on);
}

void cCarObject::setEffectColor(const _sSerial::_sColor8& colour) {
  for (_sModel* model : models) model->setEffectColor(colour);
}

// Reads the boxes stored in the headers and applies no world matrix. After a change of vertices
// recalcBoundary has to run first, or the result is the old box.
bool cCarObject::calcAABB(_sSerial::_sVector3d& min, _sSerial::_sVector3d& max) const {
  if (models.empty()) return false;
  min = {kFloatMax, kFloatMax, kFloatMax};
  max = {-kFloatMax, -kFloatMax, -kFloatMax};
  for (const _sModel* model : models) {
    const _sSerial::_sShapeHeader* header = model->getShapeHeader();
    if (header != nullptr) widenByBox(min, max, header->BBoxCenter, header->BBoxSize);
  }
  return true;
}

void cCarObject::enumCurrentShape(std::set<_sSerial::_sShape*>& shapes) const {
  forEachShape([&shapes](_sModel*, _sSerial::_sShape* shape) { shapes.insert(shape); });
}

void cCarObject::enumCurrentShapeHeader(std::set<_sSerial::_sShapeHeader*>& headers) const {
  for (const _sModel* model : models) {
    // Hidden models are left out here, so recalcBoundary does not touch a header shown only by
    // hidden models.
    if ((model->getFlags() & _sModel::kFLAG_HIDE) != 0 || model->getShapeHeader() == nullptr) continue;
    headers.insert(model->getShapeHeader());
  }
}

void cCarObject::enumCurrentMaterial(std::set<_sSerial::_sState*>& materials) const {
  forEachShape([&materials](_sModel*, _sSerial::_sShape* shape) { materials.insert(shape->state); });
}

void cCarObject::getMaterialMap(std::map<_sSerial::_sState*, _sSerial::_sState*>& map) const {
  map.clear();
  if (pSceneDatabase == nullptr) return;
  const int16_t n = pSceneDatabase->getStateNumber();
  for (int16_t i = 0; i < n; ++i) {
    _sSerial::_sState* source = pSceneDatabase->getState(i);
    // Only looks up copies that exist already; asking for the map does not duplicate a material.
    map[source] = pDuplicator != nullptr ? pDuplicator->getExistingDuplicatedMaterial(source) : nullptr;
  }
}

void cCarObject::replaceTexture(iPartsTexture* parts) {
  if (parts == nullptr) return;
  for (_sSerial::_sState* material : collectMaterials()) {
    const int count = material->getTextureNumber();
    // Slots are tested one by one without stopping at a hit, since a material can use a replaced
    // texture in more than one.
    for (int t = 0; t < count; ++t) {
      if (parts->isReplacedTexture(material->getTexture(t))) material->texture.set(t, parts->getTexture());
    }
  }
}

// Works in two passes per header: each shape from its used vertices, then the header from the
// shapes' results. The second pass reads what the first has just written, so they cannot be
// swapped.
void cCarObject::recalcBoundary() {
  // A set, so a header shown by several models is computed once.
  std::set<_sSerial::_sShapeHeader*> headers;
  enumCurrentShapeHeader(headers);
  for (_sSerial::_sShapeHeader* header : headers) {
    // Shapes first: a shape without used vertices keeps its bounds.
    const int32_t n = header->getShapeNumber();
    for (int32_t s = 0; s < n; ++s) {
      _sSerial::_sShape* shape = header->getShape(static_cast<unsigned long>(s));
      if (shape == nullptr) continue;
      const std::vector<_sSerial::_sVector3d> points = usedPositions(shape);
      if (points.empty()) continue;
      // The sphere starts as a point with radius 0 and grows with each vertex, so its result may
      // depend on the vertex order; the box does not.
      cArith::cSphere sphere(points.front(), 0.0f);
      _sSerial::_sVector3d min = points.front();
      _sSerial::_sVector3d max = points.front();
      for (const _sSerial::_sVector3d& p : points) {
        sphere.add(p, 0.0f);
        widen(min, max, p);
      }
      // The sphere is stored as centre in x, y, z and radius in w, the layout the header pass
      // reads back.
      shape->BSphere = {sphere.vCentre.x, sphere.vCentre.y, sphere.vCentre.z, sphere.fRadius};
      // A range of -1 to 3 on an axis is stored as centre 1 and full extent 4, the form widenByBox
      // expects.
      shape->BBoxCenter = {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f};
      shape->BBoxSize = {max.x - min.x, max.y - min.y, max.z - min.z};
    }
    // Then the header from its shapes; a header without shapes keeps its bounds.
    const _sSerial::_sShape* first = n > 0 ? header->getShape(0) : nullptr;
    if (first == nullptr) continue;
    const _sSerial::_sVector3d firstCentre = {first->BSphere.x, first->BSphere.y, first->BSphere.z};
    cArith::cSphere sphere(firstCentre, first->BSphere.w);
    // The box is seeded with a real point, so it is valid even before the loop; that point stays
    // inside the result.
    _sSerial::_sVector3d min = firstCentre;
    _sSerial::_sVector3d max = firstCentre;
    for (int32_t s = 0; s < n; ++s) {
      const _sSerial::_sShape* shape = header->getShape(static_cast<unsigned long>(s));
      if (shape == nullptr) continue;
      sphere.add({shape->BSphere.x, shape->BSphere.y, shape->BSphere.z}, shape->BSphere.w);
      widenByBox(min, max, shape->BBoxCenter, shape->BBoxSize);
    }
    header->BSphere = {sphere.vCentre.x, sphere.vCentre.y, sphere.vCentre.z, sphere.fRadius};
    header->BBoxCenter = {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f};
    header->BBoxSize = {max.x - min.x, max.y - min.y, max.z - min.z};
  }
}

void cCarObject::assignSortGroupByShader(const std::map<_sShader*, unsigned short>& sortGroups) {
  // 1. Shapes by engine shader, the groups in shader-address order.
  std::map<_sShader*, std::vector<_sSerial::_sShape*>> groups;
  forEachShape([&groups](_sModel*, _sSerial::_sShape* shape) {
    // Shapes without a material share the null key with those whose material has no shader, so
    // they also end up in one header.
    groups[shape->state != nullptr ? shape->state->shader : nullptr].push_back(shape);
  });
  // 2. One prepared header per group, its shapes by fill type.
  const cRenderer* renderer = cRenderer::getInstance();
  _sSerial::_sTexture* padding = renderer != nullptr ? renderer->pPaddingTexture : nullptr;
  std::vector<_sSerial::_sShapeHeader*> made;
  for (auto& [shader, shapes] : groups) {
    sortWithFill(shapes);
    // Created through the engine's class object and given back with unlink, never with delete.
    auto* header = static_cast<_sSerial::_sShapeHeader*>(_sSerial::_sShapeHeader::getClassObject()->_create());
    header->createShape(shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i) {
      _sSerial::_sShape* shape = header->getShape(i);
      // Display list and material are shared with the source shape, not copied;
      // destroyShaderedHeaders detaches them again before the header goes.
      shape->displayList = shapes[i]->displayList;
      shape->state = shapes[i]->state;
    }
    // As for the duplicator's copies: the preparation wants a texture in every slot.
    if (padding != nullptr) cShaderUtility::replaceTexture(header, nullptr, padding);
    header->initialize();
    // Takes the padding out again once initialize has run, so that slots filled only for the
    // preparation do not keep it.
    if (padding != nullptr) cShaderUtility::replaceTexture(header, padding, nullptr);
    made.push_back(header);
  }
  // 3. The new headers are kept before the old models go (they may show the old ones).
  std::vector<_sSerial::_sShapeHeader*> previous;
  previous.swap(shaderedHeaders);
  shaderedHeaders = made;
  if (models.empty()) {
    // With no model there is nothing to rebuild and no world matrix to carry over, so only the
    // earlier headers are released.
    for (_sSerial::_sShapeHeader* header : previous) header->unlink();
    return;
  }
  // 4.
  _sSerial::_sMatrix34* w = models.front()->getWorldMatrix();
  for (_sModel* model : models) delete model;
  models.clear();
  for (_sSerial::_sShapeHeader* header : previous) header->unlink();
  // 5.
  for (_sSerial::_sShapeHeader* header : shaderedHeaders) {
    auto* model = new _sStandardModel;
    model->initialize(header);
    const _sSerial::_sShape* first = header->getShapeNumber() > 0 ? header->getShape(0) : nullptr;
    // All shapes of a header have the same shader, so the first one identifies the group.
    _sShader* shader = first != nullptr && first->state != nullptr ? first->state->shader : nullptr;
    const auto found = sortGroups.find(shader);
    // With only shader A in the map, at 5, the model for A gets 5 and the one for shader B gets 0.
    model->setSortGroup(found != sortGroups.end() ? found->second : 0);
    model->entryWorldMatrix(w);
    models.push_back(model);
  }
}

void cCarObject::destroyShaderedHeaders() {
  for (_sSerial::_sShapeHeader* header : shaderedHeaders) {
    for (int32_t i = 0; i < header->getShapeNumber(); ++i) {
      _sSerial::_sShape* shape = header->getShape(static_cast<unsigned long>(i));
      if (shape == nullptr) continue;
      // The borrowed material and display list are cleared first, so that the release of the
      // header finds neither.
      shape->state = nullptr;
      shape->displayList = nullptr;
    }
    header->unlink();
  }
  // Emptied so that a second call, such as destroy run again by the destructor, finds nothing left
  // to release.
  shaderedHeaders.clear();
}
