// i3DUINode: a node of a tree of 3D gizmos, the grabbable handles that developer viewers and
// editors place in a scene view. A node owns its children, has a local matrix (its translation
// is the node's position in its parent) and the world matrix that update derives from it, and
// carries the visible, pickable and picked flags, a name and a radius.
//
// Every frame the owner places the tree with update and then runs the frame walk, draw(manager,
// picking), with the scene manager whose camera shows the view. The walk visits the tree depth
// first, children before their parent and earlier siblings first, calling each node's walk step
// with the ray under the mouse pointer and a claim slot: the first node in that order that the
// left button's press hits takes it and writes itself into the slot, and every later node finds
// the slot filled and leaves the press alone. A picked node keeps its pick (and its drag) after
// the release, until a later press misses it. While an Alt key is held no pick changes and
// nothing moves. The kinds (spheres, capsules, axis arrows, translate handles, the camera rig)
// override the walk step; their drawing is debug line art of the renderer.
//
// A grabbed handle moves on its control plane: the plane through its position that faces the
// camera, met by the line from the eye along the pointer's ray (getPosOnCotrol).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/zirn_math.h"
#include "game/util/Arith.h"

class _sCamera;
class _sSceneManager;

class i3DUINode {
public:
  enum TYPE_ID : int32_t {
    kTYPE_ID_NULL = 0,         // plain grouping node (cNull3DUI)
    kTYPE_ID_SPHERE = 1,       // cSphere3DUI
    kTYPE_ID_CAPSULE = 2,      // cCapsule3DUI
    kTYPE_ID_AXIS = 3,         // cAxis3DUI
    kTYPE_ID_TRANS = 4,        // cTrans3DUI
    kTYPE_ID_CAMERA = 5,       // cCamera3DUI
    kTYPE_ID_TREE_HANDLE = 6,  // the particle test's tree handle
  };

  // Below this magnitude a radius or a determinant counts as zero (2^-23).
  static constexpr float kEpsilon = 1.1920929e-7f;
  // The left mouse button and either Alt key on the keyboard-and-mouse port.
  static constexpr unsigned long kMOUSE_LEFT = 0x20000000u;
  static constexpr unsigned long kKEY_ALT = 0x800u;

  explicit i3DUINode(TYPE_ID type);
  // Deletes every child.
  virtual ~i3DUINode();
  i3DUINode(const i3DUINode&) = delete;
  i3DUINode& operator=(const i3DUINode&) = delete;

  // ---- Tree ----
  // The node's parent becomes this node; it is appended.
  void addChild(i3DUINode* node);
  // The first entry equal to node taken out (not deleted, its parent left); nothing when it is
  // not a child.
  void removeChild(const i3DUINode* node);
  // The name emptied, every child deleted; the node stays usable.
  virtual void destroy();
  uint32_t getChildNumber() const { return static_cast<uint32_t>(vecChild.size()); }
  i3DUINode* getChild(uint32_t index) const { return vecChild[index]; }
  i3DUINode* getParent() const { return pParent; }
  // The first direct child whose picked flag is set, or null.
  i3DUINode* getPickedChild() const;
  // Whether a node below this one, at any depth, is picked (the own flag not looked at).
  bool hasPicked() const;
  // The picked flag of this node and of every node below it cleared.
  virtual void unpick();

  // ---- Placement ----
  // world = parentWorld x local, then the children in order.
  virtual void update(const _sSerial::_sMatrix34& parentWorld);
  _sSerial::_sMatrix34& getLocalMatrix() { return m34Local; }
  const _sSerial::_sMatrix34& getLocalMatrix() const { return m34Local; }
  const _sSerial::_sMatrix34& getWorldMatrix() const { return m34World; }
  // The local matrix's translation; the world matrix follows at the next update.
  void setLocalPosition(const _sSerial::_sVector3d& position);
  void getLocalPosition(_sSerial::_sVector3d& position) const;
  void getWorldPosition(_sSerial::_sVector3d& position) const;
  // The node (and its subtree) placed at once at the world point: the local translation through
  // the inverse of the parent's world matrix (the identity without a parent), then update.
  void setWorldPosition(const _sSerial::_sVector3d& position);
  void setName(const char* name) { strName = name != nullptr ? name : ""; }
  const std::string& getName() const { return strName; }
  // How far in front of the camera the nearest point of the node's bounding sphere lies.
  float getDepth(const _sCamera* camera) const;

  TYPE_ID getType() const { return eType; }
  void setEnableVisible(bool on) { bVisible = on; }
  bool isEnableVisible() const { return bVisible; }
  void setEnablePick(bool on) { bPickable = on; }
  bool isEnablePick() const { return bPickable; }
  bool isPicked() const { return bPicked; }

  // ---- Ray and plane ----
  // The ray under the cursor (window pixels, y down): it starts on the near plane and points
  // away from the eye; the window's centre gives the camera's forward direction.
  static void getCursorRay(cArith::cLine& ray, const _sCamera* camera, const _sSerial::_sVector2d& cursor);
  // The same for the mouse pointer and the manager's camera; the ray is left without a camera.
  static void getCursorRay(cArith::cLine& ray, const _sSceneManager* manager);
  // Where the line from the eye along the ray's direction meets the control plane of point;
  // false (out left) when the direction does not point into the view (D . forward <= 0).
  static bool getPosOnCotrol(_sSerial::_sVector3d& out, const _sCamera* camera, const cArith::cLine* ray,
                             const _sSerial::_sVector3d& point);

  // ---- Frame ----
  // The frame walk: the mouse ray of the manager's camera and an empty claim slot (one holding
  // this root when picking is off, so that no node takes a new press), then the root's step.
  // Nothing without a manager or camera.
  virtual void draw(_sSceneManager* manager, bool pickingEnabled);
  // The walk step. The base one: nothing when not visible, else the children's steps in order
  // and the own pick cleared when the slot is then filled.
  virtual void draw(_sSceneManager* manager, const cArith::cLine& ray, i3DUINode** claim);
  // The mouse ray of the manager's camera handed to pick(camera, ray); nothing without them.
  void pick(_sSceneManager* manager);
  // Grabs the node without a hit test; the base does nothing.
  virtual void pick(const _sCamera* camera, const cArith::cLine& ray);

protected:
  // The children's steps when visible, then the own pick cleared when the slot is filled: the
  // way every kind begins its step.
  void drawChildren(_sSceneManager* manager, const cArith::cLine& ray, i3DUINode** claim);
  // The parent's world matrix, or the identity for a root.
  const _sSerial::_sMatrix34& getParentWorldMatrix() const;
  // The left button pressed in this frame / held, either without Alt; Alt held.
  static bool isPressed();
  static bool isHeld();
  static bool isAltHeld();
  static const _sCamera* cameraOf(const _sSceneManager* manager);

  TYPE_ID eType;
  std::vector<i3DUINode*> vecChild;  // owned
  i3DUINode* pParent = nullptr;
  _sSerial::_sMatrix34 m34Local;
  _sSerial::_sMatrix34 m34World;
  bool bVisible = true;
  bool bPickable = true;
  bool bPicked = false;
  std::string strName;
  float fRadius = 0.0f;
};
