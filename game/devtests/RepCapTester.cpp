/*
 * Turns the replay cameras into still textures and shows them on a panel of its own. Control
 * enters through update, which reads the buttons once a call: a released capture button makes
 * capture size the two texture sets, pose one scene camera per replay camera and queue the shots
 * in the captor. The shots then advance through the captor's onUpdate and onDraw, reached by
 * update and draw, while the selector already lists their target textures. initialize must run
 * before update has an effect, and setResource must supply a ghost before a capture can start.
 */
#include "game/devtests/RepCapTester.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/zirn_camera.h"
#include "game/camera/LibRepCam.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/GhostResource.h"
#include "game/devtests/LayeredTextureUI.h"
#include "game/devtests/ReplayPanel.h"
#include "game/devtools/TextureSelectorUI.h"
#include "game/effect/SSCaptor.h"
#include "game/effect/SSCompressor.h"
#include "game/renderer/Renderer.h"
#include "game/util/GIFImage.h"
#include "game/util/TGAImage.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"

using LibRepCam::cCam;
using _sSerial::_sTexture;

namespace {

// Two steps: the class object creates an empty texture, then the renderer gives it RGBA8 storage.
// The sizes are narrowed to 16 bits, so neither side may exceed 65535. Null means that the object
// could not be created.
_sTexture* newTexture(uint32_t width, uint32_t height) {
  auto* texture = static_cast<_sTexture*>(_sTexture::getClassObject()->_create());
  if (texture == nullptr) return nullptr;
  cRenderer::createTexture(texture, static_cast<unsigned short>(width), static_cast<unsigned short>(height),
                           _sScene::kTEXTUREFORMAT_RGBA8);
  return texture;
}

// Takes the caller's pointer by reference and nulls it, so a second release of the same slot does
// nothing. The renderer's side goes first, while the object still exists; the object itself is
// given up with unlink, not delete.
void releaseTexture(_sTexture*& texture) {
  if (texture == nullptr) return;
  cRenderer::destroyTexture(texture);
  texture->unlink();
  texture = nullptr;
}

// capture uses this one test both to count the stills and to pick their set, so the counts and the
// choices agree.
bool isPortrait(const cCam* camera) { return (camera->_ulFlags & cCam::kFLAG_VERTICAL) != 0; }

}  // namespace

// ---- cTextureSet

cRepCapTester::cTextureSet::cTextureSet() = default;

cRepCapTester::cTextureSet::~cTextureSet() { destroy(); }

// Creates no texture: size and name apply to those setTextureNumber makes later. The name is cut
// to 32 characters, which the name buffer there relies on.
void cRepCapTester::cTextureSet::initialize(unsigned long width, unsigned long height, const char* name) {
  destroy();
  ulWidth = static_cast<uint32_t>(width);
  ulHeight = static_cast<uint32_t>(height);
  strName = name != nullptr ? std::string(name).substr(0, kNameMax) : std::string();
}

// Textures below both the old and the new count keep their pointers, so thumbnails already listed
// stay valid. Going from 3 to 5 creates 3 and 4; going from 5 to 3 releases 3 and 4, which the
// caller must first take off the selector.
void cRepCapTester::cTextureSet::setTextureNumber(unsigned int count) {
  const auto old = static_cast<unsigned int>(vecTexture.size());
  if (count == old) return;
  // Runs only when shrinking, and before the resize, which would drop the pointers without
  // releasing the textures.
  for (unsigned int i = count; i < old; ++i) releaseTexture(vecTexture[i]);
  if (count == 0) {
    vecTexture.clear();
    return;
  }
  vecTexture.resize(count, nullptr);
  for (unsigned int j = old; j < count; ++j) {
    _sTexture* texture = newTexture(ulWidth, ulHeight);
    if (texture != nullptr) {
      // Holds 32 name characters, up to seven index digits and the terminator; index 3 of "caph"
      // gives "caph03".
      char name[kNameMax + 8];
      std::snprintf(name, sizeof name, "%s%02u", strName.c_str(), j);
      texture->name.set(name);
    }
    // A failed creation leaves a null slot, so the set still has the requested count; capture
    // skips such a slot.
    vecTexture[j] = texture;
  }
}

void cRepCapTester::cTextureSet::destroy() {
  for (_sTexture*& texture : vecTexture) releaseTexture(texture);
  vecTexture.clear();
}

// ---- cRepCapTester

cRepCapTester::cRepCapTester() = default;

cRepCapTester::~cRepCapTester() { destroy(); }

_sTexture* cRepCapTester::createFromFile(const char* path) {
  cTGAImage image;
  if (path == nullptr || !image.initialize(path)) return nullptr;
  const cTGAImage::TGA_HEADER& h = image.getFileHeader();
  // The widening comes first, so the whole product is computed in 64 bits and cannot wrap. A 320 x
  // 240 image needs 307200 bytes.
  const uint64_t need = static_cast<uint64_t>(h.usWidth) * h.usHeight * 4u;
  // Only a 32-bit image whose pixel bytes fill the texture exactly: the copy never runs past
  // the texture's buffer, and no other pixel form is taken for RGBA.
  if (h.ubPixelDepth != 32 || need == 0 || image.getImageDataBuffer() == nullptr ||
      image.getImageDataBufferBytes() != need) {
    image.destroy();
    return nullptr;
  }
  _sTexture* texture = newTexture(h.usWidth, h.usHeight);
  if (texture == nullptr) {
    image.destroy();
    return nullptr;
  }
  // The pixels must be in the buffer before the unlock, and the buffer may be freed only after it.
  // Clearing the lock buffer then keeps the texture from holding a pointer to freed memory.
  if (void* buffer = texture->lockImage(nullptr, 0)) {
    std::memcpy(buffer, image.getImageDataBuffer(), static_cast<size_t>(need));
    texture->unlockImage(0);
    delete[] static_cast<unsigned char*>(buffer);
    texture->setLockBuffer(nullptr);
  }
  image.destroy();
  return texture;
}

// Can be called again, since it starts by destroying what an earlier call made; that must come
// before the course is stored, because destroy clears it. The portrait set has the sides swapped,
// 240 x 320. A caption that fails to load stays null.
void cRepCapTester::initialize(cCourse* course) {
  destroy();
  pCourse = course;
  pSetH = new cTextureSet;
  pSetH->initialize(kStillWidth, kStillHeight, "caph");
  pSetV = new cTextureSet;
  pSetV->initialize(kStillHeight, kStillWidth, "capv");
  pCaptionH = createFromFile(kLandscapeCaption);
  pCaptionV = createFromFile(kPortraitCaption);
  buildPanel();
}

// Positions are derived from one another: "open" starts at 337 - 48 = 289, "gif" at 289 - 33 =
// 256, the selector at 8 + 17 = 25 down and the view 100 below it. Moving one control moves those
// that depend on it.
void cRepCapTester::buildPanel() {
  using namespace replaypanel;
  constexpr float kWidth = 337.0f;
  pPanel = tab("screenshot", 1240.0f, 143.0f, kWidth, 455.0f);
  cNullUI* c = page(pPanel, "screenshot");
  pCapture = button(c, "capture", 8.0f, 8.0f, 64.0f, 15.0f, false);
  pOpen = button(c, "open", kWidth - 48.0f, 8.0f, 40.0f, 15.0f, false);
  pGif = button(c, "gif", pOpen->getPosition().x - 33.0f, 8.0f, 32.0f, 15.0f, true);
  pCaption = checkBox(c, "copyright", 80.0f, 13.0f, true);
  const _sSerial::_sVector2d box = pCaption->getSize();
  pCaption->setSize({box.x * kTextScaleY, box.y * kTextScaleY});
  smallText(pCaption, true);
  pSelector = new cTextureSelectorUI;
  pSelector->setPosition({8.0f, pGif->getPosition().y + 17.0f});
  pSelector->setSize({kWidth - 16.0f, 96.0f});
  c->addChild(pSelector, iUIControl::kAPPEND);
  pView = new cLayeredTextureUI;
  pView->setName("LayerdTextureUI");
  pView->setPosition({8.0f, pSelector->getPosition().y + 100.0f});
  pView->setSize({320.0f, 240.0f});
  pView->pLayer = nullptr;
  c->addChild(pView, iUIControl::kAPPEND);
}

// Keeps the ghost's pointer without owning it and copies the list, so later changes to the
// caller's vector do not reach the next capture.
void cRepCapTester::setResource(cGhostResource* ghost, std::vector<cCarModel*>& models) {
  pGhost = ghost;
  vecModels = models;
}

bool cRepCapTester::isInCapturing() const { return pCaptor != nullptr && !pCaptor->isCompleted(); }

bool cRepCapTester::draw() { return pCaptor != nullptr ? pCaptor->onDraw() : true; }

// The panel goes first, because its selector and view refer to the textures released below; its
// control pointers are nulled as they die with its tree. The captor is deleted before the sets,
// whose textures are its targets. The ghost and the models are kept.
void cRepCapTester::destroy() {
  replaypanel::release(pPanel);
  pCapture = pOpen = pGif = nullptr;
  pCaption = nullptr;
  pSelector = nullptr;
  pView = nullptr;
  delete pCaptor;
  pCaptor = nullptr;
  releaseTexture(pCaptionH);
  releaseTexture(pCaptionV);
  delete pSetH;
  pSetH = nullptr;
  delete pSetV;
  pSetV = nullptr;
  pCourse = nullptr;
}

void cRepCapTester::update(LibRepCam::cExecutor* executor) {
  if (pPanel == nullptr) return;
  const bool idle = pCaptor == nullptr || pCaptor->isCompleted();
  // A new capture has to wait until the captor is done, as capture re-initialises it and may
  // release textures that its shots draw into.
  pCapture->setEnableReactUser(executor != nullptr && executor->getCameraCount() > 0 && pGhost != nullptr && idle);
  if (pCapture->isOnReleased() && pGhost != nullptr && executor != nullptr) capture(executor);
  _sTexture* selected = pSelector->getSelectedTexture();
  pView->setTexture(selected);
  if (selected != nullptr) {
    pView->setSize({static_cast<float>(selected->width), static_cast<float>(selected->height)});
    if (pCaption->isChecked()) {
      // Judged by the texture's own shape: a 240 x 320 still gets the portrait caption, a square
      // one the landscape caption.
      pView->pLayer = selected->width < selected->height ? pCaptionV : pCaptionH;
    } else {
      pView->pLayer = nullptr;
    }
    if (pOpen->isOnReleased()) {
      const std::string name = openFileName(selected->name.getText());
      if (!name.empty()) {
        // The mode "wb" creates the file or empties one that already has this name; nothing is
        // written to it.
        if (std::FILE* file = std::fopen(name.c_str(), "wb")) std::fclose(file);
      }
    }
    pGif->setEnableReactUser(true);
    if (pGif->isOnReleased()) writeGif(selected);
  } else {
    pView->pLayer = nullptr;
    pGif->setEnableReactUser(false);
  }
  // Comes last, so shots queued above get their first update in the same call.
  if (pCaptor != nullptr) pCaptor->onUpdate();
}

// Works in two passes: the first counts the stills per orientation so that the sets can be sized,
// the second poses a camera for each and queues it. The caller guarantees a ghost and an executor.
void cRepCapTester::capture(LibRepCam::cExecutor* executor) {
  if (pCaptor == nullptr) pCaptor = new cSSCaptor;
  pCaptor->initialize(pCourse, vecModels, pGhost, kStillWidth, kStillHeight);
  const uint32_t count = executor->getCameraCount();
  if (count == 0) return;
  uint32_t H = 0;
  uint32_t V = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const cCam* camera = executor->getCamera(i);
    if (camera == nullptr) continue;
    (isPortrait(camera) ? V : H) += 1;
  }
  // The old counts are kept because the order matters: surplus textures leave the selector before
  // setTextureNumber releases them, and new ones join it only once they exist. With 3 landscape
  // stills before and 5 now, only textures 3 and 4 are added.
  const uint32_t h0 = pSetH->getTextureNumber();
  const uint32_t v0 = pSetV->getTextureNumber();
  for (uint32_t i = H; i < h0; ++i) pSelector->removeTexture(pSetH->getTexture(i));
  for (uint32_t i = V; i < v0; ++i) pSelector->removeTexture(pSetV->getTexture(i));
  pSetH->setTextureNumber(H);
  pSetV->setTextureNumber(V);
  for (uint32_t i = h0; i < H; ++i) pSelector->addTexture(pSetH->getTexture(i));
  for (uint32_t i = v0; i < V; ++i) pSelector->addTexture(pSetV->getTexture(i));
  const long followed = pGhost->slPlayerIndex;
  uint32_t nextH = 0;
  uint32_t nextV = 0;
  ulQueued = 0;
  const _sTexture* frame = pCaptor->getTexture();
  // Follows the captor's own texture, with 320 / 240 as the fallback, and serves landscape and
  // portrait shots alike.
  const float aspect = frame != nullptr && frame->height != 0
                           ? static_cast<float>(frame->width) / static_cast<float>(frame->height)
                           : static_cast<float>(kStillWidth) / static_cast<float>(kStillHeight);
  for (uint32_t i = 0; i < count; ++i) {
    cCam* camera = executor->getCamera(i);
    if (camera == nullptr) continue;
    const unsigned long raceTime = pCaptor->getRaceTime(followed, camera->_fBegin);
    cCarState state;
    state.init();
    pGhost->get(followed, static_cast<long>(raceTime), &state);
    // The keys lie at parameters 0 to 1: the still is taken at the camera's first key.
    camera->update(state.position, 0.0f);
    const LibRepCam::sFrame* f = camera->_pCurrentFrame;
    // Skipping here uses up no slot: later stills move up, and a texture at the end of the set
    // gets no shot.
    if (f == nullptr) continue;
    _sCamera scene;
    scene.vPosition = f->v3Pos;
    scene.vInterest = f->v3Target;
    scene.vDirection = {f->v3Target.x - f->v3Pos.x, f->v3Target.y - f->v3Pos.y, f->v3Target.z - f->v3Pos.z};
    // The frame's up value is a point, like its target, so the position is subtracted to get a
    // direction.
    const _sSerial::_sVector3d up{f->v3Up.x - f->v3Pos.x, f->v3Up.y - f->v3Pos.y, f->v3Up.z - f->v3Pos.z};
    // This is the squared length, so the limit of 0.001 stands for a length of about 0.032. An up
    // vector of (0, 2, 0) gives 4, a factor of 0.5 and the unit vector (0, 1, 0); a shorter one
    // than the limit falls back to the Y axis, which avoids a division by almost zero.
    const float upLength = up.x * up.x + up.y * up.y + up.z * up.z;
    if (upLength > 0.001f) {
      const float inv = 1.0f / std::sqrt(upLength);
      scene.vUp = {up.x * inv, up.y * inv, up.z * inv};
    } else {
      scene.vUp = {0.0f, 1.0f, 0.0f};
    }
    scene.setLookAt();
    // The frame's near distance counts only with the flag set and above 0.1: 0.5 is taken, 0.05
    // leaves 0.1.
    float nearClip = 0.1f;
    if ((camera->_ulFlags & cCam::kFLAG_FIX_NEAR) != 0 && f->fNear > 0.1f) nearClip = f->fNear;
    scene.setPerspective(f->fFovY, aspect, nearClip, 10000.0f);
    const bool portrait = isPortrait(camera);
    cTextureSet* set = portrait ? pSetV : pSetH;
    uint32_t& next = portrait ? nextV : nextH;
    // getTexture does no range check, so this keeps the index inside the set.
    if (next >= set->getTextureNumber()) continue;
    _sTexture* target = set->getTexture(next++);
    if (target == nullptr) continue;
    // Replaces the numbered name with the camera's, which is the name "open" later builds its file
    // name from.
    target->name.set(camera->_name.getText());
    if (pCaptor->captureScene(&scene, raceTime, target)) ++ulQueued;
  }
}

// Blocks the calling thread, sleeping 1 ms between polls, until the compressor has finished, so
// the texture cannot be released meanwhile. The output is reached through the compressor and must
// be written before that is destroyed. If begin fails, no file is touched.
void cRepCapTester::writeGif(_sTexture* texture) {
  auto* compressor = new cSSCompressor;
  compressor->initialize(texture);
  if (compressor->begin()) {
    while (!compressor->isCompleted()) usleep(kPollMicroseconds);
    const cGIFImage* gif = compressor->getGIF();
    if (gif != nullptr && gif->getOutput() != nullptr && gif->getOutputBytes() > 0) {
      if (std::FILE* file = std::fopen(kGifName, "wb")) {
        std::fwrite(gif->getOutput(), 1, gif->getOutputBytes(), file);
        std::fclose(file);
      }
    }
  }
  compressor->destroy();
  delete compressor;
}

// Refuses both kinds of slash on any platform. Dots are refused only as the whole name, so "a..b"
// passes.
bool cRepCapTester::isPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

// The extension is looked for anywhere in the name: "cam1" becomes "cam1.dds", while
// "cam1.dds.bak" stays as it is.
std::string cRepCapTester::openFileName(const std::string& stillName) {
  if (!isPlainFileName(stillName)) return {};
  return stillName.find(".dds") != std::string::npos ? stillName : stillName + ".dds";
}
