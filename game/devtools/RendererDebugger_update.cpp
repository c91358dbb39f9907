// cRendererDebugger's frame update: the hot keys, the control tree, the texture page (the
// selected texture's description, filters and LOD bias) and the material page (the chosen
// material's settings and shader parameters, loaded into the controls and written back).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_state.h"
#include "engine/font/fit/zirn_fit_font_cache.h"
#include "engine/font/fit/zirn_fit_font_manager.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_screen_coord.h"
#include "engine/shader/zirn_shader.h"
#include "engine/system/Interface.h"
#include "game/devtools/DeveloperFile.h"
#include "game/devtools/RendererDebugger.h"
#include "game/devtools/TextureSelectorUI.h"
#include "game/devtools/TextureUI.h"
#include "game/renderer/RendererUtility.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"

namespace {

// Runs the debugger's frame: hot keys first, then the control tree, then the pages, which compare
// the new selection with the old one. A newly selected texture or material is loaded into the
// controls, and on later frames the controls are written back into it. The two never happen on the
// same frame, because the controls would still hold the values of the previous object. Lists,
// material groups and shader sliders are tied together by indexes kept as item or user parameters,
// so a list must be refilled when its source changes.
const char kNoTexture[] = "NO TEXTURE";
const _sSerial::_sVector2d kParamTextScale = {0.8f, 1.0f};

// The shader-parameter slider ranges: a parameter's name, the shader it applies to (null: any)
// and (minimum, maximum) for the components x, y, z, w.
struct sParamRange {
  const char* parameter;
  const char* shader;
  float range[4][2];
};
// A row with a shader name applies to that shader alone, so "zuvoSA_scroll" has ranges for the
// five shaders listed here and none for others. For "bgGsVAnim" its x component runs from -10 to
// 10.
const sParamRange kParamRanges[] = {
    {"zuvoSA_dif", nullptr, {{0, 1}, {0, 2}, {-1, 1}, {0, 1}}},
    {"zuvoSA_spec", nullptr, {{0, 2}, {0, 1}, {0, 0.04f}, {0, 1}}},
    {"zuvoSA_scroll", "scroll", {{-100, 100}, {-1, 1}, {0, 0.04f}, {0, 1}}},
    {"zuvoSA_scroll", "bgGsVAnim", {{-10, 10}, {-3, 3}, {0, 1}, {0, 1}}},
    {"zuvoSA_scroll", "bgGsVAnim_N", {{-10, 10}, {-3, 3}, {0, 1}, {0, 1}}},
    {"zuvoSA_scroll", "bgGsVAnim_R", {{-10, 10}, {-3, 3}, {0, 1}, {0, 1}}},
    {"zuvoSA_scroll", "bgGsVAnim_NR", {{-10, 10}, {-3, 3}, {0, 1}, {0, 1}}},
};

// The parameter of the list's selected item; false when the list has none selected.
bool selectedParam(const cListBoxUI* list, uint32_t& param) {
  const uint32_t index = list->getSelectedItemIndex();
  // An index at or beyond the number of items means that nothing is selected, which also covers an
  // empty list. The parameter is then left untouched, so callers must test the result before using
  // it.
  if (index >= list->getItemNumber()) return false;
  cListBoxUI::sItem item;
  list->getItem(index, item);
  param = item.ulParam;
  return true;
}

// Compares addresses, not names or contents. The callers make sure that the texture is not null,
// as a null would match a slot that holds none.
bool usesTexture(const _sSerial::_sState* state, const _sSerial::_sTexture* texture) {
  if (state == nullptr) return false;
  const int n = state->getTextureNumber();
  for (int i = 0; i < n; ++i) {
    if (state->getTexture(i) == texture) return true;
  }
  return false;
}

// A float slider value as a byte field: truncated, within the field's range.
template <class T>
T truncatedTo(float value, float minimum, float maximum) {
  // Written as a negated test so that a value that is not a number becomes the minimum too. The
  // limits must come before the cast, since converting a float that does not fit the integer is
  // undefined. For 0 to 255, 254.9 gives 254 and 300 gives 255.
  if (!(value >= minimum)) value = minimum;
  if (value > maximum) value = maximum;
  return static_cast<T>(static_cast<int32_t>(value));
}

}  // namespace

// Leaves minimum and maximum as they were when it returns false, so the caller can put its default
// range in first.
bool cRendererDebugger::getShaderParamRange(const char* parameter, const char* shaderName, uint32_t component,
                                            float& minimum, float& maximum) {
  if (parameter == nullptr || component >= 4) return false;
  bool found = false;
  for (const sParamRange& row : kParamRanges) {
    if (std::strcmp(row.parameter, parameter) != 0) continue;
    // A row bound to a shader is skipped when the shader is unknown, while a row without one
    // applies to any.
    if (row.shader != nullptr && (shaderName == nullptr || std::strcmp(row.shader, shaderName) != 0)) continue;
    minimum = row.range[component][0];
    maximum = row.range[component][1];
    // The search goes on after a match, so if several rows fit, the last one counts. A special row
    // would have to stand after a general one.
    found = true;
  }
  return found;
}

// ---- The frame ----

void cRendererDebugger::update(_sSceneManager* manager) {
  if (pTopUI == nullptr) return;
  updateHotKeys(manager);
  // 1.
  if (pTopUI->isEnableVisible() && !pTabUI->isMinimized()) updateFiTTexture();
  // 2.
  if (bMaterialListChanged) refillMaterialGroups();
  // 3.
  const bool materialPageWasVisible = pMaterialPage->isEnableVisible();
  pTopUI->update();
  // 4.
  const bool alpha = apCheckBox[kCHECK_BOX_ID_ALPHA]->isChecked();
  pTextureSelector->setEnableAlphaView(alpha);
  pTextureView->setEnableAlphaView(alpha);
  // 5. to 7.
  _sSerial::_sTexture* texture = pTextureSelector->getSelectedTexture();
  updateTexture(texture);
  // 8. to 11.
  updateMaterialSelection();
  // 12.
  if (!materialPageWasVisible && pMaterialPage->isEnableVisible() && texture != nullptr) {
    colourGroupsByTexture(texture);
    highlightMaterial();
  }
  // 13. to 16.
  updateTone();
  updateDepthOfField();
  updateSwitches();
  // 17.
  if (pTopUI->isEnableVisible()) updateMiscPage();
  // 18.
  updateLightCopy();
}

// F2 with Ctrl folds the tabs. F2 without Ctrl, or the middle mouse button without Ctrl and Alt,
// shows or hides the whole tree.
void cRendererDebugger::updateHotKeys(const _sSceneManager* manager) {
  const bool f2 = _sInterface::checkTrgOn(_sInterface::kPORT_1, kKEY_F2);
  const bool ctrl = _sInterface::checkStsOn(_sInterface::kPORT_1, kKEY_CTRL);
  const bool alt = _sInterface::checkStsOn(_sInterface::kPORT_1, kKEY_ALT);
  const bool middle = _sInterface::checkTrgOn(_sInterface::kPORT_1, kMOUSE_MIDDLE);
  // 1.
  if (f2 && ctrl) {
    for (uint32_t i = 0; i < pTopUI->getChildNumber(); ++i) {
      iUIControl* child = pTopUI->getChild(i);
      // The type must be compared before the cast, as the top node may hold children of other
      // kinds and the static cast checks nothing.
      if (child->getType() == "TabUI") static_cast<cTabUI*>(child)->minimize(true);
    }
    // Leaves here so that the same F2 press does not also toggle the tree.
    return;
  }
  // 2.
  if (!f2 && !(middle && !alt && !ctrl)) return;
  pTopUI->setEnableVisible(!pTopUI->isEnableVisible());
  // Only when the tree has just been shown, since the view may have changed its size while it was
  // hidden.
  if (pTopUI->isEnableVisible()) pullTabsBack(manager);
}

void cRendererDebugger::pullTabsBack(const _sSceneManager* manager) {
  if (manager == nullptr) return;
  _sScreenCoord viewport;
  manager->getViewport(&viewport);
  const auto vx = static_cast<float>(viewport.slX);
  const auto vy = static_cast<float>(viewport.slY);
  const auto vw = static_cast<float>(viewport.slWidth);
  const auto vh = static_cast<float>(viewport.slHeight);
  // Along one axis: a tab ending left of (above) the margin is moved so that the margin's width
  // of it shows; one starting right of (below) the far margin is moved onto it.
  const auto pulled = [](float p, float s, float v, float length) {
    // Suppose a margin of 32 and a view from 0 to 1024. A tab of width 720 at -800 ends at -80 and
    // moves to -688, so 32 of it show. One at 1240 moves to 992, and one at 100 stays where it is.
    float q = v + kTabMargin > p + s ? v + kTabMargin - s : p;
    if (v + length - kTabMargin < p) q = v + length - kTabMargin;
    return q;
  };
  for (uint32_t i = 0; i < pTopUI->getChildNumber(); ++i) {
    iUIControl* child = pTopUI->getChild(i);
    if (child->getType() != "TabUI") continue;
    const auto* tab = static_cast<const cTabUI*>(child);
    const _sSerial::_sVector2d p = tab->getPosition();
    // The size must be the one on screen. With the full size, a folded tab could count as reaching
    // into the view although its small bar lies outside.
    const _sSerial::_sVector2d s = tab->isMinimized() ? tab->getMinimizedSize() : tab->getSize();
    child->setPosition({pulled(p.x, s.x, vx, vw), pulled(p.y, s.y, vy, vh)});
  }
}

void cRendererDebugger::refillMaterialGroups() {
  cListBoxUI* groups = apList[kLIST_MATERIAL_GROUP];
  groups->removeAllItems();
  // The parameter is the index in vecMaterials, which updateMaterialSelection uses to find the
  // group's materials again.
  for (size_t g = 0; g < vecMaterials.size(); ++g) groups->addItem(vecMaterials[g].strName.c_str(), g, true);
  groups->setSelectedItemByParam(0);
  // Without groups updateMaterialSelection does not get as far as refilling the second list, so
  // old material rows would stay on display.
  if (vecMaterials.empty()) apList[kLIST_MATERIAL]->removeAllItems();
}

// ---- The texture page ----

void cRendererDebugger::updateTexture(_sSerial::_sTexture* texture) {
  // On the frame of the change the lists and the slider still describe the previous texture. They
  // are only loaded then, as an edit would write the old settings into the new texture.
  if (pTextureSelector->isOnChange()) {
    showTexture(texture);
  } else if (texture != nullptr) {
    editTexture(texture);
  }
}

// With no texture the controls lose their input but keep their last selection and value.
// editTexture is not called for a null texture, so these leftovers are written nowhere.
void cRendererDebugger::showTexture(_sSerial::_sTexture* texture) {
  cListBoxUI* const filters[4] = {apList[kLIST_MIN_FILTER], apList[kLIST_MAG_FILTER], apList[kLIST_MIP_FILTER],
                                  apList[kLIST_ANISOTROPY]};
  cSliderUI* lodBias = apSlider[kSLIDER_ID_LOD_BIAS];
  if (texture == nullptr) {
    for (cTextUI* text : {apText[kTEXT_TEXTURE_NAME], apText[kTEXT_TEXTURE_DESCRIPTION], apText[kTEXT_TEXTURE_IMAGE]}) {
      text->setText(kNoTexture);
    }
    for (cListBoxUI* list : filters) list->setEnableReactUser(false);
    lodBias->setEnableReactUser(false);
    pTextureView->setTexture(nullptr);
    return;
  }
  apText[kTEXT_TEXTURE_NAME]->setText(texture->getName() != nullptr ? texture->getName() : "");
  const _sSerial::_sTextureImage* image = texture->getTextureImage();
  const char* format = cRendererUtility::getTextureFormatName(texture->format);
  const long bytes = static_cast<long>(cRendererUtility::getTextureBytes(texture));
  const bool cube = cTextureUI::isCubeMap(texture);
  // A texture without an image is described in a shorter form ending in "RT". With an image the
  // text tells two level numbers apart, the image's and the texture's own limit: an image with 5
  // and a texture limited to 3 give "mips:5(use to level 3)".
  if (image != nullptr) {
    char levels[16];
    const unsigned mips = image->getMaxMipmapLevel();
    std::snprintf(levels, sizeof levels, "%u", mips);
    char used[32];
    if (texture->maxMipmapLevel == 0) {
      std::snprintf(used, sizeof used, "use all chain");
    } else if (texture->maxMipmapLevel == 1) {
      std::snprintf(used, sizeof used, "unuse");
    } else {
      std::snprintf(used, sizeof used, "use to level %ld", static_cast<long>(texture->maxMipmapLevel));
    }
    setTextf(apText[kTEXT_TEXTURE_DESCRIPTION], "%6s %4dx%4d mips:%s(%s) %ld bytes %s", format, texture->width,
            texture->height, mips == 0 ? "all" : mips == 1 ? "no" : levels, used, bytes, cube ? "cube" : "");
    setTextf(apText[kTEXT_TEXTURE_IMAGE], "image:%s(%p)", image->getName() != nullptr ? image->getName() : "",
            static_cast<const void*>(image));
  } else {
    setTextf(apText[kTEXT_TEXTURE_DESCRIPTION], "%6s %4dx%4d mips:%1d %ld bytes%s RT", format, texture->width,
            texture->height, texture->maxMipmapLevel, bytes, cube ? " cube" : "");
    setTextf(apText[kTEXT_TEXTURE_IMAGE], "image:%s(%p)", "NULL", static_cast<const void*>(nullptr));
  }
  const bool mipmapped = texture->maxMipmapLevel != 0;
  filters[0]->setEnableReactUser(true);
  filters[1]->setEnableReactUser(true);
  filters[2]->setEnableReactUser(mipmapped);
  filters[3]->setEnableReactUser(mipmapped);
  lodBias->setEnableReactUser(mipmapped);
  // The list parameters are the raw filter values, so the texture's bytes select the items
  // directly.
  filters[0]->setSelectedItemByParam(texture->minFilter);
  filters[1]->setSelectedItemByParam(texture->magFilter);
  filters[2]->setSelectedItemByParam(texture->mipFilter);
  filters[3]->setSelectedItemByParam(texture->anisoNumber);
  lodBias->setValue(texture->lodBias);
  pTextureView->setTexture(texture);
}

// Called on each frame for the texture that stays selected. The fields and lists are paired by
// index, so their orders must agree.
void cRendererDebugger::editTexture(_sSerial::_sTexture* texture) {
  unsigned char* const fields[4] = {&texture->minFilter, &texture->magFilter, &texture->mipFilter,
                                    &texture->anisoNumber};
  const LIST_SLOT lists[4] = {kLIST_MIN_FILTER, kLIST_MAG_FILTER, kLIST_MIP_FILTER, kLIST_ANISOTROPY};
  for (int i = 0; i < 4; ++i) {
    uint32_t param = 0;
    // A field is written only when its list has changed and has a valid selection, so a value that
    // the texture holds but the list does not offer is kept.
    if (!apList[lists[i]]->isOnChangeItem() || !selectedParam(apList[lists[i]], param)) continue;
    *fields[i] = static_cast<unsigned char>(param);
    texture->parameterChanged = true;
  }
  // The slider has no such test for a change: its value is copied on each frame, and the texture
  // is flagged as changed each time.
  texture->lodBias = apSlider[kSLIDER_ID_LOD_BIAS]->getValue();
  texture->parameterChanged = true;
  if (apButton[kBUTTON_ID_OUTPUT_TEXTURE]->isOnReleased() || apButton[kBUTTON_ID_OPEN_TEXTURE]->isOnReleased()) {
    outputTextureFile(texture);
  }
}

void cRendererDebugger::outputTextureFile(const _sSerial::_sTexture* texture) {
  const std::string name = devfile::textureFileName(texture->getName() != nullptr ? texture->getName() : "");
  if (std::FILE* file = devfile::open(name)) std::fclose(file);
}

// ---- The material page ----

void cRendererDebugger::updateMaterialSelection() {
  cListBoxUI* groups = apList[kLIST_MATERIAL_GROUP];
  cListBoxUI* states = apList[kLIST_MATERIAL];
  // 8.
  _sSerial::_sState* previous = pCurrentMaterial;
  pCurrentMaterial = nullptr;
  uint32_t group = 0;
  if (groups->getItemNumber() > 0 && selectedParam(groups, group)) {
    if (groups->isOnChangeItem() || bMaterialListChanged) {
      states->removeAllItems();
      if (group < vecMaterials.size()) {
        const std::vector<_sSerial::_sState*>& list = vecMaterials[group].vecState;
        // An empty entry still gets a row, without a name. Row parameter and index in vecState
        // thus stay equal, and later materials are not shifted.
        for (size_t i = 0; i < list.size(); ++i) {
          const char* name = list[i] != nullptr && list[i]->getName() != nullptr ? list[i]->getName() : "";
          states->addItem(name, i, true);
        }
      }
      // The rows were just made anew, so the marks for the selected texture must be set again.
      highlightMaterial();
    }
    uint32_t index = 0;
    if (states->getItemNumber() > 0 && selectedParam(states, index)) pCurrentMaterial = materialAt(group, index);
  }
  // 9. and 10.
  if (pCurrentMaterial != previous) {
    showMaterial(pCurrentMaterial);
  } else if (pCurrentMaterial != nullptr) {
    writeBackMaterial(pCurrentMaterial);
  }
  // 11.
  bMaterialListChanged = false;
}

// Called with null when no material is chosen, which blocks the controls and leaves the parameter
// pane empty.
void cRendererDebugger::showMaterial(_sSerial::_sState* material) {
  const LIST_SLOT lists[4] = {kLIST_FILL, kLIST_BLEND_MODE, kLIST_BLEND_SRC, kLIST_BLEND_DST};
  const SLIDER_ID sliders[6] = {kSLIDER_ID_ALPHA_KILL, kSLIDER_ID_OPACITY, kSLIDER_ID_SHININESS,
                                kSLIDER_ID_DEPTH_BIAS, kSLIDER_ID_DEPTH_BIAS_RATE, kSLIDER_ID_DEPTH_BIAS_SLOPE};
  const bool with = material != nullptr;
  for (LIST_SLOT slot : lists) apList[slot]->setEnableReactUser(with);
  for (SLIDER_ID id : sliders) apSlider[id]->setEnableReactUser(with);
  // Comes before the test for null, so that the sliders of the previous material go in either
  // case. They point to parameters by number only and would otherwise change those of the next
  // material.
  removeAllShaderParams();
  if (!with) {
    apText[kTEXT_SHADER_NAME]->setText("shader name:");
    return;
  }
  apList[kLIST_FILL]->setSelectedItemByParam(material->fillType);
  apList[kLIST_BLEND_MODE]->setSelectedItemByParam(material->blendMode);
  apList[kLIST_BLEND_SRC]->setSelectedItemByParam(material->blendSrc);
  apList[kLIST_BLEND_DST]->setSelectedItemByParam(material->blendDst);
  const char* shaderName = material->shaderName.getText();
  // The first name is the one the material asks for; the one in brackets comes from the shader it
  // really has.
  if (material->shader != nullptr) {
    setTextf(apText[kTEXT_SHADER_NAME], "shader name:%s(%s)", shaderName, material->shader->getName());
  } else {
    setTextf(apText[kTEXT_SHADER_NAME], "shader name:%s", shaderName);
  }
  // In the order of the ids in sliders above, which the loop below relies on.
  const float values[6] = {static_cast<float>(material->alphaRef), static_cast<float>(material->opacity),
                           material->shininess,     static_cast<float>(material->depthBias),
                           material->depthBiasRate, material->depthBiasSlope};
  for (int i = 0; i < 6; ++i) apSlider[sliders[i]]->setValue(values[i]);
  // One label per parameter; four sliders for a colour value.
  for (int32_t k = 0; k < material->userParameter._size; ++k) {
    const _sSerial::_sParameter& parameter = material->userParameter._pData[k];
    const float y = 36.0f * static_cast<float>(k);
    auto* label = new cTextUI;
    label->setText(parameter.getName());
    label->setTextScale(kParamTextScale);
    label->setPosition({0.0f, y + 32.0f});
    pShaderParamPane->addChild(label, iUIControl::kAPPEND);
    vecShaderParamLabel.push_back(label);
    const _sSerial::_sVariant& value = parameter.getValue();
    // Other kinds of value get a label but no sliders, so they can be seen by name and not edited.
    if (value.getVariantType() != _sSerial::_sVariant::kVARIANT_TYPE_COLOR) continue;
    const _sSerial::_sVector4d& colour = value.getColor();
    const float components[4] = {colour.x, colour.y, colour.z, colour.w};
    for (uint32_t i = 0; i < 4; ++i) {
      auto* slider = new cSliderUI;
      slider->setText("");
      // One number holds both the parameter and the component: parameter 2 and component 3 give
      // 11, from which writeBackMaterial gets 11 / 4 = 2 and 11 % 4 = 3.
      slider->setUserParam(4 * static_cast<uint32_t>(k) + i);
      // The four sliders start at 160, 296, 432 and 568, and the last ends at 696, the full width
      // of the page's content. Rows are 36 apart.
      slider->setPosition({160.0f + 136.0f * static_cast<float>(i), y + 20.0f});
      slider->setSize({128.0f, 12.0f});
      slider->setValue(components[i]);
      slider->setRange(0.0f, 1.0f);
      slider->setEnableEditBox(true);
      float minimum = 0.0f;
      float maximum = 1.0f;
      if (getShaderParamRange(parameter.getName(), shaderName, i, minimum, maximum)) slider->setRange(minimum, maximum);
      pShaderParamPane->addChild(slider, iUIControl::kAPPEND);
      vecShaderParamSlider.push_back(slider);
    }
  }
}

// Runs on each frame while the same material stays chosen, so the controls win over changes that
// other code makes to these fields in the meantime.
void cRendererDebugger::writeBackMaterial(_sSerial::_sState* material) {
  material->alphaRef = truncatedTo<unsigned char>(apSlider[kSLIDER_ID_ALPHA_KILL]->getValue(), 0.0f, 255.0f);
  material->opacity = truncatedTo<unsigned char>(apSlider[kSLIDER_ID_OPACITY]->getValue(), 0.0f, 255.0f);
  material->depthBias = truncatedTo<signed char>(apSlider[kSLIDER_ID_DEPTH_BIAS]->getValue(), -128.0f, 127.0f);
  material->shininess = apSlider[kSLIDER_ID_SHININESS]->getValue();
  material->depthBiasRate = apSlider[kSLIDER_ID_DEPTH_BIAS_RATE]->getValue();
  material->depthBiasSlope = apSlider[kSLIDER_ID_DEPTH_BIAS_SLOPE]->getValue();
  unsigned char* const fields[4] = {&material->fillType, &material->blendMode, &material->blendSrc,
                                    &material->blendDst};
  const LIST_SLOT lists[4] = {kLIST_FILL, kLIST_BLEND_MODE, kLIST_BLEND_SRC, kLIST_BLEND_DST};
  for (int i = 0; i < 4; ++i) {
    uint32_t param = 0;
    // Without a valid selection the field keeps its value, as there is no parameter to store.
    if (selectedParam(apList[lists[i]], param)) *fields[i] = static_cast<unsigned char>(param);
  }
  for (const cSliderUI* slider : vecShaderParamSlider) {
    const uint32_t k = slider->getUserParam() / 4;
    const uint32_t component = slider->getUserParam() % 4;
    // The sliders were made for the parameter list as it was when the material was shown. If it
    // has become shorter since, the extra sliders are passed over and nothing beyond its end is
    // touched.
    if (k >= static_cast<uint32_t>(material->userParameter._size)) continue;
    _sSerial::_sParameter& parameter = material->userParameter._pData[k];
    // The value is read anew for each slider because a slider changes one component only. The four
    // of one colour follow one another, and each must keep what the one before it wrote.
    _sSerial::_sVariant value = parameter.getValue();
    _sSerial::_sVector4d colour = value.getColor();
    float* components[4] = {&colour.x, &colour.y, &colour.z, &colour.w};
    *components[component] = slider->getValue();
    value.setColor(colour);
    parameter.setValue(value);
  }
  // Comes after the fields and parameters are written, so that the drivers work from the new
  // values. It is tied to a box because it would run on each frame, and the box's own label warns
  // that it is slow.
  if (pTopUI->isEnableVisible() && apCheckBox[kCHECK_BOX_ID_UPDATE_MATERIAL]->isChecked()) {
    const cRenderer* renderer = cRenderer::getInstance();
    if (cShaderDriverManager* drivers = renderer != nullptr ? renderer->getShaderDriverManager() : nullptr) {
      drivers->refreshMaterial(material);
    }
  }
}

// Marks in green the groups with at least one material that uses the texture. Row j stands for
// vecMaterials[j], as refillMaterialGroups adds the rows in that order, and a row beyond the
// groups turns white.
void cRendererDebugger::colourGroupsByTexture(const _sSerial::_sTexture* texture) {
  cListBoxUI* groups = apList[kLIST_MATERIAL_GROUP];
  const uint32_t n = groups->getItemNumber();
  for (uint32_t j = 0; j < n; ++j) {
    cListBoxUI::sItem item;
    groups->getItem(j, item);
    // Disabled rows keep their colour, whatever they use.
    if (!item.bEnable) continue;
    bool uses = false;
    if (j < vecMaterials.size()) {
      for (const _sSerial::_sState* state : vecMaterials[j].vecState) uses = uses || usesTexture(state, texture);
    }
    item.cColor = uses ? _sSerial::_sColor8::green : _sSerial::_sColor8::white;
    // The item is worked on as a local copy, so the colour shows only after it is put back into
    // the list.
    groups->setItem(j, item);
  }
}

// Does the same within the chosen group, row by row. Without a selected texture or group it
// returns early and the rows keep their present colours.
void cRendererDebugger::highlightMaterial() {
  const _sSerial::_sTexture* texture = getSelectedTexture();
  cListBoxUI* groups = apList[kLIST_MATERIAL_GROUP];
  uint32_t group = 0;
  if (texture == nullptr || groups == nullptr || groups->getItemNumber() == 0 || !selectedParam(groups, group)) return;
  if (group >= vecMaterials.size()) return;
  cListBoxUI* states = apList[kLIST_MATERIAL];
  const std::vector<_sSerial::_sState*>& list = vecMaterials[group].vecState;
  // The list on screen and the group may differ in length when the group has changed but its rows
  // have not been refilled yet, so only the rows both have are visited.
  const uint32_t n = std::min(static_cast<uint32_t>(list.size()), states->getItemNumber());
  for (uint32_t i = 0; i < n; ++i) {
    cListBoxUI::sItem item;
    states->getItem(i, item);
    if (!item.bEnable) continue;
    const _sSerial::_sColor8 colour = usesTexture(list[i], texture) ? _sSerial::_sColor8::green : _sSerial::_sColor8::white;
    // Most rows keep their colour from one call to the next, so putting back an unchanged item is
    // avoided.
    if (colour == item.cColor) continue;
    item.cColor = colour;
    states->setItem(i, item);
  }
}

void cRendererDebugger::removeAllShaderParams() {
  for (cSliderUI* slider : vecShaderParamSlider) {
    // Each control is taken out of the pane before it is deleted, so the pane never holds a
    // pointer to a deleted child.
    pShaderParamPane->removeChild(slider);
    delete slider;
  }
  // writeBackMaterial walks this list on each frame, so the deleted sliders must leave it at once.
  vecShaderParamSlider.clear();
  for (cTextUI* label : vecShaderParamLabel) {
    pShaderParamPane->removeChild(label);
    delete label;
  }
  vecShaderParamLabel.clear();
}

// ---- The outline fonts' pages ----

void cRendererDebugger::updateFiTTexture() {
  _sFiTFontManager* fonts = _sFiTFontManager::_pInstance;
  if (fonts == nullptr) return;
  // 1. and 2.
  vecCurrentFiTTexture.clear();
  for (uint16_t s = 0; s < fonts->getSlotCount(); ++s) {
    const _sFiTFontCache* cache = fonts->getCache(s);
    if (cache == nullptr) continue;
    for (size_t i = 0; i < cache->textureItemList.size(); ++i) {
      _sSerial::_sTexture* texture = cache->textureItemList[i].pTexture;
      if (texture == nullptr) continue;
      char name[64];
      // The name is made from the slot and the place in the cache, for example FiT_SLOT0_TEX3. It
      // is set again on each call, so it follows a texture that moves to another place.
      std::snprintf(name, sizeof name, "FiT_SLOT%d_TEX%d", static_cast<int>(s), static_cast<int>(i));
      texture->setName(name);
      // A texture found in several places is listed once, under the name it was given last.
      if (std::find(vecCurrentFiTTexture.begin(), vecCurrentFiTTexture.end(), texture) == vecCurrentFiTTexture.end()) {
        vecCurrentFiTTexture.push_back(texture);
      }
    }
  }
  // 3.
  for (_sSerial::_sTexture* texture : vecListedFiTTexture) {
    if (std::find(vecCurrentFiTTexture.begin(), vecCurrentFiTTexture.end(), texture) != vecCurrentFiTTexture.end()) {
      continue;
    }
    removeTexture(texture);
  }
  // 4.
  vecListedFiTTexture = vecCurrentFiTTexture;
  // Hands over the whole list and not just the new textures, so addTexture is given the same ones
  // again on each call.
  for (_sSerial::_sTexture* texture : vecListedFiTTexture) addTexture(texture);
}
