// seqShaderModelTest::createDefaultCourse: the part of a course model around one point of its
// centre path cut out into "test.zfo". The objects reachable from the selected skeletons are
// copied and every link between them redirected to the copies, so that nothing in the new
// database points into the course's database, which is destroyed afterwards.
#include <cstring>
#include <map>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_bone.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_skeleton.h"
#include "engine/database/zirn_state.h"
#include "engine/database/common/zirn_texture_image.h"
#include "game/devviewers/SeqShaderModelTest.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/PathUtil.h"
#include "kormelin/ClassObject.h"
#include "kormelin/Serializer.h"

namespace {

using namespace _sSerial;

// Objects of one kind in first-seen order, each with its copy once made.
template <class T>
struct Copies {
  // The map iterates by address, so this vector keeps the order that later gives the copies their
  // indices in the new database.
  std::vector<T*> order;
  std::map<const T*, T*> copy;
  // Null and repeats are dropped: two shapes with the same state give one entry and later share
  // one copy. The null stored in the map marks the object as seen until make() replaces it.
  void add(T* object) {
    if (object == nullptr || copy.count(object) != 0) return;
    copy[object] = nullptr;
    order.push_back(object);
  }
  // Has to run after the last add(), since an object added later would keep a null copy.
  void make(bool deep) {
    for (T* o : order) copy[o] = static_cast<T*>(kormelin::ClassObject::clone(o, deep));
  }
  // The key is the original's address. Null, an object that was not gathered and a pointer that is
  // already a copy give null, so a link can be redirected once; a second pass over it would clear
  // it.
  T* of(const T* object) const {
    const auto it = copy.find(object);
    return it != copy.end() ? it->second : nullptr;
  }
};

bool nearCentre(const _sShapeHeader* header, const _sVector3d& q, float radius) {
  if (header == nullptr) return false;
  const _sVector4d& s = header->BSphere;
  const float dx = s.x - q.x, dy = s.y - q.y, dz = s.z - q.z;
  // Squares are compared, so no root is needed. At distance 10 with a sphere of 6 and a radius of
  // 9 this is 100 - 36 = 64 < 81, which is near. A point inside the sphere makes the left side
  // negative and passes whatever the radius.
  return dx * dx + dy * dy + dz * dz - s.w * s.w < radius * radius;
}

const char* modelFile(const cCourseData* course) {
  for (int32_t k = 0; k < cCourseData::kEnvironmentFiles; ++k) {
    if (std::strcmp(cCourseData::kEnvironmentKey[k], "ModelData") == 0) return course->szEnvironment[cCourseData::kDAY_DRY][k];
  }
  return "";
}

}  // namespace

void seqShaderModelTest::createDefaultCourse(const char* courseName, float radius, bool atStart) {
  // 1.
  const cCourseDB* courses = cCourseDB::_pInstance;
  const cCourseData* course = nullptr;
  // The null tests sit in the loop condition, so a lacking table or name ends with no course and
  // the method returns before it loads anything.
  for (int32_t i = 0; courses != nullptr && courseName != nullptr && i < courses->getCourseCount(); ++i) {
    const cCourseData* c = courses->getCourse(i);
    if (c != nullptr && std::strcmp(c->szIdentifier, courseName) == 0) course = c;
    if (course != nullptr) break;
  }
  // A name no course carries has nothing to cut.
  if (course == nullptr) return;
  // 2.
  _sVector3d q{0.0f, 0.0f, 0.0f};
  {
    cPathUtil path;
    // A path that fails to load or has no points leaves q at the origin, and the cut is then made
    // around that point.
    if (path.load(course->szCenterPath) && path.getCount() > 0) {
      // Four checkpoints give index 3. With none, start and end both read entry 0.
      const int32_t last = course->slCheckpointCount > 0 ? course->slCheckpointCount - 1 : 0;
      q = path.getPointEx(course->fCheckpoint[atStart ? 0 : last]);
    }
    path.unload();
  }
  // 3.
  _sSceneDatabase* d = _sSceneDatabase::createFromFile(modelFile(course), 0, 0);
  if (d == nullptr) return;
  // 4.
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    // The course's database is destroyed at the end of this method, so its states and textures are
    // taken out of the debugger while they still exist.
    for (int32_t i = 0; i < d->getStateNumber(); ++i) debugger->removeMaterial(d->getState(i));
    for (int32_t i = 0; i < d->getTextureNumber(); ++i) debugger->removeTexture(d->getTexture(i));
  }
  // 5. The skeletons with a bone whose shape lies near the centre.
  std::vector<_sSkeleton*> skeletons;
  for (int32_t s = 0; s < d->getSkeletonNumber(); ++s) {
    _sSkeleton* skeleton = d->getSkeleton(s);
    if (skeleton == nullptr) continue;
    bool selected = false;
    // The first near bone settles it. The skeleton is then taken whole, including bones that lie
    // far from the centre.
    for (int32_t b = 0; b < skeleton->getBoneNumber() && !selected; ++b) {
      const _sBone* bone = skeleton->bone[b];
      selected = bone != nullptr && nearCentre(bone->shapeHeader, q, radius);
    }
    if (selected) skeletons.push_back(skeleton);
  }
  // 6. What the selected skeletons reach.
  Copies<_sShapeHeader> headers;
  Copies<_sState> states;
  Copies<_sTexture> textures;
  Copies<_sTextureImage> images;
  Copies<_sDisplayList> lists;
  Copies<_sGeometry> geometries;
  for (_sSkeleton* skeleton : skeletons) {
    for (int32_t b = 0; b < skeleton->getBoneNumber(); ++b) {
      if (skeleton->bone[b] != nullptr) headers.add(skeleton->bone[b]->shapeHeader);
    }
  }
  for (_sShapeHeader* header : headers.order) {
    for (int32_t i = 0; i < header->getShapeNumber(); ++i) {
      const _sShape* shape = header->getShape(static_cast<unsigned long>(i));
      if (shape == nullptr) continue;
      states.add(shape->state);
      lists.add(shape->displayList);
      // The list referred to has to be gathered as well, or lists.of() would turn the copy's
      // displayListRef into null.
      if (shape->displayList != nullptr) lists.add(shape->displayList->displayListRef);
    }
  }
  // The gathering goes from owner to owned: this loop needs the states complete, the images need
  // the textures and the geometries need the display lists.
  for (_sState* state : states.order) {
    for (int32_t t = 0; t < state->texture._size; ++t) textures.add(state->texture._pData[t]);
    for (int32_t t = 0; t < state->textureRef._size; ++t) textures.add(state->textureRef._pData[t]);
  }
  for (_sTexture* texture : textures.order) images.add(texture->textureImage);
  for (_sDisplayList* list : lists.order) geometries.add(list->geometry);
  // The copies: the headers with their shapes, the rest on their own; then every link redirected.
  headers.make(true);
  states.make(false);
  textures.make(false);
  images.make(false);
  lists.make(false);
  geometries.make(false);
  // The shapes in the copied headers still hold pointers to the originals at this point, and those
  // are the keys that of() looks up.
  for (_sShapeHeader* header : headers.order) {
    _sShapeHeader* copy = headers.of(header);
    for (int32_t i = 0; copy != nullptr && i < copy->getShapeNumber(); ++i) {
      _sShape* shape = copy->getShape(static_cast<unsigned long>(i));
      if (shape == nullptr) continue;
      shape->state = states.of(shape->state);
      shape->displayList = lists.of(shape->displayList);
    }
  }
  for (_sState* state : states.order) {
    _sState* copy = states.of(state);
    if (copy == nullptr) continue;
    for (int32_t t = 0; t < copy->texture._size; ++t) copy->texture._pData[t] = textures.of(copy->texture._pData[t]);
    for (int32_t t = 0; t < copy->textureRef._size; ++t) copy->textureRef._pData[t] = textures.of(copy->textureRef._pData[t]);
  }
  for (_sTexture* texture : textures.order) {
    if (_sTexture* copy = textures.of(texture)) copy->textureImage = images.of(copy->textureImage);
  }
  for (_sDisplayList* list : lists.order) {
    _sDisplayList* copy = lists.of(list);
    if (copy == nullptr) continue;
    copy->geometry = geometries.of(copy->geometry);
    copy->displayListRef = lists.of(copy->displayListRef);
  }
  // 7. The new database: geometries, display lists, texture images, textures, states and
  // shape headers, then copies of the skeletons with their bones on the copied headers.
  auto* out = static_cast<_sSceneDatabase*>(_sSceneDatabase::getClassObject()->_create());
  out->setName(d->getName());
  // The count is set first, then copy i at index i: three geometries give setGeometryNumber(3) and
  // the indices 0 to 2. The setters differ by kind, hence the two callables.
  auto fill = [](auto& copies, auto setNumber, auto set) {
    setNumber(copies.order.size());
    for (size_t i = 0; i < copies.order.size(); ++i) set(static_cast<int32_t>(i), copies.of(copies.order[i]));
  };
  fill(geometries, [out](size_t n) { out->setGeometryNumber(n); }, [out](int32_t i, _sGeometry* g) { out->setGeometry(i, g); });
  fill(lists, [out](size_t n) { out->setDisplayListNumber(n); }, [out](int32_t i, _sDisplayList* l) { out->setDisplayList(i, l); });
  fill(images, [out](size_t n) { out->setTextureImageNumber(n); },
       [out](int32_t i, _sTextureImage* t) { out->setTextureImage(i, t); });
  fill(textures, [out](size_t n) { out->setTextureNumber(n); }, [out](int32_t i, _sTexture* t) { out->setTexture(i, t); });
  fill(states, [out](size_t n) { out->setStateNumber(n); }, [out](int32_t i, _sState* s) { out->setState(i, s); });
  fill(headers, [out](size_t n) { out->setShapeHeaderNumber(n); },
       [out](int32_t i, _sShapeHeader* h) { out->setShapeHeader(i, h); });
  out->setSkeletonNumber(skeletons.size());
  for (size_t s = 0; s < skeletons.size(); ++s) {
    // The deep clone brings the bones along, but their shapeHeader links still lead into the
    // course's database until the loop below redirects them.
    auto* copy = static_cast<_sSkeleton*>(kormelin::ClassObject::clone(skeletons[s], true));
    for (int32_t b = 0; copy != nullptr && b < copy->getBoneNumber(); ++b) {
      if (copy->bone[b] != nullptr) copy->bone[b]->shapeHeader = headers.of(copy->bone[b]->shapeHeader);
    }
    out->setSkeleton(static_cast<int32_t>(s), copy);
  }
  // 8.
  {
    kormelin::Serializer serializer;
    // Written while both databases still exist; the new one is let go and the course's destroyed
    // after the serializer has gone out of scope.
    serializer.serialize(out, kCutOutFile, out->getName(), nullptr);
  }
  out->unlink();
  d->destroy();
}
