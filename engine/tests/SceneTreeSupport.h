// Skeletons for the scene-tree tests, built in memory from a table: per bone a name, a parent
// index, a shape (none, plain or skinned, with a sphere), a blend index and a translation. The
// bone links (parent, first child, next sibling) follow the parent indices that name earlier
// bones, as a loaded skeleton has them.
#pragma once

#include <string>
#include <vector>

#include "engine/database/zirn_bone.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_skeleton.h"
#include "engine/database/zirn_state.h"
#include "engine/tests/SchemaSupport.h"

namespace tree_test {

enum Shape { kNone, kPlain, kSkinned };

struct BoneSpec {
  const char* name;
  long parent;
  Shape shape = kNone;
  long blendIndex = -1;
  float tx = 0, ty = 0, tz = 0;
  float radius = 1;  // of the shape's sphere, centred at the origin of the bone
};

// Owns the skeletons and shape headers it builds until it is destroyed (before the framework).
class SkeletonMaker {
public:
  ~SkeletonMaker() { release(); }
  void release() {
    for (kormelin::Object* o : objects_) o->unlink();
    objects_.clear();
  }

  _sSerial::_sSkeleton* make(const std::vector<BoneSpec>& bones, unsigned long blendBoneNumber = 0) {
    auto* s = schema_test::make<_sSerial::_sSkeleton>();
    objects_.push_back(s);
    s->blendBoneNumber = blendBoneNumber;
    s->createBone(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
      const BoneSpec& spec = bones[i];
      _sSerial::_sBone* b = s->getBone(static_cast<int32_t>(i));
      b->setName(spec.name);
      b->parentIndex = spec.parent;
      b->blendIndex = spec.blendIndex;
      b->mtxLocal = _sSerial::_sMatrix34::unit;
      b->mtxLocal.m[0][3] = spec.tx;
      b->mtxLocal.m[1][3] = spec.ty;
      b->mtxLocal.m[2][3] = spec.tz;
      b->mtxDefault = _sSerial::_sMatrix34::unit;
      if (spec.shape != kNone) b->shapeHeader = header(spec.name, spec.shape == kSkinned, spec.radius);
      if (spec.parent >= 0 && spec.parent < static_cast<long>(i)) {
        _sSerial::_sBone* p = s->getBone(static_cast<int32_t>(spec.parent));
        b->parent = p;
        if (p->child == nullptr) {
          p->child = b;
        } else {
          _sSerial::_sBone* c = p->child;
          while (c->sibling != nullptr) c = c->sibling;
          c->sibling = b;
        }
      }
    }
    return s;
  }

  _sSerial::_sShapeHeader* header(const char* name, bool skinned, float radius) {
    auto* h = schema_test::make<_sSerial::_sShapeHeader>();
    objects_.push_back(h);
    h->setName((std::string("shape_") + name).c_str());
    h->flag = skinned ? static_cast<unsigned long>(_sSerial::_sShapeHeader::kFLAG_SKINNED) : 0ul;
    h->BSphere = {0, 0, 0, radius};
    // One opaque shape, so that queuing the model makes a packet.
    auto* state = schema_test::make<_sSerial::_sState>();
    objects_.push_back(state);
    h->createShape(1);
    h->getShape(0)->state = state;
    h->initialize();
    return h;
  }

private:
  std::vector<kormelin::Object*> objects_;
};

}  // namespace tree_test
