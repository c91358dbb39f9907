// cRendererDebugger's object: construction and teardown, the accessors, the output box, the
// material-group and texture lists and the scene-database hooks.
#include "game/devtools/RendererDebugger.h"

#include <cstdarg>
#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_state.h"
#include "engine/font/zirn_fix_draw.h"
#include "engine/scene/zirn_scene.h"
#include "game/devtools/TextureSelectorUI.h"
#include "game/devtools/TextureUI.h"
#include "game/devtools/ViewerLight.h"
#include "game/playerdata/CourseDB.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"
#include "game/util/ui/UIFix.h"
#include "game/util/ui/UIInterface.h"

// isChecked and getSliderValue use the interface's composite ids directly as indexes into
// apCheckBox and apSlider, without a translation table. These checks stop the build when the two
// enumerations drift apart: kCOMPOSITE_BLUR, for one, has to stay 7, the slot of
// kCHECK_BOX_ID_BLUR.
static_assert(static_cast<int32_t>(iRendererDebugger::kCOMPOSITE_FORCED_TONE) == cRendererDebugger::kCHECK_BOX_ID_FORCED_TONE);
static_assert(static_cast<int32_t>(iRendererDebugger::kCOMPOSITE_ENABLE_DOF) == cRendererDebugger::kCHECK_BOX_ID_ENABLE_DOF);
static_assert(static_cast<int32_t>(iRendererDebugger::kCOMPOSITE_SEPIA_FILTER) ==
              cRendererDebugger::kCHECK_BOX_ID_SEPIA_FILTER);
static_assert(static_cast<int32_t>(iRendererDebugger::kCOMPOSITE_BLUR) == cRendererDebugger::kCHECK_BOX_ID_BLUR);
static_assert(static_cast<int32_t>(iRendererDebugger::kCOMPOSITE_CONTRAST) == cRendererDebugger::kSLIDER_ID_CONTRAST);
static_assert(static_cast<int32_t>(iRendererDebugger::kCOMPOSITE_SATURATION) == cRendererDebugger::kSLIDER_ID_SATURATION);
static_assert(static_cast<int32_t>(iRendererDebugger::kCOMPOSITE_DOF_DEPTH_SCALE) ==
              cRendererDebugger::kSLIDER_ID_DOF_DEPTH_SCALE);
static_assert(static_cast<int32_t>(iRendererDebugger::kCOMPOSITE_DOF_BLUR_OFFSET) ==
              cRendererDebugger::kSLIDER_ID_DOF_BLUR_OFFSET);

namespace {

const _sSerial::_sVector2d kPrintScale = {1.0f, 0.75f};

// The width the output box keeps of the text printer; a 1023-character line fits.
constexpr unsigned long kPrinterChars = 2048;
// The folder the program's engine hooks give the debug overlay for its font: the printer's
// metrics must come from the same file as the overlay's glyph pages.
constexpr const char* kOverlayFontDir = "./data/FONT/";

// Cuts the file name off the end by its length alone, so it relies on fontPath returning a path
// that ends in kFontFileName.
std::string overlayFontFolder() {
  const std::string path = zirn::fixdraw::fontPath(kOverlayFontDir);
  return path.substr(0, path.size() - std::strlen(zirn::fixdraw::kFontFileName));
}

// The developer build's debugger: made with the GUI's key table and text printer when nobody
// made them yet (the renderer's terminate deletes both after the debugger).
iRendererDebugger* createRendererDebugger() {
  if (cUIInterface::getInstance() == nullptr) {
    auto* keys = new cUIInterface;
    cUIInterface::_pInstance = keys;
    keys->initialize();
  }
  // The width and the font folder take effect only when the printer is made here; one that already
  // exists keeps its own setup.
  if (cUIFix::getInstance() == nullptr) {
    auto* fix = new cUIFix;
    cUIFix::_pInstance = fix;
    fix->initialize(kPrinterChars, overlayFontFolder().c_str());
  }
  return new cRendererDebugger;
}

// The constructor of the one global object registers the creator during static initialisation, so
// no other code has to call it. Only the function pointer is stored then; no debugger or GUI
// object is made until the creator is called.
struct sCreatorInstaller {
  sCreatorInstaller() { iRendererDebugger::installCreator(&createRendererDebugger); }
};
const sCreatorInstaller g_creatorInstaller;

}  // namespace

// Only the light directions are set here, each a unit vector along negative Y. The control
// pointers stay null until initialize builds the tree.
cRendererDebugger::cRendererDebugger() {
  for (_sSerial::_sVector3d& d : avLightDirection) d = {0.0f, -1.0f, 0.0f};
}

// destroy leaves the material groups and the retired course tables alone, so they go here.
// Clearing the groups frees only the lists, while clearing the retired tables deletes the tables
// themselves.
cRendererDebugger::~cRendererDebugger() {
  destroy();
  vecMaterials.clear();
  vecRetiredCourseDB.clear();
}

// May run repeatedly, or before anything was built: deleting null does nothing, and each pointer
// is reset after its object is gone.
void cRendererDebugger::destroy() {
  // The hooks first: no database destroyed from here on calls into a debugger going away.
  _sSerial::_sSceneDatabase::_fpPostCreate = nullptr;
  _sSerial::_sSceneDatabase::_fpPreDestroy = nullptr;
  delete pViewerLight;
  pViewerLight = nullptr;
  // The shader-parameter controls die with the tree.
  vecShaderParamSlider.clear();
  vecShaderParamLabel.clear();
  delete pTopUI;
  pTopUI = nullptr;
  // From here on the pointers refer to controls that the tree owned and has just deleted, so they
  // are only nulled. The null tests in print, isChecked and getSliderValue depend on this.
  pTabUI = nullptr;
  pOutputBox = nullptr;
  pTextureSelector = nullptr;
  pTextureView = nullptr;
  pShaderParamPane = nullptr;
  pMaterialPage = nullptr;
  for (cSliderUI*& c : apSlider) c = nullptr;
  for (cButtonUI*& c : apButton) c = nullptr;
  for (cCheckBoxUI*& c : apCheckBox) c = nullptr;
  for (cListBoxUI*& c : apList) c = nullptr;
  for (cTextUI*& c : apText) c = nullptr;
  // A redirected box may belong to a window another tool hung under the top control, and so be
  // gone with the tree.
  pStdout = nullptr;
  pCurrentMaterial = nullptr;
  vecCurrentFiTTexture.clear();
  vecListedFiTTexture.clear();
}

// ---- Accessors ----

iUIControl* cRendererDebugger::getTopUI() { return pTopUI; }
iUIControl* cRendererDebugger::getTabUI() { return pTabUI; }
bool cRendererDebugger::isEnableVisible() const { return pTopUI != nullptr && pTopUI->isEnableVisible(); }

// Unlike isChecked, this and the other accessors that take the class's own ids use the slot
// without a null test, so the layout must have filled it first.
void cRendererDebugger::setCheck(CHECK_BOX_ID id, bool on) { apCheckBox[id]->setCheck(on); }

bool cRendererDebugger::isOnReleased(BUTTON_ID id) const { return apButton[id]->isOnReleased(); }

void cRendererDebugger::setSliderValue(SLIDER_ID id, float value) { apSlider[id]->setValue(value); }

void cRendererDebugger::setSliderRange(SLIDER_ID id, float minimum, float maximum) {
  apSlider[id]->setRange(minimum, maximum);
}

_sSerial::_sTexture* cRendererDebugger::getSelectedTexture() const {
  return pTextureSelector != nullptr ? pTextureSelector->getSelectedTexture() : nullptr;
}

// A slot without a control counts as unchecked, so the question may be asked before initialize and
// after destroy.
bool cRendererDebugger::isChecked(COMPOSITE_CHECK_BOX box) const {
  const cCheckBoxUI* control = apCheckBox[box];
  return control != nullptr && control->isChecked();
}

// The 0.0 given for a missing slider looks the same as a slider standing at zero.
float cRendererDebugger::getSliderValue(COMPOSITE_SLIDER slider) const {
  const cSliderUI* control = apSlider[slider];
  return control != nullptr ? control->getValue() : 0.0f;
}

// ---- Output ----

void cRendererDebugger::print(const _sSerial::_sColor8& colour, const char* format, va_list args) {
  char text[kPrintfSize];
  // vsnprintf cuts and terminates: of 1500 characters the first 1023 are kept. It also uses up
  // args, so the callers may only end the list afterwards.
  std::vsnprintf(text, sizeof text, format, args);
  cTextBoxUI* box = pStdout != nullptr ? pStdout : pOutputBox;
  // With neither box present the line is dropped, not kept for later.
  if (box != nullptr) box->addLine(colour, kPrintScale, text);
}

void cRendererDebugger::printf(const _sSerial::_sColor8& colour, const char* format, ...) {
  va_list args;
  va_start(args, format);
  print(colour, format, args);
  va_end(args);
}

void cRendererDebugger::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  print(_sSerial::_sColor8::white, format, args);
  va_end(args);
}

void cRendererDebugger::setTextf(cTextUI* text, const char* format, ...) {
  char line[kPrintfSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  text->setText(line);
}

// ---- Lists ----

void cRendererDebugger::addMaterial(const std::string& name, _sSerial::_sState* state) {
  // Groups are matched by exact name, so databases or models sharing a name share a group. States
  // are not checked for duplicates: adding one twice lists it twice.
  bMaterialListChanged = true;
  for (sMaterials& group : vecMaterials) {
    if (group.strName == name) {
      group.vecState.push_back(state);
      return;
    }
  }
  vecMaterials.push_back(sMaterials{name, {state}});
}

void cRendererDebugger::removeMaterial(_sSerial::_sState* state) {
  bMaterialListChanged = true;
  for (size_t g = vecMaterials.size(); g-- > 0;) {
    std::vector<_sSerial::_sState*>& states = vecMaterials[g].vecState;
    // Walking backwards keeps the indexes still to be visited valid after an erase. Removing A
    // from {A, B, A} erases index 2, passes B, erases index 0 and leaves {B}.
    for (size_t i = states.size(); i-- > 0;) {
      if (states[i] == state) states.erase(states.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // An emptied group disappears and later groups move down one, so a group index held from
    // before may now name another group. The states reference is dead after this erase.
    if (states.empty()) vecMaterials.erase(vecMaterials.begin() + static_cast<std::ptrdiff_t>(g));
  }
}

// Both indexes are unsigned, so a selection of -1 converted to uint32_t becomes huge and yields
// null.
_sSerial::_sState* cRendererDebugger::materialAt(uint32_t group, uint32_t index) const {
  if (group >= vecMaterials.size()) return nullptr;
  const std::vector<_sSerial::_sState*>& states = vecMaterials[group].vecState;
  return index < states.size() ? states[index] : nullptr;
}

void cRendererDebugger::addTexture(_sSerial::_sTexture* texture) {
  // Without a selector the texture is not remembered; it has to be added again once initialize has
  // run.
  if (texture == nullptr || pTextureSelector == nullptr) return;
  pTextureSelector->addTexture(texture);
}

void cRendererDebugger::removeTexture(_sSerial::_sTexture* texture) {
  // The view lets go of the texture first, so it does not go on pointing at one about to be
  // destroyed.
  if (pTextureView != nullptr && pTextureView->getTexture() == texture) pTextureView->setTexture(nullptr);
  if (pTextureSelector != nullptr) pTextureSelector->removeTexture(texture);
}

// The cast gives null both when the renderer has no debugger and when it holds another
// implementation; the static hooks then do nothing.
cRendererDebugger* cRendererDebugger::installed() { return dynamic_cast<cRendererDebugger*>(cRenderer::getDebugger()); }

void cRendererDebugger::_onCreateSceneDatabase(_sSerial::_sSceneDatabase* database) {
  cRendererDebugger* self = installed();
  if (self == nullptr || database == nullptr) return;
  // 1.
  const int32_t textures = database->getTextureNumber();
  for (int32_t i = 0; i < textures; ++i) self->addTexture(database->getTexture(i));
  // 2.
  for (int32_t i = 0; i < textures; ++i) {
    _sSerial::_sTexture* texture = database->getTexture(i);
    // OpenGL magnification knows only nearest and linear. The minification filter is left alone,
    // and parameterChanged is raised only for textures altered here.
    if (texture == nullptr || texture->magFilter != _sScene::kTEXTUREFILTERMODE_ANISOTROPIC) continue;
    texture->magFilter = _sScene::kTEXTUREFILTERMODE_LINEAR;
    texture->parameterChanged = true;
  }
  // 3.
  const char* name = database->getName() != nullptr ? database->getName() : "";
  const int32_t states = database->getStateNumber();
  for (int32_t i = 0; i < states; ++i) self->addMaterial(name, database->getState(i));
}

// Has to run while the database still holds its contents, since it asks the database what to
// unlist. removeMaterial takes a state out of every group, including those under other names.
void cRendererDebugger::_onDestroySceneDatabase(_sSerial::_sSceneDatabase* database) {
  cRendererDebugger* self = installed();
  if (self == nullptr || database == nullptr) return;
  const int32_t textures = database->getTextureNumber();
  for (int32_t i = 0; i < textures; ++i) self->removeTexture(database->getTexture(i));
  const int32_t states = database->getStateNumber();
  for (int32_t i = 0; i < states; ++i) self->removeMaterial(database->getState(i));
}
