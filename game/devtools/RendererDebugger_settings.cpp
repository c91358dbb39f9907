// cRendererDebugger's settings pages in the frame: the tone and depth of field it forces or
// shows, the anti-aliasing and alpha-depth switches, the misc page's read-outs and buttons (the
// course table's reload, the resource report, the output box's clear), and the light it
// steers with the viewer light, which the frame's draw places in front of the main camera.
#include <cinttypes>
#include <cstdio>
#include <map>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "files/FileManager.h"
#include "game/devtools/DeveloperFile.h"
#include "game/devtools/RendererDebugger.h"
#include "game/devtools/ViewerLight.h"
#include "game/app/seam/NetIconDisplay.h"
#include "game/input/Ui.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/RendererUtility.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"

namespace {

// Carries values between the debugger's controls and the running renderer, with a "forced" box
// deciding the direction for most groups. While the box is off the controls follow the renderer
// and take no input; while it is on the user's values count. The frame update calls the update
// methods after the control tree has handled its input, so they see this frame's clicks. draw runs
// separately and closes the loop for the light: updateLightCopy fetches the directions when light
// control is switched on, and draw then sends the viewer light's direction back.
constexpr float kDegreesPerRadian = 57.29578f;
// The gizmo's distance in front of the near plane, and its radius.
constexpr float kLightGizmoDistance = 3.0f;
// In world units, like the distance, so the sphere's nearest point lies 2 units beyond the near
// plane.
constexpr float kLightGizmoRadius = 1.0f;

// The main scene manager's camera, null without one.
const _sCamera* mainCamera() {
  const _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  return main != nullptr ? main->getAttachedCamera() : nullptr;
}

// The camera's viewing direction, the negated backward row of its view matrix.
_sSerial::_sVector3d viewDirection(const _sCamera& camera) {
  return {-camera.mtxView.m[2][0], -camera.mtxView.m[2][1], -camera.mtxView.m[2][2]};
}

// Turns a missing resource or name into an empty string, because the report prints the result with
// %s, which must not be given a null pointer.
const char* nameOf(const _sSerial::_sResource* resource) {
  return resource != nullptr && resource->getName() != nullptr ? resource->getName() : "";
}

}  // namespace

// ---- Tone, depth of field and the switches ----

void cRendererDebugger::updateTone() {
  cCheckBoxUI* forced = apCheckBox[kCHECK_BOX_ID_FORCED_TONE];
  cSliderUI* const sliders[3] = {apSlider[kSLIDER_ID_CONTRAST], apSlider[kSLIDER_ID_BRIGHTNESS],
                                 apSlider[kSLIDER_ID_SATURATION]};
  if (forced->isChecked()) {
    for (int i = 0; i < 3; ++i) {
      // On the frame the box is switched on, the sliders still hold the renderer's tone from the
      // last frame. They are loaded from the array first, or that tone would overwrite the
      // remembered values.
      if (forced->isOnReleased()) {
        sliders[i]->setValue(afCompositeConfig[i]);
      } else {
        afCompositeConfig[i] = sliders[i]->getValue();
      }
    }
  } else if (const cRenderer* renderer = cRenderer::getInstance()) {
    float tone[3] = {0.0f, 0.0f, 0.0f};
    renderer->getTone(&tone[0], &tone[1], &tone[2]);
    for (int i = 0; i < 3; ++i) sliders[i]->setValue(tone[i]);
  }
  for (cSliderUI* slider : sliders) slider->setEnableReactUser(forced->isChecked());
}

// Unlike the tone there is no remembered copy. Switching the box on starts from what the sliders
// last showed, which are the renderer's own settings.
void cRendererDebugger::updateDepthOfField() {
  const bool forced = apCheckBox[kCHECK_BOX_ID_FORCED_DOF]->isChecked();
  cCheckBoxUI* enable = apCheckBox[kCHECK_BOX_ID_ENABLE_DOF];
  cSliderUI* const sliders[3] = {apSlider[kSLIDER_ID_DOF_DEPTH_SCALE], apSlider[kSLIDER_ID_DOF_DEPTH_BIAS],
                                 apSlider[kSLIDER_ID_DOF_BLUR_OFFSET]};
  if (cRenderer* renderer = cRenderer::getInstance()) {
    // The pointers go straight to the renderer's fields, in the order of the sliders above. One
    // index pairs both, so the two arrays must be changed together.
    float* const values[3] = {&renderer->fDOFFocus, &renderer->fDOFFactor, &renderer->fDOFBlur};
    if (forced) {
      renderer->bEnableDOF = enable->isChecked();
      for (int i = 0; i < 3; ++i) *values[i] = sliders[i]->getValue();
    } else {
      enable->setCheck(renderer->bEnableDOF);
      for (int i = 0; i < 3; ++i) sliders[i]->setValue(*values[i]);
    }
  }
  enable->setEnableReactUser(forced);
  for (cSliderUI* slider : sliders) slider->setEnableReactUser(forced);
}

// These boxes only mirror the renderer here. While a group is forced its box is left as the user
// set it, and without a renderer the last shown state stays.
void cRendererDebugger::updateSwitches() {
  const cRenderer* renderer = cRenderer::getInstance();
  // 15.
  const bool forcedAA = apCheckBox[kCHECK_BOX_ID_FORCED_AA]->isChecked();
  apCheckBox[kCHECK_BOX_ID_ENABLE_AA]->setEnableReactUser(forcedAA);
  if (!forcedAA && renderer != nullptr) apCheckBox[kCHECK_BOX_ID_ENABLE_AA]->setCheck(renderer->bEnableAA);
  // 16.
  const bool forcedDepth = apCheckBox[kCHECK_BOX_ID_FORCED_WRITE_ALPHA_DEPTH]->isChecked();
  apCheckBox[kCHECK_BOX_ID_ENABLE_WRITE_ALPHA_DEPTH]->setEnableReactUser(forcedDepth);
  if (!forcedDepth && renderer != nullptr) {
    // One box stands for two renderer flags, so it is checked when either of them is set.
    apCheckBox[kCHECK_BOX_ID_ENABLE_WRITE_ALPHA_DEPTH]->setCheck(renderer->bMainAlphaDepth || renderer->bDrawBored);
  }
}

// ---- The misc page ----

void cRendererDebugger::updateMiscPage() {
  cTextUI* brake = apText[kTEXT_BRAKE];
  setTextf(brake, "%s:%3d", brake->getName().c_str(), cUi::pInstance != nullptr ? cUi::pInstance->ucBrake : 0);
  if (apButton[kBUTTON_ID_RELOAD_COURSE_DATA]->isOnReleased()) reloadCourseTable();
  updateCamera();
  if (apButton[kBUTTON_ID_OUTPUT_RESOURCE]->isOnReleased()) outputResourceReport();
  if (apButton[kBUTTON_ID_CLEAR_OUTPUT]->isOnReleased()) {
    // Removes from the last line to the first, so the indexes still to come stay valid. Three
    // lines go as 2, 1, 0, and an empty box skips the loop, because the test sees 0 before the
    // unsigned counter is used.
    for (uint32_t n = pOutputBox->getLineNumber(); n-- > 0;) pOutputBox->removeLine(n);
  }
  cCheckBoxUI* hideIcons = apCheckBox[kCHECK_BOX_ID_HIDE_ALL_NET_ICON];
  if (hideIcons->isOnReleased()) {
    // The flag says "display" and the box says "hide", hence the negation. It is sent only on a
    // release, so other code can change the flag in between without being overruled on the next
    // frame.
    if (iNetIconDisplay* icons = iNetIconDisplay::get()) icons->setDisplayFlag(!hideIcons->isChecked());
  }
}

// Without a camera the read-outs keep their last text and the near slider its last state.
void cRendererDebugger::updateCamera() {
  const _sCamera* camera = mainCamera();
  if (camera == nullptr) return;
  const auto vector = [](cTextUI* text, const _sSerial::_sVector3d& v) {
    setTextf(text, "%s: %4.3f, %4.3f, %4.3f", text->getName().c_str(), static_cast<double>(v.x),
            static_cast<double>(v.y), static_cast<double>(v.z));
  };
  vector(apText[kTEXT_CAMERA_POS], camera->vPosition);
  vector(apText[kTEXT_CAMERA_DIR], viewDirection(*camera));
  vector(apText[kTEXT_CAMERA_UP], {camera->mtxView.m[1][0], camera->mtxView.m[1][1], camera->mtxView.m[1][2]});
  // The camera holds the angle in radians: 0.7853982 is shown as 45.000.
  setTextf(apText[kTEXT_CAMERA_FOV], "%s: %4.3f [deg]", apText[kTEXT_CAMERA_FOV]->getName().c_str(),
          static_cast<double>(camera->fFovY * kDegreesPerRadian));
  setTextf(apText[kTEXT_CAMERA_ASPECT], "%s: %4.3f", apText[kTEXT_CAMERA_ASPECT]->getName().c_str(),
          static_cast<double>(camera->fAspect));
  cSliderUI* near = apSlider[kSLIDER_ID_CAMERA_NEAR];
  // The slider's upper limit follows the far plane, so a far plane of 5000 allows a near plane up
  // to 5. For a far plane of 10 or less the limit would not lie above the lower end, 0.01, so the
  // range is left alone and the slider takes no input.
  const float top = camera->fFar / 1000.0f;
  const bool reacts = top > 0.01f && apCheckBox[kCHECK_BOX_ID_FORCED_NEAR]->isChecked();
  if (top > 0.01f) near->setRange(0.01f, top);
  near->setEnableReactUser(reacts);
  // While the slider is not in the user's hands it follows the camera. Once it reacts it must not
  // be set here, or each frame would undo the user's movement.
  if (!reacts) near->setValue(camera->fNear);
}

// Retired tables are collected in vecRetiredCourseDB, one more for each reload that finds a table,
// so repeated reloads cost memory by design of this list.
void cRendererDebugger::reloadCourseTable() {
  // The replaced table stays alive (a course, a race or a course model may hold its records);
  // its archive leaves the file manager first, so that the reopened one can take the name.
  if (cCourseDB* old = cCourseDB::_pInstance) {
    if (!old->strVolumeName.empty() && gorlan::FileManager::_pInstance != nullptr) {
      gorlan::FileManager::_pInstance->unregisterVolume(old->strVolumeName.c_str());
    }
    // Cleared after the unregistering that needs it, so the retired table no longer names an
    // archive that the new table may have registered.
    old->strVolumeName.clear();
    old->unpublish();
    vecRetiredCourseDB.emplace_back(old);
  }
  // Opens "./data/COURSE.xaf" and registers it as "COURSE" when that succeeds.
  auto* fresh = new cCourseDB_Dynamic;
  fresh->prepare();
  fresh->publish();
}

// ---- The resource report ----

void cRendererDebugger::outputResourceReport() const {
  // The open can fail, and then no report is written and nothing is shown about it.
  std::FILE* file = devfile::open(kResourceReportName);
  if (file == nullptr) return;
  writeResourceReport(file);
  std::fclose(file);
}

// Uses no state of the debugger, only the scene databases and the file it is given. The caller
// keeps the file and closes it. False is returned only for a null file, as failed prints are not
// looked at.
bool cRendererDebugger::writeResourceReport(std::FILE* file) {
  if (file == nullptr) return false;
  uint64_t total = 0;
  for (uint32_t slot = 0; slot < _sSerial::_sSceneDatabase::kSlotCount; ++slot) {
    const _sSerial::_sSceneDatabase* database = _sSerial::_sSceneDatabase::get(slot);
    if (database == nullptr) continue;
    // 1.
    std::fprintf(file, "name: %s\n", nameOf(database));
    const int32_t textures = database->getTextureNumber();
    std::fprintf(file, "\ttexture number: %d\n", static_cast<int>(textures));
    // 2. One texture per image address (the last one listed); the render targets share null.
    std::map<const _sSerial::_sTextureImage*, const _sSerial::_sTexture*> byImage;
    for (int32_t i = 0; i < textures; ++i) {
      const _sSerial::_sTexture* texture = database->getTexture(i);
      if (texture == nullptr) continue;
      const _sSerial::_sTextureImage* image = texture->getTextureImage();
      std::fprintf(file, "\t\tname: %s, ptr: %8p, imgptr: %8p, size: %d * %d, format: %s, bytes:%u\n",
                   nameOf(texture), static_cast<const void*>(texture), static_cast<const void*>(image),
                   static_cast<int>(texture->width), static_cast<int>(texture->height),
                   cRendererUtility::getTextureFormatName(texture->format), cRendererUtility::getTextureBytes(texture));
      byImage[image] = texture;
    }
    // 3.
    const int32_t images = database->getTextureImageNumber();
    std::fprintf(file, "\ttexture image number: %d\n", static_cast<int>(images));
    for (int32_t i = 0; i < images; ++i) {
      const _sSerial::_sTextureImage* image = database->getTextureImage(i);
      // The format is known to a texture and not to the image, so it is looked up through a
      // texture that uses the image. An image that no listed texture uses is printed as
      // "unknown...".
      const auto found = byImage.find(image);
      const char* format =
          found != byImage.end() ? cRendererUtility::getTextureFormatName(found->second->format) : "unknown...";
      std::fprintf(file, "\t\tname: %s, ptr: %8p, format: %s\n", nameOf(image), static_cast<const void*>(image), format);
    }
    // 4.
    uint64_t bytes = 0;
    for (const auto& entry : byImage) bytes += cRendererUtility::getTextureBytes(entry.second);
    std::fprintf(file, "\tbytes: %" PRIu64 "\n", bytes);
    total += bytes;
  }
  // The shift divides by 1048576 and drops the rest, so 5000000 bytes are printed as 4 MB.
  std::fprintf(file, "total bytes: %" PRIu64 " (%" PRIu64 " MB)\n", total, total >> 20);
  return true;
}

// ---- The light ----

void cRendererDebugger::updateLightCopy() {
  cCheckBoxUI* control = apCheckBox[kCHECK_BOX_ID_CONTROL_LIGHT];
  if (!control->isOnReleased() || !control->isChecked()) return;
  const cRenderer* renderer = cRenderer::getInstance();
  if (renderer != nullptr) {
    for (int32_t i = 0; i < cRenderer::kLightCount; ++i) {
      avLightDirection[i] = renderer->getLightDirection(static_cast<cRenderer::LIGHT_ID>(i));
    }
  }
  pViewerLight->setDirection(avLightDirection[slSelectedLight]);
}

// Does nothing before initialize has built the tree. The light below is steered by its box alone,
// so it goes on working while the tree is hidden.
void cRendererDebugger::draw(_sSceneManager* manager) {
  if (pTopUI == nullptr) return;
  // 1.
  pTopUI->draw(manager);
  cRenderer* renderer = cRenderer::getInstance();
  const auto selected = static_cast<cRenderer::LIGHT_ID>(slSelectedLight);
  cCheckBoxUI* control = apCheckBox[kCHECK_BOX_ID_CONTROL_LIGHT];
  // 2.
  if (control->isChecked()) {
    pViewerLight->update();
    // The direction is also stored, so that the read-out and the next switch-on have a value when
    // there is no renderer.
    avLightDirection[slSelectedLight] = pViewerLight->getDirection();
    if (renderer != nullptr) renderer->setLightDirection(selected, pViewerLight->getDirection());
    if (const _sCamera* camera = mainCamera()) {
      const _sSerial::_sVector3d d = viewDirection(*camera);
      // The near distance is added so that the sphere is not cut off by the near plane. With a
      // near plane at 0.1 it stands 3.1 ahead, so an eye at (0, 1, 0) looking along negative z
      // puts it at (0, 1, -3.1).
      const float ahead = kLightGizmoDistance + camera->fNear;
      const _sSerial::_sVector3d& eye = camera->vPosition;
      pViewerLight->setSphere({eye.x + ahead * d.x, eye.y + ahead * d.y, eye.z + ahead * d.z}, kLightGizmoRadius);
      pViewerLight->draw();
    }
  }
  // 3.
  const _sSerial::_sVector3d shown =
      renderer != nullptr ? renderer->getLightDirection(selected) : avLightDirection[slSelectedLight];
  // Written after the tree was drawn, so the new text appears with the next draw. The direction is
  // read back from the renderer, which shows what it holds and not just what was sent.
  setTextf(control, "%s (%5.3f, %5.3f, %5.3f)", control->getName().c_str(), static_cast<double>(shown.x),
          static_cast<double>(shown.y), static_cast<double>(shown.z));
}
