// seqShaderModelTest: the car on the "Selector" course, its panel and its frame.
#include "game/devviewers/SeqShaderModelTest.h"

#include <cmath>
#include <cstring>

#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/ViewerCamera.h"
#include "game/carmodel/CarRenderObj.h"
#include "game/carmodel/CarState.h"
#include "game/course/CourseModel.h"
#include "game/devtests/DevCamera.h"
#include "game/devviewers/SimpleCharacter.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/RenderNode.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"

namespace {

// Shows one car on one course and lets a small debugger panel control how it is seen. onCreate
// builds the course, character, render tree, car state and panel in that order, since later parts
// depend on earlier ones. On each frame onTick writes rotation and lamp angle, onUpdate passes the
// car state to the render tree, and onDraw reads the panel to choose what appears. A missing
// database record leaves its pointer null, and the later steps skip it. destroy releases what was
// built and can be called repeatedly.
constexpr uint32_t kDirectionBit = 1u << 28;
constexpr unsigned long kKeyF = 70;
constexpr uint32_t kQuitRequest = 0x2u;
constexpr float kTabWidth = 360.0f;
constexpr float kTabHeight = 112.0f;

iRendererDebugger* debugger() { return cRenderer::getDebugger(); }

cCheckBoxUI* checkBox(cNullUI* page, const char* text, float y, bool on) {
  auto* box = new cCheckBoxUI;
  box->setText(text);
  box->setPosition({8.0f, y});
  box->setCheck(on);
  // The caller keeps the returned pointer only to read or set the check; destroy does not delete
  // the box through it.
  page->addChild(box, iUIControl::kAPPEND);
  return box;
}

}  // namespace

seqShaderModelTest::~seqShaderModelTest() { destroy(); }

// Runs from onCreate, onExit and the destructor, so each pointer is cleared after its delete and a
// second call finds nothing left to free. fRotation is not reset, so a later onCreate carries on
// from the last angle.
void seqShaderModelTest::destroy() {
  if (cRenderer* renderer = cRenderer::getInstance()) renderer->setEnableGPUTimer(false);
  if (pTabUI != nullptr) {
    if (iRendererDebugger* d = debugger()) {
      // The tab must leave the debugger's tree before it is deleted, or the top control would
      // still refer to a dead child.
      if (iUIControl* top = d->getTopUI()) top->removeChild(pTabUI);
    }
    delete pTabUI;
  }
  pTabUI = nullptr;
  pShowModelUI = pRotateModelUI = pShowLocatorUI = nullptr;
  pOpenRatioUI = nullptr;
  delete pCarState;
  pCarState = nullptr;
  delete pCarRenderObj;
  pCarRenderObj = nullptr;
  // Points into the render tree deleted just above, so it is cleared with it and never deleted by
  // itself.
  pOpenerNode = nullptr;
  delete pCharacter;
  pCharacter = nullptr;
  delete pCourseModel;
  pCourseModel = nullptr;
}

void seqShaderModelTest::onCreate(void*) {
  // 1. - 2.
  destroy();
  // The index is kept so that onUpdate can find this camera again in the channel.
  slCameraIndex = devcamera::addActive(devcamera::current(), new cViewerCamera);
  // 3. The first course record of the section name.
  cRenderer* renderer = cRenderer::getInstance();
  if (const cCourseDB* courses = cCourseDB::_pInstance) {
    for (int32_t i = 0; i < courses->getCourseCount(); ++i) {
      const cCourseData* record = courses->getCourse(i);
      if (record == nullptr || std::strcmp(record->szIdentifier, kCourseName) != 0) continue;
      pCourseModel = new cCourseModel;
      // Packs the low eight bits of the record index with bit 28: index 5 gives 0x10000005.
      pCourseModel->initialize(record, nullptr, (static_cast<uint32_t>(i) & 0xFFu) | kDirectionBit, 0, false, nullptr);
      break;
    }
  }
  if (renderer != nullptr) renderer->setCarSpecularCameraPosition({0.0f, 0.0f, 0.0f});
  // 4. The driver and its car.
  pCharacter = new cSimpleCharacter;
  pCharacter->car.nCarID = kCarID;
  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* data = cars != nullptr ? cars->getCarByID(kCarID) : nullptr;
  if (data != nullptr) {
    // Parts and flags are filled in before the render object is initialized from the character's
    // car further down. Only the first parts set is used, and a car without one keeps the parts it
    // has.
    if (!data->partsSets.empty() && data->partsSets[0] != nullptr) pCharacter->car.setPartsList(data->partsSets[0]->tail.aMembers);
    if (data->pDefaultSpec != nullptr) pCharacter->car.CarFlags = data->pDefaultSpec->CarFlags;
  }
  // 5. - 6. The render tree and its lamp hinge.
  if (data != nullptr) {
    pCarRenderObj = new cCarRenderObj;
    pCarRenderObj->initialize(*pCharacter->getCurrentCar(), nullptr);
    for (iRenderNode* node = pCarRenderObj->getRoot(); node != nullptr; node = node->getNext()) {
      // The type test is what makes the static_cast below valid; a matching name alone would not
      // be enough. The search stops at the first match.
      if (node->getType() != iRenderNode::kTYPE_ID_RENDER_NULL || std::strcmp(node->getName(), kOpenerName) != 0) continue;
      pOpenerNode = static_cast<cRenderNullNode*>(node);
      const uint32_t* degrees = node->getUserParam("userParam");
      // The parameter is whole degrees in an unsigned word, read as signed so a hinge can turn
      // either way: 60 gives about 1.047 radians and 0xFFFFFFC4, which is -60, gives about -1.047.
      // Without the parameter the angle is 0 and the slider has no effect.
      fOpenerAngle = degrees != nullptr ? static_cast<float>(static_cast<int32_t>(*degrees)) * kDegree : 0.0f;
      break;
    }
  }
  // 7. The car state on the car's wheel geometry.
  pCarState = new cCarState;
  pCarState->init();
  float g[4] = {};
  // g[0] and g[1] are the half widths of the two wheel pairs; g[2] and g[3] are their distances
  // along +Z and -Z. For {0.75, 0.74, 1.3, 1.2}, wheel 0 sits at (0.75, 0, 1.3) and wheel 3 at
  // (-0.74, 0, -1.2). If the lookup fails, the positions stay as init() left them.
  if (cars != nullptr && cars->getWheelGeometry(kCarID, g)) {
    pCarState->tirePosition[0] = {g[0], 0.0f, g[2]};
    pCarState->tirePosition[1] = {-g[0], 0.0f, g[2]};
    pCarState->tirePosition[2] = {g[1], 0.0f, -g[3]};
    pCarState->tirePosition[3] = {-g[1], 0.0f, -g[3]};
  }
  // 8. - 9.
  buildPanel();
  if (renderer != nullptr) renderer->setEnableGPUTimer(true);
}

// Must run after the hinge search, because the slider accepts input only if pOpenerNode was found.
void seqShaderModelTest::buildPanel() {
  pTabUI = new cTabUI;
  pTabUI->setName("car");
  pTabUI->setPosition({10.0f, 120.0f});
  pTabUI->setSize({kTabWidth, kTabHeight});
  pTabUI->minimize(false);
  auto* page = new cNullUI;
  page->setName("car");
  pTabUI->addChild(page, iUIControl::kAPPEND);
  // The car starts hidden while its locator axes start visible, so at first only the axes mark
  // where it is.
  pShowModelUI = checkBox(page, "show model", 16.0f, false);
  pRotateModelUI = checkBox(page, "rotate model (SHIFT)", 32.0f, true);
  pShowLocatorUI = checkBox(page, "show locator", 48.0f, true);
  pOpenRatioUI = new cSliderUI;
  pOpenRatioUI->setText("retractable light open ratio");
  pOpenRatioUI->setPosition({8.0f, 80.0f});
  pOpenRatioUI->setSize({kTabWidth - 16.0f, 8.0f});
  pOpenRatioUI->setRange(0.0f, 1.0f);
  pOpenRatioUI->setValue(0.0f);
  // Without a lamp hinge there is nothing for the slider to open.
  pOpenRatioUI->setEnableReactUser(pOpenerNode != nullptr);
  page->addChild(pOpenRatioUI, iUIControl::kAPPEND);
  // Without a debugger the tab is built but not attached; its controls still supply their values,
  // and destroy still deletes it.
  if (iRendererDebugger* d = debugger()) {
    if (iUIControl* top = d->getTopUI()) {
      top->addChild(pTabUI, iUIControl::kAPPEND);
      top->setEnableVisible(true);
    }
  }
}

void seqShaderModelTest::onTick(void*) {
  // 1.
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE) || (_sSystem::ulFlags & kQuitRequest) != 0) {
    kill();
    return;
  }
  if (pCarState == nullptr) return;
  // 2. - 3.
  pCarState->position = {0.0f, 0.0f, 0.0f};
  // While unchecked, the angle is kept, so turning resumes where it stopped. At 0.005 radians a
  // tick, a full turn takes about 1257 ticks.
  if (pRotateModelUI != nullptr && pRotateModelUI->isChecked()) {
    fRotation += kRotationStep;
    pCarState->rotation.y = fRotation;
  }
  // 4.
  if (pOpenerNode != nullptr && pOpenRatioUI != nullptr) {
    // The slider runs from 0 to 1 and scales the full hinge angle: 0.5 of 1.047 radians turns the
    // node by about 0.524 about its X axis.
    const float t = pOpenRatioUI->getValue() * fOpenerAngle;
    const float c = std::cos(t), s = std::sin(t);
    pOpenerNode->setLocalMatrix(_sSerial::_sMatrix34{{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, c, -s, 0.0f}, {0.0f, s, c, 0.0f}}});
  }
  // 5.
  pCarState->updateMatrix(pCharacter != nullptr ? pCharacter->getCurrentCar() : nullptr);
}

void seqShaderModelTest::onUpdate(void*) {
  if ((_sInterface::checkKeyboardTrg(kKeyF) || _sInterface::checkKeyboardTrg('f')) && pCarState != nullptr) {
    cCameraChannel* channel = devcamera::current();
    // The channel may be absent or hold another kind of camera at this index; the dynamic_cast
    // then gives null and F does nothing.
    auto* camera = channel != nullptr ? dynamic_cast<cViewerCamera*>(channel->getCamera(slCameraIndex)) : nullptr;
    if (camera != nullptr) {
      const _sSerial::_sVector4d sphere{pCarState->position.x, pCarState->position.y, pCarState->position.z, kFocusRadius};
      camera->focus(&sphere);
    }
  }
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_SHIFT) && pRotateModelUI != nullptr) {
    // Shift flips the check box itself rather than a separate flag, so the panel and onTick cannot
    // disagree.
    pRotateModelUI->setCheck(!pRotateModelUI->isChecked());
  }
  if (pCourseModel != nullptr) pCourseModel->update();
  // Runs even when the car is hidden, because onDraw can still draw the locator axes from the same
  // tree.
  if (pCarRenderObj != nullptr) pCarRenderObj->update(pCarState);
}

void seqShaderModelTest::onDraw(void*) {
  if (pCourseModel != nullptr) pCourseModel->draw();
  if (pShowModelUI != nullptr && pShowModelUI->isChecked() && pCarRenderObj != nullptr) pCarRenderObj->draw();
  cRenderer* renderer = cRenderer::getInstance();
  if (renderer == nullptr || pShowLocatorUI == nullptr || !pShowLocatorUI->isChecked() || pCarRenderObj == nullptr) return;
  for (iRenderNode* node = pCarRenderObj->getRoot(); node != nullptr; node = node->getNext()) {
    if (node->getType() != iRenderNode::kTYPE_ID_RENDER_NULL || node->getWorldMatrix() == nullptr) continue;
    const _sSerial::_sMatrix34& m = *node->getWorldMatrix();
    // The fourth column is the node's position and the first three are its axes, drawn red, green
    // and blue. An unrotated, unscaled node at (1, 2, 3) gets a red line to (2, 2, 3); a scaled
    // node gets lines scaled to match.
    const _sSerial::_sVector3d p{m.m[0][3], m.m[1][3], m.m[2][3]};
    const _sSerial::_sColor8* colours[3] = {&_sSerial::_sColor8::red, &_sSerial::_sColor8::green, &_sSerial::_sColor8::blue};
    for (int c = 0; c < 3; ++c) {
      renderer->drawVector(p, {p.x + m.m[0][c], p.y + m.m[1][c], p.z + m.m[2][c]}, colours[c], true);
    }
  }
}

void seqShaderModelTest::onExit(void*) { destroy(); }
