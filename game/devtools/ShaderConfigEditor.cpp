// cShaderConfigEditor: the panel's pages and sliders, and the exchange with the shader drivers.
#include "game/devtools/ShaderConfigEditor.h"

#include "game/renderer/CarShader.h"
#include "game/renderer/CourseShader.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ZorletaShader.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"

using _sSerial::_sVector3d;
using Id = cShaderConfigEditor::SLIDER_ID;

namespace {

constexpr _sSerial::_sVector2d kTabPosition{32.0f, 160.0f};
constexpr _sSerial::_sVector2d kTabSize{404.0f, 496.0f};
constexpr float kX = 8.0f;
constexpr float kSliderHeight = 10.0f;

// Every slider's label and range, by id.
struct SliderSpec {
  const char* label;
  float min, max;
};
// addSlider() indexes this table directly with the slider id, so the rows must stay in the order
// of SLIDER_ID: row 14 is the car's fog distance scale because kSLIDER_ID_CAR_FOG_SCALE is 14. A
// row too many does not compile, but a row too few leaves the last entry with a null label and a
// range of 0 to 0.
constexpr SliderSpec kSliders[cShaderConfigEditor::kSLIDER_ID_NUMBER] = {
    {"distance scale", 0.0f, 0.1f},
    {"sun color R", 0.0f, 1.0f},
    {"sun color G", 0.0f, 1.0f},
    {"sun color B", 0.0f, 1.0f},
    {"mie color R", 0.0f, 1.0f},
    {"mie color G", 0.0f, 1.0f},
    {"mie color B", 0.0f, 1.0f},
    {"Rayleigh color R", 0.0f, 1.0f},
    {"Rayleigh color G", 0.0f, 1.0f},
    {"Rayleigh color B", 0.0f, 1.0f},
    {"white correct scale", 0.0f, 2.0f},
    {"fog color R", 0.0f, 1.0f},
    {"fog color G", 0.0f, 1.0f},
    {"fog color B", 0.0f, 1.0f},
    {"fog distance scale", 0.0f, 0.1f},
    {"specular fresnel bias", 0.0f, 0.2f},
    {"specular fresnel scale", 0.0f, 20.0f},
    // The values are the car's shadow and fresnel scales, whatever the labels say.
    {"shadow color R", 0.0f, 1.5f},
    {"shadow color G", 0.0f, 1.5f},
    {"shadow color B", 0.0f, 1.5f},
    {"fresnel color R", 0.0f, 1.5f},
    {"fresnel color G", 0.0f, 1.5f},
    {"fresnel color B", 0.0f, 1.5f},
    {"ambient light intensity", 0.0f, 5.0f},
    {"front light intensity", 0.0f, 5.0f},
    {"diffuse threshold", 0.0f, 1.0f},
    {"boundary width", 0.0f, 1.0f},
    {"fresnel color R", 0.0f, 1.0f},
    {"fresnel color G", 0.0f, 1.0f},
    {"fresnel color B", 0.0f, 1.0f},
    {"fresnel scale", 0.0f, 2.0f},
    {"fresnel bias", -1.0f, 1.0f},
};

// The pages' sliders in the order they are made, with their y.
struct Place {
  Id id;
  float y;
};
// Rows stand 32 apart within a group and 48 apart between groups, as from sun blue at 128 to Mie
// red at 176. An id left out here keeps a null entry in apSlider, while pushCourse() reads the
// whole group after checking one slider.
constexpr Place kCoursePlaces[] = {
    {Id::kSLIDER_ID_COURSE_DISTANCE_SCALE, 32.0f},   {Id::kSLIDER_ID_COURSE_SUN_COLOR_R, 64.0f},
    {Id::kSLIDER_ID_COURSE_SUN_COLOR_G, 96.0f},      {Id::kSLIDER_ID_COURSE_SUN_COLOR_B, 128.0f},
    {Id::kSLIDER_ID_COURSE_MIE_COLOR_R, 176.0f},     {Id::kSLIDER_ID_COURSE_MIE_COLOR_G, 208.0f},
    {Id::kSLIDER_ID_COURSE_MIE_COLOR_B, 240.0f},     {Id::kSLIDER_ID_COURSE_RAYLEIGH_COLOR_R, 288.0f},
    {Id::kSLIDER_ID_COURSE_RAYLEIGH_COLOR_G, 320.0f}, {Id::kSLIDER_ID_COURSE_RAYLEIGH_COLOR_B, 352.0f},
    {Id::kSLIDER_ID_COURSE_WHITE_SCALE, 400.0f},
};
// The car page is split in two because children are appended in the order they are made and the
// "update" button comes between the parts: the last slider here is at 208, the button covers 240
// to 260 and the next slider is at 288. The fog scale is placed first although its id follows the
// fog colours.
constexpr Place kCarPlacesAboveButton[] = {
    {Id::kSLIDER_ID_CAR_FOG_SCALE, 32.0f},
    {Id::kSLIDER_ID_CAR_FOG_COLOR_R, 64.0f},
    {Id::kSLIDER_ID_CAR_FOG_COLOR_G, 96.0f},
    {Id::kSLIDER_ID_CAR_FOG_COLOR_B, 128.0f},
    {Id::kSLIDER_ID_CAR_SPECULAR_FRESNEL_BIAS, 176.0f},
    {Id::kSLIDER_ID_CAR_SPECULAR_FRESNEL_SCALE, 208.0f},
};
// The last slider ends at 448 + 10 = 458, within the tab's height of 496.
constexpr Place kCarPlacesBelowButton[] = {
    {Id::kSLIDER_ID_CAR_SHADOW_SCALE_R, 288.0f},  {Id::kSLIDER_ID_CAR_SHADOW_SCALE_G, 320.0f},
    {Id::kSLIDER_ID_CAR_SHADOW_SCALE_B, 352.0f},  {Id::kSLIDER_ID_CAR_FRESNEL_SCALE_R, 384.0f},
    {Id::kSLIDER_ID_CAR_FRESNEL_SCALE_G, 416.0f}, {Id::kSLIDER_ID_CAR_FRESNEL_SCALE_B, 448.0f},
};
constexpr Place kCharacterPlaces[] = {
    {Id::kSLIDER_ID_CHARACTER_AMBIENT_LIGHT_INTENSITY, 32.0f},
    {Id::kSLIDER_ID_CHARACTER_CAMERA_LIGHT_INTENSITY, 64.0f},
    {Id::kSLIDER_ID_CHARACTER_BINARIZE_DIFFUSE_THRESHOLD, 112.0f},
    {Id::kSLIDER_ID_CHARACTER_BOUNDARY_WIDTH, 144.0f},
    {Id::kSLIDER_ID_CHARACTER_FRESNEL_COLOR_R, 192.0f},
    {Id::kSLIDER_ID_CHARACTER_FRESNEL_COLOR_G, 224.0f},
    {Id::kSLIDER_ID_CHARACTER_FRESNEL_COLOR_B, 256.0f},
    {Id::kSLIDER_ID_CHARACTER_FRESNEL_SCALE, 304.0f},
    {Id::kSLIDER_ID_CHARACTER_FRESNEL_BIAS, 336.0f},
};

// Gives null when there is no renderer, no driver manager, no driver of that name, or a driver of
// another class, since dynamic_cast returns null for the last two. The callers take null as "this
// group is absent", so a missing driver needs no further handling.
template <class Driver>
Driver* driverByName(const char* name) {
  const cRenderer* renderer = cRenderer::getInstance();
  const cShaderDriverManager* drivers = renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
  return drivers != nullptr ? dynamic_cast<Driver*>(drivers->getShaderDriverByName(name)) : nullptr;
}

}  // namespace

cShaderConfigEditor::cShaderConfigEditor() = default;

// Virtual dispatch in a destructor stops at this class, which the qualified call spells out. A
// derived class that overrides destroy() has to release its own things in its own destructor.
cShaderConfigEditor::~cShaderConfigEditor() { cShaderConfigEditor::destroy(); }

// The order of the steps matters: the old panel goes first, the drivers are looked up before the
// pages because the character page depends on its driver, and the sliders take the drivers' values
// only once they all exist.
void cShaderConfigEditor::initialize(bool character) {
  // 1.
  destroy();
  // 2.
  pCarShader = driverByName<cCarShader>("car");
  pCourseShader = driverByName<cCourseShader>("course");
  // Null here means either "not asked for" or "the renderer has none". Both lead to the same
  // panel: no character page, and pushes and pulls that skip the group.
  pZorletaShader = character ? driverByName<cZorletaShader>("zorleta") : nullptr;
  // 3.
  pTab = new cTabUI;
  pTab->setName("shader");
  pTab->setSize(kTabSize);
  pTab->setPosition(kTabPosition);
  // 4. to 6.
  buildCoursePage();
  buildCarPage();
  if (pZorletaShader != nullptr) buildCharacterPage();
  // 7.
  for (uint32_t i = 0; i < pTab->getChildNumber(); ++i) {
    // addPage() makes the pages hidden, so this loop decides which one is open at the start. It
    // goes by the page's name, which must therefore stay the same as in buildCoursePage().
    iUIControl* page = pTab->getChild(i);
    page->setEnableVisible(page->getName() == "course");
  }
  // 8.
  for (cSliderUI* slider : apSlider) {
    // The character entries are null when their page was not built.
    if (slider != nullptr) slider->setEnableEditBox(true);
  }
  // 9.
  setAppParamToUI();
  // 10.
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    // Without a debugger or a top control the tab hangs nowhere, but pTab still holds it and
    // destroy() deletes it.
    if (iUIControl* top = debugger->getTopUI()) top->addChild(pTab, iUIControl::kAPPEND);
  }
}

// Needs pTab to exist. The new page goes to the tab, which deletes it, so the returned pointer is
// borrowed and good until destroy().
cNullUI* cShaderConfigEditor::addPage(const char* name) {
  auto* page = new cNullUI;
  page->setName(name);
  page->setEnableVisible(false);
  pTab->addChild(page, iUIControl::kAPPEND);
  return page;
}

// The slider belongs to the page; apSlider keeps a borrowed pointer for the exchange with the
// drivers. The margin kX is taken off on both sides, which gives a width of 404 - 2 * 8 = 388.
void cShaderConfigEditor::addSlider(cNullUI* page, SLIDER_ID id, float y) {
  auto* slider = new cSliderUI;
  slider->setText(kSliders[id].label);
  slider->setPosition({kX, y});
  slider->setSize({pTab->getSize().x - 2.0f * kX, kSliderHeight});
  slider->setRange(kSliders[id].min, kSliders[id].max);
  page->addChild(slider, iUIControl::kAPPEND);
  apSlider[id] = slider;
}

void cShaderConfigEditor::buildCoursePage() {
  cNullUI* page = addPage("course");
  for (const Place& p : kCoursePlaces) addSlider(page, p.id, p.y);
}

void cShaderConfigEditor::buildCarPage() {
  cNullUI* page = addPage("car");
  for (const Place& p : kCarPlacesAboveButton) addSlider(page, p.id, p.y);
  pUpdate = new cButtonUI;
  pUpdate->setText("update");
  pUpdate->setPosition({kX, 240.0f});
  pUpdate->setSize({60.0f, 20.0f});
  page->addChild(pUpdate, iUIControl::kAPPEND);
  for (const Place& p : kCarPlacesBelowButton) addSlider(page, p.id, p.y);
}

void cShaderConfigEditor::buildCharacterPage() {
  cNullUI* page = addPage("character");
  for (const Place& p : kCharacterPlaces) addSlider(page, p.id, p.y);
}

// May be called with no panel built, as initialize() does the first time. The driver pointers are
// left as they are, since the renderer owns them and the next initialize() looks them up again.
void cShaderConfigEditor::destroy() {
  if (pTab != nullptr) {
    if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
      // Taken off before the delete, so that the debugger's top control does not keep a pointer to
      // a deleted tab.
      if (iUIControl* top = debugger->getTopUI()) top->removeChild(pTab);
    }
    delete pTab;
    pTab = nullptr;
  }
  // The sliders died with the tab. The pushes and pulls test these entries for null, so clearing
  // them is what keeps a later draw() away from the deleted controls.
  for (cSliderUI*& slider : apSlider) slider = nullptr;
  pUpdate = nullptr;
}

void cShaderConfigEditor::update() {}

// Data flows one way per frame. bEnableEdit starts out true, so the first draw after initialize()
// already pushes; the pull at the end of initialize() makes that push hand back the drivers' own
// values instead of the sliders' initial ones.
void cShaderConfigEditor::draw() {
  if (bEnableEdit) {
    setUIParamToApp();
  } else {
    setAppParamToUI();
  }
}

// The flag outlives a rebuild of the panel, but the reaction is set on the sliders that exist at
// the time of the call, so call this after initialize().
void cShaderConfigEditor::setEnableEdit(bool on) {
  bEnableEdit = on;
  for (cSliderUI* slider : apSlider) {
    if (slider != nullptr) slider->setEnableReactUser(on);
  }
}

bool cShaderConfigEditor::isOnReleasedUpdate() const { return pUpdate != nullptr && pUpdate->isOnReleased(); }

// Does not test for null: the caller must first have checked a slider of the same page. One check
// is enough because a page's sliders are made together and cleared together.
float cShaderConfigEditor::value(SLIDER_ID id) const { return apSlider[id]->getValue(); }

// Has the same precondition as value(): the slider must exist.
void cShaderConfigEditor::show(SLIDER_ID id, float v) { apSlider[id]->setValue(v); }

// ---- Push ----

void cShaderConfigEditor::setUIParamToApp() {
  pushCourse();
  pushCar();
  pushCharacter();
}

void cShaderConfigEditor::pushCourse() const {
  // The distance scale stands for all eleven sliders of the course page.
  if (pCourseShader == nullptr || apSlider[kSLIDER_ID_COURSE_DISTANCE_SCALE] == nullptr) return;
  pCourseShader->setDistanceScale(value(kSLIDER_ID_COURSE_DISTANCE_SCALE));
  pCourseShader->setSunColor({value(kSLIDER_ID_COURSE_SUN_COLOR_R), value(kSLIDER_ID_COURSE_SUN_COLOR_G),
                              value(kSLIDER_ID_COURSE_SUN_COLOR_B)});
  pCourseShader->setMieColor({value(kSLIDER_ID_COURSE_MIE_COLOR_R), value(kSLIDER_ID_COURSE_MIE_COLOR_G),
                              value(kSLIDER_ID_COURSE_MIE_COLOR_B)});
  pCourseShader->setRayleighColor({value(kSLIDER_ID_COURSE_RAYLEIGH_COLOR_R),
                                   value(kSLIDER_ID_COURSE_RAYLEIGH_COLOR_G),
                                   value(kSLIDER_ID_COURSE_RAYLEIGH_COLOR_B)});
  if (cRenderer* renderer = cRenderer::getInstance()) {
    // This value lives in the renderer and not in the course driver, but it is pushed only when
    // the course driver exists, because its slider is on that page.
    renderer->fSunVisibilityScale = value(kSLIDER_ID_COURSE_WHITE_SCALE);
  }
}

void cShaderConfigEditor::pushCar() const {
  // The red fog slider stands for the whole car page, both above and below the button.
  if (pCarShader == nullptr || apSlider[kSLIDER_ID_CAR_FOG_COLOR_R] == nullptr) return;
  pCarShader->setFogScale(value(kSLIDER_ID_CAR_FOG_SCALE));
  pCarShader->setFogColor(
      {value(kSLIDER_ID_CAR_FOG_COLOR_R), value(kSLIDER_ID_CAR_FOG_COLOR_G), value(kSLIDER_ID_CAR_FOG_COLOR_B)});
  pCarShader->setFresnelScale({value(kSLIDER_ID_CAR_FRESNEL_SCALE_R), value(kSLIDER_ID_CAR_FRESNEL_SCALE_G),
                               value(kSLIDER_ID_CAR_FRESNEL_SCALE_B)});
  pCarShader->setShadowScale({value(kSLIDER_ID_CAR_SHADOW_SCALE_R), value(kSLIDER_ID_CAR_SHADOW_SCALE_G),
                              value(kSLIDER_ID_CAR_SHADOW_SCALE_B)});
  // Bias and scale are the two components of one modulator.
  pCarShader->setSpecularModulator(
      {value(kSLIDER_ID_CAR_SPECULAR_FRESNEL_BIAS), value(kSLIDER_ID_CAR_SPECULAR_FRESNEL_SCALE)});
}

// The driver is known only when the character page was asked for, so this does nothing for a panel
// with just the course and car pages. A constant added here also needs its line in
// pullCharacter(), or its slider would not follow the driver while editing is off.
void cShaderConfigEditor::pushCharacter() const {
  if (pZorletaShader == nullptr || apSlider[kSLIDER_ID_CHARACTER_AMBIENT_LIGHT_INTENSITY] == nullptr) return;
  pZorletaShader->setAmbientLightIntensity(value(kSLIDER_ID_CHARACTER_AMBIENT_LIGHT_INTENSITY));
  pZorletaShader->setCameraLightIntensity(value(kSLIDER_ID_CHARACTER_CAMERA_LIGHT_INTENSITY));
  pZorletaShader->setBinarizeDiffuseThreshold(value(kSLIDER_ID_CHARACTER_BINARIZE_DIFFUSE_THRESHOLD));
  pZorletaShader->setBoundaryWidth(value(kSLIDER_ID_CHARACTER_BOUNDARY_WIDTH));
  pZorletaShader->setFresnelColor({value(kSLIDER_ID_CHARACTER_FRESNEL_COLOR_R),
                                   value(kSLIDER_ID_CHARACTER_FRESNEL_COLOR_G),
                                   value(kSLIDER_ID_CHARACTER_FRESNEL_COLOR_B)});
  pZorletaShader->setFresnelScale(value(kSLIDER_ID_CHARACTER_FRESNEL_SCALE));
  pZorletaShader->setFresnelBias(value(kSLIDER_ID_CHARACTER_FRESNEL_BIAS));
}

// ---- Pull ----

void cShaderConfigEditor::setAppParamToUI() {
  pullCourse();
  pullCar();
  pullCharacter();
}

void cShaderConfigEditor::pullCourse() {
  if (pCourseShader == nullptr) return;
  if (apSlider[kSLIDER_ID_COURSE_DISTANCE_SCALE] != nullptr) {
    show(kSLIDER_ID_COURSE_DISTANCE_SCALE, pCourseShader->getDistanceScale());
  }
  // Each colour is shown through its red slider's id plus 1 and plus 2, so the red, green and blue
  // ids must stay consecutive in SLIDER_ID. For the Mie colour these are 4, 5 and 6.
  const struct {
    Id first;
    _sVector3d colour;
  } colours[] = {{kSLIDER_ID_COURSE_SUN_COLOR_R, pCourseShader->getSunColor()},
                 {kSLIDER_ID_COURSE_MIE_COLOR_R, pCourseShader->getMieColor()},
                 {kSLIDER_ID_COURSE_RAYLEIGH_COLOR_R, pCourseShader->getRayleighColor()}};
  for (const auto& c : colours) {
    // A pull tests its groups one by one, whereas the push tests one slider for the page.
    if (apSlider[c.first] == nullptr) continue;
    show(c.first, c.colour.x);
    show(static_cast<Id>(c.first + 1), c.colour.y);
    show(static_cast<Id>(c.first + 2), c.colour.z);
  }
  const cRenderer* renderer = cRenderer::getInstance();
  // The renderer is fetched again here because the white scale is its own member; without a
  // renderer the slider keeps its value.
  if (apSlider[kSLIDER_ID_COURSE_WHITE_SCALE] != nullptr && renderer != nullptr) {
    show(kSLIDER_ID_COURSE_WHITE_SCALE, renderer->fSunVisibilityScale);
  }
}

void cShaderConfigEditor::pullCar() {
  if (pCarShader == nullptr) return;
  if (apSlider[kSLIDER_ID_CAR_FOG_COLOR_R] != nullptr) {
    const _sVector3d fog = pCarShader->getFogColor();
    show(kSLIDER_ID_CAR_FOG_COLOR_R, fog.x);
    show(kSLIDER_ID_CAR_FOG_COLOR_G, fog.y);
    show(kSLIDER_ID_CAR_FOG_COLOR_B, fog.z);
    show(kSLIDER_ID_CAR_FOG_SCALE, pCarShader->getFogScale());
  }
  if (apSlider[kSLIDER_ID_CAR_SPECULAR_FRESNEL_BIAS] != nullptr) {
    // x is the bias and y the scale, the same order in which pushCar() packs them. Swapping them
    // on one side would exchange the two values each time editing is switched.
    const _sSerial::_sVector2d modulator = pCarShader->getSpecularModulator();
    show(kSLIDER_ID_CAR_SPECULAR_FRESNEL_BIAS, modulator.x);
    show(kSLIDER_ID_CAR_SPECULAR_FRESNEL_SCALE, modulator.y);
  }
  // This relies on consecutive ids as the course colours do: 20 to 22 for the fresnel scale and 17
  // to 19 for the shadow scale.
  const struct {
    Id first;
    _sVector3d scale;
  } scales[] = {{kSLIDER_ID_CAR_FRESNEL_SCALE_R, pCarShader->getFresnelScale()},
                {kSLIDER_ID_CAR_SHADOW_SCALE_R, pCarShader->getShadowScale()}};
  for (const auto& s : scales) {
    if (apSlider[s.first] == nullptr) continue;
    show(s.first, s.scale.x);
    show(static_cast<Id>(s.first + 1), s.scale.y);
    show(static_cast<Id>(s.first + 2), s.scale.z);
  }
}

// Mirrors pushCharacter() value by value, so that switching editing on starts from what the driver
// holds.
void cShaderConfigEditor::pullCharacter() {
  if (pZorletaShader == nullptr || apSlider[kSLIDER_ID_CHARACTER_AMBIENT_LIGHT_INTENSITY] == nullptr) return;
  show(kSLIDER_ID_CHARACTER_AMBIENT_LIGHT_INTENSITY, pZorletaShader->getAmbientLightIntensity());
  show(kSLIDER_ID_CHARACTER_CAMERA_LIGHT_INTENSITY, pZorletaShader->getCameraLightIntensity());
  show(kSLIDER_ID_CHARACTER_BINARIZE_DIFFUSE_THRESHOLD, pZorletaShader->getBinarizeDiffuseThreshold());
  show(kSLIDER_ID_CHARACTER_BOUNDARY_WIDTH, pZorletaShader->getBoundaryWidth());
  const _sVector3d fresnel = pZorletaShader->getFresnelColor();
  show(kSLIDER_ID_CHARACTER_FRESNEL_COLOR_R, fresnel.x);
  show(kSLIDER_ID_CHARACTER_FRESNEL_COLOR_G, fresnel.y);
  show(kSLIDER_ID_CHARACTER_FRESNEL_COLOR_B, fresnel.z);
  show(kSLIDER_ID_CHARACTER_FRESNEL_SCALE, pZorletaShader->getFresnelScale());
  show(kSLIDER_ID_CHARACTER_FRESNEL_BIAS, pZorletaShader->getFresnelBias());
}
