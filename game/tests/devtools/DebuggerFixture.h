// The renderer debugger's test fixtures: the debugger made and initialised, published on a
// renderer without graphics (so that its hooks and the renderer's state reach it), driven one
// engine frame at a time with synthetic keys and mouse.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/tests/SceneDatabaseSupport.h"
#include "game/devtools/RendererDebugger.h"
#include "game/renderer/Renderer.h"
#include "game/tests/util/ui/UiFixture.h"
#include "game/util/ui/UIContainers.h"

namespace devtools_test {

// X key symbols the hot keys use.
constexpr unsigned long kXK_F2 = 0xFFBF;
constexpr unsigned long kXK_Control_L = 0xFFE3;
constexpr unsigned long kXK_Alt_L = 0xFFE9;

class DebuggerFrames : public scenedb_test::SceneDatabaseFramework {
protected:
  void SetUp() override {
    SceneDatabaseFramework::SetUp();
    input.start();
    previous_ = cRenderer::_pInstance;
    renderer = new cRenderer();
    cRenderer::_pInstance = renderer;
    debugger = new cRendererDebugger;
    renderer->pRendererDebugger = debugger;
    debugger->initialize();
  }
  void TearDown() override {
    // The lists only point at what they list: it goes before the object system does.
    for (kormelin::Object* o : objects_) o->unlink();
    objects_.clear();
    renderer->pRendererDebugger = nullptr;
    delete debugger;
    debugger = nullptr;
    cRenderer::_pInstance = previous_;
    delete renderer;
    renderer = nullptr;
    input.stop();
    SceneDatabaseFramework::TearDown();
  }

  cTabUI* tab() const { return static_cast<cTabUI*>(debugger->getTabUI()); }
  // The tab window unfolded at (0, 40) with one page shown (0 "texture" ... 5 "misc").
  void openPage(uint32_t page) {
    tab()->minimize(false);
    tab()->setPosition({0.0f, kTabTop});
    for (uint32_t i = 0; i < tab()->getChildNumber(); ++i) tab()->getChild(i)->setEnableVisible(i == page);
  }
  // One engine frame: the input service, the key table, then the debugger.
  void frame() {
    input.step();
    debugger->update(manager);
  }
  // A click at a point of the open page: pressed in one frame, released in the next.
  void click(float x, float y) {
    ui_test::SyntheticInput::move(static_cast<int>(x), static_cast<int>(y + kTabTop));
    ui_test::SyntheticInput::button(true);
    frame();
    ui_test::SyntheticInput::button(false);
    frame();
  }
  // A click in the middle of a check box or button of the open page.
  void clickOn(const iUIControl* control) {
    const _sSerial::_sVector2d p = control->getPosition();
    const _sSerial::_sVector2d s = control->getSize();
    click(p.x + s.x / 2.0f, p.y + s.y / 2.0f);
  }
  // A schema object of the test's, named, released at the end.
  template <class T>
  T* make(const char* name) {
    T* object = schema_test::make<T>();
    object->setName(name);
    objects_.push_back(object);
    return object;
  }
  static std::string pageOf(const iUIControl* control) {
    return control != nullptr && control->getParent() != nullptr ? control->getParent()->getName() : "";
  }

  static constexpr float kTabTop = 40.0f;
  ui_test::SyntheticInput input;
  cRenderer* renderer = nullptr;
  cRendererDebugger* debugger = nullptr;
  _sSceneManager* manager = nullptr;

private:
  cRenderer* previous_ = nullptr;
  std::vector<kormelin::Object*> objects_;
};

}  // namespace devtools_test
