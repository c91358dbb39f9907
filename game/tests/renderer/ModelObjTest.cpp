// The front screens' simple model objects: the merge by fill type, the shared clones, the
// standalone matrix, names across initialize, and the easy object's loading through a
// resource storage (a real file, a missing one).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/system/System.h"
#include "files/FileManager.h"
#include "game/renderer/ModelObj.h"
#include "game/renderer/ResourceStorage.h"
#include "game/renderer/ShaderState.h"
#include "game/tests/renderer/RenderObjectSupport.h"
#include "game/util/JobThread.h"
#include "platform/ThreadPool.h"
#include "platform/tests/TempDir.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

using renderer_test::ShapeSpec;

// Small scene databases are built in memory, handed to the model objects, and the merged header,
// the cloned materials and the draw queue are then compared with the source shapes. A source
// material is the key to its clone, so the checks go from the source shape through the clone map
// to the merged shape. The loading tests add a thread pool, a file manager, a storage manager and
// a job thread, because a polled load advances only while these run. The queues outlast a draw, so
// a test that counts a second draw empties them first.
class SimpleModelObj : public renderer_test::RenderObjectFixture {
protected:
  std::vector<std::string> knownShaders() const override { return {"carDSC1GF", "crsDSC"}; }
};

TEST_F(SimpleModelObj, HeadersMergeIntoFillTypeParts) {
  // Fill types 0, 1 and 2 are counted below as opaque, alpha test and transparent. "o1" stands on
  // both headers to show that clones are shared across headers, not only within one.
  _sSerial::_sSceneDatabase* db = build({"first", "second"}, {{{"o1", 0, "crsDSC", "a_o1"}, {"o2", 0, "crsDSC", "a_o2"}, {"t", 2, "crsDSC", "a_t"}},
                                                              {{"o1", 0, "crsDSC", "b_o"}, {"p", 1, "crsDSC", "b_p"}}});
  // The two shapes cover -5 to -3 and 3 to 5 on x, so the merged box must run from -5 to 5: centre
  // 0, size 10.
  db->getShapeHeader(0)->getShape(0)->BSphere = {-4, 0, 0, 1};
  db->getShapeHeader(0)->getShape(0)->BBoxSize = {2, 2, 2};
  db->getShapeHeader(0)->getShape(0)->BBoxCenter = {-4, 0, 0};
  db->getShapeHeader(1)->getShape(1)->BSphere = {4, 0, 0, 1};
  db->getShapeHeader(1)->getShape(1)->BBoxSize = {2, 2, 2};
  db->getShapeHeader(1)->getShape(1)->BBoxCenter = {4, 0, 0};
  cModelObj object;
  ASSERT_TRUE(object.initialize(db, nullptr));
  ASSERT_TRUE(object.isInitialized());
  const _sSerial::_sShapeHeader* merged = object.getMergedHeader();
  ASSERT_EQ(merged->getShapeNumber(), 5);
  EXPECT_EQ(merged->opaqueShapeNumber, 3);
  EXPECT_EQ(merged->alphaTestShapeNumber, 1);
  EXPECT_EQ(merged->transparentShapeNumber, 1);
  const _sSerial::_sShapeHeader* a = db->getShapeHeader(0);
  const _sSerial::_sShapeHeader* b = db->getShapeHeader(1);
  // Fill type comes before header order: the three opaque shapes, then the alpha-tested one of b,
  // then the transparent one of a, although a lists it before anything of b.
  const _sSerial::_sShape* expected[] = {a->getShape(0), a->getShape(1), b->getShape(0), b->getShape(1), a->getShape(2)};
  cClonedResource* clones = object.getClonedResource();
  for (int32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // at() throws when a source material has no clone, so a missing entry fails here too.
    EXPECT_EQ(merged->getShape(i)->state, clones->getMaterialMap().at(expected[i]->state));
    // The display list is carried over as it is; only the material is replaced by a clone.
    EXPECT_EQ(merged->getShape(i)->displayList, expected[i]->displayList);
  }
  // "o1" on both headers: one clone; four materials, four clones, each attached.
  EXPECT_EQ(merged->getShape(0)->state, merged->getShape(2)->state);
  EXPECT_EQ(clones->getMaterialMap().size(), 4u);
  for (const auto& [material, clone] : clones->getMaterialMap()) {
    EXPECT_NE(clone, material);
    EXPECT_NE(cShaderState::getShaderState(clone), nullptr);
  }
  // The bounds span both far shapes.
  EXPECT_FLOAT_EQ(merged->BBoxCenter.x, 0);
  EXPECT_FLOAT_EQ(merged->BBoxSize.x, 10);
  // The radius is checked only from below, with a little room for rounding: a looser sphere is
  // fine, one that cuts off a far shape is not.
  EXPECT_GE(merged->BSphere.w, 5.0f - 1e-4f);
  // A plain object leaves the matrix to the caller.
  EXPECT_EQ(object.getWorldMatrix(), nullptr);
  _sSerial::_sMatrix34 placed = _sSerial::_sMatrix34::unit;
  // The object keeps the address, not the values, so the matrix must live as long as the object
  // may use it.
  object.entryWorldMatrix(&placed);
  EXPECT_EQ(object.getWorldMatrix(), &placed);
  object.draw(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN));
  // Five shapes from two headers go into the queue as one model.
  EXPECT_EQ(queuedModels(cRenderer::kSCENE_MANAGER_ID_MAIN), std::vector<_sModel*>{object.getModel()});
  object.destroy();
  EXPECT_FALSE(object.isInitialized());
  // The first draw's entry is still queued; without this the count below could not be zero.
  clearQueues();
  object.draw(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN));
  EXPECT_EQ(queued(cRenderer::kSCENE_MANAGER_ID_MAIN), 0u);
  EXPECT_EQ(object.getWorldMatrix(), nullptr);
}

TEST_F(SimpleModelObj, ClonesAreMadeOnceAndEmptyInputStillMakesAModel) {
  _sSerial::_sSceneDatabase* db = build({"a"}, {{{"m", 0, "crsDSC"}}});
  cClonedResource clones;
  _sSerial::_sState* clone = clones.clone(db->getState(0));
  // The map is asked first, so a second call for the same source gives back the first clone.
  EXPECT_EQ(clones.clone(db->getState(0)), clone);
  EXPECT_EQ(clones.clone(nullptr), nullptr);
  // Still one entry: neither the repeated call nor the null one added any.
  EXPECT_EQ(clones.getMaterialMap().size(), 1u);
  clones.destroy();
  EXPECT_TRUE(clones.getMaterialMap().empty());

  cModelObj empty;
  // True does not mean there is something to draw: no headers at all still give a model, with zero
  // shapes.
  EXPECT_TRUE(empty.initialize(std::vector<_sSerial::_sShapeHeader*>{}, nullptr));
  EXPECT_TRUE(empty.isInitialized());
  EXPECT_EQ(empty.getMergedHeader()->getShapeNumber(), 0);
  EXPECT_TRUE(empty.initialize(db->getShapeHeader(0), nullptr));  // a second initialize replaces the first
  EXPECT_EQ(empty.getMergedHeader()->getShapeNumber(), 1);
}

TEST_F(SimpleModelObj, StandaloneObjectsOwnTheirMatrixAndNamesFollowInitialize) {
  _sSerial::_sSceneDatabase* db = build({"globe"}, {{{"m", 0, "crsDSC"}}});
  cStandaloneModelObj object;
  object.setName("before");
  object.initialize(db, nullptr);
  // Initialize clears the name, so a name has to be set after it.
  EXPECT_STREQ(object.getName(), "");
  object.setName("after");
  EXPECT_STREQ(object.getName(), "after");
  EXPECT_EQ(object.getWorldMatrix(), &object.getOwnWorldMatrix());
  // Compared byte by byte, so the matrix must be exactly the unit one.
  EXPECT_EQ(0, std::memcmp(object.getWorldMatrix(), &_sSerial::_sMatrix34::unit, sizeof(_sSerial::_sMatrix34)));
}

// The easy object over the file manager and job thread the resource storage reads with.
class SimpleModelObjLoading : public SimpleModelObj {
protected:
  // Each service is started after those it needs: the file manager takes the pool, so the pool
  // comes first.
  void SetUp() override {
    SimpleModelObj::SetUp();
    ASSERT_TRUE(pool_.initialize(1, 0));
    ASSERT_NE(gorlan::FileManager::create(&pool_, 0, nullptr), nullptr);
    cResourceStorageManager::initialize();
    jobs_ = std::make_unique<cJobThread>();
    jobs_->initialize(1);
    // The static pointer only borrows the thread that jobs_ owns, so TearDown clears it before the
    // thread goes.
    cJobThread::_pInstance = jobs_.get();
    _sSerial::_sSceneDatabase* quad = mkscenedb::makeQuad(false);
    quad->setPlatform(2);
    // A shader the fixture knows, set before the write so that the file carries it.
    quad->getState(0)->shaderName.set("crsDSC");
    path_ = dir_.file("quad.zfo");
    ASSERT_TRUE(_sSerial::_sSceneDatabase::write(quad, path_.c_str()));
    quad->unlink();
  }
  void TearDown() override {
    cResourceStorageManager::terminate();
    cJobThread::_pInstance = nullptr;
    jobs_.reset();
    gorlan::FileManager::destroy();
    pool_.terminate();
    SimpleModelObj::TearDown();
  }
  // Frames of polling until the object stops loading; the last poll's answer.
  bool poll(cEasyModelObj& object) {
    bool result = object.pollLoading();
    // Ends on success, on failure or after 20000 rounds, which is at least one second of 50
    // microsecond sleeps. A load that never ends still returns true, so callers check
    // isInitialized as well.
    for (int i = 0; i < 20000 && object.isLoading() && result; ++i) {
      // No frame loop runs here, so the file manager is given its turn by hand between polls.
      gorlan::FileManager::_pInstance->execute();
      result = object.pollLoading();
      if (object.isLoading()) usleep(50);
    }
    return result;
  }

  const vantortest::TempDir dir_{"easy-model-"};
  tavlo::ThreadPool pool_;
  std::unique_ptr<cJobThread> jobs_;
  std::string path_;
};

TEST_F(SimpleModelObjLoading, LoadsByPollingOrAtOnce) {
  cEasyModelObj object;
  EXPECT_FALSE(object.pollLoading());  // nothing started
  const tShaderOptions wet = {{259u, 1u}};
  // With false the load is only started, and true says no more than that; a missing file gets the
  // same answer.
  ASSERT_TRUE(object.initialize(path_.c_str(), false, &wet));
  EXPECT_TRUE(object.isLoading());
  EXPECT_TRUE(poll(object));
  ASSERT_TRUE(object.isInitialized());
  EXPECT_FALSE(object.isLoading());
  EXPECT_EQ(object.getWorldMatrix(), &object.getOwnWorldMatrix());
  // Built on the storage's database. Without graphics its header is never prepared, so its
  // fill-type counts (what the merge goes by) are those of the loaded header as it stands.
  _sSerial::_sSceneDatabase* loaded = object.getStorage()->getSceneDatabaseByIndex(0);
  ASSERT_NE(loaded, nullptr);
  const _sSerial::_sShapeHeader* source = loaded->getShapeHeader(0);
  EXPECT_EQ(object.getMergedHeader()->getShapeNumber(),
            source->opaqueShapeNumber + source->alphaTestShapeNumber + source->transparentShapeNumber);
  // A finished object keeps answering true, so polling on after the end does no harm.
  EXPECT_TRUE(object.pollLoading());

  cEasyModelObj immediate;
  ASSERT_TRUE(immediate.initialize(path_.c_str(), true, nullptr));
  EXPECT_TRUE(immediate.isInitialized());
  EXPECT_TRUE(immediate.pollLoading());
  immediate.destroy();
  EXPECT_EQ(immediate.getStorage(), nullptr);
  // Destroy brings back the answer of an object that never started.
  EXPECT_FALSE(immediate.pollLoading());
}

TEST_F(SimpleModelObjLoading, AMissingFileFailsAndKeepsTheStorage) {
  cEasyModelObj object;
  ASSERT_TRUE(object.initialize(dir_.file("missing.zfo").c_str(), false, nullptr));
  // The failure shows up in polling, not in initialize, so a caller must look at the poll's
  // answer.
  EXPECT_FALSE(poll(object));
  EXPECT_FALSE(object.isInitialized());
  // A failed object still holds its storage until destroy is called.
  EXPECT_NE(object.getStorage(), nullptr);
  object.destroy();
  EXPECT_EQ(object.getStorage(), nullptr);
}

}  // namespace
