// The particle configuration editor's life and its per-frame work: which slider edits which
// value, loading the sliders from the selected entries and writing them back, the toggle of
// every smoke id's emission, and taking the panel down.
#include "game/particles/ParticleConfigEditor.h"

#include <span>

#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"

using LibParticle::cConfig;
using LibParticle::sRangeF32;
using LibParticle::sRangeU32;
using LibParticle::sRangeVec2;
using LibParticle::sRangeVec3;
using LibParticle::sSmokeConfig;
using LibParticle::sSparkConfig;
using LibParticle::sWaysideConfig;
using SLIDER = cParticleConfigEditor::SLIDER_ID;

static_assert(cParticleConfigEditor::SLIDER_WAYSIDE_DARK_MAX_B == 38);
static_assert(cParticleConfigEditor::SLIDER_SMOKE_ANGLE_RATE_RANGE == 66);
static_assert(cParticleConfigEditor::SLIDER_MAX == 99);

namespace {

// Which slider edits which value. A float row at id has its Ref slider at id and its Range
// slider at id + 1; component c of a vector row at id has them at id + 2c and id + 2c + 1; a
// colour row at id has the red, green and blue sliders of ulMin at id to id + 2 and of ulMax at
// id + 3 to id + 5.
template <class Entry, class Range>
struct Row {
  Range* Entry::*field;
  SLIDER id;
};
template <class Entry>
using F32Row = Row<Entry, sRangeF32>;
template <class Entry>
using Vec2Row = Row<Entry, sRangeVec2>;
template <class Entry>
using Vec3Row = Row<Entry, sRangeVec3>;
template <class Entry>
using ColorRow = Row<Entry, sRangeU32>;

using Ed = cParticleConfigEditor;

constexpr F32Row<sWaysideConfig> kWaysideF32[] = {
    {&sWaysideConfig::pMovementScale, Ed::SLIDER_WAYSIDE_MOVEMENT_SCALE_REF},
    {&sWaysideConfig::pAirAccelerate, Ed::SLIDER_WAYSIDE_AIR_ACCELERATE_REF},
    {&sWaysideConfig::pThickness, Ed::SLIDER_WAYSIDE_THICKNESS_REF},
    {&sWaysideConfig::pFriction, Ed::SLIDER_WAYSIDE_FRICTION_REF},
    {&sWaysideConfig::pFrictionScaler, Ed::SLIDER_WAYSIDE_FRICTION_SCALER_REF},
};
constexpr Vec2Row<sWaysideConfig> kWaysideVec2[] = {{&sWaysideConfig::pHalfSize, Ed::SLIDER_WAYSIDE_HALF_SIZE_REF_X}};
constexpr Vec3Row<sWaysideConfig> kWaysideVec3[] = {
    {&sWaysideConfig::pVelocity, Ed::SLIDER_WAYSIDE_VELOCITY_REF_X},
    {&sWaysideConfig::pAccelerate, Ed::SLIDER_WAYSIDE_ACCELERATE_REF_X},
};
constexpr ColorRow<sWaysideConfig> kWaysideColor[] = {
    {&sWaysideConfig::pBrightColor, Ed::SLIDER_WAYSIDE_BRIGHT_MIN_R},
    {&sWaysideConfig::pDarkColor, Ed::SLIDER_WAYSIDE_DARK_MIN_R},
};

constexpr F32Row<sSmokeConfig> kSmokeF32[] = {
    {&sSmokeConfig::pInitDensityScale, Ed::SLIDER_SMOKE_INIT_DENSITY_REF},
    {&sSmokeConfig::pInitSizeScale, Ed::SLIDER_SMOKE_INIT_SIZE_SCALE_REF},
    {&sSmokeConfig::pInitSizeBias, Ed::SLIDER_SMOKE_INIT_SIZE_BIAS_REF},
    {&sSmokeConfig::pInitMovementScale, Ed::SLIDER_SMOKE_INIT_MOVE_SCALE_REF},
    {&sSmokeConfig::pInitAngleVariation, Ed::SLIDER_SMOKE_INIT_ANGLE_VAR_REF},
    {&sSmokeConfig::pExpVelocity, Ed::SLIDER_SMOKE_EXP_VELOCITY_REF},
    {&sSmokeConfig::pDensityScale, Ed::SLIDER_SMOKE_DENSITY_SCALE_REF},
    {&sSmokeConfig::pAngleRate, Ed::SLIDER_SMOKE_ANGLE_RATE_REF},
};
constexpr ColorRow<sSmokeConfig> kSmokeColor[] = {
    {&sSmokeConfig::pBrightColor, Ed::SLIDER_SMOKE_BRIGHT_MIN_R},
    {&sSmokeConfig::pDarkColor, Ed::SLIDER_SMOKE_DARK_MIN_R},
};

constexpr F32Row<sSparkConfig> kSparkF32[] = {
    {&sSparkConfig::pInitThickness, Ed::SLIDER_SPARK_INIT_THICKNESS_REF},
    {&sSparkConfig::pInitMovementScale, Ed::SLIDER_SPARK_INIT_MOVEMENT_REF},
    {&sSparkConfig::pFrictionCoefficient, Ed::SLIDER_SPARK_FRIC_COEFFICIENT_REF},
    {&sSparkConfig::pFrictionScaler, Ed::SLIDER_SPARK_FRIC_SCALER_REF},
    {&sSparkConfig::pFrictionDensityScaler, Ed::SLIDER_SPARK_FRIC_DENSITY_SCALER_REF},
    {&sSparkConfig::pConstantScaler, Ed::SLIDER_SPARK_CONST_SCALER_REF},
    {&sSparkConfig::pConstantDensityScaler, Ed::SLIDER_SPARK_CONST_DENSITY_SCALER_REF},
};
constexpr Vec3Row<sSparkConfig> kSparkVec3[] = {{&sSparkConfig::pInitVelocity, Ed::SLIDER_SPARK_INIT_VELOCITY_X_REF}};
constexpr ColorRow<sSparkConfig> kSparkColor[] = {
    {&sSparkConfig::pBrightColor, Ed::SLIDER_SPARK_BRIGHT_MIN_R},
    {&sSparkConfig::pDarkColor, Ed::SLIDER_SPARK_DARK_MIN_R},
};

// How a colour word is written back: the wayside list keeps the alpha it had, the others get
// an opaque one.
enum class Alpha { kKept, kOpaque };

template <class Entry>
struct Rows {
  std::span<const F32Row<Entry>> f32;
  std::span<const Vec2Row<Entry>> vec2;
  std::span<const Vec3Row<Entry>> vec3;
  std::span<const ColorRow<Entry>> colors;
  Alpha alpha;
};

constexpr Rows<sWaysideConfig> kWaysideRows{kWaysideF32, kWaysideVec2, kWaysideVec3, kWaysideColor, Alpha::kKept};
constexpr Rows<sSmokeConfig> kSmokeRows{kSmokeF32, {}, {}, kSmokeColor, Alpha::kOpaque};
constexpr Rows<sSparkConfig> kSparkRows{kSparkF32, {}, kSparkVec3, kSparkColor, Alpha::kOpaque};

SLIDER at(SLIDER id, int32_t offset) { return static_cast<SLIDER>(id + offset); }

float& component(_sSerial::_sVector2d& v, int32_t c) { return c == 0 ? v.x : v.y; }
float& component(_sSerial::_sVector3d& v, int32_t c) { return c == 0 ? v.x : c == 1 ? v.y : v.z; }
constexpr int32_t components(const _sSerial::_sVector2d&) { return 2; }
constexpr int32_t components(const _sSerial::_sVector3d&) { return 3; }

// A slider's value as a colour channel: truncated toward zero, low 8 bits. A value that no
// 32-bit integer holds counts 0.
uint32_t channel(const cSliderUI* slider) {
  if (slider == nullptr) return 0;
  const float v = slider->getValue();
  if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
  return static_cast<uint32_t>(static_cast<int32_t>(v)) & 0xFFu;
}

// Loading (the sliders take the entry's values) and writing back (the entry takes the
// sliders') are one walk over the rows, so that both always cover the same values. A missing
// slider or range is passed over.
class Walk {
public:
  Walk(const cParticleConfigEditor& editor, bool write) : editor(editor), bWrite(write) {}

  template <class Entry>
  void entry(Entry* e, const Rows<Entry>& rows) const {
    if (e == nullptr) return;
    for (const F32Row<Entry>& r : rows.f32) {
      if (sRangeF32* range = e->*r.field) {
        value(r.id, range->fRef);
        value(at(r.id, 1), range->fRange);
      }
    }
    for (const Vec2Row<Entry>& r : rows.vec2) {
      if (sRangeVec2* range = e->*r.field) vector(range->v2Ref, range->v2Range, r.id);
    }
    for (const Vec3Row<Entry>& r : rows.vec3) {
      if (sRangeVec3* range = e->*r.field) vector(range->v3Ref, range->v3Range, r.id);
    }
    for (const ColorRow<Entry>& r : rows.colors) {
      if (sRangeU32* range = e->*r.field) {
        color(range->ulMin, r.id, rows.alpha);
        color(range->ulMax, at(r.id, 3), rows.alpha);
      }
    }
  }

private:
  void value(SLIDER id, float& v) const {
    cSliderUI* s = editor.getSlider(id);
    if (s == nullptr) return;
    if (bWrite) {
      v = s->getValue();
    } else {
      s->setValue(v);
    }
  }

  template <class V>
  void vector(V& ref, V& range, SLIDER id) const {
    for (int32_t c = 0; c < components(ref); ++c) {
      value(at(id, 2 * c), component(ref, c));
      value(at(id, 2 * c + 1), component(range, c));
    }
  }

  // The red, green and blue sliders from red on and one ARGB word.
  void color(unsigned long& word, SLIDER red, Alpha alpha) const {
    if (bWrite) {
      const uint32_t rgb = editor.toARGB(red, at(red, 1), at(red, 2));
      word = alpha == Alpha::kKept ? (static_cast<uint32_t>(word) & 0xFF000000u) | (rgb & 0x00FFFFFFu) : rgb;
      return;
    }
    for (int32_t c = 0; c < 3; ++c) {
      if (cSliderUI* s = editor.getSlider(at(red, c))) s->setValue(static_cast<float>((word >> (16 - 8 * c)) & 0xFFu));
    }
  }

  const cParticleConfigEditor& editor;
  bool bWrite;
};

// The list's entry of an id, null when the list does not hold it.
template <class T>
T* entryOf(const kormelin::ObjectVector<T, true>& list, int32_t id) {
  return id >= 0 && id < list._size ? list._pData[id] : nullptr;
}

}  // namespace

cParticleConfigEditor::cParticleConfigEditor() = default;

cParticleConfigEditor::~cParticleConfigEditor() { destroy(); }

void cParticleConfigEditor::destroy() {
  if (pRoot != nullptr) {
    if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
      if (iUIControl* top = debugger->getTopUI()) top->removeChild(pRoot);
    }
    delete pRoot;  // with its whole control tree
    pRoot = nullptr;
  }
  clearSlots();
}

void cParticleConfigEditor::clearSlots() {
  for (cButtonUI*& b : apButton) b = nullptr;
  for (cCheckBoxUI*& c : apCheckBox) c = nullptr;
  for (cSliderUI*& s : apSlider) s = nullptr;
  for (cRadioButtonUI*& l : apList) l = nullptr;
}

cButtonUI* cParticleConfigEditor::getButton(BUTTON_ID id) const {
  return id >= 0 && id < BUTTON_MAX ? apButton[id] : nullptr;
}

cCheckBoxUI* cParticleConfigEditor::getCheckBox(CHECK_BOX_ID id) const {
  return id >= 0 && id < CHECK_BOX_MAX ? apCheckBox[id] : nullptr;
}

cSliderUI* cParticleConfigEditor::getSlider(SLIDER_ID id) const {
  return id >= 0 && id < SLIDER_MAX ? apSlider[id] : nullptr;
}

uint32_t cParticleConfigEditor::toARGB(SLIDER_ID red, SLIDER_ID green, SLIDER_ID blue) const {
  return 0xFF000000u | channel(getSlider(red)) << 16 | channel(getSlider(green)) << 8 | channel(getSlider(blue));
}

int32_t cParticleConfigEditor::selected(LIST_ID list) const {
  const cRadioButtonUI* l = apList[list];
  if (l == nullptr || l->getSelectedItemIndex() >= l->getItemNumber()) return -1;
  cRadioButtonUI::sItem item;
  l->getItem(l->getSelectedItemIndex(), item);
  return static_cast<int32_t>(item.ulParam);
}

void cParticleConfigEditor::reset(const cConfig* config) {
  if (config == nullptr || pRoot == nullptr) return;
  const Walk load(*this, false);
  load.entry(entryOf(config->_vpWayside, selected(LIST_WAYSIDE)), kWaysideRows);
  load.entry(entryOf(config->_vpSmoke, selected(LIST_SMOKE)), kSmokeRows);
  load.entry(entryOf(config->_vpSpark, selected(LIST_SPARK)), kSparkRows);
  const int32_t smoke = selected(LIST_SMOKE);
  cCheckBoxUI* enable = apCheckBox[CHECK_BOX_ENABLE_EMIT];
  if (enable != nullptr && smoke >= 0 && smoke < cConfig::SMOKE_CONFIG_MAX)
    enable->setCheck(config->_bEnableEmitSmoke[smoke]);
}

void cParticleConfigEditor::update(cConfig* config) {
  if (config == nullptr || pRoot == nullptr) return;
  // 1. Another entry chosen: its values go onto the sliders before anything is written.
  bool changed = false;
  for (const cRadioButtonUI* l : apList) changed = changed || (l != nullptr && l->isOnChanged());
  if (changed) reset(config);
  // 2. The toggle: its parameter 0 switches every smoke id off and the label to "enable all",
  // 1 switches them on again.
  if (cButtonUI* toggle = apButton[BUTTON_TOGGLE_EMIT]; toggle != nullptr && toggle->isOnReleased()) {
    const bool on = toggle->getUserParam() != 0;
    for (bool& flag : config->_bEnableEmitSmoke) flag = on;
    toggle->setUserParam(1u - toggle->getUserParam());
    toggle->setText(toggle->getUserParam() != 0 ? "enable all" : "disable all");
    reset(config);
  }
  // 3.
  if (cSliderUI* density = apSlider[SLIDER_SMOKE_DENSITY]) {
    const cCheckBoxUI* force = apCheckBox[CHECK_BOX_FORCE_EMIT_SMOKE];
    density->setEnableReactUser(force != nullptr && force->isChecked());
  }
  // 4.
  const Walk store(*this, true);
  store.entry(entryOf(config->_vpWayside, selected(LIST_WAYSIDE)), kWaysideRows);
  store.entry(entryOf(config->_vpSmoke, selected(LIST_SMOKE)), kSmokeRows);
  store.entry(entryOf(config->_vpSpark, selected(LIST_SPARK)), kSparkRows);
  // 5.
  const int32_t smoke = selected(LIST_SMOKE);
  const cCheckBoxUI* enable = apCheckBox[CHECK_BOX_ENABLE_EMIT];
  if (enable != nullptr && smoke >= 0 && smoke < cConfig::SMOKE_CONFIG_MAX)
    config->_bEnableEmitSmoke[smoke] = enable->isChecked();
}
