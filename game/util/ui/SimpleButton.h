// Mouse widgets for developer viewers that do without the control tree: a rectangle that
// reports clicks and draws itself with the primitive builder, its play/pause and skip
// variants, and a state machine that turns the left button into press, drag-start, drag and
// drag-end events.
#pragma once

#include <cstdint>

#include "engine/math/zirn_color.h"
#include "engine/scene/zirn_scene.h"

class _sSceneManager;

class cSimpleButton {
public:
  static constexpr uint32_t kFLAG_TRIGGER = 0x1u;  // the left button went down over it this frame
  static constexpr uint32_t kFLAG_HOLD = 0x2u;     // the left button is held over it

  cSimpleButton() = default;
  virtual ~cSimpleButton();

  void initialize(float left, float top, float right, float bottom);
  // Once a frame: the flags from the mouse (edges inclusive).
  virtual void execute();
  // Into the scene manager through the primitive builder; the attribute is not used.
  virtual void draw(_sSceneManager* sceneManager, _sScene::SCENE_CALLBACK_ATTR attr);

  uint32_t getFlags() const { return ulFlags; }

  float fLeft = 0.0f;
  float fTop = 0.0f;
  float fRight = 0.0f;
  float fBottom = 0.0f;
  uint32_t ulFlags = 0;

protected:
  void drawRectangle(_sSceneManager* sceneManager, const _sSerial::_sColor8& colour, float z) const;
  void drawFilled(_sSceneManager* sceneManager) const;
  void drawFrame(_sSceneManager* sceneManager) const;
  static void drawWhite(_sSceneManager* sceneManager, const float (*points)[2], uint32_t count);
};

// State 0 shows play, 1 pause; a click toggles it.
class cSimpleButtonPlay : public cSimpleButton {
public:
  ~cSimpleButtonPlay() override;
  void execute() override;
  void draw(_sSceneManager* sceneManager, _sScene::SCENE_CALLBACK_ATTR attr) override;

  int32_t slState = 0;
};

// State 0 shows skip back, 1 skip forward, as the owner sets it.
class cSimpleButtonSkip : public cSimpleButton {
public:
  ~cSimpleButtonSkip() override;
  void draw(_sSceneManager* sceneManager, _sScene::SCENE_CALLBACK_ATTR attr) override;

  int32_t slState = 0;
};

class cMouseDrag {
public:
  static constexpr uint32_t kFLAG_PENDING = 0x1u;  // went down in the previous evaluation
  static constexpr uint32_t kFLAG_DRAG = 0x2u;     // dragging
  static constexpr uint32_t kFLAG_START = 0x4u;    // the drag started in this evaluation
  static constexpr uint32_t kFLAG_END = 0x8u;      // the drag ended in this evaluation

  void initialize();
  // Once a frame.
  void evaluate();

  int32_t slStartX = 0;
  int32_t slStartY = 0;
  int32_t slCurrentX = 0;
  int32_t slCurrentY = 0;
  uint32_t ulFlags = 0;
};

// Steering a car with the mouse is not built: the placeholder keeps its constants.
class cMouseDrive {
public:
  static constexpr float wSteer = 200.0f;
  static constexpr float wSteerCenter = 16.0f;

  void hijack() {}
  void draw(float, float) {}
};
