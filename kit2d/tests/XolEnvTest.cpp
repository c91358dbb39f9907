// Scene environments (the camera id table, the current environment, camera registration and
// picks, the refused ninth camera and camera ids past the table, teardown and re-creation, the
// attribute stack), kit cameras built from resources (per-pixel perspective, orthographic
// scaling, the default manager's camera, eye onto target, roll) and deferred deletion.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit2d/tests/KitRenderSupport.h"

namespace {

using kitrender_test::KitRenderFramework;
using velostra_zuvo::VelostraCameraResource;

// The base fixture supplies the default manager in slot 1 with its environment env_ and camera
// defaultCamera_. Tests that need another environment call second(), and they must do so before
// they build cameras, because a camera looks up its manager through the camera id table when it is
// constructed.
class XolEnvTest : public KitRenderFramework {
protected:
  // A second manager (slot 3) with its environment under camera id 1.
  XolEnv* second(_sCamera* camera = nullptr) {
    // Slot 3 and camera id 1 differ on purpose, so code that mixes up the two kinds of number
    // fails.
    manager3_ = manager(3, camera);
    return XolEnv::createXolEnv(manager3_, false, 1);
  }
  // A kit camera of camera id 1 (so of manager 3), registered under the name.
  XolCamera* camera(XolEnv* env, const char* name, bool* filed = nullptr) {
    // Id 1 leads to manager 3 only after second() has rewritten its table entry. Before that it
    // names the default manager, and the new camera would wrap that manager's own camera.
    auto* c = new XolCamera(resource(1));
    const bool ok = env->registCamera(name, c);
    if (filed != nullptr) *filed = ok;
    // A false result is not enough to release the camera. If the name leads to this very camera,
    // the environment's map still holds it, and deleting it would leave a dangling pointer there.
    if (!ok && env->getCamera(name) != c) {
      // Destroy only puts the camera on the delete list; DeleteAll then frees it at once, without
      // waiting for the frame passes.
      c->Destroy();  // not taken: the caller's to release
      XolContainer::DeleteAll();
      return nullptr;
    }
    return c;
  }

  // Null until second() has run.
  _sSceneManager* manager3_ = nullptr;
};

using XolCameraTest = XolEnvTest;

// A container that counts the living ones of its kind.
struct Probe : XolContainer {
  // Shared by all tests of the process, so the fixture sets it back to 0 before each one.
  static inline int alive = 0;
  Probe() { ++alive; }
  ~Probe() override { --alive; }
  // The delay must be set before the object is listed. With 1, the first DeleteCheck pass only
  // lowers it to 0 and the second deletes the object.
  int Destroy() {
    _deleteDelay = 1;
    return XolContainer::Destroy();
  }
};

class XolContainerTest : public KitRenderFramework {
protected:
  void SetUp() override {
    KitRenderFramework::SetUp();
    Probe::alive = 0;
  }
};

}  // namespace

TEST_F(XolEnvTest, TheCameraTableAtFirstCreationAndForCameraIdZero) {
  // The default manager (slot 1, camera id 0) maps its own id to itself.
  for (uint32_t i = 0; i < XolEnv::kCameraIdCount; ++i) {
    // An environment created with camera id 0 is entered under its manager's slot number, here 1.
    // The other entries are 0, which stands for no manager.
    EXPECT_EQ(XolEnv::_cameraID2SceneManIDTable[i], i == 1 ? 1u : 0u) << i;
  }
  EXPECT_EQ(XolEnv::_defaultID, 1u);
  EXPECT_EQ(g_pEnv, env_);
  EXPECT_EQ(XolEnv::get(1), env_);
  EXPECT_EQ(XolEnv::get(2), nullptr);
  // The default camera wraps the manager's own and is current.
  ASSERT_NE(XolEnv::_pDefaultCamera, nullptr);
  // The kit camera holds a pointer to the fixture's engine camera, not a copy of it.
  EXPECT_EQ(XolEnv::_pDefaultCamera->_pCamera, &defaultCamera_);
  EXPECT_EQ(env_->_cameraCount, 1u);
  EXPECT_EQ(env_->_pCurrentCamera, XolEnv::_pDefaultCamera);
  EXPECT_EQ(env_->_pSceneManager, defaultManager_);
  EXPECT_FALSE(env_->_bAutoPerPixel);
  EXPECT_EQ(env_->_pAttribute, &env_->_attributeStack[0]);
  EXPECT_EQ(env_->GetRestVertexCount(), XolEnv::kVertexBudget);
  ASSERT_NE(XolEnv::_pParticleVertexBuffer, nullptr);
  XolEnv* env = second();
  ASSERT_NE(env, nullptr);
  // The entry held 1 for the default manager until now; a creation with an explicit camera id
  // overwrites it.
  EXPECT_EQ(XolEnv::_cameraID2SceneManIDTable[1], 3u) << "camera id 1 names manager 3";
  EXPECT_EQ(env->_cameraCount, 0u);
  EXPECT_EQ(env->_pCurrentCamera, nullptr);
  // The repeated call returns the existing environment before the table is touched, so id 7 stays
  // unmapped.
  EXPECT_EQ(XolEnv::createXolEnv(manager3_, false, 7), env) << "a manager keeps its first environment";
  EXPECT_EQ(XolEnv::_cameraID2SceneManIDTable[7], 0u);
  EXPECT_EQ(XolEnv::createXolEnv(nullptr, false, 2), nullptr);
}

TEST_F(XolEnvTest, SetCurrentZeroIsTheDefaultAndAnUnknownIdKeepsTheCurrent) {
  XolEnv* env = second();
  // The argument is a manager slot, not a camera id. The environment pointer, the index and the
  // primitives' scene manager have to change together, or drawing would go to another manager than
  // the current environment's.
  XolEnv::setCurrent(3);
  EXPECT_EQ(g_pEnv, env);
  EXPECT_EQ(XolEnv::_currentIndex, 3u);
  EXPECT_EQ(_sPrimitive::pSceneManagerCurrent, manager3_);
  // 0 is replaced by the default id, so the stored index becomes 1 and not 0.
  XolEnv::setCurrent(0);
  EXPECT_EQ(g_pEnv, env_);
  EXPECT_EQ(XolEnv::_currentIndex, 1u);
  EXPECT_EQ(_sPrimitive::pSceneManagerCurrent, defaultManager_);
  XolEnv::setCurrent(3);
  XolEnv::setCurrent(1);
  EXPECT_EQ(g_pEnv, env_);
  // An unknown slot leaves both values alone, so g_pEnv does not turn null in the middle of use.
  XolEnv::setCurrent(9);  // no environment there
  EXPECT_EQ(g_pEnv, env_);
  EXPECT_EQ(XolEnv::_currentIndex, 1u);
}

TEST_F(XolEnvTest, PicksFallBackToSlotZeroAndAttachTheEngineCamera) {
  XolEnv* env = second();
  XolCamera* a = camera(env, "a");
  XolCamera* b = camera(env, "b");
  XolCamera* c = camera(env, "c");
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(env->_cameraCount, 3u);
  // With automatic attachment on, the first camera registered becomes current and is attached to
  // the manager. The later two only fill slots.
  EXPECT_EQ(env->_pCurrentCamera, a);
  EXPECT_EQ(manager3_->getAttachedCamera(), a->_pCamera);
  // This static call applies one index to every environment. Index 2 exists in the second
  // environment, while the default one has a single camera and falls back to slot 0.
  XolEnv::setCameraResourceIndex(2);
  EXPECT_EQ(env->_pCurrentCamera, c);
  EXPECT_EQ(manager3_->getAttachedCamera(), c->_pCamera);
  XolEnv::setCameraResourceIndex(5);  // past the three
  EXPECT_EQ(env->_pCurrentCamera, a);
  EXPECT_EQ(manager3_->getAttachedCamera(), a->_pCamera);
  EXPECT_EQ(env_->_pCurrentCamera, XolEnv::_pDefaultCamera) << "every environment picks";
  // The member call moves this environment alone.
  env->SetCameraByIndex(1);
  EXPECT_EQ(env->_pCurrentCamera, b);
  EXPECT_TRUE(env->isRegisted(b->_pCamera));
  // The lookup goes by engine camera, so one that no registered kit camera holds is not found.
  _sCamera stranger;
  EXPECT_FALSE(env->isRegisted(&stranger));
  EXPECT_EQ(env->getCamera("b"), b);
  EXPECT_EQ(env->getCamera("z"), nullptr);
}

TEST_F(XolEnvTest, WithoutAutomaticAttachmentRegistrationLeavesTheCurrentCamera) {
  XolEnv* env = second();
  // The switch is a static of the data instance class and therefore outlasts this test. It is
  // turned on again at the end so that later tests start with the usual setting.
  ZuvoVelostraSystem::setEnableAutoAttachCamera(false);
  EXPECT_FALSE(VelkDataInst::_bAutoAttachCamera);
  XolCamera* a = camera(env, "a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(env->_cameraCount, 1u);
  EXPECT_EQ(env->_cameras[0], a);
  EXPECT_EQ(env->_pCurrentCamera, nullptr);
  EXPECT_EQ(manager3_->getAttachedCamera(), nullptr);
  // An explicit pick still attaches the camera; the switch governs registration only.
  env->SetCameraByIndex(0);
  EXPECT_EQ(env->_pCurrentCamera, a);
  EXPECT_EQ(manager3_->getAttachedCamera(), a->_pCamera);
  ZuvoVelostraSystem::setEnableAutoAttachCamera(true);
  EXPECT_TRUE(ZuvoVelostraSystem::isEnableAutoAttachCamera());
}

TEST_F(XolEnvTest, ANameRegisteredTwiceChangesNothing) {
  XolEnv* env = second();
  XolCamera* a = camera(env, "same");
  // Starts as true so that only the answer of the call can make it false. The helper frees the
  // refused camera and returns null.
  bool filed = true;
  EXPECT_EQ(camera(env, "same", &filed), nullptr);
  EXPECT_FALSE(filed);
  EXPECT_EQ(env->_cameraCount, 1u);
  EXPECT_EQ(env->_cameras[1], nullptr);
  EXPECT_EQ(env->_pCurrentCamera, a);
  EXPECT_EQ(env->getCamera("same"), a);
}

TEST_F(XolEnvTest, ANinthCameraIsFiledByNameButNeverWrittenPastTheTable) {
  XolEnv* env = second();
  XolCamera* cameras[9];
  for (int i = 0; i < 9; ++i) cameras[i] = camera(env, ("c" + std::to_string(i)).c_str());
  // The count stops at eight while the name map goes on to nine, so the two sizes may differ.
  EXPECT_EQ(env->_cameraCount, XolEnv::kCameraCount);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(env->_cameras[i], cameras[i]);
  EXPECT_EQ(env->getCamera("c8"), cameras[8]) << "the teardown still releases it";
  EXPECT_EQ(env->_pCameraMap->size(), 9u);
  // SetCamera adds a camera that is not yet in the table, and refuses when no slot is free.
  EXPECT_FALSE(env->SetCamera(cameras[8]));
  EXPECT_EQ(env->_pCurrentCamera, cameras[0]);
  // A removal closes the gap, so the next append lands after the last camera.
  env->removeCamera(cameras[3]);
  // The cameras from slots 4 to 7 move down to 3 to 6, and slot 7 is cleared. Without the move,
  // the count of 7 would point the next append at a slot still in use.
  EXPECT_EQ(env->_cameraCount, 7u);
  EXPECT_EQ(env->_cameras[3], cameras[4]);
  EXPECT_EQ(env->_cameras[7], nullptr);
  env->removeCamera(cameras[3]);  // not in the table any more
  EXPECT_EQ(env->_cameraCount, 7u);
  // The same call that failed with a full table now succeeds and takes the freed slot 7.
  EXPECT_TRUE(env->SetCamera(cameras[8]));
  EXPECT_EQ(env->_cameras[7], cameras[8]);
  // Removing the current camera leaves none current; the next one in the table does not take its
  // place.
  env->removeCamera(cameras[0]);
  EXPECT_EQ(env->_pCurrentCamera, nullptr) << "the current camera left";
}

TEST_F(XolEnvTest, CameraIdsPastTheTableMapToNoSceneManager) {
  XolEnv* env = second();
  // 48 is the first id past the table, and 255 is the largest an unsigned char can hold.
  for (unsigned char id : {48, 200, 255}) {
    auto* c = new XolCamera(resource(id));
    EXPECT_EQ(c->_pCamera, nullptr) << int{id};
    EXPECT_EQ(c->GetPosition(), nullptr);
    // Values other than 0 show that the getter really writes zeros, w included, when there is no
    // engine camera.
    KfVector v = {1, 2, 3, 4};
    c->GetPosition(&v);
    EXPECT_EQ(v.x + v.y + v.z + v.w, 0.0f);
    // The setters have nothing to act on here. The calls only have to return without following the
    // null engine camera.
    c->SetRoll(100);
    c->SetPosition(&v);
    // Registered, it is attached nowhere.
    ASSERT_TRUE(env->registCamera(("far" + std::to_string(id)).c_str(), c));
    EXPECT_EQ(manager3_->getAttachedCamera(), nullptr);
  }
  // Camera ids of 48 and more in a creation write no entry either.
  _sSceneManager* m = manager(4, nullptr);
  // The environment is still made and found by its manager slot; only the table entry is left out.
  ASSERT_NE(XolEnv::createXolEnv(m, false, 48), nullptr);
  EXPECT_EQ(XolEnv::get(4)->_pSceneManager, m);
}

TEST_F(XolEnvTest, TerminateThenCreateMakesANewMapAndZeroesTheTable) {
  second();
  // A mark set by hand in an entry no creation here uses, to show which step clears the table.
  XolEnv::_cameraID2SceneManIDTable[20] = 9;
  XolEnv::TerminateXolEnv();
  EXPECT_EQ(XolEnv::_pEnvMap, nullptr);
  EXPECT_EQ(XolEnv::_pDefaultCamera, nullptr);
  EXPECT_EQ(XolEnv::_pParticleVertexBuffer, nullptr);
  EXPECT_EQ(XolEnv::_defaultID, 0u);
  EXPECT_EQ(XolEnv::get(1), nullptr);
  EXPECT_EQ(g_pEnv, nullptr) << "no freed environment stays current";
  EXPECT_EQ(XolEnv::_cameraID2SceneManIDTable[20], 9u) << "kept until the next creation";
  // Whatever is still on the delete list is freed before a new environment is built.
  XolContainer::DeleteAll();
  // The old environment was freed by the teardown, so env_ has to be replaced. Manager 3 now
  // becomes the default, and camera id 0 again maps its own slot to itself.
  env_ = XolEnv::createXolEnv(manager3_, true, 0);
  ASSERT_NE(XolEnv::_pEnvMap, nullptr);
  EXPECT_EQ(XolEnv::_cameraID2SceneManIDTable[20], 0u);
  // Clearing has to come before the new entry is written, or this 3 would be lost.
  EXPECT_EQ(XolEnv::_cameraID2SceneManIDTable[3], 3u);
  EXPECT_EQ(g_pEnv, env_);
}

TEST_F(XolEnvTest, APushCopiesTheSavedAttributeAndTheStackRefusesPastItsEnds) {
  // The bottom entry cannot be popped, so the attribute pointer is valid at any depth.
  EXPECT_EQ(env_->PopAttribute(), 0);
  env_->_pAttribute->flags = 5;  // changed on the top, not carried into a push
  ASSERT_EQ(env_->PushAttribute(), 1);
  EXPECT_EQ(env_->_pAttribute, &env_->_attributeStack[1]);
  // The push took the saved attribute, whose flags are still 0, and not the 5 on the top of the
  // stack.
  EXPECT_EQ(env_->_pAttribute->flags, 0u);
  env_->_pAttribute->flags = 7;
  ASSERT_EQ(env_->PopAttribute(), 1);
  // Slot 0 kept its 5 while slot 1 held 7. The pop also stores that 5 as the saved attribute, and
  // so the next push starts with 5.
  EXPECT_EQ(env_->_pAttribute->flags, 5u);
  EXPECT_EQ(env_->_savedAttribute.flags, 5u) << "a pop copies the new top";
  ASSERT_EQ(env_->PushAttribute(), 1);
  EXPECT_EQ(env_->_pAttribute->flags, 5u);
  ASSERT_EQ(env_->PopAttribute(), 1);
  // Starting from depth 0, kAttributeCount - 1 pushes fill the stack up to its last slot, 255. One
  // more is refused and moves neither the depth nor the pointer.
  for (uint32_t i = 1; i < XolEnv::kAttributeCount; ++i) ASSERT_EQ(env_->PushAttribute(), 1) << i;
  EXPECT_EQ(env_->_attributeDepth, 255u);
  EXPECT_EQ(env_->PushAttribute(), 0);
  EXPECT_EQ(env_->_attributeDepth, 255u);
  EXPECT_EQ(env_->_pAttribute, &env_->_attributeStack[255]);
}

TEST_F(XolEnvTest, BlendCodesMapToEngineFactorsAndOthersLeaveTheOutputs) {
  struct Case {
    unsigned char code;
    _sScene::BLEND_FACTOR source, destination;
  };
  using S = _sScene;
  // Codes 5 and 6 give the same pair. The mode is ADD for all nine codes, so they differ in their
  // factors alone.
  const Case cases[] = {{1, S::kBLENDFACTOR_SRCCOLOR, S::kBLENDFACTOR_ZERO},
                        {2, S::kBLENDFACTOR_ZERO, S::kBLENDFACTOR_DSTCOLOR},
                        {3, S::kBLENDFACTOR_SRCALPHA, S::kBLENDFACTOR_INVSRCALPHA},
                        {4, S::kBLENDFACTOR_SRCALPHA, S::kBLENDFACTOR_ONE},
                        {5, S::kBLENDFACTOR_ZERO, S::kBLENDFACTOR_SRCCOLOR},
                        {6, S::kBLENDFACTOR_ZERO, S::kBLENDFACTOR_SRCCOLOR},
                        {7, S::kBLENDFACTOR_INVDSTCOLOR, S::kBLENDFACTOR_ZERO},
                        {8, S::kBLENDFACTOR_DSTALPHA, S::kBLENDFACTOR_INVDSTALPHA},
                        {9, S::kBLENDFACTOR_DSTALPHA, S::kBLENDFACTOR_ONE}};
  for (const Case& c : cases) {
    // The outputs start with values that none of the nine codes produces, so an output left
    // unwritten cannot pass.
    S::BLEND_MODE mode = S::kBLENDMODE_OPMAX;
    S::BLEND_FACTOR source = S::kBLENDFACTOR_INVBLENDFACTOR, destination = S::kBLENDFACTOR_INVBLENDFACTOR;
    EXPECT_TRUE(ZuvoVelostraSystem::toZIRNBlendModeAndFactor(c.code, mode, source, destination)) << int{c.code};
    EXPECT_EQ(mode, S::kBLENDMODE_ADD);
    EXPECT_EQ(source, c.source) << int{c.code};
    EXPECT_EQ(destination, c.destination) << int{c.code};
  }
  // One code just below the range, one just above it and the largest possible one. The false
  // result tells the caller that the outputs still hold its own values.
  for (unsigned char code : {0, 10, 255}) {
    S::BLEND_MODE mode = S::kBLENDMODE_OPMAX;
    S::BLEND_FACTOR source = S::kBLENDFACTOR_ONE, destination = S::kBLENDFACTOR_ONE;
    EXPECT_FALSE(ZuvoVelostraSystem::toZIRNBlendModeAndFactor(code, mode, source, destination));
    EXPECT_EQ(mode, S::kBLENDMODE_OPMAX);
    EXPECT_EQ(source, S::kBLENDFACTOR_ONE);
  }
  EXPECT_TRUE(ZuvoVelostraSystem::_bEnableDelayRelease);
}

// ---- Kit cameras ----

TEST_F(XolCameraTest, PerPixelPerspectiveKeepsOrWidensTheFieldOfView) {
  second();
  XolEnv::get(3)->_bAutoPerPixel = true;
  struct Case {
    uint32_t width, height;
    bool perPixel;
    float fovY;  // radians
  };
  // The resource gives degrees and the engine camera takes radians. In the second case the 480
  // high viewport has a half height of 240, equal to the eye's distance, so the angle is 2 *
  // atan(240 / 240), or 90 degrees. The first case keeps its 45 degrees because its size equals
  // the viewport's.
  const Case cases[] = {
      {640, 480, true, 45.0f * 0.017453292f},        // authored for this viewport
      {800, 600, true, 1.5707964f},                  // eye at z 240: one unit a pixel
      {800, 600, false, 45.0f * 0.017453292f},       // not per pixel
  };
  for (const Case& c : cases) {
    XolEnv::get(3)->_bAutoPerPixel = c.perPixel;
    VelostraCameraResource* r = resource(1, true);
    r->_fFovY = 45.0f;
    r->_position = {0.0f, 0.0f, 240.0f};
    r->_width = c.width;
    r->_height = c.height;
    r->_fNear = 1.0f;
    r->_fFar = 1000.0f;
    auto* camera = new XolCamera(r);
    ASSERT_NE(camera->_pCamera, nullptr);
    EXPECT_NEAR(camera->_pCamera->fFovY, c.fovY, 1e-6f) << c.width;
    EXPECT_FLOAT_EQ(camera->_pCamera->fAspect, 640.0f / 480.0f);
    EXPECT_EQ(camera->_pCamera->fNear, 1.0f);
    EXPECT_EQ(camera->Destroy(), 1);
    // Frees the destroyed camera now, so that the next case starts with an empty delete list.
    XolContainer::DeleteAll();
  }
}

TEST_F(XolCameraTest, OrthographicScalingIsOnUnlessPerPixel) {
  second();
  // Going from false to true shows that the constructor also turns the scaling off, and does not
  // merely leave it as it was.
  for (bool perPixel : {false, true}) {
    XolEnv::get(3)->_bAutoPerPixel = perPixel;
    VelostraCameraResource* r = resource(1, false);
    // A size unlike the 640 by 480 viewport shows that the projection below is taken from the
    // viewport and not from the resource.
    r->_width = 1360;
    r->_height = 768;
    auto* camera = new XolCamera(r);
    ASSERT_NE(camera->_pCamera, nullptr);
    EXPECT_EQ(manager3_->isEnableOrthoScale(), !perPixel);
    // The view volume is the viewport in pixels: x from -320 to 320, y from -240 to 240.
    EXPECT_FLOAT_EQ(camera->_pCamera->mtxProjection.m[0][0], 2.0f / 640.0f);
    EXPECT_FLOAT_EQ(camera->_pCamera->mtxProjection.m[1][1], 2.0f / 480.0f);
    // The view: eye (0, 0, 100) on the origin, direction (0, 0, -1).
    EXPECT_FLOAT_EQ(camera->_pCamera->mtxView.m[2][3], -100.0f);
    EXPECT_FLOAT_EQ(camera->_pCamera->vDirection.z, -1.0f);
    camera->Destroy();
  }
}

TEST_F(XolCameraTest, TheDefaultManagersCameraIsWrappedAndNeverDeleted) {
  // Camera id 1 maps to manager 1, the default one.
  XolEnv::_cameraID2SceneManIDTable[1] = 1;
  // A position unlike the resource's nines, so that any write from the resource would show.
  defaultCamera_.vPosition = {1.0f, 2.0f, 3.0f};
  VelostraCameraResource* r = resource(1, true);
  r->_position = {9.0f, 9.0f, 9.0f};
  auto* camera = new XolCamera(r);
  EXPECT_EQ(camera->_pCamera, &defaultCamera_);
  EXPECT_EQ(defaultCamera_.vPosition.x, 1.0f) << "no other member of the resource is used";
  ASSERT_TRUE(env_->registCamera("front", camera));
  // Destroy gives up the resource and the table slot, but the engine camera belongs to the manager
  // and stays attached to it.
  EXPECT_EQ(camera->Destroy(), 1);
  EXPECT_EQ(camera->_pCamera, &defaultCamera_) << "the manager's camera stays";
  EXPECT_EQ(camera->_pResource, nullptr);
  EXPECT_EQ(env_->_cameraCount, 1u) << "it left the table";
  EXPECT_EQ(defaultManager_->getAttachedCamera(), &defaultCamera_);
  // Destroy leaves the name in the map. The teardown releases cameras through that map, and this
  // one is already on the delete list, so the name has to go first.
  env_->_pCameraMap->erase("front");
}

TEST_F(XolCameraTest, SetPositionOntoTheTargetMovesTheTargetDownZ) {
  second();
  auto* camera = new XolCamera(resource(1));
  _sCamera* c = camera->_pCamera;
  ASSERT_NE(c, nullptr);
  const KfVector target = {3.0f, 4.0f, 5.0f, 0.0f};
  camera->SetTarget(&target);
  // Eye and target now coincide, which leaves no viewing direction. The target is lowered by 1 to
  // (3, 4, 4) and then divided by its length, the root of 41 or about 6.403, giving roughly
  // (0.469, 0.625, 0.625). The eye stays at z 5.
  camera->SetPosition(&target);
  const float length = std::sqrt(3.0f * 3.0f + 4.0f * 4.0f + 4.0f * 4.0f);
  EXPECT_FLOAT_EQ(c->vInterest.x, 3.0f / length);
  EXPECT_FLOAT_EQ(c->vInterest.y, 4.0f / length);
  EXPECT_FLOAT_EQ(c->vInterest.z, 4.0f / length);
  EXPECT_EQ(c->vPosition.z, 5.0f);
  // A view built from a direction of length zero would hold NaN here.
  EXPECT_TRUE(std::isfinite(c->mtxView.m[0][0]));
  KfVector out;
  camera->GetTarget(&out);
  EXPECT_EQ(out.w, 0.0f);
  EXPECT_FLOAT_EQ(out.z, 4.0f / length);
  // The form without an argument returns the address of the engine camera's own member, so it
  // follows later changes, while the other form fills a copy with w set to 0.
  EXPECT_EQ(camera->GetTarget(), &c->vInterest);
  // Far apart, both ends stay where they are put.
  const KfVector eye = {0.0f, 0.0f, 50.0f, 1.0f};
  camera->SetPosition(&eye);
  EXPECT_EQ(c->vPosition.z, 50.0f);
  // The target is adjusted only when the two points meet, so it keeps its earlier value here.
  EXPECT_FLOAT_EQ(c->vInterest.z, 4.0f / length);
  camera->Destroy();
}

TEST_F(XolCameraTest, RollTurnsUpAboutTheViewingDirection) {
  second();
  auto* camera = new XolCamera(resource(1));
  _sCamera* c = camera->_pCamera;
  ASSERT_NE(c, nullptr);
  ASSERT_FLOAT_EQ(c->vDirection.z, -1.0f);
  // 16384 is a quarter turn, so a full turn is 65536. Looking down -z, it carries the up vector
  // from (0, 1, 0) to (1, 0, 0).
  camera->SetRoll(16384);
  EXPECT_NEAR(c->vUp.x, 1.0f, 1e-6f);
  EXPECT_NEAR(c->vUp.y, 0.0f, 1e-6f);
  EXPECT_NEAR(c->vUp.z, 0.0f, 1e-6f);
  EXPECT_NEAR(c->mtxView.m[1][0], 1.0f, 1e-6f) << "the view was rebuilt";
  // The roll is an absolute angle: 0 brings back the exact upright vector instead of adding
  // nothing to the quarter turn.
  camera->SetRoll(0);
  EXPECT_EQ(c->vUp.x, 0.0f);
  EXPECT_EQ(c->vUp.y, 1.0f);
  EXPECT_EQ(camera->GetRoll(), 0);
  KfVector up;
  camera->GetUpVector(&up);
  EXPECT_EQ(up.y, 1.0f);
  // Without a motion the call still reports success.
  EXPECT_EQ(camera->ExecMotion(nullptr), 1);
  camera->Destroy();
}

// ---- Deferred deletion ----

TEST_F(XolContainerTest, DestroyedInFrameNGoesAfterThePassOfFrameNPlusOne) {
  auto* p = new Probe;
  EXPECT_EQ(p->_deleteDelay, 0);
  EXPECT_EQ(p->Destroy(), 1);
  // The list does not delete at this point; p stays readable until the second pass.
  EXPECT_EQ(XolContainer::_ppDestroyList[0], p);
  XolContainer::DeleteCheck();  // frame N
  EXPECT_EQ(Probe::alive, 1);
  EXPECT_EQ(p->_deleteDelay, 0);
  XolContainer::DeleteCheck();  // frame N + 1
  EXPECT_EQ(Probe::alive, 0);
  // The slot is cleared together with the deletion, so a later pass cannot delete the object
  // twice.
  EXPECT_EQ(XolContainer::_ppDestroyList[0], nullptr);
  auto* q = new Probe;
  q->Destroy();
  // DeleteAll ignores the delay and frees q without any pass.
  XolContainer::DeleteAll();
  EXPECT_EQ(Probe::alive, 0);
  EXPECT_EQ(XolContainer::_ppDestroyList[0], nullptr);
}

// More objects ended in one frame than the list has slots: the list doubles as often as it
// must, every object keeps its slot, and each one goes by the deferred rule, none early.
TEST_F(XolContainerTest, AFullListGrowsAndDropsNoObject) {
  // Two slots for five objects force the list to grow twice, from 2 to 4 and from 4 to 8.
  XolContainer::Init(2);
  EXPECT_EQ(XolContainer::_deleteListSize, 2u);
  std::vector<Probe*> ended;
  for (int i = 0; i < 5; ++i) ended.push_back(new Probe);
  for (Probe* q : ended) q->Destroy();
  EXPECT_EQ(XolContainer::_deleteListSize, 8u);
  for (size_t i = 0; i < ended.size(); ++i) EXPECT_EQ(XolContainer::_ppDestroyList[i], ended[i]) << i;
  // The slots gained by growing have to be null, because the pass would take anything else for an
  // object to delete.
  for (uint32_t i = 5; i < XolContainer::_deleteListSize; ++i) EXPECT_EQ(XolContainer::_ppDestroyList[i], nullptr) << i;
  XolContainer::DeleteCheck();  // the frame they ended in
  // Growing must carry the objects over without changing their delays, so all five survive the
  // first pass.
  EXPECT_EQ(Probe::alive, 5);
  XolContainer::DeleteCheck();  // the next frame's pass
  EXPECT_EQ(Probe::alive, 0);
  // The grown list keeps its slots for the next frames.
  auto* later = new Probe;
  later->Destroy();
  EXPECT_EQ(XolContainer::_deleteListSize, 8u);
  // Freed slots are used again from the front, so the list need not grow for a single new object.
  EXPECT_EQ(XolContainer::_ppDestroyList[0], later);
  XolContainer::DeleteAll();
  EXPECT_EQ(Probe::alive, 0);
  // Without a list nothing is listed, and the pass does nothing.
  XolContainer::Init(0);
  auto* lone = new Probe;
  lone->Destroy();
  XolContainer::DeleteCheck();
  EXPECT_EQ(Probe::alive, 1);
  // With no list the container never takes the object over, so the test has to delete it itself.
  delete lone;
}
