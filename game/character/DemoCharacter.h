// cDemoCharacter: one driver character of a cut, a rival model of a character scene posed by
// two tracks: the node animation (per-frame transforms of named nodes, with per-frame hands,
// eye, aura, misted glasses, tail and the lip-and-teeth point) and the shape keys (facial
// expression and mouth blends). Animation node 0 always drives the model's root, whatever its
// name; nodes the model lacks are skipped. The character steps one frame per update, jumps
// when asked for a frame behind it, and after its last frame holds it until repositioned.
//
// cDemoCharacterPreloader keeps up to eight models made ahead of a cut (by name, compared
// without case), so that the cut's characters borrow them instead of building them again.
//
// cDemoCharacter::_fCharacterHeight is the body root's world height of the character loaded
// last (the car track stands its cars on it); the model named exactly "Gaspin" does not set it.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_vector3d.h"
#include "game/character/DemoResource.h"
#include "game/character/DemoStoryRows.h"

class _sSceneNode;
class _sTree;
class cRivalObject;
class cRivalScene;
struct caPlayADX;

class cDemoCharacter {
public:
  static constexpr uint32_t kFLAG_FINISHED = 1u << 0;
  static constexpr uint32_t kFLAG_AURA = 1u << 1;
  static constexpr uint32_t kFLAG_BORROWED = 1u << 2;
  static constexpr uint8_t kNoNode = 255;
  static constexpr float kAuraDistance = 0.5f;
  static constexpr float kShadowLift = 0.01f;
  static constexpr const char* kAuraCue = demo_rows::kAuraCue;
  // The model whose height is not taken as the ground of the cars.
  static constexpr const char* kNoHeightModel = "Gaspin";

  static float _fCharacterHeight;

  cDemoCharacter() = default;
  ~cDemoCharacter();
  cDemoCharacter(const cDemoCharacter&) = delete;
  cDemoCharacter& operator=(const cDemoCharacter&) = delete;

  // Adopts a model the preloader holds (not released by terminate).
  void initialize(cRivalScene* scene, cRivalObject* model);
  // Makes the model in the scene by name (identity placement, hidden).
  void initialize(cRivalScene* scene, const char* name);
  // Both tracks borrow records of the cut pack (either may be null).
  void loadAnimation(const uint8_t* anim, size_t animBytes, const uint8_t* shape, size_t shapeBytes);
  // Both tracks read from loose files (one that does not open or check is absent).
  void loadAnimation(const char* anim, const char* shape);
  void loadAnimationCore();
  void setFrame(long frame);
  // Applies the current frame and steps; the frame applied.
  long update(float unused, bool withCustom);
  // Brings the character to the target frame.
  long update(long target, float unused);
  void updateShadowMatrix(float unused);
  void calcAuraMatrix(_sSerial::_sMatrix34& matrix, float distance) const;
  void updateCustomParameters(long frame);
  void updateLipnTeeth(long frame, _sTree* tree);
  void terminate();

  void setShape();
  void resetFrame();
  void drawIcon(const char* node);
  void drawIcons();

  cRivalObject* getModel() const { return pModel; }
  cRivalScene* getScene() const { return pScene; }
  long getFrame() const { return slFrame; }
  uint32_t getFlags() const { return ulFlags; }
  int32_t getFrameCount() const { return anim.getFrameCount(); }
  const cDemoAnimResource& getAnimResource() const { return anim; }
  const cDemoShapeResource& getShapeResource() const { return shape; }
  // The tree node driven by animation node i; null when the model has none.
  _sSceneNode* getAnimatedNode(int32_t i) const;
  _sSceneNode* getBodyRoot() const { return pBodyRoot; }
  _sSceneNode* getShadowNode() const { return pShadow; }
  _sSceneNode* getHeadNode() const { return pHead; }
  _sSceneNode* getTeethNode() const { return pTeeth; }
  caPlayADX* getAuraPlayer() const { return pAuraPlayer; }

  // The parent-space matrix of a world matrix: the parent's world inverse (3 x 3 by cofactors,
  // identity when the determinant is at most 1.1920929e-7 in size) times it.
  static _sSerial::_sMatrix34 toLocal(const _sSerial::_sMatrix34& world, const _sSerial::_sMatrix34& parentWorld);

private:
  _sTree* tree() const;
  void stopAuraSound();
  void buildNodeTable();

  cRivalScene* pScene = nullptr;
  cRivalObject* pModel = nullptr;
  cDemoAnimResource anim;
  cDemoAnimIterator animIt;
  cDemoShapeResource shape;
  cDemoShapeIterator shapeIt;
  long slFrame = 0;
  uint8_t* pNodeIndex = nullptr;
  int32_t slNodeIndexSize = 0;
  _sSceneNode* pBodyRoot = nullptr;
  _sSceneNode* pShadow = nullptr;
  _sSceneNode* pHead = nullptr;
  _sSceneNode* pTeeth = nullptr;
  caPlayADX* pAuraPlayer = nullptr;
  uint32_t ulFlags = 0;
};

class cDemoCharacterPreloader {
public:
  static constexpr int32_t kSlots = 8;

  cDemoCharacterPreloader() = default;
  ~cDemoCharacterPreloader();
  cDemoCharacterPreloader(const cDemoCharacterPreloader&) = delete;
  cDemoCharacterPreloader& operator=(const cDemoCharacterPreloader&) = delete;

  void initialize(cRivalScene* scene);
  void create(const char* name);
  cRivalObject* get(const char* name) const;
  void clear();
  cRivalObject* getSlot(int32_t i) const { return i >= 0 && i < kSlots ? apModels[i] : nullptr; }

private:
  cRivalObject* apModels[kSlots] = {};
  cRivalScene* pScene = nullptr;
};
