// Building the particle configuration editor's panel: the tab window and its four sections, the
// selection lists with the ids' labels, and the rows of range and colour sliders. Positions are
// pixels relative to the parent.
#include "game/particles/ParticleConfigEditor.h"

#include <string>
#include <utility>

#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"

using LibParticle::cConfig;
using Vec2 = _sSerial::_sVector2d;

namespace {

// Creates every control of the panel in one pass and records in the slot arrays those that must be
// found again later. Each section makes a page under the root, keeps its selection list in apList
// and leaves its rows to helpers that put the sliders into apSlider under their ids. A position
// passed by reference runs down the pane through these helpers, so the order of the calls is the
// order of the rows. The root needs its size before the sections are built, since they take their
// widths from it. Slider ids are reached by adding to a first id, so the enum's order is part of
// the layout.
constexpr Vec2 kRootPosition{1240.0f, 104.0f};
constexpr Vec2 kRootSize{560.0f, 320.0f};
// The slider takes kSliderHeight of this step, which leaves 22 free before the next row.
constexpr float kRowStep = 32.0f;
constexpr float kLabelStep = 16.0f;
constexpr float kSliderHeight = 10.0f;
constexpr float kFirstRow = 32.0f;

// The names the lists show for the ids.
constexpr const char* kWaysideLabels[cConfig::WAYSIDE_CONFIG_MAX] = {"tire dust",
                                                                     "stone",
                                                                     "dead leaf (day)",
                                                                     "dead leaf (day, high)",
                                                                     "dead leaf (night)",
                                                                     "dead leaf (night, high)",
                                                                     "grass",
                                                                     "grass (high)"};
// The order must be that of the ids, because the index of a name becomes its item's parameter. Too
// many names do not compile, but too few would leave null pointers at the end of the array.
constexpr const char* kSmokeLabels[cConfig::SMOKE_CONFIG_MAX] = {"asphalt tire", "asphalt car", "dirt tire",
                                                                 "dirt car",     "spray tire",  "spray car"};
constexpr const char* kSparkLabels[cConfig::SPARK_CONFIG_MAX] = {"car vs wall", "car vs road", "car vs car",
                                                                 "car base vs road"};

// Appends the control as the parent's last child and returns it with its own type, so that callers
// can create, place and keep it in one expression. Neither pointer may be null.
template <class T>
T* placed(T* control, iUIControl* parent, const Vec2& position) {
  control->setPosition(position);
  parent->addChild(control, iUIControl::kAPPEND);
  return control;
}

// The slider comes back without a parent, size or value: the caller has to place it and set the
// rest.
cSliderUI* slider(const char* label, float min, float max) {
  auto* s = new cSliderUI;
  s->setText(label);
  s->setRange(min, max);
  return s;
}

// A section of the root, hidden but for "common", with its list pane (a scrolled list of the
// ids) and its slider pane.
struct Section {
  // Controls that must not scroll with the sliders are placed here, beside the list pane.
  cNullUI* page;
  cRadioButtonUI* list;
  // Its real width, not its visible one, is what the rows divide among their sliders.
  cPaneUI* sliders;
};

// Builds what the wayside, smoke and spark sections share. Each item's parameter is its index in
// labels, from 0 to count - 1, so a selection gives the configuration id directly; labels must
// hold at least count names.
Section section(cTabUI* root, const char* name, const char* const* labels, int32_t count, float listHeight) {
  auto* page = new cNullUI;
  page->setName(name);
  page->setEnableVisible(false);
  root->addChild(page, iUIControl::kAPPEND);
  // The 16 is a margin of 8 on either side: a root 560 wide leaves 544.
  const float inner = root->getSize().x - 16.0f;
  auto* choice = placed(new cPaneUI, page, {8.0f, 8.0f});
  choice->setSize({inner / 2.0f, 64.0f});
  // Only 64 of listHeight shows at a time, so a list of 160 scrolls. The bar's thickness comes off
  // the width to keep the items clear of it.
  choice->setRealSize({inner / 2.0f - cPaneUI::kBarThickness, listHeight});
  auto* list = placed(new cRadioButtonUI, choice, {8.0f, 8.0f});
  for (int32_t id = 0; id < count; ++id) list->addItem(labels[id], static_cast<unsigned long>(id), true);
  auto* sliders = placed(new cPaneUI, page, {8.0f, 80.0f});
  // The list pane ends at 8 + 64 = 72 and this pane starts at 80. With a root 320 high it gets 232
  // and ends at 312, again 8 from the edge.
  sliders->setSize({inner, root->getSize().y - 88.0f});
  // The content as wide as the pane beside its vertical bar, so that it scrolls only down.
  sliders->setRealSize({inner - cPaneUI::kBarThickness, 736.0f});
  return Section{page, list, sliders};
}

// One float row of the smoke or spark pane: its label, its Ref slider (the Range slider is the
// next id) and the Ref slider's range; every Range slider runs from 0 to 1.
struct SlidersRow {
  const char* label;
  cParticleConfigEditor::SLIDER_ID id;
  float min, max;
};

// The smoke or spark pane: the float rows, 32 apart from the first row on, then 16 lower the
// two bright colour rows and another 16 lower the two dark ones, their slider ids in a run from
// brightMinRed (min red, green, blue, then max; bright, then dark).
template <size_t N>
void fillPane(cParticleConfigEditor& editor, cPaneUI* pane, const SlidersRow (&rows)[N],
              cParticleConfigEditor::SLIDER_ID brightMinRed) {
  using Id = cParticleConfigEditor::SLIDER_ID;
  Vec2 p{8.0f, kFirstRow};
  for (const SlidersRow& r : rows) {
    editor.addF32Slider(pane, r.label, p, r.id, static_cast<Id>(r.id + 1), r.min, r.max, 0.0f, 1.0f);
  }
  const char* labels[4] = {"bright color min", "bright color max", "dark color min", "dark color max"};
  for (int32_t i = 0; i < 4; ++i) {
    // The gap opens before i = 0 and i = 2, so before each pair of min and max. After the eight
    // smoke rows p.y is 32 + 8 * 32 = 288, which puts the four texts at 304, 352, 416 and 464.
    if (i % 2 == 0) p.y += kLabelStep;
    // Three ids belong to each row: i = 2 gives brightMinRed + 6, the red of the dark minimum. The
    // twelve colour ids must therefore stay together in the enum.
    const int32_t red = brightMinRed + 3 * i;
    editor.addColorSlider(pane, labels[i], p, static_cast<Id>(red), static_cast<Id>(red + 1), static_cast<Id>(red + 2));
  }
}

}  // namespace

// The root is made and sized before the build calls, which hang their pages on it and read its
// size.
void cParticleConfigEditor::initialize(bool sprayTire) {
  destroy();
  pRoot = new cTabUI;
  pRoot->setName("particle2");
  pRoot->setPosition(kRootPosition);
  pRoot->setSize(kRootSize);
  pRoot->minimize(true);
  // The debugger and its top control may each be absent. The sections are built all the same, so
  // the slots are filled and the getters return controls even for a panel that hangs nowhere.
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    if (iUIControl* top = debugger->getTopUI()) top->addChild(pRoot, iUIControl::kAPPEND);
  }
  // The pages are appended in the order of these calls.
  buildCommon();
  buildWayside();
  buildSmoke(sprayTire);
  buildSpark();
}

// Unlike the pages made by section, this one is not hidden. It fills three of the four check box
// slots; "enable emit" belongs to the smoke page and stays null until buildSmoke.
void cParticleConfigEditor::buildCommon() {
  auto* page = new cNullUI;
  page->setName("common");
  pRoot->addChild(page, iUIControl::kAPPEND);
  const struct {
    BUTTON_ID id;
    const char* label;
    Vec2 position;
  } buttons[] = {{BUTTON_SAVE, "save", {8.0f, 20.0f}}, {BUTTON_LOAD, "load", {56.0f, 20.0f}}};
  for (const auto& b : buttons) {
    cButtonUI* button = placed(new cButtonUI, page, b.position);
    button->setText(b.label);
    button->setSize({40.0f, 20.0f});
    apButton[b.id] = button;
  }
  const struct {
    CHECK_BOX_ID id;
    const char* label;
    float y;
  } boxes[] = {{CHECK_BOX_SAVE_ASCII, "save as ascii(.kbx)", 20.0f},
               {CHECK_BOX_EMIT_RANDOM_LEAF, "emit random leaf", 36.0f},
               {CHECK_BOX_FORCE_EMIT_SMOKE, "force emit smoke", 52.0f}};
  for (const auto& b : boxes) {
    cCheckBoxUI* box = placed(new cCheckBoxUI, page, {120.0f, b.y});
    box->setText(b.label);
    apCheckBox[b.id] = box;
  }
  cSliderUI* density = placed(slider("smoke density", 0.0f, 1.0f), page, {136.0f, 84.0f});
  // Starting at 136, a width of 560 - 144 = 416 ends the slider at 552, 8 short of the root's
  // edge.
  density->setSize({pRoot->getSize().x - 144.0f, 12.0f});
  density->setValue(1.0f);
  // Locked from the start; update later opens and locks it along with "force emit smoke".
  density->setEnableReactUser(false);
  apSlider[SLIDER_SMOKE_DENSITY] = density;
}

// Lays out its own rows instead of calling fillPane: vector values and single values alternate,
// with 8 more after each value. Both lambdas advance the same p.y, so moving one call shifts all
// rows below it.
void cParticleConfigEditor::buildWayside() {
  const Section s = section(pRoot, "wayside", kWaysideLabels, cConfig::WAYSIDE_CONFIG_MAX, 160.0f);
  apList[LIST_WAYSIDE] = s.list;
  const float W = s.sliders->getRealSize().x;
  Vec2 p{8.0f, kFirstRow};
  // The rows of one vector value are 32 apart, the next value starts 40 lower.
  const struct {
    const char* ref[3];
    const char* range[3];
    SLIDER_ID id;
    int32_t components;
    float min, max, spread;
  } vectors[] = {
      {{"velocity ref x", "velocity ref y", "velocity ref z"},
       {"velocity range x", "velocity range y", "velocity range z"},
       SLIDER_WAYSIDE_VELOCITY_REF_X,
       3,
       -0.1f,
       0.1f,
       0.1f},
      {{"accelerate ref x", "accelerate ref y", "accelerate ref z"},
       {"accelerate range x", "accelerate range y", "accelerate range z"},
       SLIDER_WAYSIDE_ACCELERATE_REF_X,
       3,
       -0.05f,
       0.05f,
       0.05f},
      {{"half size ref x", "half size ref y", nullptr},
       {"half size range x", "half size range y", nullptr},
       SLIDER_WAYSIDE_HALF_SIZE_REF_X,
       2,
       0.0f,
       0.2f,
       0.2f},
  };
  // Ref and Range ids alternate, so component c uses id + 2c and id + 2c + 1: for velocity, c = 1
  // gives the Ref and Range of y. The half size has two components, so its null third labels are
  // not reached.
  auto vector = [&](const auto& v) {
    for (int32_t c = 0; c < v.components; ++c) {
      addRangeRow(s.sliders, v.ref[c], v.range[c], p.y, static_cast<SLIDER_ID>(v.id + 2 * c),
                  static_cast<SLIDER_ID>(v.id + 2 * c + 1), v.min, v.max, 0.0f, v.spread);
      p.y += kRowStep;
    }
    // Added once per vector, so three components take 3 * 32 + 8 = 104 and two take 72.
    p.y += 8.0f;
  };
  // A single value takes 40: 32 moved by addF32Slider and 8 here. The " ref" and " range" endings
  // are added there too, while the vectors bring complete labels.
  auto value = [&](const char* label, SLIDER_ID id) {
    addF32Slider(s.sliders, label, p, id, static_cast<SLIDER_ID>(id + 1), -1.0f, 1.0f, 0.0f, 1.0f);
    p.y += 8.0f;
  };
  // The half size is third in the table but comes after two single values, so the calls are
  // written out instead of looping. From 32, p.y goes through 136, 240, 280, 320, 392, 432 and 472
  // to 512.
  vector(vectors[0]);
  vector(vectors[1]);
  value("movement scale", SLIDER_WAYSIDE_MOVEMENT_SCALE_REF);
  value("air accelerate", SLIDER_WAYSIDE_AIR_ACCELERATE_REF);
  vector(vectors[2]);
  value("thickness", SLIDER_WAYSIDE_THICKNESS_REF);
  value("friction", SLIDER_WAYSIDE_FRICTION_REF);
  value("friction scaler", SLIDER_WAYSIDE_FRICTION_SCALER_REF);
  // Each colour text 48 below the last row before it, its two rows 16 and 48 below the text.
  float last = p.y - 40.0f;
  for (const auto& [label, red] :
       {std::pair{"bright color", SLIDER_WAYSIDE_BRIGHT_MIN_R}, std::pair{"dark color", SLIDER_WAYSIDE_DARK_MIN_R}}) {
    // p.y ends at 512, so last starts at 472, the friction scaler's row. The bright text lands at
    // 520 with rows at 536 and 568, the dark text at 616 with rows at 632 and 664, inside the
    // pane's content height of 736.
    const float y = last + 48.0f;
    placed(new cTextUI, s.sliders, {p.x, y})->setText(label);
    createColorSlider(red, static_cast<SLIDER_ID>(red + 1), static_cast<SLIDER_ID>(red + 2), {p.x, y + 16.0f}, W,
                      s.sliders);
    // The maximum's ids follow the minimum's directly, so red + 3 is the red of the maximum.
    // createColorSlider does not move the position, hence the offset from y.
    createColorSlider(static_cast<SLIDER_ID>(red + 3), static_cast<SLIDER_ID>(red + 4), static_cast<SLIDER_ID>(red + 5),
                      {p.x, y + 48.0f}, W, s.sliders);
    last = y + 48.0f;
  }
}

void cParticleConfigEditor::buildSmoke(bool sprayTire) {
  const Section s = section(pRoot, "smoke", kSmokeLabels, cConfig::SMOKE_CONFIG_MAX, 128.0f);
  apList[LIST_SMOKE] = s.list;
  // Has to follow section, which adds the items and gives each its id as parameter.
  s.list->setSelectedItemByParam(sprayTire ? cConfig::SMOKE_SPRAY_TIRE : cConfig::SMOKE_ASPHALT_TIRE);
  // For a root 560 wide the list pane ends at 8 + 272 = 280 and x is 296, so the box and the
  // button stand to its right. Their parent is the page, so they stay put while the sliders
  // scroll.
  const float x = pRoot->getSize().x / 2.0f + 16.0f;
  cCheckBoxUI* enable = placed(new cCheckBoxUI, s.page, {x, 8.0f});
  enable->setText("enable emit");
  apCheckBox[CHECK_BOX_ENABLE_EMIT] = enable;
  cButtonUI* toggle = placed(new cButtonUI, s.page, {x, 24.0f});
  toggle->setText("disable all");
  toggle->setUserParam(0);
  toggle->setSize({96.0f, 15.0f});
  toggle->setTextScale({1.0f, 0.75f});
  // The vertical offset shrinks by the same 0.75 as the text's height, and the button's 15 is 0.75
  // of the 20 used for "save" and "load".
  toggle->setTextOffset({toggle->getTextOffset().x, toggle->getTextOffset().y * 0.75f});
  apButton[BUTTON_TOGGLE_EMIT] = toggle;

  // The table's order is the order on screen, not that of the ids: the last three rows have ids
  // after the colours, yet stand above them.
  const SlidersRow rows[] = {{"init density", SLIDER_SMOKE_INIT_DENSITY_REF, 0.0f, 10.0f},
                             {"init size scale", SLIDER_SMOKE_INIT_SIZE_SCALE_REF, 0.5f, 40.0f},
                             {"init size bias", SLIDER_SMOKE_INIT_SIZE_BIAS_REF, 0.5f, 40.0f},
                             {"init move scale", SLIDER_SMOKE_INIT_MOVE_SCALE_REF, 0.0f, 1.0f},
                             {"init angle var", SLIDER_SMOKE_INIT_ANGLE_VAR_REF, 0.0f, 1.0f},
                             {"exp velocity", SLIDER_SMOKE_EXP_VELOCITY_REF, 0.0f, 10.0f},
                             {"density scale", SLIDER_SMOKE_DENSITY_SCALE_REF, 0.0f, 1.0f},
                             {"angle rate", SLIDER_SMOKE_ANGLE_RATE_REF, 0.0f, 1.0f}};
  fillPane(*this, s.sliders, rows, SLIDER_SMOKE_BRIGHT_MIN_R);
}

// Sets no selection of its own, unlike buildSmoke.
void cParticleConfigEditor::buildSpark() {
  const Section s = section(pRoot, "spark", kSparkLabels, cConfig::SPARK_CONFIG_MAX, 128.0f);
  apList[LIST_SPARK] = s.list;
  const SlidersRow rows[] = {{"init thickness", SLIDER_SPARK_INIT_THICKNESS_REF, 0.0f, 1.0f},
                             {"init movement", SLIDER_SPARK_INIT_MOVEMENT_REF, 0.0f, 1.0f},
                             {"init velocity x", SLIDER_SPARK_INIT_VELOCITY_X_REF, 0.0f, 1.0f},
                             {"init velocity y", SLIDER_SPARK_INIT_VELOCITY_Y_REF, 0.0f, 1.0f},
                             {"init velocity z", SLIDER_SPARK_INIT_VELOCITY_Z_REF, 0.0f, 1.0f},
                             {"fric coefficient", SLIDER_SPARK_FRIC_COEFFICIENT_REF, 0.0f, 1.0f},
                             {"fric scaler", SLIDER_SPARK_FRIC_SCALER_REF, 0.0f, 1.0f},
                             {"fric density scaler", SLIDER_SPARK_FRIC_DENSITY_SCALER_REF, 0.0f, 1.0f},
                             {"const scaler", SLIDER_SPARK_CONST_SCALER_REF, 0.0f, 1.0f},
                             {"const density scaler", SLIDER_SPARK_CONST_DENSITY_SCALER_REF, 0.0f, 1.0f}};
  fillPane(*this, s.sliders, rows, SLIDER_SPARK_BRIGHT_MIN_R);
}

// With W as the content's width, the Ref slider runs from 8 to W / 2 - 4 and the Range slider from
// W / 2 + 4 to W - 8, a gap of 8 between them. No value is set here; reset loads it.
void cParticleConfigEditor::addRangeRow(cPaneUI* pane, const char* refLabel, const char* rangeLabel, float y,
                                        SLIDER_ID refId, SLIDER_ID rangeId, float refMin, float refMax, float rangeMin,
                                        float rangeMax) {
  const float W = pane->getRealSize().x;
  const struct {
    SLIDER_ID id;
    const char* label;
    float x, min, max;
  } pair[] = {{refId, refLabel, 8.0f, refMin, refMax}, {rangeId, rangeLabel, W / 2.0f + 4.0f, rangeMin, rangeMax}};
  for (const auto& r : pair) {
    cSliderUI* s = placed(slider(r.label, r.min, r.max), pane, {r.x, y});
    s->setSize({W / 2.0f - 12.0f, kSliderHeight});
    s->setEnableEditBox(true);
    // An id out of range still gets a visible slider but no slot, which keeps the write inside the
    // array. If an id is used twice the later slider takes the slot, and the getter no longer
    // finds the earlier one.
    if (r.id >= 0 && r.id < SLIDER_MAX) apSlider[r.id] = s;
  }
}

// A null label counts as empty, leaving just " ref" and " range".
void cParticleConfigEditor::addF32Slider(cPaneUI* pane, const char* label, _sSerial::_sVector2d& position,
                                         SLIDER_ID refId, SLIDER_ID rangeId, float refMin, float refMax, float rangeMin,
                                         float rangeMax) {
  const std::string text = label != nullptr ? label : "";
  // The joined strings are temporaries that live until addRangeRow returns.
  addRangeRow(pane, (text + " ref").c_str(), (text + " range").c_str(), position.y, refId, rangeId, refMin, refMax,
              rangeMin, rangeMax);
  position.y += kRowStep;
}

// The text takes the position as it comes in and the sliders stand 16 below it; the caller gets it
// back 48 lower, ready for the next row.
void cParticleConfigEditor::addColorSlider(cPaneUI* pane, const char* label, _sSerial::_sVector2d& position,
                                           SLIDER_ID red, SLIDER_ID green, SLIDER_ID blue) {
  placed(new cTextUI, pane, position)->setText(label);
  position.y += kLabelStep;
  createColorSlider(red, green, blue, position, pane->getRealSize().x, pane);
  position.y += kRowStep;
}

// The width is the right limit measured from the parent's edge, and the left margin x0 serves as
// the gap too. With x0 = 8 and width = 308 the step is 100: sliders 92 wide at 8, 108 and 208, the
// last ending at 300.
void cParticleConfigEditor::createColorSlider(SLIDER_ID red, SLIDER_ID green, SLIDER_ID blue,
                                              const _sSerial::_sVector2d& position, float width, iUIControl* parent) {
  const float x0 = position.x;
  const float step = (width - x0) / 3.0f;
  const SLIDER_ID ids[3] = {red, green, blue};
  const char* labels[3] = {"r", "g", "b"};
  for (int32_t i = 0; i < 3; ++i) {
    // The offset is cut to a whole pixel: with x0 = 8 and width = 258 the offsets are 0, 83 and
    // 166.
    const float x = x0 + static_cast<float>(static_cast<int32_t>(static_cast<float>(i) * (width - x0) / 3.0f));
    cSliderUI* s = placed(slider(labels[i], 0.0f, 255.0f), parent, {x, position.y});
    s->setSize({step - x0, kSliderHeight});
    s->setValue(0.0f);
    // Whole steps suit toARGB, which drops fractions.
    s->setEnableSnap(true, 1.0f);
    s->setEnableEditBox(true);
    if (ids[i] >= 0 && ids[i] < SLIDER_MAX) apSlider[ids[i]] = s;
  }
}
