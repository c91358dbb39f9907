// Fuzzes the resource pack reader: the bytes, with their length, as a VLRS pack attached to a
// data instance over a writer-made trunk image, background loading off, without GL. The pack's
// checks run, every entry's length and header are read; text-table and camera entries are
// built whole (the cameras into the environment of scene manager 3, which camera id 1 names);
// scene-database and animation entries are read with the deserialisers as the engine's and the
// animation library's fuzz targets read them, and released again. Then every slot is queried,
// each leaf control's resources checked, slots overwritten by virtual id (by the pack's first
// entry and by a caller's object) and detached, and the instance destroyed; the deletion list
// and the environments are emptied for the next input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "fuzz/animation_database_fuzz.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/kit2d_fuzz_kit.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_resource.h"
#include "kormelin/Serializer.h"
#include "tools/velkwriter/VelkWriter.h"

namespace {

using fuzzcheck::check;
using _sSerial::_sSceneDatabase;

constexpr size_t kMaxInput = 1 << 20;

kit2d_fuzz::Kit g_kit;
std::vector<uint8_t> g_trunk;

// Reads a scene database as the engine's fuzz target does, and lets it go.
bool readSceneDatabase(const uint8_t* image, uint32_t length) {
  auto* serializer = new kormelin::Serializer;
  _sSceneDatabase* db = nullptr;
  _sSceneDatabase::deserializeFromMemory(&db, serializer, const_cast<uint8_t*>(image), length, 0, 0);
  if (db == nullptr) {
    kormelin_fuzz::cutReferences(serializer->getDatabase());
    delete serializer;
    return false;
  }
  (void)db->isDependencyComplete();
  (void)db->getShapeHeaderNumber();
  kormelin_fuzz::cutReferences(serializer->getDatabase());
  db->kill();
  return true;
}

// An instance whose scene and animation entries are only read, never set up for drawing.
class ReadingInstance : public VelkDataInst {
public:
  using VelkDataInst::VelkDataInst;
  void _attachResource(QetChunk* image, uint32_t bytes, unsigned long slot, unsigned long user) override {
    if (image == nullptr) return;
    const uint32_t length = VelkGetStreamLength(QetChunkBytes(image), bytes);
    check(length <= bytes);
    if (length == 0) return;
    bool scene = false;
    bool anim = false;
    {
      kormelin::Serializer s;
      kormelin::Object* root =
          s.deserializeFromMemory(QetChunkBytes(image), length, kormelin::Serializer::kBUFFER_TYPE_AUTO);
      if (root != nullptr) {
        scene = _sSceneDatabase::dynamicCast(root) != nullptr;
        anim = pelu::AnimDatabase::dynamicCast(root) != nullptr;
        if (anim) {
          volatile double sink = animation_fuzz::exercise(root);
          (void)sink;
        }
        root->unlink();
      }
      kormelin_fuzz::cutReferences(s.getDatabase());
    }
    if (scene) {
      readSceneDatabase(QetChunkBytes(image), length);
      return;
    }
    if (anim) return;
    VelkDataInst::_attachResource(image, bytes, slot, user);
    const uint32_t type = GetResourceType(slot);
    check(type == 0 || type == kVelkResourceFont || type == kVelkResourceCamera);
  }
};

// The trunk: one branch whose leaf controls of kinds 0, 4, 8 and 9 name slots 0 to 3.
std::vector<uint8_t> trunkImage() {
  velkwriter::Branch branch;
  for (uint32_t kind : {0u, 4u, 8u, 9u}) {
    velkwriter::LeafControl leaf;
    leaf.resourceType = kind;
    leaf.resources = {velkwriter::ResourceRef{0}, velkwriter::ResourceRef{3}};
    leaf.motions = {velkwriter::ResourceRef{1}};
    leaf.morphMotions = {velkwriter::ResourceRef{-1}};
    leaf.textures = {velkwriter::ResourceRef{2}};
    branch.leafControls.push_back(leaf);
  }
  velkwriter::Trunk trunk;
  trunk.branches.push_back(branch);
  velkwriter::VldaWriter w;
  w.trunks.push_back(trunk);
  return w.write().bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_kit = kit2d_fuzz::startKit(512);
  g_trunk = trunkImage();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  std::vector<uint8_t> pack(data, data + size);
  std::vector<uint8_t> trunk = g_trunk;
  // A caller's object, which outlives the instance that may hold it.
  XolMotion callers(nullptr);
  auto* inst = new ReadingInstance(QetChunkOf(trunk.data()), static_cast<uint32_t>(trunk.size()), false);
  const uint32_t bytes = static_cast<uint32_t>(pack.size());
  QetChunk* image = pack.empty() ? nullptr : QetChunkOf(pack.data());
  const unsigned long attached = inst->AttachResource(image, bytes, 0);
  check(image == nullptr ? attached == 0 : attached == 1);

  // The readers over the same bytes, solved (or refused) again.
  const _velxHeader header = VelkSolveChunkVLRS(image, bytes);
  const uint32_t n = VelkGetResourceNum(&header);
  check(inst->_resourceNum == 0 || inst->_resourceNum == n);
  for (uint32_t i = 0; i < n; ++i) {
    QetChunk* entry = VelkGetResourceData(&header, i);
    const uint32_t length = VelkGetResourceDataSize(&header, i);
    check(entry == nullptr ? length == 0 : length != 0);
    if (entry != nullptr) check(QetChunkBytes(entry) - pack.data() + static_cast<uint64_t>(length) <= bytes);
  }

  // Every slot queried, and the leaf controls' resources.
  for (uint32_t i = 0; i <= inst->_resourceNum; ++i) {
    void* object = inst->GetResourcePtr(i);
    if (i == inst->_resourceNum) check(object == nullptr);
    (void)inst->GetResourceType(i);
  }
  if (inst->SetCurrentBranchData(0) != 0) {
    for (uint32_t l = 0; inst->SetCurrentLeafData(l) != 0; ++l) (void)inst->CheckVirtualResourceAttached(inst->_pLeafControl);
  }

  // Overwrites by virtual id: with the pack's first entry, then with a caller's object.
  if (n > 0 && inst->_resourceNum > 0) {
    QetChunk* first = VelkGetResourceData(&header, 0);
    const int32_t id = VelkGetVirtualResourceId(&header, 0);
    if (first != nullptr) {
      const uint32_t room = bytes - static_cast<uint32_t>(QetChunkBytes(first) - pack.data());
      inst->OverwriteResource(first, room, id, 0);
    }
    inst->OverwriteResourceInstance(&callers, kVelkResourceMotion, id, 0, 0);
    check(inst->GetResourcePtr(0) == nullptr || inst->_pVirtualId[0] != id || inst->GetResourcePtr(0) == &callers);
    inst->DetachResource(inst->_attachCount, 0);
  }
  inst->DetachResource(0, 1);
  for (uint32_t i = 0; i < inst->_resourceNum; ++i) check(inst->_ppResource[i] == nullptr);
  delete inst;

  kit2d_fuzz::resetKit(g_kit);
  return 0;
}
