// The base of the kit's render layer: scene environments, kit cameras and render containers.
//
// XolEnv is the kit's view of one engine scene manager: the kit cameras registered for it and
// the current one, the frame's table of immediate-primitive packets with its staging store,
// the draw-attribute stack, the current texture and sort group. Everything the kit draws goes
// through the current environment, g_pEnv, which a trunk selects (setCurrent) before it
// draws. A static table maps the kit's camera ids (0 to 47) to scene manager ids: that is how
// authored data names the screen it draws on. All environments share the engine's one matrix
// stack (_sMatrixStack).
//
// XolCamera wraps an engine camera built from an authored camera resource and is registered
// by name in its environment. XolContainer is the base of every render-layer object; objects
// end through Destroy and one global deletion list that the kit empties after each frame's
// drawing, so that packets and trees queued during the frame never see a deleted object.
//
// Everything here runs on the thread that drives the kit; nothing is locked.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "kit2d/math/qet_heap.h"
#include "kit2d/math/qet_matrix.h"
#include "kit2d/render/xol_prim_low.h"
#include "kit2d/velk_sprite.h"

class _sFontManager;
class _sSceneManager;
class XolCameraMotion;
class XolScreen;
class XolTexture;
namespace _sSerial {
class _sSceneDatabase;
}
namespace velostra_zuvo {
class VelostraCameraResource;
}

// ---- Render containers ----

class XolContainer : public QetBase {
public:
  // The argument is not used.
  explicit XolContainer(void* unused = nullptr);
  ~XolContainer() override;
  XolContainer(const XolContainer&) = delete;
  XolContainer& operator=(const XolContainer&) = delete;

  // Lists the object for deletion in the first empty slot of the list. A full list doubles
  // (the listed objects keep their slots) and the object takes the first new slot, so trunk
  // data that ends more leaves in one frame than the list has slots loses none. Nothing is
  // listed without a list (Init(0), before the kit starts or after it ends) or when a doubled
  // list cannot be had: the object is then never deleted by the list. Every derived Destroy
  // releases what its class releases early, sets _deleteDelay to 1 and ends here. Returns 1.
  int Destroy();

  // A list of n empty slots, to start with (a list made before is emptied by DeleteAll and
  // freed; n 0 leaves none).
  static void Init(unsigned long n);
  // One deletion pass: a listed object whose delay is 0 or less is deleted and its slot
  // emptied; the others' delays drop by 1. Run once per frame after the drawing, an object
  // destroyed during frame N survives that frame's pass and is deleted by the next.
  static void DeleteCheck();
  // Deletes every listed object at once.
  static void DeleteAll();

  // The deletion passes the object survives once it is listed.
  int32_t _deleteDelay = 0;

  static XolContainer** _ppDestroyList;
  static uint32_t _deleteListSize;
};

// ---- Kit cameras ----

// An engine camera of the kit's own: the kit makes one for every camera that does not wrap a
// scene manager's own camera.
class XolDummyCamera : public _sCamera {
public:
  ~XolDummyCamera() override;
};

class XolCamera : public XolContainer {
public:
  // Built from the resource (which it keeps, with the caller's reference): a camera of the
  // default scene manager wraps that manager's camera and uses nothing else of the resource;
  // any other gets an XolDummyCamera with the resource's view and a projection for the
  // manager's viewport. A camera id of 48 or more names no scene manager: the camera has no
  // engine camera. Null builds an empty camera whose engine camera the caller assigns.
  explicit XolCamera(velostra_zuvo::VelostraCameraResource* resource);
  // Releases nothing (Destroy does).
  ~XolCamera() override;

  // Leaves its environment, deletes the engine camera it made, releases the resource and is
  // listed for deletion. Returns 1.
  int Destroy();

  // The engine camera's eye and target (null without an engine camera).
  _sSerial::_sVector3d* GetPosition();
  _sSerial::_sVector3d* GetTarget();
  // (x, y, z, 0) of the eye, target or up vector; (0, 0, 0, 0) without an engine camera.
  void GetPosition(KfVector* out) const;
  void GetTarget(KfVector* out) const;
  void GetUpVector(KfVector* out) const;
  // Moves the eye (target) and rebuilds the view. When eye and target come closer than 2^-23
  // (squared), the target moves one unit down z and is scaled to unit length first, so the
  // view stays defined. The viewing direction is not updated.
  void SetPosition(const KfVector* eye);
  void SetTarget(const KfVector* target);
  // Up := (0, 1, 0) turned about the viewing direction by the angle (65536 units per turn),
  // then the view is rebuilt. Roll is not accumulated.
  void SetRoll(int32_t angle);
  int32_t GetRoll() const { return 0; }
  void GetRoll(int32_t*) const {}
  void AddRoll(int32_t) {}
  int ExecMotion(XolCameraMotion*) { return 1; }
  int ExecOffsetMotion(XolCameraMotion*) { return 1; }

  _sCamera* _pCamera = nullptr;
  velostra_zuvo::VelostraCameraResource* _pResource = nullptr;

private:
  // The engine camera is the XolDummyCamera this camera made (a wrapped manager camera is
  // never deleted, whichever manager is the default by the time the camera goes).
  bool _bOwnCamera = false;
};

// ---- Scene environments ----

class XolEnv {
public:
  static constexpr uint32_t kVertexBudget = 10240;   // vertex records a frame may count
  static constexpr uint32_t kPrimitiveCount = 1024;  // packets a frame may queue
  static constexpr uint32_t kStoreBytes = 204800;    // the staging store
  static constexpr uint32_t kCameraCount = 8;
  static constexpr uint32_t kAttributeCount = 256;
  static constexpr uint32_t kCameraIdCount = 48;
  static constexpr uint32_t kDefaultParticleVertices = 512;

  using CameraMap = std::map<std::string, XolCamera*>;
  using EnvMap = std::map<uint32_t, XolEnv*>;
  // Scene databases whose imports are not all resolved yet, each filed under itself.
  using SceneDatabaseMap = std::map<_sSerial::_sSceneDatabase*, _sSerial::_sSceneDatabase*>;

  XolEnv();
  // Destroys every camera filed by name (in name order), then the packets.
  ~XolEnv();
  XolEnv(const XolEnv&) = delete;
  XolEnv& operator=(const XolEnv&) = delete;

  // ---- Statics ----
  // Creates and files the environment of the manager (filed under its scene manager id) and
  // resets the engine matrix stack. The first creation makes the map and zeroes the camera id
  // table. isDefault makes it the default and current environment, with a kit camera that
  // wraps the manager's camera. The camera id table maps cameraId (or, for 0, the manager's
  // own id) to the manager's id. A manager already filed keeps its environment, which is
  // returned unchanged; null for a null manager.
  static XolEnv* createXolEnv(_sSceneManager* manager, bool isDefault, unsigned long cameraId);
  // Frees the particle vertex buffer, destroys every environment (ascending id), deletes the
  // default camera and forgets the map; g_pEnv becomes null, the camera id table keeps its
  // values until the next creation.
  static void TerminateXolEnv();
  // The environment of scene manager id, or null.
  static XolEnv* get(unsigned long id);
  // Makes the environment of id (0: the default one) current and points the engine's
  // immediate primitives at its manager. An id without environment changes nothing.
  static void setCurrent(unsigned long id);
  // _cameraResourceIndex := index, and every environment (ascending id) picks its camera of
  // that index.
  static void setCameraResourceIndex(unsigned char index);
  // End-of-frame callback (queued by AddCallback): the packet table is handed back for the
  // next frame and each retired packet forgets its texture.
  static void DrawAllPrimitive(void* environment);

  // ---- The shared matrix stack (static: the environment called on plays no part) ----
  // The top of the engine's matrix stack.
  static QetMatrix* GetCurrentMatrix();
  // Push a copy of the top / back to the entry below: 0, changing nothing, when the stack is
  // full / at its first entry.
  static int PushMatrix();
  static int PopMatrix();
  static void SetCurrentMatrix(const QetMatrix* m);

  // ---- The draw-attribute stack ----
  // A new top that starts as a copy of _savedAttribute; 0, changing nothing, when all 256
  // entries are in use.
  int PushAttribute();
  // Back to the entry below, which is copied into _savedAttribute; 0 at entry 0.
  int PopAttribute();
  // Called before the current attribute is changed; it does nothing.
  void _stackAttribute() {}

  // ---- State ----
  void SetSceneManager(_sSceneManager* manager) { _pSceneManager = manager; }
  int SetTexture(XolTexture* texture, int32_t index) {
    _pTexture = texture;
    _textureIndex = index;
    return 1;
  }
  XolEnv* SetSortGroup(unsigned long group) {
    _sortGroup = static_cast<uint16_t>(group);
    return this;
  }

  // ---- Cameras ----
  // Appends the camera and, while automatic attachment is on, picks the camera of
  // _cameraResourceIndex. False, with nothing appended, when all eight slots are full.
  bool SetCamera(XolCamera* camera);
  // Picks the camera in slot index (slot 0 when index is not below the count), whatever the
  // automatic-attachment setting.
  void SetCameraByIndex(unsigned char index);
  // Files the camera under the name and appends it as SetCamera does. A name filed already
  // changes nothing (false). A ninth camera is filed by name, so the environment still
  // releases it, but not appended.
  bool registCamera(const char* name, XolCamera* camera);
  XolCamera* getCamera(const char* name) const;
  // Takes the camera out of its slot (the slots after it move down); a camera that is not in
  // the table changes nothing. The current camera, when it is the one removed, becomes null.
  void removeCamera(XolCamera* camera);
  // Whether a camera of the table wraps this engine camera.
  bool isRegisted(const _sCamera* camera) const;

  // ---- Packets ----
  // Queues DrawAllPrimitive with this environment as a callback packet of type 259.
  void AddCallback();
  // The vertex budget left this frame (the budget is counted, not enforced: 0 once spent).
  uint32_t GetRestVertexCount() const { return _pVertexCursor < kVertexBudget ? kVertexBudget - _pVertexCursor : 0; }
  // Sets the engine blend state at once from a kit blend code (1 to 9); others do nothing.
  void ExecBlendMode(unsigned long mode);

  // ---- The staging store ----
  void ResetPrimitiveStore() {
    _storeCount = 0;
    _storeCorner = 0;
  }
  void SetPrimitiveStoreType(uint32_t type) { _storeType = type; }
  void SetPrimitiveStoreCorner(uint32_t n) { _storeCorner = n; }
  // Copies one particle vertex (store type non-zero) or texture vertex into the store; 0,
  // storing nothing, when the store is full.
  int AddPrimitiveStoreVertex(const void* v);
  // The same for a particle vertex into a particle store. Inline: the particle modules store
  // every particle of every frame.
  int AddPrimitiveStoreParticle(const XolParticleVertex& v) {
    if ((static_cast<uint64_t>(_storeCount) + 1) * sizeof(XolParticleVertex) > kStoreBytes) return 0;
    std::memcpy(_primitiveStore + static_cast<size_t>(_storeCount) * sizeof(XolParticleVertex), &v, sizeof v);
    ++_storeCount;
    return 1;
  }
  // Queues the stored vertices as one packet (XolPrimitiveSetParticleVertex or
  // XolPrimitiveSetTextureVertex with the corner count and the current matrix), then empties
  // the store. The result of that call.
  int EntryPrimitiveStore();

  // ---- Fields ----
  // The frame's vertex budget is only counted: the vertex records queued this frame (each
  // packet adds one per engine vertex it holds). Reset when the packets are retired.
  uint32_t _pVertexCursor = 0;
  _sPrimitive _primitives[kPrimitiveCount];
  uint32_t _primitiveCount = 0;
  // Texture vertices (24 bytes) or particle vertices (48 bytes) between a begin and an end.
  alignas(16) unsigned char _primitiveStore[kStoreBytes];
  XolTexture* _pTexture = nullptr;
  int32_t _textureIndex = 0;
  uint32_t _storeCount = 0;
  uint32_t _storeCorner = 0;
  uint32_t _storeType = 0;
  uint16_t _sortGroup = 0;
  bool _bAutoPerPixel = false;
  XolCamera* _cameras[kCameraCount] = {};
  CameraMap* _pCameraMap = nullptr;
  XolCamera* _pCurrentCamera = nullptr;
  uint8_t _cameraCount = 0;
  _sSceneManager* _pSceneManager = nullptr;
  _sFontManager* _pFontManager = nullptr;
  XolScreen* _pScreen = nullptr;
  XolAttribute _savedAttribute;
  XolAttribute* _pAttribute = nullptr;
  XolAttribute _attributeStack[kAttributeCount];
  uint32_t _attributeDepth = 0;

  // ---- Statics ----
  static uint32_t _currentIndex;
  static EnvMap* _pEnvMap;
  static uint32_t _defaultID;
  static XolCamera* _pDefaultCamera;
  static uint8_t _cameraResourceIndex;
  static uint32_t _cameraID2SceneManIDTable[kCameraIdCount];
  static SceneDatabaseMap* g_pSceneDatabaseMap;
  static uint32_t _particleVtxBufSize;
  static XolParticleVertex* _pParticleVertexBuffer;

private:
  // The shared pick: slot index (slot 0 past the count) becomes current, and the manager
  // attaches its engine camera when it does not render with it already.
  void _pickCamera(uint32_t index);
};

// The current environment: the target of every kit draw call.
extern XolEnv* g_pEnv;
