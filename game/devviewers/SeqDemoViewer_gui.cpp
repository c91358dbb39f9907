// seqDemoViewer: the "common" page on the shader configuration editor (the course's shading and
// tone files, the picture tone, the debugger's text output) and the character lighting set
// "rivalscene" of each loaded course.
#include <cstdio>
#include <cstring>

#include "game/character/DemoDatabase.h"
#include "game/course/CourseModel.h"
#include "game/devtools/RendererDebugger.h"
#include "game/devtools/ShaderConfigEditor.h"
#include "game/devviewers/DemoViewerController.h"
#include "game/devviewers/SeqDemoViewer.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/Renderer.h"
#include "game/scenery/SerialPathEvent.h"
#include "game/scenery/SerialShaderConfig.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"
#include "kormelin/ClassObject.h"

namespace {

// Builds the "common" page, polls its buttons each tick and keeps the sliders in step with the
// loaded course's settings. Saving carries the slider values into the tone record and writes both
// files; loading reads both files and then calls onLoadShaderConfig, which picks the character set
// and refills the widgets. updateGui hands the slider values to the renderer every tick, so a
// slider moved by hand or by a load takes effect the same way. The widget pointers are set
// together in initGui and cleared together in termGui, and code that can run without a page tests
// them for null.
constexpr uint32_t kRed = 0xFFFF8080u;
constexpr uint32_t kYellow = 0xFFFFFF80u;
constexpr uint32_t kPlain = 0xFFFFFFFFu;

// Null both when there is no debugger and when it is of another type, so callers test the result.
cRendererDebugger* debugger() { return dynamic_cast<cRendererDebugger*>(cRenderer::getDebugger()); }

cButtonUI* button(iUIControl* page, const char* text, float x) {
  auto* b = new cButtonUI;
  b->setText(text);
  b->setPosition({x, 16.0f});
  b->setSize({40.0f, 20.0f});
  // Starts disabled; onLoadShaderConfig enables it once the course record names a shader file.
  b->setEnableReactUser(false);
  page->addChild(b, iUIControl::kAPPEND);
  return b;
}

cSliderUI* slider(iUIControl* page, const char* text, float y, float max, float width) {
  auto* s = new cSliderUI;
  s->setText(text);
  s->setPosition({8.0f, y});
  s->setSize({width - 16.0f, 10.0f});
  s->setRange(0.0f, max);
  // 1 is only the starting value; onLoadShaderConfig replaces it when the course has a tone
  // record.
  s->setValue(1.0f);
  s->setEnableSnap(true, 0.01f);
  s->setEnableShowText(true);
  s->setEnableEditBox(true);
  page->addChild(s, iUIControl::kAPPEND);
  return s;
}

// The course record's file of the current time and weather: the shading or the tone.
const char* courseFile(int32_t slot) {
  // Yields an empty string, never null, when the database or the record is missing, so callers can
  // print it or test its first character.
  const cCourseDB* courses = cCourseDB::_pInstance;
  const cCourseData* record = courses != nullptr ? courses->getCourse(cDemoDatabase::courseIndex) : nullptr;
  if (record == nullptr) return "";
  // Time counts 2 and weather 1: clear day is 0, rainy day 1, clear night 2 and rainy night 3.
  const int32_t env = (cDemoDatabase::courseTime != 0 ? 2 : 0) + (cDemoDatabase::courseWeather != 0 ? 1 : 0);
  return record->szEnvironment[env][slot];
}
constexpr int32_t kToneSlot = 11;
constexpr int32_t kShaderSlot = 12;

}  // namespace

// The format must hold exactly one %s. Messages with nothing to insert still carry a %s and pass
// an empty name.
void seqDemoViewer::printMessage(uint32_t colour, const char* format, const char* name) {
  cRendererDebugger* d = debugger();
  if (d == nullptr) return;
  char text[512];
  // Text beyond 511 bytes is cut off.
  std::snprintf(text, sizeof text, format, name);
  // The finished text goes through "%s" so that a percent sign inside a file name is not read as a
  // format again.
  d->printf(_sSerial::_sColor8{colour}, "%s", text);
}

// A null record gives an empty name, but time and weather are still written. Any nonzero time
// reads as night and any nonzero weather as rain.
void seqDemoViewer::courseLabel(const cCourseData* record, int32_t time, int32_t weather, char* out, size_t size) {
  std::snprintf(out, size, "%s %s %s", record != nullptr ? record->szName : "", time != 0 ? "夜" : "昼",
                weather != 0 ? "雨" : "晴");
}

void seqDemoViewer::initGui() {
  // Drops an earlier editor first, so initGui can be called again without leaving one behind.
  termGui();
  pEditor = new cShaderConfigEditor;
  pEditor->initialize(true);
  cTabUI* tab = pEditor->getTabUI();
  // The editor then exists without a page and the widget pointers stay null, which is why
  // updateGui tests pSave, pLoad and pContrast separately from pEditor.
  if (tab == nullptr) return;
  tab->minimize(true);
  tab->setPosition({1240.0f, 52.0f});
  const float width = tab->getSize().x;
  const float height = tab->getSize().y;
  auto* page = new cNullUI;
  page->setName("common");
  tab->addChild(page, 0);
  pSave = button(page, "save", 8.0f);
  pLoad = button(page, "load", 56.0f);
  pCourseText = new cTextUI;
  pCourseText->setText("no course loaded");
  pCourseText->setPosition({112.0f, 34.0f});
  pCourseText->setTextScale({0.75f, 1.0f});
  page->addChild(pCourseText, iUIControl::kAPPEND);
  pContrast = slider(page, "contrast", 64.0f, 2.0f, width);
  pBrightness = slider(page, "brightness", 96.0f, 4.0f, width);
  pSaturation = slider(page, "saturation", 128.0f, 4.0f, width);
  pTextBox = new cTextBoxUI;
  pTextBox->setPosition({8.0f, 160.0f});
  pTextBox->setSize({width - 16.0f, height - 168.0f});
  pTextBox->setLineNumberMax(100);
  page->addChild(pTextBox, iUIControl::kAPPEND);
  // Hides every page of the tab, the new one included, so that the next line leaves only "common"
  // showing.
  for (uint32_t i = 0; i < tab->getChildNumber(); ++i) tab->getChild(i)->setEnableVisible(false);
  page->setEnableVisible(true);
  // From here the debugger writes into the text box, so printMessage output appears on the page.
  if (cRendererDebugger* d = debugger()) d->setStdout(pTextBox);
}

void seqDemoViewer::termGui() {
  if (pEditor == nullptr) return;
  // Detached before the editor is deleted, or the debugger would keep writing to a box that is
  // gone.
  if (cRendererDebugger* d = debugger()) d->setStdout(nullptr);
  delete pEditor;
  pEditor = nullptr;
  // The deletes above leave these dangling; null is what the other methods check for.
  pSave = pLoad = nullptr;
  pTextBox = nullptr;
  pCourseText = nullptr;
  pContrast = pBrightness = pSaturation = nullptr;
}

void seqDemoViewer::drawGui() {
  if (pController != nullptr) pController->draw();
}

void seqDemoViewer::updateGui() {
  // 1.
  if (pController != nullptr) {
    pController->update();
    if (pController->isOnButtonLoad()) {
      demoCut.setFade(0, 0);
      // Zero-filled, so the name is a valid empty string even if nothing is written to it.
      char name[kTextSize] = {};
      pController->getCutName(name, sizeof name);
      setCutName(name);
      // Only requests the load; the mode is not switched here.
      slNextMode = kMODE_LOAD_RESOURCE;
      slLoadFlag = 1;
    }
    if (pController->isOnButtonCourse()) bCourseVisible = !bCourseVisible;
  }
  // 2.
  if (pEditor != nullptr) {
    pEditor->update();
    pEditor->draw();
    // Save and load act on the course model, so without one a release of either button is ignored.
    if (pCourseModel != nullptr) {
      if (pSave != nullptr && pSave->isOnReleased()) {
        SerialShaderConfig::cShaderConfigBlender* blender = pCourseModel->getShaderConfigBlender();
        if (blender != nullptr) {
          const uint32_t i = blender->getConfigIndexByName(kRivalSceneConfig);
          // An index at or past the count means that no set has this name; the files are still
          // written below.
          if (i < blender->getConfigNumber()) {
            if (SerialShaderConfig::cShaderConfig* config = blender->getConfig(i)) {
              config->save(blender->getCarShader(), blender->getCourseShader(), blender->getZorletaShader(), true);
              // Set after save so that it wins over whatever direction save stored: at time 1 the
              // sun points straight down, as in the set that onLoadShaderConfig adds.
              if (cDemoDatabase::courseTime == 1) config->v3CourseSunDirection = {0.0f, -1.0f, 0.0f};
            }
          }
        }
        if (pCourseModel->serializeShaderConfigBlender()) {
          printMessage(kPlain, "シェーダ設定 %s を保存しました。", courseFile(kShaderSlot));
        } else {
          printMessage(kRed, "シェーダ設定 %s の保存に失敗しました。", courseFile(kShaderSlot));
        }
        if (SerialPathEvent::cToneAdjuster* tone = pCourseModel->getToneAdjuster()) {
          const auto id = static_cast<SerialPathEvent::cToneAdjuster::TONE_CONFIG_ID>(4);
          tone->updateByConfigID(id, true);
          if (SerialPathEvent::sToneConfig* c = tone->getConfig(id)) {
            // The sliders hold the current tone, so their values must be in the record before
            // serializeToneAdjuster writes it. They exist whenever pSave does.
            c->fBrightness = pBrightness->getValue();
            c->fSaturation = pSaturation->getValue();
            c->fContrast = pContrast->getValue();
          }
          if (pCourseModel->serializeToneAdjuster()) {
            printMessage(kPlain, "色調設定 %s を保存しました。", courseFile(kToneSlot));
          } else {
            printMessage(kRed, "色調設定 %s の保存に失敗しました。", courseFile(kToneSlot));
          }
        } else {
          // Without a tone adjuster only the shader settings are written, and the yellow message
          // tells the user so.
          printMessage(kYellow, "%s色調設定の保存はされません。ご注意ください", "");
        }
      }
      if (pLoad != nullptr && pLoad->isOnReleased()) {
        if (pCourseModel->deserializeShaderConfigBlender()) {
          printMessage(kPlain, "シェーダ設定 %s を読み込みました。", courseFile(kShaderSlot));
        } else {
          printMessage(kRed, "シェーダ設定 %s の読み込みに失敗しました。", courseFile(kShaderSlot));
        }
        // Tried even if the shader settings failed to load; each file reports its own result.
        if (pCourseModel->deserializeToneAdjuster()) {
          printMessage(kPlain, "色調設定 %s を読み込みました。", courseFile(kToneSlot));
        } else {
          printMessage(kRed, "色調設定 %s の読み込みに失敗しました。", courseFile(kToneSlot));
        }
        // Runs after either outcome, so the widgets match whatever the course model now holds.
        onLoadShaderConfig();
      }
      if (pEditor->isOnReleasedUpdate()) demoCut.updateCarMaterial();
    }
  }
  // 3.
  if (cRenderer* renderer = cRenderer::getInstance()) {
    // Testing pContrast covers all three sliders. This needs no course, so the tone can be changed
    // before one is loaded.
    if (pContrast != nullptr) renderer->setTone(pContrast->getValue(), pBrightness->getValue(), pSaturation->getValue());
  }
}

// Brings the scene and the page in line with the course's settings. The steps depend on their
// order: the character set must exist before it can be selected, and it is loaded before the
// editor and the light are read. Each part is skipped when its object is missing, so it can run
// without a course or an editor.
void seqDemoViewer::onLoadShaderConfig() {
  SerialShaderConfig::cShaderConfigBlender* blender =
      pCourseModel != nullptr ? pCourseModel->getShaderConfigBlender() : nullptr;
  if (blender != nullptr) {
    // 1. A course without the characters' set gets one from its first set.
    if (blender->getConfigIndexByName(kRivalSceneConfig) >= blender->getConfigNumber() &&
        blender->getConfigNumber() > 0 && blender->getConfig(0u) != nullptr) {
      auto* clone =
          static_cast<SerialShaderConfig::cShaderConfig*>(kormelin::ClassObject::clone(blender->getConfig(0u), true));
      if (clone != nullptr) {
        // The lookup in step 2 goes by this name; without it the copy would not be found.
        clone->sName.set(kRivalSceneConfig);
        if (cDemoDatabase::courseTime == 1) {
          clone->v3CourseSunDirection = {0.0f, -1.0f, 0.0f};
        } else {
          // At other times the copy gets fixed character lighting; at time 1 it keeps the first
          // set's values and changes only the sun.
          clone->fCharacterAmbientLightIntensity = 1.5755209922790527f;
          clone->fCharacterCameraLightIntensity = 0.44270798563957214f;
          clone->v3CharacterFresnelColor = {0.29166701436042786f, 0.30208298563957214f, 0.20572899281978607f};
          clone->fCharacterFresnelScale = 0.765625f;
          clone->fCharacterFresnelBias = -0.578125f;
          clone->fCharacterBinarizeDiffuseThreshold = 0.3203119933605194f;
          clone->fCharacterBoundaryWidth = 0.29947900772094727f;
        }
        // The set now exists only in memory, and the message asks the user to save it.
        blender->addConfig(clone);
        printMessage(kYellow, "シェーダ設定 %s を追加しました。保存してください。", kRivalSceneConfig);
      }
    }
    // 2.
    const uint32_t i = blender->getConfigIndexByName(kRivalSceneConfig);
    if (i < blender->getConfigNumber()) {
      blender->setStaticConfigIndex(i);
      blender->update(i);
      blender->load(true);
    }
  }
  // 3, 4.
  if (pEditor != nullptr) pEditor->setAppParamToUI();
  if (cRenderer* renderer = cRenderer::getInstance()) {
    // Read after the blender has loaded the set, and stored before the car materials are updated.
    cDemoDatabase::sceneLight = renderer->getLightDirection(cRenderer::kLIGHT_0);
  }
  demoCut.updateCarMaterial();
  // 5.
  if (SerialPathEvent::cToneAdjuster* tone = pCourseModel != nullptr ? pCourseModel->getToneAdjuster() : nullptr) {
    const auto id = static_cast<SerialPathEvent::cToneAdjuster::TONE_CONFIG_ID>(4);
    tone->updateByConfigID(id, true);
    if (const SerialPathEvent::sToneConfig* c = tone->getConfig(id)) {
      // The next updateGui passes these values on to the renderer.
      if (pContrast != nullptr) pContrast->setValue(c->fContrast);
      if (pBrightness != nullptr) pBrightness->setValue(c->fBrightness);
      if (pSaturation != nullptr) pSaturation->setValue(c->fSaturation);
    }
  }
  // 6.
  const bool files = courseFile(kShaderSlot)[0] != '\0';
  if (pSave != nullptr) pSave->setEnableReactUser(files);
  if (pLoad != nullptr) pLoad->setEnableReactUser(files);
  if (!files) printMessage(kRed, "%sCOURSE_DATA.ini に ShaderConfig の項目がありません。修正してください。", "");
  // 7.
  if (pCourseText != nullptr) {
    const cCourseDB* courses = cCourseDB::_pInstance;
    char label[kTextSize];
    courseLabel(courses != nullptr ? courses->getCourse(cDemoDatabase::courseIndex) : nullptr, cDemoDatabase::courseTime,
                cDemoDatabase::courseWeather, label, sizeof label);
    pCourseText->setText(label);
  }
}
