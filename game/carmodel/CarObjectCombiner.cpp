/*
 * Bakes the shapes listed in sources into one scene database and one car object. combine drives
 * the work: it picks one material per name, groups opaque shapes by material name and passes each
 * group to combineShape, while transparent shapes go through the same method singly. combineShape
 * appends vertices to shared geometries and indices to one shared index list, so each call builds
 * on the output of the calls before it. The buffers are then initialized, UVs converted and CPU
 * vertices dropped before the database and object are made. destroyCombinedResource frees the
 * result and also runs at the start of combine.
 */
#include "game/carmodel/CarObjectCombiner.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_primitive_list_gl.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/system/System.h"
#include "game/carmodel/TextureCombiner.h"
#include "game/carmodel/TransparentShapeOrder.h"
#include "game/renderer/CarObject.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderUtility.h"

namespace {

// Signs of the half size added to the centre, by corner.
constexpr float kCorner[8][3] = {{-1, +1, -1}, {-1, -1, -1}, {+1, -1, -1}, {+1, +1, -1},
                                 {-1, +1, +1}, {-1, -1, +1}, {+1, -1, +1}, {+1, +1, +1}};

}  // namespace

// Example: centre (1, 0, 0), size (4, 2, 2) and corner 2 with signs (+1, -1, -1) give (1 + 2, 0 -
// 1, 0 - 1) = (3, -1, -1) before the matrix is applied.
_sSerial::_sVector3d iCarObjectCombiner::getBBoxPosition(const _sSerial::_sShapeHeader* header, uint32_t corner,
                                                         const _sSerial::_sMatrix34& matrix) const {
  if (header == nullptr || corner >= 8) return matrix.transformPoint(_sSerial::_sVector3d{0, 0, 0});
  const _sSerial::_sVector3d& c = header->BBoxCenter;
  const _sSerial::_sVector3d& s = header->BBoxSize;
  const _sSerial::_sVector3d p{c.x + 0.5f * s.x * kCorner[corner][0], c.y + 0.5f * s.y * kCorner[corner][1],
                               c.z + 0.5f * s.z * kCorner[corner][2]};
  return matrix.transformPoint(p);
}

// All eight corners are transformed, not just two opposite ones, because under a rotation any
// corner can become the extreme on an axis. The result is axis-aligned in car space, so a rotated
// part gets a larger box: a 2 by 2 square turned 45 degrees spans about 2.83.
void iCarObjectCombiner::getSourcesBox(_sSerial::_sVector3d& center, _sSerial::_sVector3d& size) const {
  bool any = false;
  _sSerial::_sVector3d lo{0, 0, 0}, hi{0, 0, 0};
  for (const sSource& source : sources) {
    if (source.pShapeHeader == nullptr) continue;
    const _sSerial::_sMatrix34& m = source.pOwnerMatrix != nullptr ? *source.pOwnerMatrix : _sSerial::_sMatrix34::unit;
    for (uint32_t corner = 0; corner < 8; ++corner) {
      const _sSerial::_sVector3d p = getBBoxPosition(source.pShapeHeader, corner, m);
      // The first corner seeds both limits. Starting from the zero vectors instead would pull the
      // origin into the box: corners at x = 5..7 would give 0..7.
      if (!any) {
        lo = hi = p;
        any = true;
      }
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
  }
  center = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
  size = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
}

namespace {

// Creates the object through its runtime class object. The callers here hold the raw pointer and
// give it back with unlink, not delete.
template <class T>
T* makeObject() {
  return static_cast<T*>(T::getClassObject()->_create());
}

// Saturates instead of wrapping where unsigned long has 64 bits: 0x100000001 becomes 0xFFFFFFFF
// and not 1, so an oversized count or description cannot pass for a small one.
uint32_t narrow(unsigned long value) { return value > 0xFFFFFFFFul ? 0xFFFFFFFFu : static_cast<uint32_t>(value); }

// Bytes of one element of the vertex array's own format (0 for an unknown class).
uint32_t elementSizeOf(const _sSerial::_sVertexArray* array) {
  if (array == nullptr || array->getRTTI() == nullptr) return 0;
  const char* name = array->getRTTI()->getClassName();
  if (name == nullptr) return 0;
  const char* code = std::strstr(name, "_sVertexArray");
  if (code == nullptr) return 0;
  // What follows "_sVertexArray" in the class name is the format code, so a class named
  // _sVertexArrayABC looks up the format ABC.
  const _sSerial::_sVertexFormatInfo* format = _sSerial::findVertexFormat(code + std::strlen("_sVertexArray"));
  return format != nullptr ? format->size : 0;
}

// Makes null and empty names compare equal, and keeps null away from strcmp and std::string, which
// do not accept it.
const char* textOf(const char* text) { return text != nullptr ? text : ""; }

bool byShaderName(const _sSerial::_sState* a, const _sSerial::_sState* b) {
  return std::strcmp(textOf(a->shaderName.getText()), textOf(b->shaderName.getText())) < 0;
}

}  // namespace

namespace carcombine {

// The count is the smaller of what the geometry claims and what the array's bytes can fill. An
// array of 100 elements of 32 bytes read with a stride of 40 holds 3200 / 40 = 80 vertices, even
// if the geometry says 100.
const uint8_t* cpuVerticesOf(const _sSerial::_sGeometry* geometry, uint32_t& count) {
  count = 0;
  if (geometry == nullptr || geometry->vertexArray == nullptr) return nullptr;
  _sSerial::_sVertexArray* array = geometry->vertexArray;
  const uint32_t stride = narrow(geometry->strideSize);
  // The bytes the array holds come from its own format, whatever the geometry says.
  const uint32_t element = elementSizeOf(array);
  // A zero stride has to be turned away before the division below. An unknown format counts as no
  // data, since its byte size cannot be worked out.
  if (stride == 0 || element == 0 || array->getBuffer() == nullptr) return nullptr;
  const uint64_t held = static_cast<uint64_t>(array->getVertexNumber()) * element / stride;
  count = static_cast<uint32_t>(std::min<uint64_t>(std::min<uint64_t>(held, geometry->vertexNumber), 0xFFFFFFFFu));
  return static_cast<const uint8_t*>(array->getBuffer());
}

// The vertex and index pointers in out are borrowed from the shape's geometry and display list, so
// out must not outlive them or a change to their arrays. On failure out is left in its default
// state. The matrix is passed on as it is and may be null.
bool shapeDataOf(const _sSerial::_sShape* shape, const _sSerial::_sMatrix34* matrix, sShapeData& out) {
  out = sShapeData{};
  if (shape == nullptr || shape->displayList == nullptr) return false;
  const _sSerial::_sDisplayList* list = shape->displayList;
  const _sSerial::_sGeometry* geometry = list->geometry;
  uint32_t count = 0;
  const uint8_t* vertices = cpuVerticesOf(geometry, count);
  if (vertices == nullptr) return false;
  out.vertices = vertices;
  out.vertexNumber = count;
  out.strideSize = narrow(geometry->strideSize);
  out.vertexDesc = narrow(geometry->vertexDesc);
  // Indices come from the referenced list when there is one, but the primitives are read from the
  // shape's own list: they are its ranges within the shared indices.
  const _sSerial::_sDisplayList* source = list->displayListRef != nullptr ? list->displayListRef : list;
  out.indices = source->index._pData;
  // The array size is signed; a negative one is taken as no indices rather than cast to a huge
  // count.
  out.indexNumber = source->index._size > 0 ? static_cast<uint32_t>(source->index._size) : 0;
  for (int32_t i = 0; i < list->primitiveList._size; ++i) {
    const _sSerial::_sPrimitiveList* p = list->primitiveList._pData[i];
    if (p == nullptr) continue;
    sPrimitive q;
    q.primitiveType = narrow(p->primitiveType);
    q.primitiveNumber = narrow(p->primitiveNumber);
    q.indexStart = narrow(p->indexStart);
    q.indexNumber = narrow(p->indexNumber);
    q.startNumber = narrow(p->startNumber);
    q.endNumber = narrow(p->endNumber);
    out.primitives.push_back(q);
  }
  out.matrix = matrix;
  return true;
}

// Works in two passes, so that all rollbacks are done before the first buffer is updated. Without
// the primitive restart flag neither pass runs.
void finishIndexBuffers(const std::vector<_sSerial::_sDisplayList*>& lists) {
  if ((_sSystem::ulFlags & _sSystem::kFLAG_PRIMITIVE_RESTART) == 0) return;
  for (_sSerial::_sDisplayList* d : lists) {
    // A list with a buffer object of its own is its own owner; otherwise the list it refers to
    // decides. The rollback is still made on the drawing list d, not on the owner.
    const _sSerial::_sDisplayList* owner = d->indexBufferObjectID != 0 ? d : d->displayListRef;
    if (owner != nullptr && owner->restartDisabled != 0) d->rollbackIndexBuffer();
  }
  for (_sSerial::_sDisplayList* d : lists) d->updateIndexBuffer();
}

}  // namespace carcombine

// Inside a destructor the virtual call resolves to this class's destroy, so the built resources
// are freed before the base part goes away.
cCarObjectCombiner::~cCarObjectCombiner() { destroy(); }

void cCarObjectCombiner::destroy() {
  sources.clear();
  destroyCombinedResource();
}

// This and the next three methods forward to the carcombine functions of the same names and use no
// state of the combiner.
uint32_t cCarObjectCombiner::getShaderSwitchNumber(const std::vector<_sSerial::_sShape*>& shapes) const {
  return carcombine::getShaderSwitchNumber(shapes);
}
void cCarObjectCombiner::realignTransparentShape(const std::vector<sSource>& group,
                                                 std::vector<SortShapeInfo>& entries) const {
  carcombine::realignTransparentShape(group, entries);
}
size_t cCarObjectCombiner::insertWithShaderName(std::vector<_sSerial::_sShape*>& shapes, size_t start,
                                                _sSerial::_sShape* shape) const {
  return carcombine::insertWithShaderName(shapes, start, shape);
}
size_t cCarObjectCombiner::insertWithShaderNameReversed(std::vector<_sSerial::_sShape*>& shapes, int64_t start,
                                                        _sSerial::_sShape* shape) const {
  return carcombine::insertWithShaderNameReversed(shapes, start, shape);
}


// Searches the sources in order, so a shape listed by two sources gets the matrix of the first.
// Null can also mean that the matching source has no owner matrix.
_sSerial::_sMatrix34* cCarObjectCombiner::getOwnerMatrix(const _sSerial::_sShape* shape) const {
  for (const sSource& source : sources) {
    if (source.pShapeHeader == nullptr) continue;
    const uint64_t n = static_cast<uint64_t>(std::max(source.pShapeHeader->getShapeNumber(), 0));
    // The sum is made in 64 bits so that a large ulFirst plus ulCount cannot wrap. For a header of
    // 5 shapes, ulFirst 3 and ulCount 10 give min(13, 5) = 5, so shapes 3 and 4 are searched.
    const uint64_t end = std::min<uint64_t>(static_cast<uint64_t>(source.ulFirst) + source.ulCount, n);
    for (uint64_t i = source.ulFirst; i < end; ++i) {
      if (source.pShapeHeader->getShape(static_cast<unsigned long>(i)) == shape) return source.pOwnerMatrix;
    }
  }
  return nullptr;
}

// Returns the first state with the name, skipping null entries, so the order of the vector decides
// between duplicates.
_sSerial::_sState* cCarObjectCombiner::getMaterialByName(const std::vector<_sSerial::_sState*>& states, const char* name) {
  for (_sSerial::_sState* state : states) {
    if (state != nullptr && std::strcmp(textOf(state->getName()), textOf(name)) == 0) return state;
  }
  return nullptr;
}

// The caller owns the returned array and has to unlink it or hand it to a geometry, as
// combineShape does.
_sSerial::_sVertexArray* cCarObjectCombiner::createVertexArray(uint32_t vertexDesc) {
  const _sSerial::_sVertexFormatInfo* format = _sSerial::findVertexFormatByDescription(vertexDesc);
  if (format == nullptr || !format->hasDescription) return nullptr;
  // The format's class, by its code: every described format of the family.
#define CAR_COMBINER_MAKE_(fmt, ...)                                                             \
  if (std::strcmp(format->code, _sSerial::_sVertex##fmt::kCode) == 0) {                          \
    return static_cast<_sSerial::_sVertexArray*>(_sSerial::_sVertexArray##fmt::getClassObject()->_create()); \
  }
  // Expands to one comparison per format of the family; the first matching code creates the array
  // of that format's class.
  ZIRN_VERTEX_FORMATS(CAR_COMBINER_MAKE_)
#undef CAR_COMBINER_MAKE_
  return nullptr;
}

// Runs in two halves: checks and assembly on local copies, then the writes to the geometry and the
// shared index list. Each refusal returns before the first of those writes, so a null result
// leaves geometryList and sharedIndexList as they were. Keep new failure paths ahead of that
// point.
_sSerial::_sShape* cCarObjectCombiner::combineShape(const std::vector<_sSerial::_sShape*>& shapes,
                                                    std::vector<_sSerial::_sGeometry*>& geometryList,
                                                    _sSerial::_sDisplayList* sharedIndexList) {
  if (shapes.empty() || sharedIndexList == nullptr) return nullptr;
  const _sSerial::_sShape* first = shapes.front();
  if (first == nullptr || first->displayList == nullptr || first->displayList->geometry == nullptr) return nullptr;
  const uint32_t description = narrow(first->displayList->geometry->vertexDesc);
  // One differing description or missing geometry refuses the whole group, unlike the per-shape
  // checks further down, which drop just the failing shape.
  for (const _sSerial::_sShape* shape : shapes) {
    if (shape == nullptr || shape->displayList == nullptr || shape->displayList->geometry == nullptr) return nullptr;
    if (narrow(shape->displayList->geometry->vertexDesc) != description) return nullptr;
  }
  // A shape that fails a check is left out; the rest of the group goes on.
  std::vector<carcombine::sShapeData> data;
  data.reserve(shapes.size());
  std::vector<const _sSerial::_sShape*> kept;
  for (const _sSerial::_sShape* shape : shapes) {
    carcombine::sShapeData d;
    if (!carcombine::shapeDataOf(shape, getOwnerMatrix(shape), d) || !carcombine::isValidShape(d)) continue;
    data.push_back(std::move(d));
    kept.push_back(shape);
  }
  if (data.empty()) return nullptr;
  const uint32_t stride = data.front().strideSize;
  // Holds pointers into data, so data must not grow or move once this is filled.
  std::vector<const carcombine::sShapeData*> group;
  for (const carcombine::sShapeData& d : data) {
    if (d.strideSize != stride) return nullptr;
    group.push_back(&d);
  }
  // A throwaway array, made to read the real element size of the description's format and released
  // at once.
  _sSerial::_sVertexArray* probe = createVertexArray(description);
  if (probe == nullptr) return nullptr;
  const uint32_t element = elementSizeOf(probe);
  probe->unlink();
  // The geometry's records must be exactly one vertex apiece.
  if (element != stride) return nullptr;

  uint32_t vertexCount = 0;
  uint32_t indexCount = 0;
  carcombine::countShapes(group, vertexCount, indexCount);
  if (vertexCount > carcombine::kMaxVertices) return nullptr;  // no 16-bit strip can hold the group

  std::vector<uint32_t> descriptions;
  std::vector<uint32_t> counts;
  for (const _sSerial::_sGeometry* g : geometryList) {
    descriptions.push_back(narrow(g->vertexDesc));
    counts.push_back(narrow(g->vertexNumber));
  }
  // descriptions and counts run parallel to geometryList, so the answer is an index into it. A
  // negative answer means that a new geometry is started.
  const int32_t picked = carcombine::pickGeometry(descriptions, counts, description, vertexCount);
  _sSerial::_sGeometry* geometry = picked >= 0 ? geometryList[static_cast<size_t>(picked)] : nullptr;
  // Vertices already in the picked geometry. The group's own are added to them: 1000 here and 200
  // in the group make a new array of 1200.
  const uint32_t oldCount = geometry != nullptr ? narrow(geometry->vertexNumber) : 0;
  if (geometry != nullptr && narrow(geometry->strideSize) != stride) return nullptr;

  std::vector<uint8_t> bytes;
  if (geometry != nullptr && oldCount > 0) {
    const uint8_t* old = geometry->vertexArray != nullptr ? static_cast<const uint8_t*>(geometry->vertexArray->getBuffer()) : nullptr;
    // The old vertices are copied into the new array, so the current one has to hold at least as
    // many as the geometry claims; otherwise the copy would read past its end.
    if (old == nullptr || geometry->vertexArray->getVertexNumber() < oldCount) return nullptr;
    bytes.assign(old, old + static_cast<size_t>(oldCount) * stride);
  }
  std::vector<uint16_t> indices(sharedIndexList->index._pData,
                                sharedIndexList->index._pData + std::max(sharedIndexList->index._size, 0));
  // The new run starts where the shared indices ended: with 900 already there, it starts at index
  // 900.
  const uint32_t indexStart = static_cast<uint32_t>(indices.size());
  carcombine::sCombinedPrimitive primitive;
  if (!carcombine::appendShapes(group, oldCount, bytes, indices, primitive)) return nullptr;
  // The shared index array keeps its size in a signed 32-bit number, so a larger total could not
  // be stored.
  if (indices.size() > 0x7FFFFFFFu) return nullptr;

  _sSerial::_sVertexArray* array = createVertexArray(description);
  if (array == nullptr) return nullptr;
  const uint32_t newCount = oldCount + vertexCount;
  array->setVertexNumber(newCount);
  // Checks that the allocation took effect while the old array is still in place and can simply be
  // kept.
  if (newCount != 0 && (array->getBuffer() == nullptr || array->getVertexNumber() != newCount)) {
    array->unlink();
    return nullptr;
  }
  // Relies on bytes being exactly newCount * stride long; the array's element size was checked
  // against the stride above.
  if (!bytes.empty()) std::memcpy(array->getBuffer(), bytes.data(), bytes.size());

  if (geometry == nullptr) {
    geometry = makeObject<_sSerial::_sGeometry>();
    geometry->vertexDesc = description;
    geometry->strideSize = stride;
    geometryList.push_back(geometry);
  }
  // Runs made by earlier calls point at the geometry object and not at its array, so the array can
  // be replaced under them.
  if (geometry->vertexArray != nullptr) geometry->vertexArray->unlink();
  geometry->vertexArray = array;
  geometry->vertexNumber = newCount;
  geometry->vertexSize = static_cast<unsigned long>(newCount) * stride;

  sharedIndexList->index.setArraySize(static_cast<int32_t>(indices.size()));
  // Writes the whole array back, old indices included, so nothing depends on the resize keeping
  // its contents.
  if (!indices.empty()) std::memcpy(sharedIndexList->index._pData, indices.data(), indices.size() * sizeof(uint16_t));

  _sSerial::_sDisplayList* list = makeObject<_sSerial::_sDisplayList>();
  list->geometry = geometry;
  // The new list has no indices of its own; its single primitive is a range in the shared list.
  list->displayListRef = sharedIndexList;
  list->createPrimitiveList(1);
  _sSerial::_sPrimitiveList* run = list->primitiveList[0];
  // The type of the group's first primitive: a strip chains the pieces, a list holds their
  // triangles.
  run->primitiveType = primitive.primitiveType == carcombine::kPRIMITIVE_TRIANGLES
                           ? _sSerial::_sPrimitiveList::kPRIMITIVETYPE_TRIANGLES
                           : _sSerial::_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP;
  run->primitiveNumber = primitive.primitiveNumber;
  run->indexStart = indexStart;
  run->indexNumber = primitive.indexNumber;
  run->startNumber = primitive.startNumber;
  run->endNumber = primitive.endNumber;
  // Going through 32 bits first keeps a negative value from being sign-extended where unsigned
  // long has 64 bits: -5 becomes 4294967291.
  run->vertexNumber = static_cast<unsigned long>(static_cast<uint32_t>(primitive.vertexNumber));

  _sSerial::_sShape* combined = makeObject<_sSerial::_sShape>();
  combined->displayList = list;
  // The merged shape takes the first shape's state, which suits callers that group by material
  // name.
  combined->state = first->state;
  return combined;
}

bool cCarObjectCombiner::combine(const tShaderOptions* options, cTextureCombiner* textureCombiner) {
  destroyCombinedResource();
  uint64_t total = 0;
  // Sums the counts as requested, before they are clipped to the headers, so a nonzero total does
  // not promise that a shape will be found.
  for (const sSource& source : sources) total += source.ulCount;
  if (sources.empty() || total == 0) return false;

  // Materials: one per name, taken in address order, then by shader name.
  std::set<_sSerial::_sState*> stateSet;
  forEachSourceShape([&](const sSource&, _sSerial::_sShape* shape) { stateSet.insert(shape->state); });
  std::vector<_sSerial::_sState*> uniqueStates;
  for (_sSerial::_sState* state : stateSet) {
    // Of several states with one name, the one at the lowest address stands for all of them.
    if (getMaterialByName(uniqueStates, state->getName()) == nullptr) uniqueStates.push_back(state);
  }
  std::stable_sort(uniqueStates.begin(), uniqueStates.end(), byShaderName);

  // Opaque and punch-through shapes by material name.
  std::map<std::string, std::vector<_sSerial::_sShape*>> opaqueGroups;
  // The map is ordered by name, so the groups are built, and their indices laid out, in name
  // order; the sort by shader comes afterwards and moves just the shape pointers.
  forEachSourceShape([&](const sSource&, _sSerial::_sShape* shape) {
    if (shape->state->fillType != 2) opaqueGroups[textOf(shape->state->getName())].push_back(shape);
  });

  pSharedIndexList = makeObject<_sSerial::_sDisplayList>();
  std::vector<std::pair<_sSerial::_sShape*, _sSerial::_sShape*>> pairs;  // combined, source
  for (const auto& [name, group] : opaqueGroups) {
    _sSerial::_sShape* combined = combineShape(group, geometries, pSharedIndexList);
    if (combined == nullptr) {
      // forEachSourceShape passes on just shapes with a display list, so the geometry is the one
      // pointer left to test. The refused group is missing from the result, but the others
      // continue.
      for (const _sSerial::_sShape* shape : group) {
        const _sSerial::_sGeometry* g = shape->displayList->geometry;
        cShaderUtility::dumpVertexDesc(g != nullptr ? narrow(g->vertexDesc) : 0);
      }
      continue;
    }
    char text[512];
    // A longer name is cut: of the 511 characters that fit, "combined_" takes 9 and leaves 502 for
    // the material name.
    std::snprintf(text, sizeof text, "combined_%s", textOf(group.front()->state->getName()));
    combined->setName(text);
    opaqueShapes.push_back(combined);
    // The group's first source shape is remembered as the key for the texture lookup below.
    pairs.emplace_back(combined, group.front());
  }
  std::stable_sort(opaqueShapes.begin(), opaqueShapes.end(),
                   [](const _sSerial::_sShape* a, const _sSerial::_sShape* b) { return byShaderName(a->state, b->state); });

  // Transparent shapes, single, per sort group in the order that keeps each part's own.
  std::map<uint16_t, std::vector<sSource>> sortGroups;
  for (const sSource& source : sources) sortGroups[source.usSortGroup].push_back(source);
  std::vector<SortShapeInfo> order;
  // The map hands over the sort groups in ascending number, all adding to one order vector.
  for (const auto& entry : sortGroups) realignTransparentShape(entry.second, order);
  for (const SortShapeInfo& info : order) {
    // A group of one keeps the shape single, yet its vertices and indices still go into the shared
    // buffers.
    _sSerial::_sShape* combined = combineShape({info.pShape}, geometries, pSharedIndexList);
    if (combined == nullptr) continue;
    combined->setName(info.pShape->getName());
    transparentShapes.push_back(combined);
    pairs.emplace_back(combined, info.pShape);
  }

  if (geometries.empty()) {
    // Every group refused and no transparent shape: nothing to draw, nothing kept.
    destroyCombinedResource();
    return false;
  }

  // Uploads: the shared indices first, the lists drawing from them, then the vertices.
  pSharedIndexList->geometry = geometries.front();
  pSharedIndexList->initialize();
  std::vector<_sSerial::_sDisplayList*> lists{pSharedIndexList};
  for (_sSerial::_sShape* shape : opaqueShapes) lists.push_back(shape->displayList);
  for (_sSerial::_sShape* shape : transparentShapes) lists.push_back(shape->displayList);
  // Starts at 1 because entry 0 is the shared list, initialized above.
  for (size_t i = 1; i < lists.size(); ++i) lists[i]->initialize();
  carcombine::finishIndexBuffers(lists);
  for (_sSerial::_sGeometry* geometry : geometries) geometry->initialize();

  if (textureCombiner != nullptr) {
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [combined, source] : pairs) {
      // The lookup uses the remembered source shape, so for a merged group the placement of its
      // first shape decides the UV conversion of the whole list. This has to come before the
      // vertex arrays are deleted below.
      const cTextureCombiner::TextureInfo* info = textureCombiner->getTextureInfo(source);
      if (info != nullptr && info->bPlaced) textureCombiner->convertUV(info, combined->displayList);
    }
  }
  for (_sSerial::_sGeometry* geometry : geometries) geometry->deleteVertexArray();

  // The database: the unique materials, one header over the combined shapes.
  pCombinedDatabase = makeObject<_sSerial::_sSceneDatabase>();
  pCombinedDatabase->setName("combined");
  pCombinedDatabase->setStateNumber(uniqueStates.size());
  for (size_t i = 0; i < uniqueStates.size(); ++i) pCombinedDatabase->state.set(static_cast<int32_t>(i), uniqueStates[i]);
  pCombinedDatabase->createShapeHeader(1);
  _sSerial::_sShapeHeader* header = pCombinedDatabase->getShapeHeader(0);
  header->setName("combined");
  std::vector<_sSerial::_sShape*> all = opaqueShapes;
  // Opaque shapes come first and transparent ones after them, each part in the order settled
  // above.
  all.insert(all.end(), transparentShapes.begin(), transparentShapes.end());
  header->createShape(all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    _sSerial::_sShape* shape = header->getShape(i);
    shape->setName(all[i]->getName());
    // Looked up by name so that the shape uses one of the database's own states, even where its
    // source used another state of the same name.
    shape->state = getMaterialByName(uniqueStates, all[i]->state->getName());
    // The header's shapes use the same display lists as opaqueShapes and transparentShapes, so
    // those lists must stay alive as long as the database does.
    shape->displayList = all[i]->displayList;
  }

  // The box over every source header's corners in car space (empty sources included).
  getSourcesBox(header->BBoxCenter, header->BBoxSize);

  // Empty texture slots hold the padding texture while the header numbers its UV handlers.
  cRenderer* renderer = cRenderer::getInstance();
  _sSerial::_sTexture* padding = renderer != nullptr ? renderer->pPaddingTexture : nullptr;
  if (padding != nullptr) cShaderUtility::replaceTexture(header, nullptr, padding);
  header->initialize();
  if (padding != nullptr) cShaderUtility::replaceTexture(header, padding, nullptr);
  // The materials keep their own culling. The assembled strips keep every source triangle's
  // facing, and the states are the sources' own: forcing kCULLMODE_CW (which culls the front
  // faces here) turned the combined car, and the parts drawn after it, inside out.

  pCombinedObject = new cCarObject();
  pCombinedObject->load(pCombinedDatabase, options);
  return true;
}

// Takes things down from user to used: object, database, shapes with their lists, shared indices,
// then geometries. Pointers are nulled and vectors cleared, so a repeated call, or one with
// nothing built, does nothing. Pointers taken earlier from the getters or pCombinedObject are
// stale afterwards.
void cCarObjectCombiner::destroyCombinedResource() {
  if (pCombinedObject != nullptr) {
    pCombinedObject->destroy();
    delete pCombinedObject;
    pCombinedObject = nullptr;
  }
  if (pCombinedDatabase != nullptr) {
    pCombinedDatabase->unlink();
    pCombinedDatabase = nullptr;
  }
  for (std::vector<_sSerial::_sShape*>* list : {&opaqueShapes, &transparentShapes}) {
    for (_sSerial::_sShape* shape : *list) {
      if (shape->displayList != nullptr) {
        // terminate needs the list still held, so it comes before unlink. The list and the shape
        // each get one unlink here, matching the makeObject calls in combineShape.
        shape->displayList->terminate();
        shape->displayList->unlink();
      }
      shape->unlink();
    }
    list->clear();
  }
  // Freed after the lists that draw from it through displayListRef.
  if (pSharedIndexList != nullptr) {
    pSharedIndexList->terminate();
    pSharedIndexList->unlink();
    pSharedIndexList = nullptr;
  }
  // Geometries go last because both the combined lists and the shared list point at them.
  for (_sSerial::_sGeometry* geometry : geometries) {
    geometry->terminate();
    geometry->unlink();
  }
  geometries.clear();
}

void cCarObjectCombiner::dump() const {
  // The grouping of combine, on copies; nothing is reported.
  std::map<std::string, size_t> groups;
  // Uses the same filter and key as the opaque grouping in combine, so a change to one belongs in
  // the other as well.
  forEachSourceShape([&](const sSource&, _sSerial::_sShape* shape) {
    if (shape->state->fillType != 2) ++groups[textOf(shape->state->getName())];
  });
  (void)groups;
}
