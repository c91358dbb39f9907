// The model sets and the modules that draw models: a set's models and their colour, blend,
// sort group and car-shader tint, which models it queues, the array's current set, the model
// container's release, the model module's tint and world matrix, and the blend module's
// opacity by its block or its sender, its effect colour, its placement and its model kept
// until the packets it queued have run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_model.h"
#include "game/renderer/ModelObject.h"
#include "game/tests/vostmodules/VelmDrawSupport.h"
#include "game/vostmodules/MomModel.h"
#include "game/vostmodules/MomModelArray.h"
#include "game/vostmodules/VyntModel.h"
#include "game/vostmodules/velm_blend_draw.h"
#include "game/vostmodules/velm_vynt_draw.h"
#include "kit2d/render/xol_object3d.h"

namespace {

using namespace velmdraw_test;

// Drives the model sets and the two modules that draw models, and reads the outcome back from the
// scene packets. Some tests build a set from shapes_, the database in pack slot 1, and call
// draw(main_) themselves; others start a trunk and let frame(t) run and draw its modules. Both
// kinds end at queued() or models(), which look into manager 10 unless a test makes another. The
// packets hold pointers to models, so several tests turn on how long a model lives after its set
// or module has gone. The framework's SetUp comes first because the manager and the pack are made
// with its helpers.
class VelmDrawModel : public VelmDrawFramework {
protected:
  void SetUp() override {
    VelmDrawFramework::SetUp();
    main_ = manager(10, &camera_);
    // A trunk without leaves is enough here, as the direct tests want just the pack's resources.
    inst_ = load(trunkOf({}));
    shapes_ = static_cast<XolModel*>(inst_->GetResourcePtr(1))->_pDatabase;
  }
  // The distinct models a manager queued.
  static std::set<const _sModel*> queued(const _sSceneManager* m) {
    // A set folds repeated packets of one model into one entry, so its size counts models, however
    // many packets each queued.
    std::set<const _sModel*> out;
    for (const scenePacket* p : models(m)) out.insert(p->pModel);
    return out;
  }
  // Searches the user parameters of shape 0's state and gives null when none has the name, so
  // callers assert before they read. The pointer leads into the state's own array and is not a
  // copy.
  static const _sSerial::_sParameter* tint(const _sModel* model) {
    const _sSerial::_sState* state = model->getShapeHeader()->getShape(0)->getState();
    for (int32_t i = 0; i < state->userParameter._size; ++i) {
      if (std::strcmp(state->userParameter._pData[i].getName(), "zuvoSA_color") == 0) return &state->userParameter._pData[i];
    }
    return nullptr;
  }

  // The manager gets this camera's address in SetUp, so a test can still move the camera
  // afterwards, before the frame that reads it.
  _sCamera camera_;
  _sCamera second_;
  _sSceneManager* main_ = nullptr;
  VelkDataInst* inst_ = nullptr;
  // Borrowed from the pack's model resource. Tests leave it linked, unlike a database they make
  // themselves.
  _sSerial::_sSceneDatabase* shapes_ = nullptr;
};

TEST_F(VelmDrawModel, ASetHoldsOneModelPerShapeHeaderOnItsWorldMatrix) {
  cMomModel set;
  // The constructor is what counts a draw object; the set has no models yet.
  EXPECT_EQ(space_.drawObjects, 1);
  set.initialize(shapes_);
  ASSERT_EQ(set.models.size(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(set.models[i]->getShapeHeader(), shapes_->getShapeHeader(static_cast<int32_t>(i)));
    EXPECT_EQ(set.models[i]->getWorldMatrix(), &set.mtxWorld);
  }
  // Written through the set and read through its last model: the models share the set's matrix by
  // address, so moving a set needs no walk over them.
  set.mtxWorld.m[0][3] = 12.0f;
  EXPECT_FLOAT_EQ(set.models[2]->getWorldMatrix()->m[0][3], 12.0f);
  set.draw(main_);
  EXPECT_EQ(queued(main_).size(), 3u);
}

// Initializing a set also changes the database it is given: a state whose name has no text gets
// the default name and blend 0, 4, 5, while a named state keeps its own values.
TEST_F(VelmDrawModel, AStateWithAnEmptyNameGetsTheDefaultMaterial) {
  _sSerial::_sSceneDatabase* db = scenedb_test::database("states");
  db->createState(2);
  _sSerial::_sState* empty = db->getState(0);
  // One character gives the name a buffer and a length, so the next line can blank the text alone.
  // A test of the length would take this name for a filled one.
  empty->shaderName.set("x");
  empty->shaderName._pData[0] = '\0';  // a length, but no character
  // All three values differ from the defaults expected below, so each field shows that it was
  // rewritten.
  empty->blendMode = 2;
  empty->blendSrc = 1;
  empty->blendDst = 1;
  _sSerial::_sState* named = db->getState(1);
  named->shaderName.set("car_body");
  named->blendMode = 2;
  cMomModel set;
  set.initialize(db);
  EXPECT_STREQ(empty->shaderName.getText(), "cstmPT_A");
  EXPECT_EQ(empty->blendMode, 0);
  EXPECT_EQ(empty->blendSrc, 4);
  EXPECT_EQ(empty->blendDst, 5);
  EXPECT_STREQ(named->shaderName.getText(), "car_body");
  EXPECT_EQ(named->blendMode, 2);
  EXPECT_TRUE(set.models.empty()) << "no shape header, no model";
  set.draw(main_);
  EXPECT_TRUE(queued(main_).empty());
  // The test made this database, so it must also release it. The set has no model that could still
  // point into it.
  db->unlink();
}

TEST_F(VelmDrawModel, ColourAlphaSwitchesForcedAlphaAndOpacity) {
  cMomModel set;
  set.initialize(shapes_);
  // The word holds alpha, red, green and blue from the top byte down. 0x80 is 128, which gives an
  // opacity of 128 / 255, about 0.502, and 0x102030 is left as the filter colour.
  set.setColor(_sSerial::_sColor8{0x80102030u});
  for (const _sModel* m : set.models) {
    EXPECT_NE(m->getFlags() & _sModel::kFLAG_FILTER_COLOR, 0u);
    EXPECT_NE(m->getFlags() & _sModel::kFLAG_FORCED_ALPHA, 0u);
    // The mask drops the top byte, so the test leaves open what the filter colour keeps there.
    EXPECT_EQ(m->getFilterColor().ulColor & 0x00FFFFFFu, 0x102030u);
    EXPECT_NEAR(m->getTransparency(), 128.0f / 255.0f, 1e-6);
  }
  // Called on the same set on purpose: the flag is on from the first colour, so this shows that it
  // is cleared and not merely left unset.
  set.setColor(_sSerial::_sColor8{0xFF405060u});
  for (const _sModel* m : set.models) {
    EXPECT_EQ(m->getFlags() & _sModel::kFLAG_FORCED_ALPHA, 0u) << "alpha 255 switches forced alpha off again";
    EXPECT_EQ(m->getFilterColor().ulColor & 0x00FFFFFFu, 0x405060u);
  }
}

TEST_F(VelmDrawModel, ATransparentModelIsNotQueuedAndAnIndexPastTheSetQueuesNothing) {
  cMomModel set;
  set.initialize(shapes_);
  // With an opacity of 0 the model is passed over when the whole set is drawn, but not when it is
  // asked for by its index.
  set.models[1]->setTransparency(0.0f);
  set.draw(main_);
  const std::set<const _sModel*> all = queued(main_);
  EXPECT_EQ(all.size(), 2u);
  EXPECT_EQ(all.count(set.models[1]), 0u);
  // A new frame drops the packets of the earlier draw; without it the exact comparison below would
  // also find models 0 and 2.
  beginFrame();
  set.draw(main_, 1);
  EXPECT_EQ(queued(main_), std::set<const _sModel*>{set.models[1]}) << "one index queues its model, opacity or not";
  beginFrame();
  // The set has indices 0 to 2, so 3 is the first one past it, and 65535 is the largest a 16-bit
  // index can hold.
  set.draw(main_, 3);
  set.draw(main_, 65535);
  EXPECT_TRUE(queued(main_).empty());
}

TEST_F(VelmDrawModel, BlendSortGroupAndCarShaderTintReachEveryModel) {
  cMomModel set;
  set.initialize(shapes_);
  set.setBlendMode(1, 4, 2);
  set.setSortGroup(700);
  // Unlike the filter colour, this goes into a shader parameter as four floats: red 0xFF gives
  // 1.0, green 0, blue 0x33 is 51 / 255 = 0.2 and alpha 0x80 is about 0.502.
  set.setCarShColor(_sSerial::_sColor8{0x80FF0033u});
  for (const _sModel* m : set.models) {
    EXPECT_NE(m->getFlags() & _sModel::kFLAG_FORCED_BLEND, 0u);
    // No setColor ran on this set, so forced alpha was switched on by one of the setters above.
    EXPECT_NE(m->getFlags() & _sModel::kFLAG_FORCED_ALPHA, 0u);
    EXPECT_EQ(static_cast<int>(m->getBlendMode()), 1);
    EXPECT_EQ(static_cast<int>(m->getBlendFactorSrc()), 4);
    EXPECT_EQ(static_cast<int>(m->getBlendFactorDst()), 2);
    EXPECT_EQ(m->getSortGroup(), 700);
    const _sSerial::_sParameter* p = tint(m);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->getValue().getColor().x, 1.0f);
    EXPECT_FLOAT_EQ(p->getValue().getColor().y, 0.0f);
    EXPECT_FLOAT_EQ(p->getValue().getColor().z, 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(p->getValue().getColor().w, 0x80 / 255.0f);
  }
}

TEST_F(VelmDrawModel, ADestroyedSetGoesOneFrameLater) {
  // Made with new because destroy() leaves the deleting to the kit's DeleteCheck; the sets on the
  // stack in the other tests are not destroyed this way.
  auto* set = new cMomModel();
  set->initialize(shapes_);
  set->draw(main_);
  set->destroy();
  XolContainer::DeleteCheck();
  EXPECT_EQ(space_.drawObjects, 1) << "it survives the frame it was destroyed in";
  // The packet still points at the set's model, which is why the first DeleteCheck must not free
  // it.
  EXPECT_EQ(models(main_).front()->pModel->getShapeHeader(), shapes_->getShapeHeader(0));
  XolContainer::DeleteCheck();
  EXPECT_EQ(space_.drawObjects, 0);
}

TEST_F(VelmDrawModel, AnArrayAppendsSetsAndAddressesItsCurrentOne) {
  cMomModelArray array;
  // An array without sets has a current index but nothing behind it, so the answer is null.
  EXPECT_EQ(array.getCurrentModel(), nullptr);
  array.initialize(shapes_, 2);
  // The second call adds one set to the two already there, 2 + 1 = 3, and does not start the list
  // again.
  array.initialize(shapes_, 1);
  ASSERT_EQ(array.models.size(), 3u) << "existing sets stay";
  EXPECT_EQ(array.pDatabase, shapes_);
  EXPECT_EQ(space_.drawObjects, 3);
  EXPECT_EQ(array.getCurrentModel(), array.models[0]) << "the current set starts at 0";
  array.setCurrentModel(2);
  EXPECT_EQ(array.getCurrentModel(), array.models[2]);
  // An index past the end is accepted here and shows up as null in getCurrentModel, so callers
  // must check the pointer.
  array.setCurrentModel(3);
  EXPECT_EQ(array.getCurrentModel(), nullptr);
  // The array forgets its sets and its database at once, while the sets themselves last until the
  // second DeleteCheck.
  array.destroy();
  EXPECT_TRUE(array.models.empty());
  EXPECT_EQ(array.pDatabase, nullptr);
  XolContainer::DeleteCheck();
  XolContainer::DeleteCheck();
  EXPECT_EQ(space_.drawObjects, 0);
}

// Logs into a vector it doesn't own, because the object is already deleted when the test reads the
// log.
class RecordingModelObject : public cModelObject {
public:
  explicit RecordingModelObject(std::vector<std::string>* log) : log_(log) {}
  ~RecordingModelObject() override { log_->push_back("deleted"); }
  // Logs in place of the base's work, so the log shows in which order the container calls destroy
  // and deletes.
  void destroy() override { log_->push_back("destroy"); }

private:
  std::vector<std::string>* log_;
};

TEST_F(VelmDrawModel, TheModelContainerReleasesItsObjectWhenTheKitDeletesIt) {
  std::vector<std::string> log;
  // The container owns the objects it is given. A replaced object goes at once, but the last one
  // shares the container's delay: the log stays at two entries after the first DeleteCheck and has
  // four after the second.
  auto* container = new cVyntModel();
  container->initialize(new RecordingModelObject(&log));
  container->initialize(new RecordingModelObject(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"destroy", "deleted"})) << "a second object releases the first";
  container->destroy();
  XolContainer::DeleteCheck();
  EXPECT_EQ(log.size(), 2u);
  XolContainer::DeleteCheck();
  EXPECT_EQ(log, (std::vector<std::string>{"destroy", "deleted", "destroy", "deleted"}));
}

TEST_F(VelmDrawModel, TheModelModuleTintsItsModelsAndFollowsTheLeaf) {
  VyntDrawParam p;
  p.drawSwitch = 1;
  p.colorSource = 0;
  Mom late = vostMom(2015, vyntDrawBlock(p));
  // A start time of 2 is reached in the third frame, so the first one shows the module made but
  // not yet run.
  late.startTime = 2.0f;
  VelkTrunk* t = start(trunkOf({objectLeaf({mover(30.0f, -5.0f), late})}, 9));
  frame(t);
  // Modules are addressed by leaf and place in the leaf; place 0 is the mover.
  auto* m = moduleOf<_velmVyntDraw>(t, 0, 1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_callState & kVelkMomDraws, 0u) << "not in the draw pass before its first exec";
  EXPECT_EQ(m->pModel, nullptr);
  EXPECT_EQ(space_.entries.size(), 0u) << "not filed";
  frame(t);
  frame(t);
  ASSERT_NE(m->pModel, nullptr);
  EXPECT_NE(m->_callState & kVelkMomDraws, 0u);
  EXPECT_FLOAT_EQ(m->pModel->mtxWorld.m[0][3], 30.0f);
  EXPECT_FLOAT_EQ(m->pModel->mtxWorld.m[1][3], -5.0f);
  const _sSerial::_sParameter* c = tint(m->pModel->models[0]);
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(c->getValue().getColor().x, 1.0f);
  EXPECT_FLOAT_EQ(c->getValue().getColor().w, 230.0f / 255.0f) << "the leaf's alpha 1.0 tints as 230";
  const std::set<const _sModel*> drawn = queued(main_);
  EXPECT_EQ(drawn.size(), 3u);
  for (const scenePacket* q : models(main_)) EXPECT_EQ(q->pModel->getSortGroup(), 9) << "the branch's group";
}

TEST_F(VelmDrawModel, TheModelModulesSwitchAndSceneManager) {
  // Made before the trunk runs, so that the second module finds a manager 12 to queue on.
  _sSceneManager* car = manager(12, &second_);
  VyntDrawParam off;
  off.drawSwitch = 0;
  VyntDrawParam specular;
  specular.sceneManager = 1;
  specular.colorSource = 2;
  VelkTrunk* t = start(trunkOf({objectLeaf({mover(7.0f, 0.0f), vostMom(2015, vyntDrawBlock(off))}),
                                objectLeaf({vostMom(2015, vyntDrawBlock(specular))})}));
  frame(t);
  frame(t);
  auto* m = moduleOf<_velmVyntDraw>(t, 0, 1);
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->pModel->mtxWorld.m[0][3], 7.0f) << "switched off, the matrix still follows";
  // Empty for two reasons: the first leaf is switched off, and the second draws on the other
  // manager.
  EXPECT_TRUE(queued(main_).empty());
  EXPECT_EQ(queued(car).size(), 3u) << "code 1 draws on manager 12";
  // The codes don't run in the order of the managers: 1 gives 12, 2 gives 11 and 3 gives 16. The
  // unknown code -1 falls back to 10.
  EXPECT_EQ(_velmVyntDraw::sceneManagerOf(2), 11u);
  EXPECT_EQ(_velmVyntDraw::sceneManagerOf(3), 16u);
  EXPECT_EQ(_velmVyntDraw::sceneManagerOf(-1), 10u);
}

TEST_F(VelmDrawModel, TheBlendModulesOpacityComesFromItsSenderWhileOneSetsIt) {
  BlendDrawParam p;
  // Transparency is a percentage taken away from the opacity: 50 leaves 0.5, 30 leaves 0.7 and 0
  // leaves 1.0.
  p.transparency = 50.0f;
  VelkTrunk* t = start(trunkOf({objectLeaf({colourer(1.0f, 1.0f, 1.0f, 0.5f), vostMom(2043, blendDrawBlock(p), 30)})}));
  frame(t);
  auto* m = moduleOf<_velmBlendDraw>(t, 0, 1);
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->pModel, nullptr);
  EXPECT_EQ(space_.find(&t->_status, 30), m);
  EXPECT_NEAR(m->pModel->getTransparency(), 0.5f, 0.004f) << "the block's 50 per cent";
  EXPECT_EQ(m->pModel->getEffectColor().ulColor, 0x7FFFFFFFu) << "alpha 0.5 gives 127, low 8 bits";
  // A sender adds 30 before every exec; the leaf clears after it.
  for (int f = 0; f < 2; ++f) {
    // Sent before the frame, because the exec inside it uses the value and the leaf then clears
    // it. The second round shows the clearing: if the values piled up, 30 + 30 would leave 0.4 and
    // not 0.7.
    m->SetExternControlParam(0, 30.0f);
    m->SetExternControlParam(4, 99.0f);  // other ids are ignored
    frame(t);
    EXPECT_NEAR(m->pModel->getTransparency(), 0.7f, 0.004f) << f;
  }
  // Once a sender has set the value, the block's 50 per cent doesn't come back. The cleared 0
  // counts, so the model turns opaque.
  frame(t);
  EXPECT_NEAR(m->pModel->getTransparency(), 1.0f, 0.004f) << "cleared and never sent again: 0 per cent";
  ASSERT_EQ(queued(main_).size(), 1u) << "shape 0 on manager 10";
}

TEST_F(VelmDrawModel, TheBlendModulePlacesItsModelAtTheTransformOrBeforeTheCamera) {
  camera_.vPosition = {0.0f, 0.0f, 500.0f};
  // Length 2 on purpose. The distance has to be measured along a unit direction; with this vector
  // as it stands the model would land twice as far from the eye.
  camera_.vDirection = {0.0f, 0.0f, -2.0f};
  // The view is turned a quarter about z, so that a mix-up of rows and columns changes signs in
  // the checks below.
  camera_.mtxView = _sSerial::_sMatrix34{{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, -500}}};
  camera_.fFovY = 1.0f;
  _sScreenCoord viewport;
  viewport.slWidth = 640;
  viewport.slHeight = 480;
  defaultManager_->setViewport(&viewport);
  // Both cameras get the same field of view, so the distance is the same whichever of them
  // supplies it.
  defaultCamera_.fFovY = 1.0f;
  BlendDrawParam front;
  front.inFrontOfCamera = 1;
  VelkTrunk* t = start(trunkOf({objectLeaf({mover(10.0f, 0.0f), vostMom(2043, blendDrawBlock(BlendDrawParam{}))}),
                                objectLeaf({mover(10.0f, 0.0f), vostMom(2043, blendDrawBlock(front))})}));
  frame(t);
  auto* flat = moduleOf<_velmBlendDraw>(t, 0, 1);
  auto* facing = moduleOf<_velmBlendDraw>(t, 1, 1);
  ASSERT_NE(flat, nullptr);
  ASSERT_NE(facing, nullptr);
  const _sSerial::_sMatrix34& w = *flat->pModel->getWorldMatrix();
  EXPECT_FLOAT_EQ(w.m[0][3], 10.0f);
  EXPECT_FLOAT_EQ(w.m[0][0], 1.0f);
  // One unit a pixel: 240 / tan(0.5) before the eye along the view, the axes the view's.
  const float d = 240.0f / std::tan(0.5f);
  // With half of 480 and half of 1 radian, d is 240 / 0.5463, about 439.3, so the model stands at
  // z = 500 - 439.3, about 60.7.
  const _sSerial::_sMatrix34& f = *facing->pModel->getWorldMatrix();
  EXPECT_NEAR(f.m[2][3], 500.0f - d, 1e-3);
  EXPECT_FLOAT_EQ(f.m[0][1], -1.0f) << "row 0 is the view rotation's column 0";
  EXPECT_FLOAT_EQ(f.m[1][0], 1.0f);
  // The 2D transform applies first, in the model's own space: its x of 10 turns onto y.
  EXPECT_NEAR(f.m[1][3], 10.0f, 1e-4);
  EXPECT_EQ(queued(main_).size(), 2u);
}

TEST_F(VelmDrawModel, TheBlendModuleWithoutAResourceIsDisabled) {
  LeafControl bare = objectLeaf({vostMom(2043, blendDrawBlock(BlendDrawParam{}))});
  // The module stays in its leaf without resources, but it carries the error flag, has no model
  // and queues nothing.
  bare.resources.clear();
  VelkTrunk* t = start(trunkOf({bare}));
  frame(t);
  auto* m = moduleOf<_velmBlendDraw>(t, 0, 0);
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m->_flags & kVelkFlagError, 0u);
  EXPECT_EQ(m->pModel, nullptr);
  EXPECT_TRUE(queued(main_).empty());
}

TEST_F(VelmDrawModel, TheBlendModulesModelOutlivesItByTheFrameOfItsPackets) {
  LeafControl once = objectLeaf({vostMom(2043, blendDrawBlock(BlendDrawParam{}))});
  // Equal limits leave no range to pick from: the leaf lives exactly one frame.
  once.lifeMin = 1.0f;
  once.lifeMax = 1.0f;
  VelkTrunk* t = start(trunkOf({once}));
  frame(t);
  // Without this the checks below would also pass on a module that is still alive, and prove
  // nothing about its model.
  ASSERT_EQ(leafOf(t), nullptr) << "the leaf and its module went in the frame they drew";
  const std::vector<const scenePacket*> packets = models(main_);
  ASSERT_EQ(packets.size(), 1u);
  // What the engine reads of the model when it runs the packet at the next frame's start.
  const auto* model = static_cast<XolModel*>(instances_.back()->GetResourcePtr(1));
  // Compared with the pack this trunk was loaded from, the last in instances_, and not with inst_,
  // which belongs to the fixture's own load.
  EXPECT_EQ(packets[0]->pModel->getShapeHeader(), model->_pDatabase->getShapeHeader(0));
  EXPECT_FLOAT_EQ(packets[0]->pModel->getTransparency(), 1.0f);
}

}  // namespace
