// The animators of both forms on real scene nodes: the node matrix T * R * S, the mirror turn
// of a root, the sign rule, the blends; the camera animator; the compact model animator's
// colour words, texture offsets, slot binding and copies; the reference-based arc choice.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "animation/CameraAnimator.h"
#include "animation/ModelAnimator.h"
#include "animation/ModelAnimatorPrimitive.h"
#include "animation/SceneElementProperty.h"
#include "animation/TransformAnimator.h"
#include "animation/TransformAnimatorPrimitive.h"
#include "animation/tests/AnimSceneSupport.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_model.h"

namespace {

using namespace anim_scene_test;

// The sign of this product tells whether two unit quaternions lie in the same half of the
// four-dimensional sphere. Since q and -q are the same rotation, the tests use it to align signs
// before comparing, and dot(q, q) to check for unit length.
float dot(const _sQuaternion& a, const _sQuaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Fixture that runs one set of expectations against both animator forms. A test calls tree()
// first, because node() and the targets handed to bothForms() come out of the tree it builds.
class Animator : public AnimSceneFramework {
protected:
  // A tree of a root "root" with a child "child" (a model of the given states and textures).
  _sTree* tree(const std::vector<std::string>& states = {}, const std::vector<std::string>& textures = {}) {
    // The second entry names parent 0, so the root is node 0 and the child node 1; the tests
    // address them by these numbers. The child is the model node, which is what makes the casts of
    // node(1) to _sModelNode valid.
    _sSerial::_sSceneDatabase* db = scenes_.database({{{"root", -1}, {"child", 0, true, states, textures}}});
    // Replacing tree_ destroys the tree before it, so node pointers taken earlier must not be used
    // after a second call.
    tree_ = std::make_unique<_sTree>();
    tree_->initialize(nullptr, db, db->getSkeleton(0));
    return tree_.get();
  }
  _sSceneNode* node(uint32_t number) { return static_cast<_sSceneNode*>(tree_->getNode(number)); }
  // f(animator, compact) for the node's animator in each form.
  template <class F>
  void bothForms(const peluwriter::NodeDesc& desc, _sSceneNode* target, F f) {
    // Each form gets its own database and its own animator, which lives just for the call of f.
    // The two animator classes are unrelated as far as f is concerned, so callers pass a generic
    // lambda that is compiled once for each. Both passes act on the same target node, full form
    // first, so the second starts from what the first left there.
    for (const bool compact : {false, true}) {
      SCOPED_TRACE(compact ? "compact" : "full");
      pelu::AnimDatabase* db = built(animation("one", 10, {desc}, compact));
      if (compact) {
        pelu::TransformAnimatorPrimitive a(&db->_sceneNodePrimitiveVector[0], target);
        f(a, compact);
      } else {
        pelu::TransformAnimator a(db->_sceneNodePropertyVector[0], target);
        f(a, compact);
      }
    }
  }
  // A node whose rotation is q in the stored value and in four one-sample channels, so the two
  // sources agree and frame 0 yields q in either form. The channel order is x, y, z, w.
  static peluwriter::NodeDesc rotated(const _sQuaternion& q) {
    peluwriter::NodeDesc n;
    n.name = "n";
    n.rotation = q;
    // Animated, so that the compact record takes the rotation from its curve at full precision.
    n.rotationChannels = {peluwriter::Channel::sampled({q.x}), peluwriter::Channel::sampled({q.y}),
                          peluwriter::Channel::sampled({q.z}), peluwriter::Channel::sampled({q.w})};
    return n;
  }

  std::unique_ptr<_sTree> tree_;
};

TEST_F(Animator, TheLocalMatrixIsTranslationTimesRotationTimesScale) {
  tree();
  // The sine and cosine of 45 degrees, so {0, 0, h, h} is a turn of 90 degrees about Z.
  const float h = std::sqrt(0.5f);
  const struct {
    const char* what;
    _sQuaternion rotation;
    _sVector3d scale;
    // Translation stands in the fourth column. In the turned case the X axis goes to +Y and is
    // scaled by 2, giving column (0, 2, 0), and Y goes to -X scaled by 3, giving (-3, 0, 0).
    // Scaling after the rotation would give rows {0, -2, 0} and {3, 0, 0} instead, so this case is
    // the one that fixes the order; the unturned case cannot.
    float rows[3][4];
  } cases[] = {
      {"unturned", {0, 0, 0, 1}, {2, 1, 1}, {{2, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 3}}},
      // A quarter turn about Z: each column keeps its own scale factor (the compact record
      // keeps the rotation to about 1e-4).
      {"turned", {0, 0, h, h}, {2, 3, 4}, {{0, -3, 0, 1}, {2, 0, 0, 2}, {0, 0, 4, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    peluwriter::NodeDesc n = rotated(c.rotation);
    n.translation = {1, 2, 3};
    n.scale = c.scale;
    bothForms(n, node(1), [&](auto& a, bool) {
      a.update(0.0f);
      const _sMatrix34& m = local(tree_.get(), 1);
      for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(m.m[r][k], c.rows[r][k], 1e-3f) << r << k;
      }
      EXPECT_NE(node(1)->ulState & _sNode::kSTATE_MATRIX_SET, 0u);
    });
  }
}

// Two passes: an unrotated node shows the half turn by itself as the diagonal (-1, 1, -1), then a
// rotated one shows how the mirror and the half turn combine. The exact comparisons with 0 also
// accept a negative zero.
TEST_F(Animator, AMirroredRootTurnsHalfATurnAboutYAndAChildDoesNot) {
  tree();
  peluwriter::NodeDesc n;
  n.name = "n";
  for (const uint32_t number : {0u, 1u}) {
    bothForms(n, node(number), [&](auto& a, bool) {
      a.update(0.0f, true, nullptr);
      const _sMatrix34& m = local(tree_.get(), number);
      const float d = number == 0 ? -1.0f : 1.0f;
      EXPECT_EQ(m.m[0][0], d);
      EXPECT_EQ(m.m[1][1], 1.0f);
      EXPECT_EQ(m.m[2][2], d);
      EXPECT_EQ(m.m[0][2], 0.0f);
      EXPECT_EQ(m.m[2][0], 0.0f);
    });
  }
  // A quarter turn about X, mirrored through z = 0, is a quarter turn back; the root then
  // turns half about Y on top of it (its X and Z columns negated).
  const float h = std::sqrt(0.5f);
  for (const uint32_t number : {0u, 1u}) {
    SCOPED_TRACE(number);
    bothForms(rotated({h, 0, 0, h}), node(number), [&](auto& a, bool) {
      a.update(0.0f, true, nullptr);
      const _sMatrix34& m = local(tree_.get(), number);
      const float d = number == 0 ? -1.0f : 1.0f;
      // The mirror turns {h, 0, 0, h} into {h, 0, 0, -h}, the turn of -90 degrees about X with
      // rows {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, which the child shows. Negating columns X and Z
      // gives the root's rows. Were the half turn applied on the other side, rows would be negated
      // instead and the last one would read {0, 1, 0}.
      const float rows[3][3] = {{d, 0, 0}, {0, 0, d}, {0, -1, 0}};
      for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.m[r][k], rows[r][k], 1e-3f) << r << k;
      }
    });
  }
}

// The stored {0, 0, 0, -1} is the identity with its sign reversed, so the animator has to negate
// the whole quaternion to return w = 1.
TEST_F(Animator, RotationsComeBackWithWNotBelowZero) {
  tree();
  bothForms(rotated({0, 0, 0, -1}), node(1), [&](auto& a, bool) {
    _sQuaternion q;
    // This overload has no weight and overwrites q, so q may start uninitialised; the overload
    // with a weight reads q as the start of the blend.
    a.calcQuaternion(q, 0.0f, false);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.z, 0.0f);
    EXPECT_NEAR(q.w, 1.0f, 1e-4f);
    // Mirrored (z and w negated) it is the identity already.
    a.calcQuaternion(q, 0.0f, true);
    EXPECT_NEAR(q.w, 1.0f, 1e-4f);
  });
}

// The blending overloads take their first argument as both start and result, followed by the frame
// and the weight. Each value is checked at weight 0, then carried on unchanged into the calls at
// weight 1.
TEST_F(Animator, BlendWeightZeroKeepsTheValueAndOneGivesTheAnimatedValue) {
  tree();
  peluwriter::NodeDesc n = rotated({0.0f, 0.0f, 0.6f, 0.8f});
  n.translation = {1, 2, 3};
  n.scale = {2, 3, 4};
  bothForms(n, node(1), [&](auto& a, bool) {
    const _sVector3d start = {7, 8, 9};
    const _sQuaternion turn = {0.0f, 0.6f, 0.0f, 0.8f};
    _sVector3d t = start, s = start;
    _sQuaternion q = turn;
    a.calcTranslation(t, 0.0f, 0.0f, false, nullptr);
    a.calcScale(s, 0.0f, 0.0f);
    a.calcQuaternion(q, 0.0f, 0.0f, false);
    EXPECT_EQ(t.x, 7.0f);
    EXPECT_EQ(s.z, 9.0f);
    EXPECT_NEAR(q.y, 0.6f, 1e-6f);
    EXPECT_NEAR(q.w, 0.8f, 1e-6f);
    a.calcTranslation(t, 0.0f, 1.0f, false, nullptr);
    a.calcScale(s, 0.0f, 1.0f);
    a.calcQuaternion(q, 0.0f, 1.0f, false);
    EXPECT_EQ(t.x, 1.0f);
    EXPECT_EQ(t.z, 3.0f);
    EXPECT_EQ(s.x, 2.0f);
    EXPECT_EQ(s.z, 4.0f);
    _sQuaternion animated;
    a.calcQuaternion(animated, 0.0f, false);
    // A blend may end on the negated quaternion, which is the same rotation, so the sign is
    // aligned before the components are compared.
    const float sign = dot(q, animated) < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(sign * q.z, animated.z, 1e-5f);
    EXPECT_NEAR(sign * q.w, animated.w, 1e-5f);
    // A quarter of the way from start toward the animated translation.
    t = start;
    a.calcTranslation(t, 0.0f, 0.25f, false, nullptr);
    EXPECT_FLOAT_EQ(t.x, 0.75f * 7.0f + 0.25f * 1.0f);
  });
}

// With a dot of -0.5 the quaternions are 120 degrees apart, but start and -animated only 60. The
// midpoint of the short arc is about (-0.577, -0.577, -0.577, 0); going the long way would give
// (0, 0, 0, 1).
TEST_F(Animator, ARotationBlendAcrossANegativeDotTakesTheShortArc) {
  tree();
  const _sQuaternion animated = {0.5f, 0.5f, 0.5f, 0.5f};
  bothForms(rotated(animated), node(1), [&](auto& a, bool) {
    const _sQuaternion start = {-0.5f, -0.5f, -0.5f, 0.5f};  // dot -0.5
    _sQuaternion q = start;
    a.calcQuaternion(q, 0.0f, 0.5f, false);
    // Toward -animated: sin(theta / 2) / sin(theta) of each, theta = acos(0.5).
    const float theta = std::acos(0.5f);
    // At 60 degrees this is 0.5 / 0.866, about 0.577, the weight of both ends at the halfway
    // point.
    const float c = std::sin(0.5f * theta) / std::sin(theta);
    EXPECT_NEAR(q.x, c * (start.x - animated.x), 1e-4f);
    EXPECT_NEAR(q.w, c * (start.w - animated.w), 1e-4f);
    EXPECT_NEAR(dot(q, q), 1.0f, 1e-4f);
  });
}

// The dot of these two is 1, so theta and sin(theta) would be 0 and the slerp weights 0 / 0. The
// linear blend avoids that division and gives z = 0.75 * 1e-5 + 0.25 * 0.
TEST_F(Animator, NearlyEqualRotationsBlendLinearly) {
  tree();
  bothForms(rotated({0, 0, 0, 1}), node(1), [&](auto& a, bool) {
    const _sQuaternion start = {0.0f, 0.0f, 1e-5f, 1.0f};
    _sQuaternion q = start;
    a.calcQuaternion(q, 0.0f, 0.25f, false);
    EXPECT_FLOAT_EQ(q.z, 0.75f * 1e-5f);
    EXPECT_FLOAT_EQ(q.w, 1.0f);
  });
}

TEST_F(Animator, TheFullFormModelAnimatorSwitchesTheFilterColourOn) {
  tree({"paint"});
  peluwriter::NodeDesc n;
  n.name = "child";
  n.model = true;
  n.shaderNames = {"paint"};
  n.defaultColors = {{1, 1, 1, 1}};
  pelu::AnimDatabase* db = built(animation("model", 10, {n}, false));
  auto* property = pelu::ModelNodeProperty::dynamicCast(db->_sceneNodePropertyVector[0]);
  // Stops the test when the record is of another kind, before the animator is built on a null
  // property.
  ASSERT_NE(property, nullptr);
  auto* modelNode = static_cast<_sModelNode*>(node(1));
  // Checked clear first, so that the set bit below is the work of the constructor; update() is
  // never called here.
  EXPECT_EQ(modelNode->getModel()->getFlags() & _sModel::kFLAG_FILTER_COLOR, 0u);
  pelu::ModelAnimator a(property, modelNode);
  EXPECT_NE(modelNode->getModel()->getFlags() & _sModel::kFLAG_FILTER_COLOR, 0u);
  EXPECT_EQ(a._pModel, modelNode->getModel());
}

TEST_F(Animator, CameraWithoutAnimationTakesItsStoredValuesAndKeepsItsProjectionSettings) {
  peluwriter::CameraDesc c;
  c.name = "camera";
  c.position = {0, 1, 5};
  c.upVector = {0, 1, 0};
  c.target = {0, 1, 1};
  c.fovY = 0.7f;
  peluwriter::AnimationDesc d = animation("cam", 10, {}, false);
  d.cameras = {c};
  // The first camera was copied into d.cameras above, so c can be reused: the second differs just
  // in its name and in channel 0, which moves the x position from 0 at frame 0 to 2 at frame 1.
  c.name = "moving";
  c.channels[0] = peluwriter::Channel::sampled({0.0f, 2.0f});
  d.cameras.push_back(c);
  pelu::AnimDatabase* db = built(d);
  _sCamera camera;
  // Every value differs from the stored camera's, so the checks can tell what update() writes
  // (position and field of view) from what it leaves (aspect, near and far).
  camera.setPerspective(1.2f, 1.5f, 0.25f, 300.0f);
  camera.vPosition = {9, 9, 9};
  pelu::CameraAnimator still(db->_cameraPropertyVector[0], &camera);
  EXPECT_FALSE(still.hasAnim());
  still.update(1.0f);
  EXPECT_EQ(camera.vPosition.z, 5.0f);
  EXPECT_EQ(camera.vInterest.z, 1.0f);
  EXPECT_EQ(camera.vUp.y, 1.0f);
  EXPECT_EQ(camera.fFovY, 0.7f);
  EXPECT_EQ(camera.fAspect, 1.5f);
  EXPECT_EQ(camera.fNear, 0.25f);
  EXPECT_EQ(camera.fFar, 300.0f);
  // From the eye (0, 1, 5) to the target (0, 1, 1) is (0, 0, -4), normalised to z = -1.
  EXPECT_EQ(camera.vDirection.z, -1.0f);
  EXPECT_NE(camera.mtxView.m[2][3], 0.0f) << "the view is rebuilt";
  // The animated one takes its curve; the target over the eye keeps the last direction.
  pelu::CameraAnimator moving(db->_cameraPropertyVector[1], &camera);
  EXPECT_TRUE(moving.hasAnim());
  moving.update(1.0f);
  EXPECT_EQ(camera.vPosition.x, 2.0f);
  // Eye and target now coincide, so there is no direction to normalise. The expected one is what
  // the moving camera left: from (2, 1, 5) to (0, 1, 1) is (-2, 0, -4), of length sqrt(20). The
  // change reaches the existing animator because it reads its property at each update.
  db->_cameraPropertyVector[0]->_target = db->_cameraPropertyVector[0]->_position;
  still.update(0.0f);
  EXPECT_FLOAT_EQ(camera.vDirection.x, -2.0f / std::sqrt(4.0f + 16.0f));
  EXPECT_FALSE(std::isnan(camera.vDirection.z));
  // Copies share property and camera; one without a camera writes nothing.
  pelu::CameraAnimator copy;
  moving.clone(&copy);
  EXPECT_EQ(copy._pProperty, moving._pProperty);
  EXPECT_EQ(copy._pCamera, &camera);
  pelu::CameraAnimator(db->_cameraPropertyVector[0], nullptr).update(0.0f);
}

// The weight runs opposite to the usual interpolation order: t = 1 returns the first argument and
// t = 0 the second. The two are 90 degrees apart, so halfway each has the weight sin(45) /
// sin(90), about 0.707.
TEST_F(Animator, PlainSlerpWeightsItsFirstArgumentByT) {
  const _sQuaternion a = {0, 0, 0, 1};
  const _sQuaternion b = {0, 0, 1, 0};
  const _sQuaternion one = pelu::slerp_no_invert(a, b, 1.0f);
  const _sQuaternion none = pelu::slerp_no_invert(a, b, 0.0f);
  const _sQuaternion half = pelu::slerp_no_invert(a, b, 0.5f);
  EXPECT_NEAR(one.w, 1.0f, 1e-6f);
  EXPECT_NEAR(one.z, 0.0f, 1e-6f);
  EXPECT_NEAR(none.z, 1.0f, 1e-6f);
  EXPECT_NEAR(half.z, std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(half.w, std::sqrt(0.5f), 1e-6f);
}

// ---- The compact form only ----

class CompactAnimator : public Animator {
protected:
  static peluwriter::MaterialDesc material(const std::string& name, float alpha, const _sVector3d& colour) {
    peluwriter::MaterialDesc m;
    m.name = name;
    m.alpha = alpha;
    // The same colour goes into all five entries, so one expected word serves for diffuse,
    // ambient, specular, constant and emission.
    m.colors = {colour, colour, colour, colour, colour};
    return m;
  }
};

// Start and animated rotation stay the same in both cases and just the node's local matrix
// changes, so a different result can come from that matrix alone.
TEST_F(CompactAnimator, TheRotationBlendChoosesItsArcByTheNodesRotation) {
  tree();
  pelu::Environment::_invSlerpEpsilon = 1.0f;  // every pair of arcs is close enough to choose
  const _sQuaternion animated = {0.6f, 0.0f, 0.0f, 0.8f};
  pelu::AnimDatabase* db = built(animation("one", 10, {rotated(animated)}));
  pelu::TransformAnimatorPrimitive a(&db->_sceneNodePrimitiveVector[0], node(1));
  // The expectation is built from the rotation as the animator returns it, not from the literal,
  // so that any rounding in the record is on both sides and exact comparison holds.
  _sQuaternion exact;
  a.calcQuaternion(exact, 0.0f, false);
  const struct {
    const char* what;
    _sMatrix34 local;
    // The quaternion of the same rotation as local: the diagonal (1, -1, -1) is half a turn about
    // X, or {1, 0, 0, 0}.
    _sQuaternion reference;
  } cases[] = {
      {"identity", _sMatrix34::unit, {0, 0, 0, 1}},
      {"half a turn about X", {{{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}}}, {1, 0, 0, 0}},
  };
  _sQuaternion results[2];
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(cases[i].what);
    // Has to come before calcQuaternion(), which is not handed a reference and takes it from the
    // node's matrix.
    node(1)->setLocalMatrix(&cases[i].local);
    const _sQuaternion start = {0, 0, 0, 1};
    _sQuaternion q = start;
    a.calcQuaternion(q, 0.0f, 0.5f, false);
    _sQuaternion expected;
    pelu::SceneElementProperty::slerp(expected, exact, start, 0.5f, &cases[i].reference);
    EXPECT_EQ(q.x, expected.x);
    EXPECT_EQ(q.w, expected.w);
    results[i] = q;
  }
  // Halfway from the identity to (0.6, 0, 0, 0.8) is about (0.316, 0, 0, 0.949); halfway to the
  // negated (-0.6, 0, 0, -0.8) is about (-0.949, 0, 0, 0.316). The bounds of 0.9 separate the two.
  EXPECT_GT(results[0].w, 0.9f) << "the arc toward the animated rotation";
  EXPECT_LT(results[1].x, -0.9f) << "the arc toward its negation";
}

// Channels are multiplied by 255, truncated and cut to eight bits without clamping; the word holds
// alpha, red, green, blue from the top byte down. So 0.5 gives 127 (0x7F), 2.0 gives 510 = 0x1FE
// and keeps 0xFE, and -0.5 gives -127, whose low byte is 0x81.
TEST_F(CompactAnimator, ColourWordsTakeTheLowBitsOfEachChannelAndTheAlphaInAllFive) {
  tree({"red", "half", "over", "under"}, {"scroll"});
  peluwriter::AnimationDesc d = animation("colours", 10, {{}});
  d.nodes[0].name = "child";
  d.materials = {material("red", 0.5f, {1.0f, 0.0f, 0.0f}), material("half", 1.0f, {0.5f, 0.5f, 0.5f}),
                 material("over", 2.0f, {2.0f, 2.0f, 2.0f}), material("under", -0.5f, {-0.5f, -0.5f, -0.5f})};
  peluwriter::TextureDesc t;
  t.name = "scroll";
  t.offsetU = 0.25f;
  t.offsetV = -0.5f;
  d.textures = {t};
  pelu::AnimDatabase* db = built(d);
  pelu::ModelAnimatorPrimitive a(&db->_sceneNodePrimitiveVector[0], node(1), db);
  // The counts are asserted first, since the lookups by name below rely on these slots being
  // bound.
  ASSERT_EQ(a._colorNumber, 4);
  ASSERT_EQ(a._uvNumber, 1);
  a.update(0.0f);
  _sModel* model = static_cast<_sModelNode*>(node(1))->getModel();
  const long red = model->getColorHandler("red");
  EXPECT_EQ(model->getAlphaByHandler(red), 127);
  for (const _sSerial::_sColor8* c :
       {&model->getDiffuseColorByHandler(red), &model->getAmbientColorByHandler(red),
        &model->getSpecularColorByHandler(red), &model->getConstantColorByHandler(red),
        &model->getEmissionColorByHandler(red)}) {
    EXPECT_EQ(c->ulColor, 0x7FFF0000u);
  }
  EXPECT_EQ(model->getDiffuseColorByHandler(model->getColorHandler("half")).ulColor, 0xFF7F7F7Fu);
  EXPECT_EQ(model->getEmissionColorByHandler(model->getColorHandler("over")).ulColor, 0xFEFEFEFEu);
  EXPECT_EQ(model->getAmbientColorByHandler(model->getColorHandler("under")).ulColor, 0x81818181u);
  EXPECT_EQ(model->getUVOffsetByHandler(model->getUVHandler("scroll")).x, 0.25f);
  EXPECT_EQ(model->getUVOffsetByHandler(model->getUVHandler("scroll")).y, -0.5f);
  EXPECT_EQ(model->getFlags() & _sModel::kFLAG_FILTER_COLOR, 0u) << "the filter switch is left alone";
}

// The model has two colour slots and three records named "paint", so binding stops at two. The
// first bound record is number 1, because "glass" at 0 matches no slot and is passed over.
TEST_F(CompactAnimator, AModelWithoutMatchingSlotsBindsNothingAndStillMoves) {
  tree({"paint", "paint2"});
  peluwriter::AnimationDesc d = animation("unmatched", 10, {fixedNode("child", 4.0f)});
  // One slot of the model's name twice: no more records bind than it has slots.
  d.materials = {material("glass", 1.0f, {}), material("paint", 1.0f, {}), material("paint", 1.0f, {}),
                 material("paint", 1.0f, {})};
  pelu::AnimDatabase* db = built(d);
  pelu::ModelAnimatorPrimitive a(&db->_sceneNodePrimitiveVector[0], node(1), db);
  EXPECT_EQ(a._colorNumber, 2);
  EXPECT_EQ(a._colorPrimitives[0], &db->_materialColorPrimitiveVector[1]);
  EXPECT_EQ(a._uvNumber, 0);
  // With "glass" alone nothing binds, yet update() must still write the node's translation.
  d.materials = {material("glass", 1.0f, {})};
  pelu::AnimDatabase* none = built(d);
  pelu::ModelAnimatorPrimitive b(&none->_sceneNodePrimitiveVector[0], node(1), none);
  EXPECT_EQ(b._colorNumber, 0);
  b.update(0.0f);
  EXPECT_EQ(tx(tree_.get(), 1), 4.0f);
}

// A copy finds its node in the other tree by number and its model through that node, while the
// animation record stays shared with the source.
TEST_F(CompactAnimator, CopiesBindToTheSameNumberedNodeOfAnotherTree) {
  tree({"paint"});
  peluwriter::AnimationDesc d = animation("copied", 10, {fixedNode("child", 4.0f)});
  d.materials = {material("paint", 1.0f, {1, 1, 1})};
  pelu::AnimDatabase* db = built(d);
  pelu::ModelAnimatorPrimitive a(&db->_sceneNodePrimitiveVector[0], node(1), db);
  ASSERT_EQ(a._colorNumber, 1);
  _sTree other;
  tree_->clone(&other);
  pelu::ModelAnimatorPrimitive copy;
  a.clone(&copy, &other);
  EXPECT_EQ(copy._pNode, other.getNode(1));
  EXPECT_EQ(copy._pProperty, a._pProperty);
  EXPECT_EQ(copy._pModel, static_cast<_sModelNode*>(other.getNode(1))->getModel());
  EXPECT_EQ(copy._colorNumber, 1);
  // The copy has a handler table of its own with equal contents: the cloned model has the same
  // slots, so the source's handlers are valid there too.
  EXPECT_NE(copy._colorHandlers.get(), a._colorHandlers.get());
  EXPECT_EQ(copy._colorHandlers[0], a._colorHandlers[0]);
  EXPECT_EQ(copy._uvPrimitives, nullptr) << "no texture tables without texture bindings";
  EXPECT_EQ(copy._uvHandlers, nullptr);
  copy.update(0.0f);
  EXPECT_EQ(tx(&other, 1), 4.0f);
  // The source animator was never updated, so its node still has x = 0, and a copy bound to the
  // wrong tree would show up here.
  EXPECT_EQ(tx(tree_.get(), 1), 0.0f) << "the source's node is not touched";
  // Built on the root although the record is the child's: the copy follows the number of the bound
  // node, not the record's name.
  pelu::TransformAnimatorPrimitive plain(&db->_sceneNodePrimitiveVector[0], node(0));
  pelu::TransformAnimatorPrimitive plainCopy;
  plain.clone(&plainCopy, &other);
  EXPECT_EQ(plainCopy._pNode, other.getNode(0));
}

}  // namespace
