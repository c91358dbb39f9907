// pelu::Animation: one animation database bound to one scene object. Binding (at construction)
// gives every scene-node element of the database that finds its node an animator — full-form
// properties or compact records, whichever the database animates its nodes with — every camera
// property an animator of the scene manager's camera, and every custom parameter set an
// evaluator. Playing keeps a current frame, a speed, a play mode and a state: update evaluates
// at the current frame, handles the end, then advances by the speed (frame-stepped) or by the
// elapsed frame time (time-based, pelu::Environment), wrapping or stopping at the end of the
// range [_startFrame, _endFrame - 1].
//
// Binding paths (an element's other-side name swaps a trailing "_L" and "_R"; names of 128
// characters or more bound with swapped sides find nothing):
//   curve form    swap: in every tree, the tree's single node of the other-side name
//                 by name: the node of the name and same-name index over all trees
//                 otherwise (by order, also with a table): node k of each tree binds element k
//   compact form  table: element i's named node, single in the element's tree
//                 swap / by name / by order: the node of the other-side name, of the name, or
//                 the i-th scene node, each with its same-name index
// A model animator drives a model node (one that carries a model) bound by name, swapped or by
// order; a matching table and a full-form swap make transform animators only. No more animators
// are made than the database has elements.
//
// The scene object creates, drives and destroys its animations; the database must outlive it.
// States: 0 stopped, 1 playing, 2 suspended, 3 held for blending (advanced only by the scene
// object's blend step, one frame step per update, and suspended at its next update).
#pragma once

#include <cstdint>
#include <map>
#include <string>

class _sNode;
class _sSceneNode;

namespace pelu {

class AnimDatabase;
class CameraAnimator;
class CustomParameterSet;
class SceneNodePropertyPrimitive;
class SceneObject;
class TransformAnimator;
class TransformAnimatorPrimitive;

class Animation {
public:
  enum PLAY_MODE : uint8_t {
    kPLAY_MODE_KEEP = 0,  // start: keep the current mode
    kPLAY_MODE_ONCE = 1,
    kPLAY_MODE_LOOP = 2,
  };
  enum STATE : uint8_t {
    kSTATE_STOP = 0,
    kSTATE_PLAY = 1,
    kSTATE_SUSPEND = 2,
    kSTATE_BLEND = 3,
  };
  // The node of one compact record, made by the scene object's createMatchingTable family.
  struct MatchingTableElement {
    const char* _pName;   // borrowed from the tree; null: the record binds nothing
    uint32_t _treeIndex;  // the scene object's tree that holds the node
  };
  static constexpr uint32_t kNAME_BUFFER_SIZE = 128;

  using CustomParameterSetMap = std::map<std::string, CustomParameterSet*>;
  using Node2AnimatorMap = std::map<const _sNode*, TransformAnimator*>;
  using Node2PrimitiveAnimatorMap = std::map<const _sNode*, TransformAnimatorPrimitive*>;

  // Storage that owns nothing, for clone.
  Animation();
  Animation(SceneObject* sceneObject, AnimDatabase* database, unsigned short id, bool byName, bool swap);
  // Compact records by the table (null: as without one); the curve form by order.
  Animation(SceneObject* sceneObject, AnimDatabase* database, unsigned short id, const MatchingTableElement* table,
            bool swap);
  // Releases the maps, the custom parameter sets and every animator; the scene object has
  // taken the animation out of its tables first.
  ~Animation();
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  void initialize(SceneObject* sceneObject, AnimDatabase* database, unsigned short id, bool byName, bool swap,
                  const MatchingTableElement* table);

  // ---- Play control ----
  // Plays from the frame (0: the start frame); starting a playing animation starts it again.
  void start(PLAY_MODE mode, float frame);
  void stop(float frame);
  void suspend();
  // Only a suspended animation plays again, from where it was.
  void restart();
  // The frame after the range rule, not evaluated.
  void setCurrentFrame(float frame);
  // Into the held state (a blend row took it).
  void hold() { _state = kSTATE_BLEND; }

  // ---- Evaluation and advance ----
  void update();
  // Only while playing: the frame becomes the current frame and is evaluated; nothing advances.
  void update(float frame);
  void updateFrame();
  void updateState();
  void updateCustomParameterSet();

  // ---- Default pose (frame 0; roots back to their default matrices) ----
  void setDefaultData();
  void setDefaultData(_sNode* node);
  void setDefaultData(const char* name, unsigned long treeIndex);
  void setDefaultData(unsigned long number, unsigned long treeIndex);

  TransformAnimator* getAnimator(_sNode* node) const;
  TransformAnimatorPrimitive* getPrimitiveAnimator(_sNode* node) const;
  // The last frame of the range.
  float getLastFrame() const { return _endFrame - 1.0f; }

  // ---- Node searches over a scene object's trees ----
  // The k-th scene node (trees in order, each in list order); its tree index.
  static _sSceneNode* searchSceneNode(const SceneObject* sceneObject, unsigned long k,
                                      const SceneNodePropertyPrimitive* record, unsigned long* treeIndex);
  // The node of the record's name with its same-name index.
  static _sSceneNode* searchSceneNodeByName(const SceneObject* sceneObject, const SceneNodePropertyPrimitive* record,
                                            unsigned long* treeIndex);
  // The same with the record's other-side name.
  static _sSceneNode* searchSceneNodeSwapLR(const SceneObject* sceneObject, const SceneNodePropertyPrimitive* record,
                                            unsigned long* treeIndex);
  // The other-side name of name into buffer; false when it does not fit (128 characters or more).
  static bool otherSideName(const char* name, char (&buffer)[kNAME_BUFFER_SIZE]);

  // Makes destination (storage that owns nothing) a copy bound to the nodes of the scene
  // object's trees: the play state, the compact-form animators, the camera animators and the
  // custom parameter sets.
  void clone(Animation* destination, SceneObject* sceneObject) const;

  float _currentFrame = 0.0f;
  float _speed = 1.0f;
  uint16_t _frameNumber = 0;
  uint8_t _state = kSTATE_STOP;
  uint8_t _playMode = kPLAY_MODE_LOOP;
  AnimDatabase* _pAnimDatabase = nullptr;
  SceneObject* _pSceneObject = nullptr;
  TransformAnimator** _ppTransformAnimator = nullptr;
  TransformAnimatorPrimitive** _ppPrimitiveAnimator = nullptr;
  uint16_t _propertyNum = 0;
  uint16_t _transformAnimatorNum = 0;
  CameraAnimator** _ppCameraAnimator = nullptr;
  uint8_t _cameraPropertyNum = 0;
  uint8_t _cameraAnimatorNum = 0;
  bool _bSwapLR = false;
  CustomParameterSetMap* _pCustomParameterSetMap = nullptr;
  uint32_t _lastTime = 0;
  float _startFrame = 0.0f;
  float _endFrame = 0.0f;
  Node2AnimatorMap* _pNode2AnimatorMap = nullptr;
  Node2PrimitiveAnimatorMap* _pNode2PrimitiveAnimatorMap = nullptr;
  uint16_t _id = 0;

private:
  void _bindCurveForm(bool byName, bool swap);
  void _bindCompactForm(bool byName, bool swap, const MatchingTableElement* table);
  void _addAnimator(TransformAnimator* animator);
  void _addAnimator(TransformAnimatorPrimitive* animator);
  void _bindCameras();
  void _bindCustomParameterSets();
  // Evaluates every animator at the frame (step 1 of update).
  void _evaluate(float frame);
  // The end of a once-through play and the held state (steps 2 and 3 of update).
  void _settleState();
  void _applyRange(float frame);
  // The root node's default matrix, turned half a turn about Y when swapped.
  void _setRootDefault(_sSceneNode* root) const;
  void _release();
};

}  // namespace pelu
