// The luminance bake: a private clone of the course's model drawn from above each road vertex
// into a 16 x 16 target.
#include <algorithm>
#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_camera.h"
#include "game/course/LuminanceMesh.h"
#include "game/course/RoadCollision.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/CourseObject.h"
#include "game/renderer/FrameBuffer.h"
#include "game/renderer/RenderPass.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceStorage.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShadowCourseObject.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "kormelin/ClassObject.h"

using _sSerial::_sSceneDatabase;

namespace {

// Every reference inside the clone points at the clone's own object of the same full name, so
// the clone shares nothing drawable with the course's database.
void rebind(_sSceneDatabase* clone) {
  // The passes run from the leaves up: textures, the states that use them, the shapes that use the
  // states, then the bones that use the shape headers.
  for (int32_t i = 0; i < clone->texture._size; ++i) {
    if (clone->texture[i] != nullptr) clone->texture[i]->initialize();
  }
  for (int32_t i = 0; i < clone->state._size; ++i) {
    _sSerial::_sState* state = clone->state[i];
    if (state == nullptr) continue;
    for (int32_t t = 0; t < state->texture._size; ++t) {
      _sSerial::_sTexture* texture = state->texture[t];
      if (texture == nullptr) continue;
      // Where the clone holds no object of that name, the reference stays as it was; the shape and
      // bone passes below do the same.
      if (_sSerial::_sTexture* own = clone->getTextureByFullName(texture->getFullName())) state->texture.set(t, own);
    }
  }
  for (int32_t i = 0; i < clone->shapeHeader._size; ++i) {
    _sSerial::_sShapeHeader* header = clone->shapeHeader[i];
    if (header == nullptr) continue;
    for (int32_t k = 0; k < header->getShapeNumber(); ++k) {
      _sSerial::_sShape* shape = header->shape[k];
      if (shape == nullptr || shape->state == nullptr) continue;
      if (_sSerial::_sState* own = clone->getStateByFullName(shape->state->getFullName())) shape->state = own;
    }
    // A copy's run-time tables (its shape counts per fill type) are not copied: made again.
    header->initialize();
  }
  for (int32_t i = 0; i < clone->skeleton._size; ++i) {
    _sSerial::_sSkeleton* skeleton = clone->skeleton[i];
    if (skeleton == nullptr) continue;
    for (int32_t b = 0; b < skeleton->getBoneNumber(); ++b) {
      _sSerial::_sBone* bone = skeleton->getBone(b);
      if (bone == nullptr || bone->shapeHeader == nullptr) continue;
      if (_sSerial::_sShapeHeader* own = clone->getShapeHeaderByFullName(bone->shapeHeader->getFullName())) {
        bone->shapeHeader = own;
      }
    }
  }
}

}  // namespace

// Read only in initialize(): when true no buffer is made ahead, ulAhead stays 1 and update() draws
// one vertex and reads it back in the same call.
bool cLuminanceMesh::cBaker::sbSerialReadback = false;

cLuminanceMesh::cBaker::~cBaker() { destroy(); }

// Runs from the destructor, at the start of initialize() and when the first frame buffer cannot be
// made, so it must cope with a baker that is empty or half built. The averages in vVertex are
// kept; only initialize() clears them.
void cLuminanceMesh::cBaker::destroy() {
  cRenderer* renderer = cRenderer::getInstance();
  if (pFrameBuffer != nullptr) {
    // The debugger was given this texture by pointer, so it has to let go of it before the frame
    // buffer is deleted below.
    if (iRendererDebugger* debugger = cRenderer::getDebugger()) debugger->removeTexture(pFrameBuffer->getColorTexture());
  }
  // The pass has the camera and the frame buffer attached, so it ends before either of them is
  // deleted.
  if (pRenderPass != nullptr) {
    pRenderPass->terminate();
    delete pRenderPass;
    pRenderPass = nullptr;
  }
  delete pCamera;
  pCamera = nullptr;
  delete pFrameBuffer;
  pFrameBuffer = nullptr;
  for (cFrameBuffer* buffer : vpAheadBuffer) delete buffer;
  vpAheadBuffer.clear();
  ulRendered = 0;
  // The course object was loaded from the cloned database and must go before it.
  if (pCourseObject != nullptr) {
    pCourseObject->destroy();
    delete pCourseObject;
    pCourseObject = nullptr;
  }
  if (pSceneDatabase != nullptr) {
    // The renderer may already be gone here, in which case there is no manager to detach from;
    // otherwise the drivers come off while the database still exists.
    if (renderer != nullptr && renderer->getShaderDriverManager() != nullptr) {
      renderer->getShaderDriverManager()->detachShaderDriver(pSceneDatabase);
    }
    pSceneDatabase->unlink();
    pSceneDatabase = nullptr;
  }
  pRoad = nullptr;
  pPixel.reset();
  ulPixelNumber = 0;
}

// Makes everything update() needs and draws nothing yet. The road is kept as a pointer, not
// copied, so it must outlive the bake. After a false return pRoad is null, so isCompleted() says
// true and update() does nothing.
bool cLuminanceMesh::cBaker::initialize(COURSE_TIME time, COURSE_WEATHER weather, const cCourseData* record,
                                        const _cRoadCollision* road, cResourceStorage* storage) {
  destroy();
  vVertex.clear();
  cRenderer* renderer = cRenderer::getInstance();
  if (record == nullptr || road == nullptr || storage == nullptr || renderer == nullptr) return false;
  const std::string name = coursecondition::resourceName(coursecondition::environmentFile(record, time, weather, 0));
  _sSceneDatabase* source = storage->getSceneDatabase(name.c_str());
  if (source == nullptr) return false;
  kormelin::Object* made = kormelin::ClassObject::clone(source, true);
  pSceneDatabase = _sSceneDatabase::dynamicCast(made);
  if (pSceneDatabase == nullptr) {
    // The copy exists but is not a scene database: it is given up here, as pSceneDatabase is null
    // and destroy() could not reach it.
    if (made != nullptr) made->unlink();
    return false;
  }
  pRoad = road;
  const auto type = static_cast<cCourseObject::COURSE_TYPE>(record->slCourseType);
  if (time == kCOURSE_TIME_DAY) {
    pCourseObject = new cShadowCourseObject(type);
  } else {
    pCourseObject = new cCourseObject(type);
    // At night the road is lit by what it reflects: every state but the road shadow drawn plain.
    for (int32_t i = 0; i < pSceneDatabase->state._size; ++i) {
      _sSerial::_sState* state = pSceneDatabase->state[i];
      if (state == nullptr || std::strcmp(state->shaderName.getText(), "roadShadow") == 0) continue;
      // Done before rebind() and before the drivers are attached: with the texture array empty,
      // rebind() has no texture of this state to look up.
      state->shaderName.set("roadRefV");
      state->texture.setArraySize(0);
    }
  }
  // Must precede the driver attachment and load(), so that both work on the clone's own states and
  // shapes.
  rebind(pSceneDatabase);
  if (cShaderDriverManager* manager = renderer->getShaderDriverManager()) {
    manager->attachShaderDriver(pSceneDatabase, nullptr);
  }
  pCourseObject->load(pSceneDatabase, nullptr);
  pCourseObject->setDrawMode(cCourseObject::kDRAW_MODE_NO_SIGN);
  pCourseObject->bCulling = true;

  pFrameBuffer = new cFrameBuffer();
  if (!pFrameBuffer->initialize(kSIZE, kSIZE, _sScene::kTEXTUREFORMAT_RGBA8, 24, 8, nullptr, nullptr, false, false)) {
    destroy();
    return false;
  }
  // The slots drawn ahead, as many as can be made.
  ulAhead = 1;
  // ulAhead counts pFrameBuffer as slot 0, so vpAheadBuffer ends with ulAhead - 1 entries. A
  // buffer that fails is freed by its unique_ptr and only shortens the batches; the bake still
  // works with one slot.
  while (!sbSerialReadback && ulAhead < kAHEAD) {
    auto buffer = std::make_unique<cFrameBuffer>();
    if (!buffer->initialize(kSIZE, kSIZE, _sScene::kTEXTUREFORMAT_RGBA8, 24, 8, nullptr, nullptr, false, false)) break;
    vpAheadBuffer.push_back(buffer.release());
    ++ulAhead;
  }
  pCamera = new _sCamera();
  pCamera->vPosition = {0.0f, 1.0f, 0.0f};
  pCamera->vInterest = {0.0f, 0.0f, 0.0f};
  pCamera->vUp = {0.0f, 0.0f, 1.0f};
  pCamera->vDirection = {0.0f, -1.0f, 0.0f};
  pCamera->setLookAt();
  // The angle is pi/6, 30 degrees. The road vertex lies 1 unit below the camera, inside the 0.1 to
  // 100 depth range; what hangs less than 0.1 below the camera is cut away.
  pCamera->setPerspective(0.5235988f, 1.0f, 0.1f, 100.0f);
  pRenderPass = new cRenderPass();
  pRenderPass->createPacketList(4096);
  pRenderPass->initialize(0);  // the lowest free slot
  pRenderPass->attachFrameBuffer(pFrameBuffer);
  pRenderPass->attachCamera(pCamera);
  const _sSerial::_sColor8 black = {0xFF000000u};
  pRenderPass->setViewportClearMode(true, true, black);
  pRenderPass->setBackgroundColor(black);
  const _sScreenCoord viewport = {0, 0, int32_t(kSIZE), int32_t(kSIZE), int32_t(kSIZE), int32_t(kSIZE)};
  pRenderPass->setViewport(&viewport);
  // The index is known only after the pass has taken its slot in initialize(0) above.
  pCourseObject->ulSceneManagerID = pRenderPass->getIndex();

  // 16 x 16 gives 256 pixels, one 32-bit word for each RGBA8 pixel.
  ulPixelNumber = kSIZE * kSIZE;
  pPixel = std::make_unique<uint32_t[]>(ulPixelNumber);
  vVertex.reserve(road->count(_cRoadCollision::kTABLE_VERTEX));
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    if (_sSerial::_sTexture* colour = pFrameBuffer->getColorTexture()) {
      colour->setName("baking result");
      debugger->addTexture(colour);
    }
  }
  return true;
}

// The size of vVertex is the progress counter. No road counts as completed, so a caller looping
// until completion stops after a failed initialize().
bool cLuminanceMesh::cBaker::isCompleted() const {
  return pRoad == nullptr || vVertex.size() >= pRoad->count(_cRoadCollision::kTABLE_VERTEX);
}

// Slot 0 is pFrameBuffer and slot k is vpAheadBuffer[k - 1]; a slot past the last buffer gives
// null.
cFrameBuffer* cLuminanceMesh::cBaker::target(uint32_t slot) const {
  if (slot == 0) return pFrameBuffer;
  return slot <= vpAheadBuffer.size() ? vpAheadBuffer[slot - 1] : nullptr;
}

// Adds one average per call, in vertex order. With ulAhead 4 and 10 vertices, the call for vertex
// 0 draws 0 to 3, the next three only read, the call for 4 draws 4 to 7, and the call for 8 draws
// 8 and 9, leaving ulRendered at 10.
void cLuminanceMesh::cBaker::update() {
  if (pRoad == nullptr || isCompleted() || pRenderPass == nullptr) return;
  const uint32_t i = static_cast<uint32_t>(vVertex.size());
  if (ulRendered == i) {
    // Nothing drawn waits for its read-back: the next vertices are drawn, each into its slot.
    const uint32_t count = static_cast<uint32_t>(pRoad->count(_cRoadCollision::kTABLE_VERTEX));
    for (uint32_t k = i; k < count && k < i + ulAhead; ++k) render(k);
    ulRendered = std::min(count, i + ulAhead);
  }
  // Batches start at multiples of ulAhead, so vertex i sits in slot i % ulAhead: with 4 slots,
  // vertex 6 is read from slot 2. The whole batch is read before the next one draws over it.
  vVertex.push_back({readAverage(i % ulAhead)});
}

void cLuminanceMesh::cBaker::aim(uint32_t i) {
  float v[3];
  // A vertex record begins with its position as three floats; copying the bytes asks nothing of
  // the record's alignment.
  std::memcpy(v, pRoad->record(_cRoadCollision::kTABLE_VERTEX, i), sizeof v);
  pCamera->vPosition = {v[0], v[1] + 1.0f, v[2]};
  pCamera->vInterest = {v[0], v[1], v[2]};
  // The view runs straight down y, so the up vector has to lie across it; z also gives all
  // vertices the same orientation.
  pCamera->vUp = {0.0f, 0.0f, 1.0f};
  pCamera->vDirection = {0.0f, -1.0f, 0.0f};
  pCamera->setLookAt();
}
