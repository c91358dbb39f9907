/*
 * Plays a character's animation in a cut by writing tracks of node transforms, face shapes, hands,
 * eyes and effects onto the node tree of a cRivalObject. An initialize() binds the model,
 * loadAnimation() then ties track nodes to tree nodes and poses frame 0, and after that update()
 * applies one frame and moves on. slFrame and the two iterators have to move together, since the
 * pose comes from the iterators and the custom parameters from the frame number. The preloader
 * keeps hidden models by name, owned by it until clear().
 */
#include "game/character/DemoCharacter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/database/zirn_bone.h"
#include "engine/node/zirn_scene_node.h"
#include "engine/node/zirn_tree.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/app/Application.h"
#include "game/character/DemoBytes.h"
#include "game/character/DemoDatabase.h"
#include "game/character/RivalObject.h"
#include "game/character/RivalScene.h"
#include "game/screens2d/VostAdvPack.h"
#include "game/screens2d/VostPack.h"
#include "game/sound/CueSheet.h"
#include "game/util/Primitive.h"
#include "platform/media/SoundKit.h"

using _sSerial::_sMatrix34;
using _sSerial::_sVector3d;

// Shared by all characters: the last one loaded that qualifies sets it, and
// cDemoCarModel::calcGroundPlane puts the cars' ground at this height.
float cDemoCharacter::_fCharacterHeight = 0.0f;

namespace {

_sVector3d sub(const _sVector3d& a, const _sVector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(const _sVector3d& a, const _sVector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
_sVector3d normalized(const _sVector3d& v) {
  const float l = std::sqrt(dot(v, v));
  // A zero vector stays zero instead of dividing by zero; callers then get 0 from dot products
  // with it.
  return l > 0.0f ? _sVector3d{v.x / l, v.y / l, v.z / l} : _sVector3d{0.0f, 0.0f, 0.0f};
}
_sVector3d column(const _sMatrix34& m, int c) { return {m.m[0][c], m.m[1][c], m.m[2][c]}; }

_sMatrix34 rotation(int axis, float angle) {
  _sMatrix34 m = _sMatrix34::unit;
  const float c = std::cos(angle), s = std::sin(angle);
  // The two axes after the given one, in cyclic order, span the plane of rotation: axis 2 gives 0
  // and 1, axis 1 gives 2 and 0. That keeps the sense of rotation the same for all three.
  const int a = (axis + 1) % 3, b = (axis + 2) % 3;
  m.m[a][a] = c;
  m.m[a][b] = -s;
  m.m[b][a] = s;
  m.m[b][b] = c;
  return m;
}

// Guards the casts from _sNode to _sSceneNode below: a node without this type bit has no local
// matrix to set.
bool carriesLocalMatrix(const _sNode* node) { return node != nullptr && (node->ulType & _sNode::kSCENE_NODE) != 0; }

_sSceneNode* sceneNode(_sTree* tree, const char* name) { return tree != nullptr ? tree->getNodeByName(name) : nullptr; }

void stopAdx(caPlayADX* player) {
  if (player != nullptr) ADXT_Stop(player->adxt);
}

}  // namespace

// ---- The character ------------------------------------------------------------------------------

cDemoCharacter::~cDemoCharacter() { terminate(); }

_sTree* cDemoCharacter::tree() const { return pModel != nullptr ? pModel->getTree() : nullptr; }

// The caller keeps ownership of the model; kFLAG_BORROWED stops terminate() from releasing it.
void cDemoCharacter::initialize(cRivalScene* scene, cRivalObject* model) {
  pScene = scene;
  pModel = model;
  ulFlags = kFLAG_BORROWED;
  slFrame = 0;
}

// Creates a model that this character owns and releases in terminate(). It starts hidden, and if
// creation fails pModel stays null, which the other methods check for.
void cDemoCharacter::initialize(cRivalScene* scene, const char* name) {
  pScene = scene;
  pModel = scene != nullptr ? scene->createRivalObject(name, true) : nullptr;
  if (_sTree* t = tree()) t->mtxBase = _sMatrix34::unit;
  if (pModel != nullptr) pModel->setEnableVisible(false);
  ulFlags = 0;
  slFrame = 0;
}

void cDemoCharacter::loadAnimation(const uint8_t* animRecord, size_t animBytes, const uint8_t* shapeRecord,
                                   size_t shapeBytes) {
  // Both tracks are dropped first, so a null argument leaves that track empty rather than keeping
  // the old one.
  anim.terminate();
  shape.terminate();
  if (animRecord != nullptr) anim.initialize(animRecord, animBytes);
  if (shapeRecord != nullptr) shape.initialize(shapeRecord, shapeBytes);
  loadAnimationCore();
}

void cDemoCharacter::loadAnimation(const char* animPath, const char* shapePath) {
  anim.terminate();
  shape.terminate();
  if (animPath != nullptr) anim.initialize(animPath);
  if (shapePath != nullptr) shape.initialize(shapePath);
  loadAnimationCore();
}

// Maps each track node to the ID of a tree node, one byte per entry, so that names are looked up
// once per load and not per frame. Entries without a match hold kNoNode.
void cDemoCharacter::buildNodeTable() {
  delete[] pNodeIndex;
  pNodeIndex = nullptr;
  const int32_t n = anim.getNodeCount();
  // Rounds the size up to a multiple of four: 21 nodes take 24 bytes, the spare ones holding
  // kNoNode.
  slNodeIndexSize = (n + 3) / 4 * 4;
  if (slNodeIndexSize <= 0) return;
  pNodeIndex = new uint8_t[static_cast<size_t>(slNodeIndexSize)];
  std::memset(pNodeIndex, kNoNode, static_cast<size_t>(slNodeIndexSize));
  _sTree* t = tree();
  if (t == nullptr) return;
  for (int32_t i = 0; i < n; ++i) {
    const _sNode* node = nullptr;
    if (i == 0) {
      // Track node 0 drives the root of the tree whatever its name; the others are matched by
      // name.
      node = t->pRoot;
    } else {
      char name[cDemoAnimResource::kNameSize + 1];
      demo_bytes::name(anim.getNodeName(i), cDemoAnimResource::kNameSize, name, sizeof name);
      node = t->getNodeByName(name);
    }
    // An ID of kNoNode or above cannot be told from the marker or does not fit the byte, so such a
    // node stays unmatched and is not animated.
    if (node != nullptr && node->ulID < kNoNode) pNodeIndex[i] = static_cast<uint8_t>(node->ulID);
  }
}

void cDemoCharacter::loadAnimationCore() {
  animIt.initialize(&anim, 0);
  // Comes before the update below, which finds its nodes through this table.
  buildNodeTable();
  _sTree* t = tree();
  pBodyRoot = sceneNode(t, "groot");
  if (pBodyRoot == nullptr && t != nullptr && carriesLocalMatrix(t->pRoot)) pBodyRoot = static_cast<_sSceneNode*>(t->pRoot);
  pShadow = sceneNode(t, "Shadow");
  pHead = sceneNode(t, "kao");
  if (pHead == nullptr) pHead = sceneNode(t, "Head");
  pTeeth = sceneNode(t, "ha");
  shapeIt.initialize(&shape, 0);
  slFrame = 0;
  ulFlags &= ~kFLAG_FINISHED;
  // Poses frame 0 so that the world matrices, and with them the height below, are valid. Custom
  // parameters are left out, so loading starts no aura or sound.
  update(0.0f, false);
  // Frame 0 is applied again by the first update: the tracks go back to it with the frame.
  animIt.setFrame(0);
  shapeIt.setFrame(0);
  ulFlags &= ~kFLAG_FINISHED;
  // The height is the y of the body root's world position; the model named by kNoHeightModel
  // leaves the shared value as it was.
  if (pModel != nullptr && std::strcmp(pModel->getName(), kNoHeightModel) != 0 && pBodyRoot != nullptr) {
    _fCharacterHeight = pBodyRoot->mtxWorld.m[1][3];
  }
  slFrame = 0;
}

// Moves both tracks without posing the model, which update() does. The frame is held within the
// animation: with 100 frames, 150 becomes 99 and sets kFLAG_FINISHED, while -3 becomes 0.
void cDemoCharacter::setFrame(long frame) {
  slFrame = frame;
  ulFlags &= ~kFLAG_FINISHED;
  const long last = std::max<long>(anim.getFrameCount() - 1, 0);
  if (slFrame >= last) {
    slFrame = last;
    ulFlags |= kFLAG_FINISHED;
  }
  if (slFrame < 0) slFrame = 0;
  animIt.setFrame(static_cast<int32_t>(slFrame));
  shapeIt.setFrame(static_cast<int32_t>(slFrame));
}

// Null means that the track node drives nothing: no tree, no table, an index out of range, no
// match, or a node without a local matrix.
_sSceneNode* cDemoCharacter::getAnimatedNode(int32_t i) const {
  _sTree* t = tree();
  if (t == nullptr || pNodeIndex == nullptr || i < 0 || i >= anim.getNodeCount() || pNodeIndex[i] == kNoNode) return nullptr;
  _sNode* node = t->getNode(pNodeIndex[i]);
  return carriesLocalMatrix(node) ? static_cast<_sSceneNode*>(node) : nullptr;
}

void cDemoCharacter::setShape() {
  if (pModel == nullptr) return;
  // A key starts with two 16-bit values, the expression and then the mouth's sound ID. A missing
  // key counts as 0 and 0, and the model gets both keys with the weight between them.
  int16_t ea = 0, ma = 0, eb = 0, mb = 0;
  if (const uint8_t* k = shapeIt.getShapeKey(shapeIt.getPreviousKey())) {
    ea = demo_bytes::i16(k);
    ma = demo_bytes::i16(k + 2);
  }
  if (const uint8_t* k = shapeIt.getShapeKey(shapeIt.getCurrentKey())) {
    eb = demo_bytes::i16(k);
    mb = demo_bytes::i16(k + 2);
  }
  pModel->setExpression(static_cast<uint32_t>(ea), static_cast<cRivalObject::SOUND_ID>(ma), static_cast<uint32_t>(eb),
                        static_cast<cRivalObject::SOUND_ID>(mb), shapeIt.getWeight());
}

// Applies the current frame and returns its number; slFrame then names the next one. At the end
// slFrame stays on the last frame and later calls return without work until the finished flag is
// cleared.
long cDemoCharacter::update(float unused, bool withCustom) {
  if ((ulFlags & kFLAG_FINISHED) != 0) return slFrame;
  const long applied = slFrame;
  // 2. The node transforms of this frame.
  const int32_t nodes = anim.getNodeCount();
  for (int32_t i = 0; i < nodes; ++i) {
    if (_sSceneNode* node = getAnimatedNode(i)) {
      _sMatrix34 m;
      animIt.createMatrix(m);
      node->setLocalMatrix(&m);
    }
    // Steps for unmatched nodes too, so that the iterator stays on the same node as i.
    animIt.next();
  }
  // 3. The shape keys.
  setShape();
  shapeIt++;
  if (withCustom) updateCustomParameters(applied);
  _sTree* t = tree();
  // The lip and shadow steps read world positions of the head, teeth and body root, so this
  // frame's transforms have to reach the world matrices first.
  if (t != nullptr) t->updateWorldMatrix();
  if (anim.pLipParams != nullptr) updateLipnTeeth(applied, t);
  updateShadowMatrix(unused);
  if (t != nullptr) {
    // Repeated because the teeth and shadow have just been given new local matrices; the blend
    // matrices and bounding sphere are then updated from the final pose.
    t->updateWorldMatrix();
    t->updateVertexBlendMatrix();
    t->updateBSphere(t->pRoot);
    if ((t->ulFlags & _sTree::kFLAG_CULLING) != 0 && t->pSceneManager != nullptr) {
      if (_sCamera* camera = t->pSceneManager->getAttachedCamera()) camera->updateViewFrustum();
    }
  }
  // 9.
  ++slFrame;
  if (slFrame >= anim.getFrameCount()) {
    slFrame = std::max<long>(anim.getFrameCount() - 1, 0);
    ulFlags |= kFLAG_FINISHED;
  }
  return applied;
}

// Steps through the frames up to the target, so that aura starts and stops on the way are not
// missed. A target behind jumps instead: from slFrame 40, target 7 poses frame 7 at once and
// leaves slFrame at 8.
long cDemoCharacter::update(long target, float x) {
  if (target == slFrame) return update(x, true);
  if (target == slFrame - 1) return target;
  long applied = slFrame;
  while (slFrame <= target && (ulFlags & kFLAG_FINISHED) == 0) applied = update(x, true);
  if (slFrame == target + 1) return applied;
  // Behind, or the animation ended before the target: jump there.
  if (target < 0) target = 0;
  slFrame = target;
  ulFlags &= ~kFLAG_FINISHED;
  animIt.setFrame(static_cast<int32_t>(target));
  // The shape lookup stays within the track's frames (and so its search table).
  const int32_t shapeLast = std::max(shape.getFrameCount() - 1, 0);
  shapeIt.setFrame(static_cast<int32_t>(std::clamp<long>(target, 0, shapeLast)));
  // Past the end, the last frame is the one posed; the finished flag has to be clear or the update
  // below would return early.
  if (slFrame >= anim.getFrameCount()) {
    slFrame = std::max<long>(anim.getFrameCount() - 1, 0);
    ulFlags &= ~kFLAG_FINISHED;
  }
  return update(x, true);
}

// Finds the local matrix that gives this world matrix under the given parent, as inverse(parent) *
// world. The full inverse by cofactors also copes with a scaled parent: with scale 2 and x offset
// 4, world x 10 gives 10 * 0.5 - 2 = 3, and 2 * 3 + 4 is 10 again.
_sMatrix34 cDemoCharacter::toLocal(const _sMatrix34& world, const _sMatrix34& parent) {
  const auto& a = parent.m;
  const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
  const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
  const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
  const float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
  _sMatrix34 inv = _sMatrix34::unit;
  // A parent that cannot be inverted leaves the unit matrix, so the world matrix is returned
  // unchanged.
  if (std::fabs(det) > 1.1920929e-7f) {
    const float d = 1.0f / det;
    inv.m[0][0] = c00 * d;
    inv.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * d;
    inv.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * d;
    inv.m[1][0] = c01 * d;
    inv.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * d;
    inv.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * d;
    inv.m[2][0] = c02 * d;
    inv.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * d;
    inv.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * d;
    for (int r = 0; r < 3; ++r) {
      inv.m[r][3] = -(inv.m[r][0] * a[0][3] + inv.m[r][1] * a[1][3] + inv.m[r][2] * a[2][3]);
    }
  }
  return inv * world;
}

void cDemoCharacter::updateShadowMatrix(float) {
  if (pShadow == nullptr || pBodyRoot == nullptr) return;
  _sMatrix34 world = pShadow->mtxWorld;
  // The shadow keeps its animated x, z and orientation, but its height follows the body root plus
  // kShadowLift.
  world.m[1][3] = pBodyRoot->mtxWorld.m[1][3] + kShadowLift;
  const _sNode* parent = pShadow->getParent();
  const _sMatrix34 parentWorld =
      carriesLocalMatrix(parent) ? static_cast<const _sSceneNode*>(parent)->mtxWorld : tree()->mtxBase;
  const _sMatrix34 local = toLocal(world, parentWorld);
  pShadow->setLocalMatrix(&local);
}

// Starts from the shadow's world matrix and moves its position along the line from the camera.
// With the camera at the origin, the shadow at z 5 and distance 1, the result lies at z 6. Without
// a camera, or with the camera exactly there, the position stays.
void cDemoCharacter::calcAuraMatrix(_sMatrix34& matrix, float distance) const {
  if (pShadow == nullptr) {
    matrix = _sMatrix34::unit;
    return;
  }
  matrix = pShadow->mtxWorld;
  _sTree* t = tree();
  const _sCamera* camera = t != nullptr && t->pSceneManager != nullptr ? t->pSceneManager->getAttachedCamera() : nullptr;
  if (camera == nullptr) return;
  const _sVector3d p = column(matrix, 3);
  const _sVector3d d = sub(p, camera->vPosition);
  const float l = std::sqrt(dot(d, d));
  if (l == 0.0f) return;
  matrix.m[0][3] = p.x + d.x / l * distance;
  matrix.m[1][3] = p.y + d.y / l * distance;
  matrix.m[2][3] = p.z + d.z / l * distance;
}

void cDemoCharacter::stopAuraSound() {
  stopAdx(pAuraPlayer);
  pAuraPlayer = nullptr;
}

void cDemoCharacter::updateCustomParameters(long frame) {
  if (pModel == nullptr) return;
  const int32_t f = static_cast<int32_t>(frame);
  pModel->setHand(cRivalObject::HAND_SIDE_LEFT,
                  static_cast<cRivalObject::HAND_SHAPE_ID>(anim.getBlockValue(anim.pLeftHand, f, 0)));
  pModel->setHand(cRivalObject::HAND_SIDE_RIGHT,
                  static_cast<cRivalObject::HAND_SHAPE_ID>(anim.getBlockValue(anim.pRightHand, f, 0)));
  pModel->setEye(static_cast<uint32_t>(anim.getBlockValue(anim.pEye, f, 0)));
  cVostRivalPack* pack = cVostPackManager::getRivalPack();
  if (pShadow != nullptr && pack != nullptr) {
    if (anim.pAura != nullptr && anim.getBlockValue(anim.pAura, f, 0) != 0) {
      _sMatrix34 m;
      // kFLAG_AURA records that the aura is running, so the effect and its sound start once, on
      // the first frame with a non-zero value, while the matrix is refreshed on each frame
      // applied.
      if ((ulFlags & kFLAG_AURA) == 0) {
        calcAuraMatrix(m, kAuraDistance);
        pack->startAura(&m);
        stopAuraSound();
        cApplication* app = cApplication::pInst;
        if (app != nullptr && app->pCueSheetADX != nullptr && app->pADXPair[0] != nullptr) {
          pAuraPlayer = app->pCueSheetADX->play(app->pADXPair[0], kAuraCue, false);
        }
      }
      ulFlags |= kFLAG_AURA;
      calcAuraMatrix(m, kAuraDistance);
      pack->setAuraMatrix(&m);
    } else {
      // The pack is told to stop only on the change from on to off; stopping the sound again is
      // harmless because its pointer is null by then.
      if ((ulFlags & kFLAG_AURA) != 0) pack->stopAura();
      ulFlags &= ~kFLAG_AURA;
      stopAuraSound();
    }
  }
  if (anim.pMist != nullptr) pModel->setEnableMistLens(anim.getBlockValue(anim.pMist, f, 0) != 0);
  if (anim.pTail != nullptr) pModel->setTail(static_cast<uint32_t>(anim.getBlockValue(anim.pTail, f, 0)));
}

// Turns the teeth towards a point given by the track. The point goes through the base matrix into
// world space, and the angle is measured between the head's x axis and the direction from teeth to
// point.
void cDemoCharacter::updateLipnTeeth(long frame, _sTree* t) {
  if (t == nullptr || anim.pLipParams == nullptr) return;
  _sVector3d point = {0.0f, 0.0f, 0.0f};
  animIt.getLipnTeethPoint(static_cast<int32_t>(frame), point);
  const _sVector3d P = t->mtxBase.transformPoint(point);
  const _sVector3d D = pTeeth != nullptr ? normalized(sub(P, column(pTeeth->mtxWorld, 3))) : _sVector3d{0.0f, 0.0f, 0.0f};
  float B = 0.0f;
  if (pHead != nullptr) {
    const _sVector3d X = normalized(column(pHead->mtxWorld, 0));
    const _sVector3d Y = normalized(column(pHead->mtxWorld, 1));
    // Rounding can push the product of two unit vectors just past 1, where acos gives NaN. As acos
    // yields no sign, the head's y axis decides it on the next line.
    B = std::acos(std::clamp(dot(X, D), -1.0f, 1.0f));
    if (dot(Y, D) < 0.0f) B = -B;
  }
  const float R = demo_bytes::f32(anim.pLipParams);
  const float G = demo_bytes::f32(anim.pLipParams + 4);
  const float O = demo_bytes::f32(anim.pLipParams + 8);
  const float kHalfPi = 1.5707963f;
  // G blends between R and the measured angle: 0 gives R, 1 gives B. With R 1.5, B 1.7, G 0.5 and
  // O 0 the blend is 1.6, and theta about 0.03.
  const float theta = R + (B - R) * G + O - kHalfPi;
  if (pTeeth == nullptr) return;
  _sMatrix34 local = rotation(2, -kHalfPi) * rotation(1, -kHalfPi) * rotation(0, theta);
  // Keeps the teeth where they are in their parent; only the rotation is replaced.
  for (int r = 0; r < 3; ++r) local.m[r][3] = pTeeth->mtxLocal.m[r][3];
  pTeeth->setLocalMatrix(&local);
}

// Rewinds without posing: frame 0 shows after the next update(), whereas cDemoCar::resetFrame
// applies it itself.
void cDemoCharacter::resetFrame() {
  slFrame = 0;
  ulFlags &= ~kFLAG_FINISHED;
  animIt.setFrame(0);
  shapeIt.setFrame(0);
}

void cDemoCharacter::drawIcon(const char* name) {
  _sSceneNode* node = sceneNode(tree(), name);
  if (node == nullptr) return;
  _sSceneManager* manager = _sSceneManager::get(10);
  const _sVector3d o = column(node->mtxWorld, 3);
  const _sSerial::_sColor8 colours[3] = {_sSerial::_sColor8::red, _sSerial::_sColor8::green, _sSerial::_sColor8::blue};
  for (int i = 0; i < 3; ++i) {
    // Normalized so that the lines are 0.1 long even on a scaled node; red, green and blue are its
    // x, y and z axes.
    const _sVector3d axis = normalized(column(node->mtxWorld, i));
    cPrimitive::begin(cPrimitive::kPRIM_LINE_3D);
    cPrimitive::setColor(colours[i]);
    cPrimitive::setVertex(o.x, o.y, o.z);
    cPrimitive::setVertex(o.x + axis.x * 0.1f, o.y + axis.y * 0.1f, o.z + axis.z * 0.1f);
    cPrimitive::end(manager);
  }
}

void cDemoCharacter::drawIcons() {
  _sTree* t = tree();
  if (t == nullptr) return;
  for (_sNode* node = t->pRoot; node != nullptr; node = node->getNext()) {
    if (!carriesLocalMatrix(node)) continue;
    const _sSceneNode* s = static_cast<const _sSceneNode*>(node);
    if (s->pBone == nullptr) continue;
    drawIcon(s->pBone->getName());
  }
}

void cDemoCharacter::terminate() {
  // Reads kFLAG_BORROWED and pScene, so both are cleared further down and not before.
  if (pModel != nullptr && (ulFlags & kFLAG_BORROWED) == 0 && pScene != nullptr) pScene->releaseRivalObject(pModel);
  pModel = nullptr;
  anim.terminate();
  shape.terminate();
  delete[] pNodeIndex;
  pNodeIndex = nullptr;
  slNodeIndexSize = 0;
  if (cVostRivalPack* pack = cVostPackManager::getRivalPack()) pack->stopAura();
  pScene = nullptr;
  // These point into the model's tree, which may go with the model.
  pBodyRoot = pShadow = pHead = pTeeth = nullptr;
  stopAuraSound();
  ulFlags = 0;
}

// ---- The preloader ------------------------------------------------------------------------------

cDemoCharacterPreloader::~cDemoCharacterPreloader() { clear(); }

void cDemoCharacterPreloader::initialize(cRivalScene* scene) {
  // Runs before pScene changes, because the held models are released through the scene that
  // created them.
  clear();
  pScene = scene;
}

// Does nothing for a name already held, and nothing when all slots are taken. A model that could
// not be created leaves its slot empty for the next call.
void cDemoCharacterPreloader::create(const char* name) {
  if (name == nullptr || pScene == nullptr || get(name) != nullptr) return;
  for (cRivalObject*& slot : apModels) {
    if (slot != nullptr) continue;
    slot = pScene->createRivalObject(name, true);
    if (slot == nullptr) return;
    if (_sTree* t = slot->getTree()) t->mtxBase = _sMatrix34::unit;
    slot->setEnableVisible(false);
    return;
  }
}

cRivalObject* cDemoCharacterPreloader::get(const char* name) const {
  if (name == nullptr) return nullptr;
  for (cRivalObject* model : apModels) {
    // Slots fill from the front and are emptied all together, so the first empty one ends the
    // list.
    if (model == nullptr) break;
    if (std::strlen(model->getName()) == std::strlen(name) && cDemoDatabase::_stricmp(model->getName(), name) == 0) return model;
  }
  return nullptr;
}

// Releases the models themselves, so a pointer obtained from get() must not be used afterwards.
void cDemoCharacterPreloader::clear() {
  for (cRivalObject*& model : apModels) {
    if (model != nullptr && pScene != nullptr) pScene->releaseRivalObject(model);
    model = nullptr;
  }
}
