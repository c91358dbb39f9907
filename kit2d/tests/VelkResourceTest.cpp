// Attaching packs to a data instance at once: every kind into its slot, entries without a
// root class, cameras (a name reused, a camera id past the table, a manager without
// environment), a model parked until its texture database arrives, overwrites by virtual id
// (duplicates, both instance forms), detaching by attach number, the leaf checks by kind, the
// error states and their release, -1 slots, packs sized after the first, and the look-ups
// outside any instance.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit2d/DastelTextTable.h"
#include "kit2d/VelostraCameraResource.h"
#include "kit2d/tests/KitPackSupport.h"
#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/Serializer.h"

namespace {

using kitpack_test::Bytes;
using kitpack_test::chunk;
using kitpack_test::size;
using velkwriter::VlrsEntry;
using _sSerial::_sSceneDatabase;

int g_destroyed = 0;
void countDestroy(_sSceneDatabase*) { ++g_destroyed; }

// The objects the deferred-deletion list holds.
std::vector<XolContainer*> listed() {
  std::vector<XolContainer*> out;
  for (uint32_t i = 0; i < XolContainer::_deleteListSize; ++i) {
    if (XolContainer::_ppDestroyList[i] != nullptr) out.push_back(XolContainer::_ppDestroyList[i]);
  }
  return out;
}
bool isListed(void* object, uint32_t type) {
  const std::vector<XolContainer*> l = listed();
  return std::find(l.begin(), l.end(), VelkResourceContainer(object, type)) != l.end();
}

// The stream's root object, read back (one reference for the caller).
kormelin::Object* rootOf(Bytes& stream) {
  kormelin::Serializer reader;
  return reader.deserializeFromMemory(stream.data(), size(stream), kormelin::Serializer::kBUFFER_TYPE_AUTO);
}

// The same stream written without the "rootclass" meta information.
Bytes withoutRootClass(Bytes stream, const char* name) {
  kormelin::Object* root = rootOf(stream);
  if (root == nullptr) return {};
  Bytes out;
  {
    kormelin::ObjectDatabase db;
    db.setName(name);
    db.addObjectRecursive(root);
    kormelin::MemoryStream sink;
    sink.initializeWriteBuffer(0);
    kormelin::ChunkProcessorBinary writer;
    if (writer.write(&sink, &db)) out.assign(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
  }
  root->unlink();
  return out;
}

class VelkResource : public kitpack_test::KitPackFramework {
protected:
  void SetUp() override {
    KitPackFramework::SetUp();
    g_destroyed = 0;
    _sSceneDatabase::_fpPreDestroy = countDestroy;
  }
  void TearDown() override {
    delete inst_;
    inst_ = nullptr;
    KitPackFramework::TearDown();
  }
  VelkDataInst* attach(Bytes& pack, bool async = false) {
    delete inst_;
    inst_ = instance(async);
    EXPECT_EQ(inst_->AttachResource(chunk(pack), size(pack), 0), 1u);
    return inst_;
  }
  XolEnv* cameraEnv() const { return XolEnv::get(kCameraManager); }

  VelkDataInst* inst_ = nullptr;
};

TEST_F(VelkResource, EveryKindGoesIntoItsSlot) {
  Bytes p = kitpack_test::pack({{kitpack_test::textureStream("tex"), 11},
                                {kitpack_test::modelStream("model"), 12},
                                {kitpack_test::animStream("spin", 30), 13},
                                {kitpack_test::textStream("texts"), 14},
                                {kitpack_test::cameraStream(1, "cam"), 15},
                                {{}, 16, true}});
  VelkDataInst* inst = attach(p);
  ASSERT_EQ(inst->_resourceNum, 6u);
  EXPECT_EQ(inst->_state, 1u);
  EXPECT_EQ(inst->_flags & kVelkFlagError, 0u);
  const uint32_t tags[] = {kVelkResourceTexture, kVelkResourceModel, kVelkResourceMotion,
                           kVelkResourceFont,    kVelkResourceCamera, 0};
  for (uint32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(inst->GetResourceType(i), tags[i]) << i;
    EXPECT_EQ(inst->_pVirtualId[i], static_cast<int32_t>(11 + i)) << i;
    EXPECT_EQ(inst->_pAttachNo[i], i < 5 ? 1u : 0u) << i;
    EXPECT_EQ(inst->GetResourcePtr(i) != nullptr, i < 5) << i;
  }
  auto* texture = static_cast<XolTexture*>(inst->GetResourcePtr(0));
  ASSERT_NE(texture->_pDatabase, nullptr);
  EXPECT_STREQ(texture->_pDatabase->getName(), "tex");
  EXPECT_TRUE(texture->_bOwner);
  EXPECT_STREQ(static_cast<XolModel*>(inst->GetResourcePtr(1))->_pDatabase->getName(), "model");
  auto* motion = static_cast<XolMotion*>(inst->GetResourcePtr(2));
  ASSERT_NE(motion->_pAnimDatabase, nullptr);
  EXPECT_EQ(motion->GetMaxMotionFrame(), 30.0f);
  EXPECT_EQ(pelu::AnimDatabase::get("spin"), motion->_pAnimDatabase) << "in the animation registry";
  auto* font = static_cast<XolDastelFont*>(inst->GetResourcePtr(3));
  ASSERT_NE(font->_pTextTable, nullptr);
  EXPECT_EQ(kit_->getDastelTextTable("texts", inst), font->_pTextTable);
  auto* camera = static_cast<XolCamera*>(inst->GetResourcePtr(4));
  EXPECT_EQ(cameraEnv()->getCamera("cam"), camera);
  EXPECT_EQ(cameraManager_->getAttachedCamera(), camera->_pCamera) << "attached: the manager had no camera";
  EXPECT_TRUE(XolEnv::g_pSceneDatabaseMap->empty());

  // Releasing: each by its tag, the text table leaves the binding, the camera stays its
  // environment's.
  EXPECT_EQ(inst->DetachResource(0, 1), 1);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(inst->GetResourcePtr(i), nullptr) << i;
  EXPECT_EQ(inst->_pVirtualId[2], 13) << "the virtual id stays";
  EXPECT_EQ(inst->_pAttachNo[2], 1u);
  EXPECT_TRUE(isListed(texture, kVelkResourceTexture));
  EXPECT_TRUE(isListed(motion, kVelkResourceMotion));
  EXPECT_TRUE(isListed(font, kVelkResourceFont));
  EXPECT_FALSE(isListed(camera, kVelkResourceCamera));
  EXPECT_EQ(kit_->getDastelTextTable("texts", inst), nullptr);
  EXPECT_EQ(pelu::AnimDatabase::get("spin"), nullptr) << "the motion's database goes at once";
  EXPECT_EQ(cameraEnv()->getCamera("cam"), camera);
  XolContainer::DeleteCheck();
  XolContainer::DeleteCheck();
  EXPECT_EQ(g_destroyed, 2) << "both scene databases, with their objects";
  EXPECT_TRUE(listed().empty());
}

TEST_F(VelkResource, EntriesWithoutRootClassAreIdentifiedInTurn) {
  Bytes cameraPlain = kitpack_test::cameraStream(1, "anon_cam");
  Bytes p = kitpack_test::pack({{withoutRootClass(kitpack_test::modelStream("m"), "m"), 1},
                                {withoutRootClass(kitpack_test::animStream("a", 12), "a"), 2},
                                {withoutRootClass(kitpack_test::textStream("t"), "t"), 3},
                                {withoutRootClass(cameraPlain, "anon_cam"), 4},
                                {withoutRootClass(kitpack_test::textureStream("x"), "x"), 5}});
  {
    // They really carry no root class.
    kormelin::Serializer header;
    const Bytes s = withoutRootClass(kitpack_test::textStream("t"), "t");
    ASSERT_FALSE(s.empty());
    kormelin::ObjectDatabase* db = header.deserializeFromMemoryHeaderOnly(s.data(), size(s), kormelin::Serializer::kBUFFER_TYPE_AUTO);
    ASSERT_NE(db, nullptr);
    EXPECT_STREQ(db->getMetaInfo(kormelin::ObjectDatabase::kMETA_ROOTCLASS).getText(), "");
  }
  VelkDataInst* inst = attach(p);
  const uint32_t tags[] = {kVelkResourceModel, kVelkResourceMotion, kVelkResourceFont, kVelkResourceCamera,
                           kVelkResourceTexture};
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(inst->GetResourceType(i), tags[i]) << i;
  EXPECT_EQ(static_cast<XolMotion*>(inst->GetResourcePtr(1))->GetMaxMotionFrame(), 12.0f);
  EXPECT_EQ(cameraEnv()->getCamera("anon_cam"), inst->GetResourcePtr(3));
  // The same with background loading: nothing is queued, every entry is built at once.
  Bytes again = p;
  VelkDataInst* background = attach(again, true);
  EXPECT_EQ(background->_sceneDBQueued + background->_animDBQueued, 0u);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(background->GetResourceType(i), tags[i]) << i;
}

TEST_F(VelkResource, CamerasByNameAndByTheirSceneManager) {
  // A camera of an id past the table, one of an id without environment, one reused by name.
  Bytes p = kitpack_test::pack({{kitpack_test::cameraStream(200, "far"), 1},
                                {kitpack_test::cameraStream(5, "nowhere"), 2},
                                {kitpack_test::cameraStream(1, "shared"), 3},
                                {kitpack_test::cameraStream(1, "shared"), 4},
                                {kitpack_test::cameraStream(48, "edge"), 5}});
  VelkDataInst* inst = attach(p);
  EXPECT_EQ(inst->GetResourcePtr(0), nullptr) << "camera id 200";
  EXPECT_EQ(inst->GetResourceType(0), 0u);
  EXPECT_EQ(inst->GetResourcePtr(1), nullptr) << "camera id 5 names no environment";
  EXPECT_EQ(inst->GetResourcePtr(4), nullptr) << "camera id 48";
  ASSERT_NE(inst->GetResourcePtr(2), nullptr);
  EXPECT_EQ(inst->GetResourcePtr(3), inst->GetResourcePtr(2)) << "the second shares the environment's camera";
  EXPECT_EQ(inst->_flags & kVelkFlagError, 0u);
  auto* camera = static_cast<XolCamera*>(inst->GetResourcePtr(2));
  delete inst_;
  inst_ = nullptr;
  EXPECT_EQ(cameraEnv()->getCamera("shared"), camera) << "the environment keeps it";
  EXPECT_FALSE(isListed(camera, kVelkResourceCamera));

  // Automatic attachment off: a manager that draws with a camera of its own keeps it.
  VelkDataInst::_bAutoAttachCamera = false;
  _sCamera own;
  cameraManager_->attachCamera(&own);
  Bytes second = kitpack_test::pack({{kitpack_test::cameraStream(1, "later"), 1}});
  attach(second);
  EXPECT_NE(inst_->GetResourcePtr(0), nullptr);
  EXPECT_EQ(cameraManager_->getAttachedCamera(), &own);
}

TEST_F(VelkResource, AModelParkedUntilItsTextureDatabaseArrives) {
  using scenedb_test::add;
  _sSceneDatabase* partner = scenedb_test::database("partner");
  _sSerial::_sTexture* shared = scenedb_test::texture("shared", "shared.dds");
  add(partner, shared);
  Bytes partnerBytes = scenedb_test::imageWith(partner, {{shared, "shared", nullptr}});
  _sSceneDatabase* user = scenedb_test::database("user");
  user->addTexture(shared);
  user->createShapeHeader(1);
  Bytes userBytes = scenedb_test::imageWith(user, {{shared, "shared", "partner"}});
  partner->unlink();
  user->unlink();

  Bytes p = kitpack_test::pack({{userBytes, 1}, {partnerBytes, 2}});
  // Attach the user alone first: it is parked and has its model at once.
  Bytes userOnly = kitpack_test::pack({{userBytes, 1}, {{}, 2, true}});
  VelkDataInst* inst = attach(userOnly);
  ASSERT_EQ(inst->GetResourceType(0), kVelkResourceModel);
  _sSceneDatabase* waiting = static_cast<XolModel*>(inst->GetResourcePtr(0))->_pDatabase;
  EXPECT_FALSE(waiting->isDependencyComplete());
  ASSERT_EQ(XolEnv::g_pSceneDatabaseMap->size(), 1u);
  EXPECT_EQ(XolEnv::g_pSceneDatabaseMap->begin()->first, waiting);
  // The same pack attached again fills only the empty slot: the texture database's
  // registration completes the parked one.
  EXPECT_EQ(inst->AttachResource(chunk(p), size(p), 0), 2u);
  EXPECT_EQ(static_cast<XolModel*>(inst->GetResourcePtr(0))->_pDatabase, waiting) << "slot 0 was not refilled";
  EXPECT_EQ(inst->_pAttachNo[0], 1u);
  EXPECT_EQ(inst->_pAttachNo[1], 2u);
  EXPECT_EQ(inst->GetResourceType(1), kVelkResourceTexture);
  EXPECT_TRUE(waiting->isDependencyComplete());
  EXPECT_TRUE(XolEnv::g_pSceneDatabaseMap->empty());
}

TEST_F(VelkResource, OverwritesByVirtualId) {
  Bytes p = kitpack_test::pack({{kitpack_test::textureStream("a"), 7},
                                {kitpack_test::textureStream("b"), 7},
                                {kitpack_test::textureStream("c"), 8}});
  VelkDataInst* inst = attach(p);
  void* b = inst->GetResourcePtr(1);
  Bytes replacement = kitpack_test::modelStream("new");
  // The stream form rebuilds the lowest slot of the id only.
  EXPECT_EQ(inst->OverwriteResource(chunk(replacement), size(replacement), 7, 0), 1);
  EXPECT_EQ(inst->GetResourceType(0), kVelkResourceModel);
  EXPECT_STREQ(static_cast<XolModel*>(inst->GetResourcePtr(0))->_pDatabase->getName(), "new");
  EXPECT_EQ(inst->GetResourcePtr(1), b);
  EXPECT_EQ(inst->OverwriteResource(chunk(replacement), size(replacement), 9, 0), 0) << "no slot of that id";
  EXPECT_EQ(inst->OverwriteResource(chunk(replacement), size(replacement), -1, 0), 0);
  EXPECT_EQ(inst->OverwriteResource(chunk(replacement), size(replacement), 0xFFFFFFFFl, 0), 0);
  EXPECT_EQ(inst->OverwriteResource(nullptr, 0, 7, 0), 0);

  // The object form replaces both; the caller keeps an object it did not hand over.
  XolMotion callers(nullptr);
  EXPECT_EQ(inst->OverwriteResourceInstance(&callers, kVelkResourceMotion, 7, 0, 0), 1);
  EXPECT_EQ(inst->GetResourcePtr(0), &callers);
  EXPECT_EQ(inst->GetResourcePtr(1), &callers);
  EXPECT_EQ(inst->_pResourceFlag[0] & 1, 1);
  EXPECT_TRUE(isListed(b, kVelkResourceTexture)) << "the replaced objects are released";
  EXPECT_EQ(inst->OverwriteResourceInstance(&callers, kVelkResourceMotion, -1, 0, 0), 0);
  EXPECT_EQ(inst->OverwriteResourceInstance(&callers, kVelkResourceMotion, 3, 0, 0), 0);
  EXPECT_EQ(inst->OverwriteResourceInstance(nullptr, kVelkResourceMotion, 7, 0, 0), 0);

  // The database form: one new model in both slots, released once; the caller's motion is
  // not released.
  _sSceneDatabase* model = scenedb_test::database("placed");
  model->createShapeHeader(1);
  EXPECT_EQ(inst->OverwriteResourceInstance(model, 7, true, false), 1);
  void* placed = inst->GetResourcePtr(0);
  EXPECT_EQ(inst->GetResourcePtr(1), placed);
  EXPECT_EQ(inst->GetResourceType(1), kVelkResourceModel);
  EXPECT_FALSE(isListed(&callers, kVelkResourceMotion));
  inst->_detachResource(0);
  EXPECT_FALSE(isListed(placed, kVelkResourceModel)) << "slot 1 still holds it";
  inst->_detachResource(1);
  EXPECT_TRUE(isListed(placed, kVelkResourceModel));
  XolContainer::DeleteAll();
  EXPECT_EQ(g_destroyed, 4) << "a, b, the first replacement and the placed model's database, each once";
  g_destroyed = 0;
  // A database no slot takes: its new object is deleted at once (the database with it, when
  // owned).
  _sSceneDatabase* lone = scenedb_test::database("lone");
  EXPECT_EQ(inst->OverwriteResourceInstance(lone, 42, false, false), 0);
  EXPECT_EQ(g_destroyed, 0);
  EXPECT_STREQ(lone->getName(), "lone") << "not owned: still the caller's";
  lone->unlink();
  EXPECT_EQ(inst->OverwriteResourceInstance(static_cast<_sSceneDatabase*>(nullptr), 8, true, false), 0);
}

TEST_F(VelkResource, DetachByAttachNumber) {
  Bytes first = kitpack_test::pack({{kitpack_test::textureStream("a"), 1}, {{}, 2, true}});
  Bytes second = kitpack_test::pack({{kitpack_test::textureStream("b"), 1}, {kitpack_test::textureStream("c"), 2}});
  VelkDataInst* inst = attach(first);
  void* a = inst->GetResourcePtr(0);
  EXPECT_EQ(inst->AttachResource(chunk(second), size(second), 0), 2u);
  EXPECT_EQ(inst->GetResourcePtr(0), a) << "a filled slot is never refilled";
  EXPECT_NE(inst->GetResourcePtr(1), nullptr);
  EXPECT_EQ(inst->DetachResource(2, 0), 1);
  EXPECT_EQ(inst->GetResourcePtr(0), a) << "the first attach's slot stays";
  EXPECT_EQ(inst->GetResourcePtr(1), nullptr);
  EXPECT_EQ(inst->DetachResource(5, 0), 1) << "no slot of that number";
  EXPECT_EQ(inst->GetResourcePtr(0), a);
  EXPECT_EQ(inst->AttachResource(chunk(second), size(second), 0), 3u);
  EXPECT_EQ(inst->_pAttachNo[1], 3u) << "the detached slot filled again";
  EXPECT_EQ(inst->DetachResource(1, 0), 1);
  EXPECT_EQ(inst->GetResourcePtr(0), nullptr);
  EXPECT_NE(inst->GetResourcePtr(1), nullptr);
}

TEST_F(VelkResource, PacksAfterTheFirstUseItsTables) {
  // The first pack has no entries: no slots, every overwrite fails, later packs attach nothing.
  Bytes empty = kitpack_test::pack({});
  VelkDataInst* inst = attach(empty);
  EXPECT_EQ(inst->_resourceNum, 0u);
  EXPECT_NE(inst->_ppResource, nullptr);
  Bytes one = kitpack_test::pack({{kitpack_test::textureStream("a"), 1}});
  EXPECT_EQ(inst->AttachResource(chunk(one), size(one), 0), 2u);
  EXPECT_EQ(inst->_resourceNum, 0u);
  EXPECT_EQ(inst->GetResourcePtr(0), nullptr);
  EXPECT_EQ(inst->OverwriteResource(chunk(one), size(one), 1, 0), 0);
  XolMotion m(nullptr);
  EXPECT_EQ(inst->OverwriteResourceInstance(&m, kVelkResourceMotion, 1, 0, 0), 0);

  // A later pack with more entries than the first: only the first slots are attached, nothing
  // is written past the tables.
  Bytes two = kitpack_test::pack({{{}, 1, true}, {kitpack_test::textureStream("b"), 2}});
  Bytes four = kitpack_test::pack({{kitpack_test::textureStream("c"), 3},
                                   {kitpack_test::textureStream("d"), 4},
                                   {kitpack_test::textureStream("e"), 5},
                                   {kitpack_test::textureStream("f"), 6}});
  inst = attach(two);
  EXPECT_EQ(inst->AttachResource(chunk(four), size(four), 0), 2u);
  EXPECT_EQ(inst->_resourceNum, 2u);
  EXPECT_STREQ(static_cast<XolTexture*>(inst->GetResourcePtr(0))->_pDatabase->getName(), "c");
  EXPECT_STREQ(static_cast<XolTexture*>(inst->GetResourcePtr(1))->_pDatabase->getName(), "b");
  EXPECT_EQ(inst->_pVirtualId[0], 3);
  EXPECT_EQ(inst->_pVirtualId[1], 2) << "a filled slot keeps its id";
  EXPECT_EQ(inst->GetResourcePtr(2), nullptr);
}

TEST_F(VelkResource, SlotNumbersOfAllBitsAndPastTheTable) {
  Bytes p = kitpack_test::pack({{kitpack_test::textureStream("a"), 1}});
  VelkDataInst* inst = attach(p);
  EXPECT_NE(inst->GetResourcePtr(0), nullptr);
  EXPECT_EQ(inst->GetResourcePtr(static_cast<unsigned long>(-1)), nullptr);
  EXPECT_EQ(inst->GetResourcePtr(0xFFFFFFFFul), nullptr);
  EXPECT_EQ(inst->GetResourcePtr(1), nullptr);
  EXPECT_EQ(inst->GetResourcePtr(0x100000000ul), inst->GetResourcePtr(0)) << "the low 32 bits count";
  EXPECT_EQ(inst->GetResourceType(1), 0u);
  inst->_detachResource(1);
  inst->_detachResource(static_cast<unsigned long>(-1));
  EXPECT_NE(inst->GetResourcePtr(0), nullptr);
}

// A leaf control of the kind with list 1 to 4 given by slot numbers.
velkwriter::LeafControl leaf(uint32_t kind, std::vector<std::vector<int32_t>> lists) {
  velkwriter::LeafControl l;
  l.resourceType = kind;
  lists.resize(4);
  std::vector<velkwriter::ResourceRef>* targets[4] = {&l.resources, &l.motions, &l.morphMotions, &l.textures};
  for (int k = 0; k < 4; ++k) {
    for (int32_t slot : lists[k]) targets[k]->push_back(velkwriter::ResourceRef{slot});
  }
  return l;
}

TEST_F(VelkResource, ResourcesOfALeafByItsKind) {
  struct Case {
    const char* what;
    velkwriter::LeafControl leaf;
    int attached;
    int inError;
  };
  // Slots 0 and 1 filled, 2 empty.
  const std::vector<Case> cases = {
      {"kind 0 without resources", leaf(0, {}), 1, 1},
      {"kind 0 with all four lists filled", leaf(0, {{0}, {1}, {0, 1}, {1}}), 1, 0},
      {"kind 0 with an empty slot in list 4", leaf(0, {{0}, {1}, {}, {2}}), 0, 0},
      {"kind 0 with -1 in list 3", leaf(0, {{}, {}, {-1}, {}}), 0, 0},
      {"kind 2", leaf(2, {}), 0, 0},
      {"kind 1", leaf(1, {{0}}), 0, 0},
      {"kind 3", leaf(3, {}), 0, 0},
      {"kind 4, lists 1 and 2 filled, 3 and 4 not looked at", leaf(4, {{0}, {1}, {2}, {-1}}), 1, 0},
      {"kind 7 with an empty slot in list 2", leaf(7, {{0}, {2}}), 0, 0},
      {"kind 8, list 1 filled", leaf(8, {{0}, {2}}), 1, 0},
      {"kind 8 naming a slot past the table", leaf(8, {{5}}), 0, 0},
      {"kind 9 with an empty slot", leaf(9, {{1, 2}}), 0, 0},
      {"kind 9 without resources", leaf(9, {}), 1, 1},
      {"kind 10", leaf(10, {}), 0, 0},
  };
  std::vector<velkwriter::LeafControl> leaves;
  for (const Case& c : cases) leaves.push_back(c.leaf);
  trunk_ = kitpack_test::trunkWith(leaves);
  Bytes p = kitpack_test::pack({{kitpack_test::textureStream("a"), 1},
                                {kitpack_test::textureStream("b"), 2},
                                {{}, 3, true}});
  VelkDataInst* inst = attach(p);
  ASSERT_EQ(inst->SetCurrentBranchData(0), 1);
  for (uint32_t i = 0; i < cases.size(); ++i) {
    ASSERT_EQ(inst->SetCurrentLeafData(i), 1);
    EXPECT_EQ(inst->CheckVirtualResourceAttached(inst->_pLeafControl), cases[i].attached) << cases[i].what;
  }
  // In error every leaf with resources fails.
  inst->_flags |= kVelkFlagError;
  for (uint32_t i = 0; i < cases.size(); ++i) {
    ASSERT_EQ(inst->SetCurrentLeafData(i), 1);
    EXPECT_EQ(inst->CheckVirtualResourceAttached(inst->_pLeafControl), cases[i].inError) << cases[i].what;
  }
  inst->_flags &= ~kVelkFlagError;
  EXPECT_EQ(inst->CheckVirtualResourceAttached(_velqLeafControl()), 0);
}

// An instance whose second entry's object reports that it failed to build.
class FailingInstance : public VelkDataInst {
public:
  using VelkDataInst::VelkDataInst;
  void _attachResource(QetChunk* image, uint32_t bytes, unsigned long slot, unsigned long user) override {
    VelkDataInst::_attachResource(image, bytes, slot, user);
    if (slot != 1 || _ppResource[1] == nullptr) return;
    VelkResourceContainer(_ppResource[1], _pResourceType[1])->_uReserved[0] |= kVelkFlagError;
    _checkResourceError(1);
  }
};

TEST_F(VelkResource, ErrorStatesAndWhatTheyRelease) {
  VelkDataInst* inst = instance();
  inst_ = inst;
  EXPECT_EQ(inst->AttachResource(nullptr, 0, 0), 0u);
  EXPECT_EQ(inst->_state, 2u);
  EXPECT_NE(inst->_flags & kVelkFlagError, 0u);
  Bytes p = kitpack_test::pack({{kitpack_test::textureStream("a"), 1},
                                {kitpack_test::textureStream("b"), 2},
                                {kitpack_test::textureStream("c"), 3}});
  EXPECT_EQ(inst->AttachResource(chunk(p), size(p), 0), 1u) << "the attach number counts only given packs";
  EXPECT_EQ(inst->_state, 1u);
  EXPECT_EQ(inst->_flags & kVelkFlagError, 0u) << "each attach clears the error";
  EXPECT_NE(inst->GetResourcePtr(2), nullptr);

  // An object that failed stops the attach: later entries are not built, their ids are read.
  delete inst_;
  Bytes again = p;
  auto* failing = new FailingInstance(chunk(trunk_), size(trunk_), false);
  inst_ = failing;
  EXPECT_EQ(failing->AttachResource(chunk(again), size(again), 0), 1u);
  EXPECT_EQ(failing->_state, 4u);
  EXPECT_NE(failing->_flags & kVelkFlagError, 0u);
  EXPECT_NE(failing->_ppResource[0], nullptr);
  EXPECT_NE(failing->_ppResource[1], nullptr);
  EXPECT_EQ(failing->_ppResource[2], nullptr);
  EXPECT_EQ(failing->_pVirtualId[2], 3);
  EXPECT_EQ(failing->GetResourcePtr(0), nullptr) << "no look-up answers in error";
  EXPECT_EQ(failing->OverwriteResource(chunk(again), size(again), 1, 0), 0);
  // In error a detach only empties its slot.
  void* zero = failing->_ppResource[0];
  failing->_detachResource(0);
  EXPECT_EQ(failing->_ppResource[0], nullptr);
  EXPECT_FALSE(isListed(zero, kVelkResourceTexture));
  delete static_cast<XolTexture*>(zero);  // left to its owner: here, the test
  // Destroying the instance in error still releases what its slots hold.
  void* one = failing->_ppResource[1];
  delete inst_;
  inst_ = nullptr;
  EXPECT_TRUE(isListed(one, kVelkResourceTexture));
}

TEST_F(VelkResource, LookUpsOutsideAnyInstance) {
  Bytes p = kitpack_test::pack({{kitpack_test::textStream("t"), 1},
                                {kitpack_test::textureStream("a"), 2},
                                {{}, 3, true}});
  EXPECT_EQ(VelkDataInst::getResourceNumber(p.data(), size(p)), 3u);
  kormelin::Object* text = VelkDataInst::getResource(p.data(), size(p), 0);
  ASSERT_NE(text, nullptr);
  EXPECT_NE(dastel_text_table_kormelin::DastelTextTable::dynamicCast(text), nullptr);
  text->unlink();
  kormelin::Object* db = VelkDataInst::getResource(p.data(), size(p), 1);
  _sSceneDatabase* scene = _sSceneDatabase::dynamicCast(db);
  ASSERT_NE(scene, nullptr);
  EXPECT_NE(scene->pSerializer, nullptr) << "read with a serializer it keeps";
  EXPECT_NE(scene->getID(), 0u) << "under a slot of the engine's table";
  scene->destroy();
  EXPECT_EQ(VelkDataInst::getResource(p.data(), size(p), 2), nullptr);
  EXPECT_EQ(VelkDataInst::getResource(p.data(), size(p), 3), nullptr);
  p[0] = 'X';
  EXPECT_EQ(kitpack_test::printed([&] { EXPECT_EQ(VelkDataInst::getResourceNumber(p.data(), size(p)), 0u); }),
            "[Velk][Err]VLRS is wrong.\n");
}

}  // namespace
