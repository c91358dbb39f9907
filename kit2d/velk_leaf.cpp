// Leaves: construction and its resources, destruction, the exec and post-exec steps, the state
// reset, momentum-list switches and the module chain.
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_leaf_local.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/math/zirn_random_core.h"
#include "kit2d/VelostraCameraResource.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/render/xol_screen.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_mom_base.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_std_def.h"
#include "kit2d/velk_trunk.h"

namespace {

constexpr XolColorReal kWhite = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr XolColorReal kClear = {0.0f, 0.0f, 0.0f, 0.0f};

// The unit matrix QetMatrixInit sets.
QetMatrix unitMatrix() {
  QetMatrix m;
  std::memcpy(m.m, _sSerial::_sMatrix44::unit.m, sizeof m.m);
  return m;
}

QetMatrix* newIdentity() {
  // An allocation failure comes back as null instead of an exception, so the getters below can
  // return null and their callers have to test for it.
  QetMatrix* m = new (std::nothrow) QetMatrix;
  if (m != nullptr) QetMatrixInit(m);
  return m;
}

// A lifetime of [min, max] from two draws (r1 the sign test, r2 the spread), as counts are
// drawn; -1 for none.
float drawLifetime(float min, float max) {
  // Both early returns leave the random generator untouched. A negative max with a valid min gives
  // a fixed lifetime of exactly min.
  if (min < 0.0f) return -1.0f;
  if (max < 0.0f) return min;
  const float span = max - min + 1.0f;
  const float r1 = _sRandom::getRandMT_F32();
  const float r2 = _sRandom::getRandMT_F32();
  // Taking the absolute value drops the sign of r2, and truncation makes the spread a whole
  // number. With min 10 and max 14 the span is 5; r2 = 0.5 gives 2.5, cut to 2, and the sign of r1
  // then picks 12 or 8.
  const float spread = static_cast<float>(QetTruncToInt32(std::fabs(span * r2)));
  return span * r1 > 0.0f ? min + spread : min - spread;
}

}  // namespace

// The status fields are filled before the data is looked at, so the destructor can run even when
// construction stops early. Failure is reported only through kVelkFlagError in _flags. A null
// setup is accepted: counts and depth become 0 and no resource is set up.
_velkLeaf::_velkLeaf(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafSetup* setup) {
  QetMatrixInit(&matrix);
  _velkLeafStatus& s = status;
  s.color = kWhite;
  s.color2 = kClear;
  s.color3 = kWhite;
  s.pObject = nullptr;
  s.work = 0;
  s.pSprite = nullptr;
  s.pResource = nullptr;
  s.pTexture = nullptr;
  s.textureIndex = 0;
  s.textureSlot = ~0ul;
  s.pSlotTexture = nullptr;
  s.uvLeft = 0.0f;
  s.uvTop = 0.0f;
  s.uvRight = 1.0f;
  s.uvBottom = 1.0f;
  s.moduleParam = -1;
  s.localTimeRate = 1.0f;
  s.madeCount = setup != nullptr ? static_cast<uint16_t>(setup->makeNum) : 0;
  s.madeIndex = setup != nullptr ? static_cast<uint16_t>(setup->makeIndex) : 0;
  s.flags = 0;
  s.pPrev = nullptr;
  s.pNext = nullptr;
  s.pParent = nullptr;
  s.pChild = nullptr;
  s.counter = 0.0f;
  s.childAcc = 0.0f;
  s.depth = setup != nullptr ? setup->index : 0;
  s.pTrunkStatus = trunk;
  s.pBranchStatus = branch;
  s.pDataInst = trunk != nullptr ? trunk->pDataInst : nullptr;
  s.pMomentum = nullptr;
  s.pMlsMatrix = nullptr;
  s.pCoordMatrix = nullptr;
  s.pDetachMatrix = nullptr;
  s.momlistId = -1;
  s.clipFlags = kVelkLeafClipInvalid;
  if (s.pDataInst != nullptr) s.pLeafControl = s.pDataInst->_pLeafControl;
  s.resourceKind = s.pLeafControl ? s.pLeafControl.resourceType() : 0;
  // Without a control record there is no resource and no module chain: the leaf stays an empty
  // shell marked as an error.
  if (!s.pLeafControl) {
    s.lifetime = -1.0f;
    _flags |= kVelkFlagError;
    return;
  }
  s.lifetime = drawLifetime(s.pLeafControl.lifeMin(), s.pLeafControl.lifeMax());
  // Resources come before modules, because each module's setup function is handed &status and may
  // find the object or texture already there.
  if (setup != nullptr) _setupResource(*setup);
  // The control record is taken only from pDataInst, so having passed the test above means the
  // instance is not null here.
  _momList = s.pDataInst->GetMomlist(-1);
  // List -1 is the one a leaf starts with, matching the momlistId set above. The result is not
  // needed, since a failed build sets kVelkFlagError itself.
  _makeMomentumList(static_cast<uint32_t>(-1), s.pDataInst->GetMomNum(static_cast<unsigned long>(-1)));
}

_velkLeaf::~_velkLeaf() {
  // Modules go first, while the status they were given a pointer to still has its matrices and
  // object.
  _eraseMomentumList();
  delete status.pMlsMatrix;
  delete status.pCoordMatrix;
  delete status.pDetachMatrix;
  status.pMlsMatrix = status.pCoordMatrix = status.pDetachMatrix = nullptr;
  if (status.pLeafControl) {
    // The type is read from the control record and not from resourceKind, which
    // _setupSpriteResource may have replaced with kVelkTextTableKind. Only the object and the
    // sprite are released; textures, fonts and cameras are pointers borrowed from the data
    // instance.
    const uint32_t type = status.pLeafControl.resourceType();
    if (type == kVelkLeafObject) _releaseObjectiveResource();
    if (type == kVelkLeafSprite) _releaseSpriteResource();
  }
}

// ---- Resources ----

void* _velkLeaf::_resource(const _velqResourceRef& ref, uint32_t tag) const {
  if (!ref || status.pDataInst == nullptr) return nullptr;
  // The slot number as the data names it (-1 all bits set, as the instance expects).
  const auto slot = static_cast<unsigned long>(static_cast<long>(ref.index()));
  // A slot of another kind is not taken for this one: data names slots by number only.
  if (status.pDataInst->GetResourceType(slot) != tag) return nullptr;
  // Callers cast this pointer straight to the type they asked for, so the kind check above is what
  // makes those casts valid.
  return status.pDataInst->GetResourcePtr(slot);
}

void _velkLeaf::_setupResource(const _velkLeafSetup& setup) {
  const _velqLeafControl& r = status.pLeafControl;
  switch (r.resourceType()) {
    case kVelkLeafObject:
      _setupObjectiveResource(setup.model, setup.texture);
      break;
    case kVelkLeafSprite:
      _setupSpriteResource(setup.texture);
      break;
    case kVelkLeafCamera: {
      auto* camera = static_cast<XolCamera*>(_resource(r.resource(0), kVelkResourceCamera));
      // A leaf whose camera cannot be resolved, or that has no trunk to tell, leaves the current
      // environment as it was.
      if (camera == nullptr || camera->_pResource == nullptr || status.pTrunkStatus == nullptr) break;
      const uint8_t id = camera->_pResource->_cameraID;
      // The camera table has 48 entries: a larger id names no environment.
      if (id >= XolEnv::kCameraIdCount) break;
      status.pTrunkStatus->cameraId = id;
      XolEnv::setCurrent(XolEnv::_cameraID2SceneManIDTable[id]);
      break;
    }
    case kVelkLeafLight:
      status.moduleParam = -1;
      break;
    case kVelkLeafQuad: {
      // For a quad the texture choice indexes the general resource list; an object leaf looks its
      // texture up in the separate texture list instead.
      const _velqResourceRef ref = r.resource(static_cast<uint32_t>(static_cast<int32_t>(setup.texture)));
      status.pTexture = static_cast<XolTexture*>(_resource(ref, kVelkResourceTexture));
      status.pSlotTexture = status.pTexture;
      // The slot number is kept whenever the reference is set, even if _resource returned null for
      // it. An empty reference is stored as all bits set, the same value the constructor uses.
      status.textureSlot = ref ? static_cast<unsigned long>(static_cast<long>(ref.index())) : ~0ul;
      status.textureIndex = 0;
      status.uvLeft = 0.0f;
      status.uvTop = 0.0f;
      status.uvRight = 1.0f;
      status.uvBottom = 1.0f;
      status.color = kWhite;
      break;
    }
    default:
      break;
  }
}

void _velkLeaf::_setupObjectiveResource(int8_t model, int8_t texture) {
  // A second call keeps the existing object, so nothing is leaked by repeating the setup.
  if (status.pObject != nullptr || !status.pLeafControl) return;
  const _velqLeafControl& r = status.pLeafControl;
  // A negative choice names no entry (as an index it lies past every list).
  auto* m = static_cast<XolModel*>(_resource(r.resource(static_cast<uint32_t>(int32_t{model})), kVelkResourceModel));
  auto* t =
      static_cast<XolTexture*>(_resource(r.texture(static_cast<uint32_t>(int32_t{texture})), kVelkResourceTexture));
  // Model and texture may each be null here if their slot is empty or of another kind. If the
  // allocation fails pObject stays null, which is why later code tests it.
  status.pObject = new (std::nothrow) XolObject3D(m, t);
}

void _velkLeaf::_releaseObjectiveResource() {
  if (status.pObject == nullptr) return;
  // The object is ended through its own Destroy, not with delete. Clearing the pointer makes a
  // repeated release do nothing.
  status.pObject->Destroy();
  status.pObject = nullptr;
}

void _velkLeaf::_setupSpriteResource(int8_t) {
  // The font is taken from entry 0 whatever texture was chosen. resourceKind changes only once a
  // font is found; otherwise it keeps the type from the control record.
  if (!status.pLeafControl || status.pLeafControl.resourceNum() == 0) return;
  void* font = _resource(status.pLeafControl.resource(0), kVelkResourceFont);
  if (font == nullptr) return;
  status.resourceKind = kVelkTextTableKind;
  status.pResource = font;
}

void _velkLeaf::_releaseSpriteResource() {
  delete status.pSprite;
  status.pSprite = nullptr;
}

// ---- The module chain ----

bool _velkLeaf::_makeMomentumList(uint32_t listId, uint32_t count) {
  // Builds the whole chain or none of it. The chain must be empty on entry, because the first
  // module overwrites pMomentum: the constructor starts from null and _setCurrentMomlistId erases
  // first. A count of 0 succeeds and leaves the chain empty.
  VelkDataInst* inst = status.pDataInst;
  VelkMomServer* server = status.pTrunkStatus != nullptr ? status.pTrunkStatus->pMomServer : nullptr;
  _velkMomBase* last = nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    VelkMomSetUp setUp = nullptr;
    // SetCurrentMomData must succeed before _pMomData is read. The casts go through int32_t so
    // that 0xFFFFFFFF becomes -1 and widens to all bits set; widened directly to a 64-bit long it
    // would be 4294967295, another list number.
    if (inst != nullptr && server != nullptr &&
        inst->SetCurrentMomData(static_cast<unsigned long>(static_cast<long>(static_cast<int32_t>(listId))), i) != 0) {
      setUp = server->_GetMomentumSetup(inst->_pMomData.momId());
    }
    // The module is made while its record is the current one.
    _velkMomBase* module = setUp != nullptr ? setUp(status.pTrunkStatus, status.pBranchStatus, &status) : nullptr;
    if (module == nullptr) {
      // One missing module drops those already linked, so a leaf never runs part of a list.
      _eraseMomentumList();
      _flags |= kVelkFlagError;
      return false;
    }
    if (last == nullptr) {
      status.pMomentum = module;
    } else {
      // Appending at the tail keeps the modules in the order of their records.
      last->_pNext = module;
    }
    last = module;
  }
  return true;
}

void _velkLeaf::_eraseMomentumList() {
  _velkMomBase* module = status.pMomentum;
  // The head is cleared before any delete, so a module's destructor cannot reach a half-deleted
  // chain through the status. The next pointer is read first for the same reason: it dies with its
  // module.
  status.pMomentum = nullptr;
  while (module != nullptr) {
    _velkMomBase* next = module->_pNext;
    delete module;
    module = next;
  }
}

void _velkLeaf::_setMomentumListParam(uint32_t value) {
  for (_velkMomBase* m = status.pMomentum; m != nullptr; m = m->_pNext) m->_swapCallback(value);
}

void _velkLeaf::_setMomentumControlId(int32_t controlId, int32_t a, int32_t b) {
  for (_velkMomBase* m = status.pMomentum; m != nullptr; m = m->_pNext) {
    _selectMom(m);
    m->_setMomentumControlId(controlId, a, b);
  }
}

int _velkLeaf::_setCurrentMomlistId(uint32_t id) {
  VelkDataInst* inst = status.pDataInst;
  const auto listId = static_cast<long>(static_cast<int32_t>(id));
  // Until the list is known to exist nothing is changed, so a refused switch leaves the running
  // list in place. A leaf already marked as an error refuses every switch.
  if ((_flags & kVelkFlagError) != 0 || inst == nullptr) return 0;
  const _velqMomList list = inst->GetMomlist(listId);
  if (!list) return 0;
  status.momlistId = static_cast<int32_t>(id);
  _momList = list;
  _eraseMomentumList();
  // A nonzero mode takes a snapshot of the leaf's matrix at the moment of the switch, which
  // _applyListMatrix uses later. Mode 2 also multiplies in a node of the object; if the node is
  // not found, the plain leaf matrix stands.
  if (list.matrixMode() != 0) {
    QetMatrix* own = _getMlsMatrixPtr();
    if (own == nullptr) return 0;
    QetMatrixCopy(own, &matrix);
    QetMatrix node;
    if (list.matrixMode() == 2 && status.pObject != nullptr && status.pObject->GetNodeMatrix(&node, list.nodeIndex()) != 0) {
      QetMatrixMul(own, &node);
    }
    if (list.keepRotation() == 0) QetMatrixUnitRotate(own);
  }
  _makeMomentumList(id, inst->GetMomNum(static_cast<unsigned long>(listId)));
  // 1 means the list was accepted. A module that could not be made shows in kVelkFlagError
  // instead.
  return 1;
}

// ---- Steps and matrices ----

float _velkLeaf::_getTimeRate() const { return _leafStep(); }

float _velkLeaf::_getTimeRateForMomCall(const _velqMom& record) const { return _moduleStep(record, _leafStep()); }

QetMatrix* _velkLeaf::_getMlsMatrixPtr() {
  // Made on first use and then kept until the destructor deletes it, so leaves that never need it
  // cost no allocation.
  if (status.pMlsMatrix == nullptr) status.pMlsMatrix = newIdentity();
  return status.pMlsMatrix;
}

QetMatrix* _velkLeaf::_getCoordMatrixPtr() {
  if (status.pCoordMatrix == nullptr) status.pCoordMatrix = newIdentity();
  return status.pCoordMatrix;
}

uint16_t _velkLeaf::getControlFlag() const {
  return status.pLeafControl ? static_cast<uint16_t>(status.pLeafControl.leafFlags() & 0xFFFF) : 0;
}

void _velkLeaf::setControlFlag(uint16_t value) {
  if (status.pLeafControl) status.pLeafControl.setLeafFlags(value);
}

// ---- Exec ----
// The steps themselves are inline in velk_leaf_local.h, where the branch's walks run them; here
// are the entry points for other callers and the steps' rare cases.

void _velkLeaf::ServerExec(QetMatrix* parent) { _serverExecStep(parent); }

// Returns true when exec is to be skipped. The results also stay in clipFlags, because the
// skip-draw bits ask for the same tests without stopping exec. The leaf's matrix must already be
// up to date, as its translation is the position tested.
bool _velkLeaf::_clipSkipsExec(uint32_t recordFlags) {
  const _velqLeafControl& r = status.pLeafControl;
  QetMatrix34 view;
  KfVector eye;
  const bool camera = VelkCurrentCameraView(&view, &eye);
  KfVector position;
  QetMatrixGetTranslate(&position, &matrix);
  // Only the two result bits are cleared, so verdicts from an earlier step do not linger and the
  // other clip flags survive.
  status.clipFlags &= static_cast<uint16_t>(~(kVelkLeafClipXY | kVelkLeafClipZ));
  // Without a current camera neither test can set its bit, so the leaf is not skipped.
  if ((recordFlags & (kVelkLeafRecordXYSkipExec | kVelkLeafRecordXYSkipDraw)) != 0 && camera &&
      XolScreen().CheckInnerSphere(&view, &position, r.sphereRadius()) == 0) {
    status.clipFlags |= kVelkLeafClipXY;
  }
  if ((recordFlags & kVelkLeafRecordXYSkipExec) != 0 && (status.clipFlags & kVelkLeafClipXY) != 0) return true;
  if ((recordFlags & (kVelkLeafRecordZSkipExec | kVelkLeafRecordZSkipDraw)) != 0 && camera) {
    const float dx = eye.x - position.x;
    const float dy = eye.y - position.y;
    const float dz = eye.z - position.z;
    const float d2 = dx * dx + dy * dy + dz * dz;
    const float nearLimit = r.clipNear();
    const float farLimit = r.clipFar();
    // The limits are compared with the squared distance, which saves a square root: a far limit of
    // 100 cuts the leaf beyond 10 units. A limit of 0 or less turns its side of the test off.
    if ((farLimit > 0.0f && d2 > farLimit) || (nearLimit > 0.0f && d2 < nearLimit)) {
      status.clipFlags |= kVelkLeafClipZ;
    }
  }
  return (recordFlags & kVelkLeafRecordZSkipExec) != 0 && (status.clipFlags & kVelkLeafClipZ) != 0;
}

void _velkLeaf::_unrotatedParentMatrix(const QetMatrix* from) {
  if (from == nullptr) {
    matrix = unitMatrix();
    return;
  }
  // The translation is read out before matrix is overwritten, so from may point to this leaf's own
  // matrix.
  const float tx = from->m[3], ty = from->m[7], tz = from->m[11];
  matrix = unitMatrix();
  matrix.m[3] = tx;
  matrix.m[7] = ty;
  matrix.m[11] = tz;
}

void _velkLeaf::_applyListMatrix() {
  KfVector position;
  // The position has to be saved first, since the copy below replaces the whole matrix. If the
  // list matrix cannot be allocated, the leaf's matrix stays unchanged.
  QetMatrixGetTranslate(&position, &matrix);
  if (const QetMatrix* own = _getMlsMatrixPtr()) {
    QetMatrixCopy(&matrix, own);
    QetMatrixTranslate(&matrix, &position);
  }
}

// The caller must make sure pObject is not null.
void _velkLeaf::_resetObjectUv() { status.pObject->SetUvOffset(0, 0.0f, 0.0f); }

void _velkLeaf::_keepDetachMatrix(const QetMatrix* parent) {
  // Expects pDetachMatrix to be null, as the pointer is replaced without a delete. The parent's
  // matrix is copied, so later movement of the parent does not reach it.
  status.pDetachMatrix = new (std::nothrow) QetMatrix;
  if (status.pDetachMatrix != nullptr) {
    if (parent != nullptr) {
      QetMatrixCopy(status.pDetachMatrix, parent);
    } else {
      QetMatrixInit(status.pDetachMatrix);
    }
  }
}

// ---- Post-exec ----

void _velkLeaf::ServerPostExec() { _serverPostExecStep(); }

// ---- State reset ----

void _velkLeaf::initializeState(float time) {
  // Restarts the leaf without rebuilding it: resources, the module chain and the current list id
  // are kept.
  status.flags = 0;
  status.color = kWhite;
  status.uvLeft = 0.0f;
  status.uvTop = 0.0f;
  status.uvRight = 1.0f;
  status.uvBottom = 1.0f;
  status.moduleParam = -1;
  status.color2 = kClear;
  status.localTimeRate = 1.0f;
  status.color3 = kWhite;
  // Of the old clip flags only kVelkLeafFirstChildDone survives the reset.
  status.clipFlags = static_cast<uint16_t>((status.clipFlags & kVelkLeafFirstChildDone) | kVelkLeafClipInvalid);
  status.counter = 0.0f;
  status.childAcc = 0.0f;
  // Modules are reset after the status fields above, so values they write there are not
  // overwritten by the defaults.
  for (_velkMomBase* m = status.pMomentum; m != nullptr; m = m->_pNext) {
    _selectMom(m);
    m->initializeState(time);
  }
  // The lifetime is drawn afresh, so each restart may last a different time.
  if (status.pLeafControl) status.lifetime = drawLifetime(status.pLeafControl.lifeMin(), status.pLeafControl.lifeMax());
  // Matrices already made are set back to the unit matrix and not freed, so pointers to them
  // remain valid.
  if (status.pMlsMatrix != nullptr) QetMatrixInit(status.pMlsMatrix);
  if (status.pCoordMatrix != nullptr) QetMatrixInit(status.pCoordMatrix);
}
