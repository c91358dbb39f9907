// The render layer's resources (models, textures, motions, fonts) and its drawable 3D object.
#include "kit2d/render/xol_object3d.h"

#include "animation/AnimDatabase.h"
#include "animation/Animation.h"
#include "animation/SceneObject.h"
#include "animation/SceneProperty.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/node/zirn_scene_node.h"
#include "engine/node/zirn_tree.h"
#include "engine/scene/zirn_scene_manager.h"
#include "kit2d/DastelTextTable.h"
#include "kit2d/ZuvoVelostraSystem.h"

namespace {

using _sSerial::_sSceneDatabase;

// Clears the holder's own pointer through the reference, so Destroy followed by the destructor
// destroys the database once: the second call finds null.
void destroyDatabase(_sSceneDatabase*& db) {
  if (db == nullptr) return;
  db->destroy();
  db = nullptr;
}

// What models and textures share: the database replaced (the old one destroyed, owned or
// not), and the owned one destroyed at Destroy when release is not delayed.
void replaceDatabase(_sSceneDatabase*& held, _sSceneDatabase* db) {
  // The old database goes before the new one is stored, so db must not be the one already held.
  destroyDatabase(held);
  held = db;
}

void releaseAtDestroy(_sSceneDatabase*& held, bool owner) {
  if (!ZuvoVelostraSystem::_bEnableDelayRelease && owner) destroyDatabase(held);
}

// An attribute colour channel as a byte: 255 above 1, else truncated (below 0, and NaN, 0).
uint32_t channel(float f) {
  // Large values are caught before the multiplication. 0.5 gives 127.5 and so 127; 1.0 passes this
  // test and reaches 255 by the product.
  if (f > 1.0f) return 255;
  const int32_t t = QetTruncToInt32(f * 255.0f);
  return t > 0 ? static_cast<uint32_t>(t) : 0;
}

// The local matrix of a tree node as an affine 4 x 4 (the identity for a node without one).
QetMatrix localOf(const _sNode* n) {
  QetMatrix l;
  QetMatrixInit(&l);
  // The type bit must be tested before the cast below, since only a scene node has mtxLocal.
  if ((n->ulType & _sNode::kSCENE_NODE) == 0) return l;
  const _sSerial::_sMatrix34& m = static_cast<const _sSceneNode*>(n)->mtxLocal;
  // Fills rows 0 to 2 and leaves row 3 as (0, 0, 0, 1) from the initialisation. Row 1, column 3,
  // the y translation, lands in element 7.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) l.m[r * 4 + c] = m.m[r][c];
  }
  return l;
}

}  // namespace

// ---- XolModel and XolTexture ----

XolModel::XolModel(void* database, bool owner) : _pDatabase(static_cast<_sSceneDatabase*>(database)), _bOwner(owner) {}

// An owned database still held here goes now: with delayed release this is its end, without
// it Destroy has taken it already (or the model was never destroyed, and must not leak it).
XolModel::~XolModel() {
  if (_bOwner) destroyDatabase(_pDatabase);
}

void XolModel::replaceResource(_sSceneDatabase* db) { replaceDatabase(_pDatabase, db); }

int XolModel::Destroy() {
  releaseAtDestroy(_pDatabase, _bOwner);
  // Set before the base call, so that it is in place when the object is listed for deletion.
  _deleteDelay = 1;
  return XolContainer::Destroy();
}

// The cast converts nothing and checks nothing: the pointer must really be that of a scene
// database.
XolTexture::XolTexture(QetChunk* database, bool owner)
    : _pDatabase(reinterpret_cast<_sSceneDatabase*>(database)), _bOwner(owner) {}

XolTexture::~XolTexture() {
  if (_bOwner) destroyDatabase(_pDatabase);
}

void XolTexture::replaceResource(_sSceneDatabase* db) { replaceDatabase(_pDatabase, db); }

int XolTexture::Destroy() {
  releaseAtDestroy(_pDatabase, _bOwner);
  _deleteDelay = 1;
  return XolContainer::Destroy();
}

// ---- XolMotion ----

XolMotion::XolMotion(void* database) : _pAnimDatabase(static_cast<pelu::AnimDatabase*>(database)) {}

// Releases nothing itself; the animation database goes in Destroy, so a motion has to end through
// that call.
XolMotion::~XolMotion() = default;

float XolMotion::GetMaxMotionFrame() const {
  if (_pAnimDatabase == nullptr) return 0.0f;
  return static_cast<float>(_pAnimDatabase->getFrameNumber());
}

int XolMotion::Destroy() {
  if (_pAnimDatabase != nullptr) {
    _pAnimDatabase->destroy();
    _pAnimDatabase = nullptr;
  }
  _deleteDelay = 1;
  return XolContainer::Destroy();
}

// ---- XolDastelFont ----

XolDastelFont::XolDastelFont(dastel_text_table_kormelin::DastelTextTable* table) : _pTextTable(table) {}

XolDastelFont::~XolDastelFont() = default;

int XolDastelFont::Destroy() {
  if (_pTextTable != nullptr) {
    // Gives up the font's one reference. The pointer is cleared after it so that a repeated
    // Destroy does not give up another.
    _pTextTable->unlink();
    _pTextTable = nullptr;
  }
  _deleteDelay = 1;
  return XolContainer::Destroy();
}

// ---- XolObject3D ----

XolObject3D::XolObject3D(XolModel* model, XolTexture*) {
  if (model != nullptr) {
    _pModel = model;
    // Copied once, here: a later replaceResource on the model does not change this object's
    // pointer.
    _pDatabase = model->_pDatabase;
  }
  _sSceneManager* manager = g_pEnv != nullptr ? g_pEnv->_pSceneManager : nullptr;
  _pSceneObject = new pelu::SceneObject(manager, _pDatabase, false, pelu::SceneObject::kALL_SKELETONS, 32, 1, 32);
}

XolObject3D::~XolObject3D() {
  if (_pSceneObject != nullptr) {
    _pSceneObject->destroy();
    delete _pSceneObject;
    _pSceneObject = nullptr;
  }
}

// The common guard of Draw and the node queries: a scene object made without a model exists but
// has no tree, so testing the object alone is not enough.
_sTree* XolObject3D::_firstTree() const {
  if (_pSceneObject == nullptr || _pSceneObject->_treeNum < 1 || _pSceneObject->_ppTree == nullptr) return nullptr;
  return _pSceneObject->_ppTree[0];
}

// Without a tree, environment or attribute the settings are skipped, but an existing scene object
// is still updated and queued.
int XolObject3D::Draw() {
  _sTree* tree = _firstTree();
  const XolEnv* env = g_pEnv;
  if (tree != nullptr && env != nullptr && env->_pAttribute != nullptr) {
    const XolAttribute& a = *env->_pAttribute;
    const uint32_t flags = a.flags;
    const bool forcedBlend = (flags & kXolAttributeForcedBlend) != 0;
    // The "no forced alpha" flag wins over both others. Forced blending alone also turns forced
    // alpha on; together with the "no" flag it leaves only the blending forced.
    const bool forcedAlpha =
        (flags & kXolAttributeNoForcedAlpha) == 0 && (flags & (kXolAttributeForcedAlpha | kXolAttributeForcedBlend)) != 0;
    const bool filter = (flags & (kXolAttributeFilter | kXolAttributeFilterOn)) != 0;
    tree->setUVOffset(_sSerial::_sVector2d{_uvOffsetU[0], _uvOffsetV[0]}, 0);
    tree->setUVOffset(_sSerial::_sVector2d{_uvOffsetU[1], _uvOffsetV[1]}, 1);
    const XolColorReal& c = a.color;
    // The switches are also called with false, because the tree outlives the draw and would
    // otherwise keep the state of an earlier attribute.
    tree->enableForcedAlpha(forcedAlpha);
    if (forcedAlpha) tree->setTransparency(c.a);
    tree->enableFilterColor(filter);
    if (filter) {
      // Packed as alpha, red, green, blue from the top byte down; channel never exceeds 255, so no
      // channel spills into its neighbour. Alpha 1, red 1, green 0.5, blue 0 gives 0xFFFF7F00.
      tree->setFilterColor(
          _sSerial::_sColor8{channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b)});
    }
    tree->setEnalbleForcedBlendMode(forcedBlend);
    _sScene::BLEND_MODE mode;
    _sScene::BLEND_FACTOR source;
    _sScene::BLEND_FACTOR destination;
    // The three variables hold nothing until the conversion succeeds, so they are used only then;
    // otherwise no blend mode is set here.
    if (forcedBlend && ZuvoVelostraSystem::toZIRNBlendModeAndFactor(a.blendCode, mode, source, destination)) {
      tree->setBlendMode(mode, source, destination);
    }
    tree->setSortGroup(env->_sortGroup);
    // Copied by value, so the caller may pop or change the matrix stack once Draw has returned. It
    // has to precede toWorldMatrix, which works from the tree's base matrix.
    const QetMatrix* current = env->GetCurrentMatrix();
    for (int r = 0; r < 3; ++r) {
      for (int col = 0; col < 4; ++col) tree->mtxBase.m[r][col] = current->m[r * 4 + col];
    }
  }
  if (_pSceneObject != nullptr) {
    _pSceneObject->toWorldMatrix();
    _pSceneObject->addScene();
  }
  return 1;
}

// Leaves the scene object whole; the destructor takes it apart when the object is finally deleted.
int XolObject3D::Destroy() {
  _deleteDelay = 1;
  return XolContainer::Destroy();
}

void XolObject3D::SetMotion(XolMotion* motion) {
  _pMotion = motion;
  if (_pSceneObject == nullptr) return;
  // The old animations go first, so that SetFrameMotion, which evaluates entry 0, cannot pick up
  // one of the previous motion.
  _pSceneObject->destroyAllAnimation();
  if (motion == nullptr) return;
  _pSceneObject->addResource(motion->_pAnimDatabase, 0, true, false);
  _pSceneObject->startAnimation(pelu::Animation::kPLAY_MODE_KEEP, 0.0f);
}

void XolObject3D::SetFrameMotion(float frame, const QetMatrix* m) {
  _frame = frame;
  if (_pSceneObject == nullptr || _pSceneObject->_ppAnimation == nullptr || _pSceneObject->_maxAnimationNum == 0) {
    return;
  }
  pelu::Animation* animation = _pSceneObject->_ppAnimation[0];
  if (animation == nullptr) return;
  // Must run before the camera part below, which reads the position and interest point as this
  // update leaves them.
  animation->update(frame);
  if (animation->_cameraAnimatorNum == 0 || m == nullptr || g_pEnv == nullptr || g_pEnv->_pSceneManager == nullptr) {
    return;
  }
  _sCamera* camera = g_pEnv->_pSceneManager->getAttachedCamera();
  if (camera == nullptr) return;
  // The fourth component 1 makes these points, so m's translation counts. With an m that moves y
  // by 5, eye (0, 1, 10) and target (0, 1, 0) become (0, 6, 10) and (0, 6, 0), and the viewing
  // direction stays.
  KfVector eye = {camera->vPosition.x, camera->vPosition.y, camera->vPosition.z, 1.0f};
  KfVector target = {camera->vInterest.x, camera->vInterest.y, camera->vInterest.z, 1.0f};
  QetMatrixCalcPoint(&eye, m);
  QetMatrixCalcPoint(&target, m);
  camera->vPosition = {eye.x, eye.y, eye.z};
  camera->vInterest = {target.x, target.y, target.z};
  camera->vUp = {0.0f, 1.0f, 0.0f};
  // Comes last, because the view is rebuilt from the three vectors just set.
  camera->setLookAt();
}

uint32_t XolObject3D::GetNodeCount() const {
  const _sTree* tree = _firstTree();
  return tree != nullptr ? tree->ulNextNodeID : 0;
}

int XolObject3D::GetNodeMatrix(QetMatrix* out, int32_t n) const {
  const _sTree* tree = _firstTree();
  if (tree == nullptr || out == nullptr) return 0;
  QetMatrix a;
  QetMatrixInit(&a);
  // Climbs from the node to the root. A negative n is stopped before the cast, which would turn -1
  // into 4294967295; the loop then does not run and the result is the identity.
  for (const _sNode* node = n >= 0 ? tree->getNode(static_cast<uint32_t>(n)) : nullptr; node != nullptr;
       node = node->getParent()) {
    const QetMatrix l = localOf(node);
    // Each parent is multiplied on the left, so it acts after its child: a node at x = 1 under a
    // parent moved by 10 ends at 11. The output is also the second operand, which QetMatrixMul has
    // to allow.
    QetMatrixMul(&a, &l, &a);
  }
  // The bottom row of affine products stays (0, 0, 0, 1).
  QetMatrixCopy(out, &a);
  return 1;
}

int XolObject3D::GetNodeConverted(QetMatrix* out, const QetMatrix* base, int32_t n) const {
  QetMatrix node;
  // The node's matrix is fetched into a local first, so a failure returns before out is touched.
  if (out == nullptr || GetNodeMatrix(&node, n) == 0) return 0;
  if (base != nullptr) {
    QetMatrixCopy(out, base);
  } else {
    QetMatrixInit(out);
  }
  QetMatrixMul(out, &node);
  return 1;
}

int XolObject3D::GetNodeConverted(QetMatrix* out, const KfVector* t, const QetRotation* r, const KfVector* s,
                                  int32_t n) const {
  QetMatrix node;
  if (out == nullptr || GetNodeMatrix(&node, n) == 0) return 0;
  QetMatrixInit(out);
  // Each step multiplies on the right, so a point is scaled first, then turned, then moved. With
  // t.x = 5, no rotation and a scale of 3, a node at x = 2 ends at 11.
  if (t != nullptr) QetMatrixTranslate(out, t);
  if (r != nullptr) QetMatrixRotate(out, r);
  if (s != nullptr) QetMatrixScale(out, s);
  QetMatrixMul(out, &node);
  return 1;
}

// Only stores the offset; the tree receives it at the next Draw.
void XolObject3D::SetUvOffset(int32_t layer, float u, float v) {
  if (layer != 0 && layer != 1) return;
  _uvOffsetU[layer] = u;
  _uvOffsetV[layer] = v;
}

// For another layer the outputs are left unwritten, so the caller should give them a value
// beforehand. Either pointer may be null to ask for one coordinate only.
void XolObject3D::GetUvOffset(int32_t layer, float* u, float* v) const {
  if (layer != 0 && layer != 1) return;
  if (u != nullptr) *u = _uvOffsetU[layer];
  if (v != nullptr) *v = _uvOffsetV[layer];
}

// The sum is not wrapped: five steps of 0.25 from 0 give 1.25, not 0.25.
void XolObject3D::AddUvOffset(int32_t layer, float du, float dv) {
  if (layer != 0 && layer != 1) return;
  _uvOffsetU[layer] += du;
  _uvOffsetV[layer] += dv;
}

int32_t XolObject3D::GetTextureSurfaceNumber() const {
  return _pDatabase != nullptr ? static_cast<int32_t>(_pDatabase->getTextureNumber()) : 0;
}
