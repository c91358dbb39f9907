// seqCharacterViewer: creation, the frame's input, the facial animation, placement, focus and
// near clip, the snapshot commands, the drawing and the exit; the character list.
#include "game/devviewers/SeqCharacterViewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "animation/AnimDatabase.h"
#include "animation/Animation.h"
#include "animation/SceneObject.h"
#include "engine/node/zirn_scene_node.h"
#include "engine/node/zirn_tree.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Fix.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/app/Timer.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/ViewerCamera.h"
#include "game/character/RivalScene.h"
#include "game/character/RivalSceneDB.h"
#include "game/devtests/DevCamera.h"
#include "game/devtools/ShaderConfigEditor.h"
#include "game/devtools/SimpleCourseViewer.h"
#include "game/input/Ui.h"
#include "game/renderer/EdgeShader.h"
#include "game/renderer/ZorletaShader.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/util/CommandQueue.h"
#include "game/util/FileUtil.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"

// Runs a sequence in which the developer fills up to five slots with characters picked from a list
// and watches them in a course scene. onCreate builds the cameras, course, rival scene, panel,
// list and command queue, and onExit takes them down again. onTick turns key presses into
// selection and slot changes; onUpdate animates faces, moves the target character, drives the
// cameras and paces the frame; onDraw draws the result. The slot array is the shared state, and
// getTarget picks the slot that the keys act on. While the command queue holds entries, onTick
// does nothing and onUpdate spends one command per call, which freezes the characters during a
// snapshot pair.
const uint32_t seqCharacterViewer::aulFowardingTable[kForwardingSteps] = {1, 1, 1, 1, 1, 1, 1, 0, 0, 0,
                                                                          0, 0, 0, 0, 0, 0, 0};
const char seqCharacterViewer::kCharacterData[] = "./data/CHARACTER/CHARACTER_DATA.ini";
const char seqCharacterViewer::kEdgeTransparency[] = "./data/CHARACTER/EdgeTransparency.dat";
const char seqCharacterViewer::kTestMotionFormat[] = "./data/TEST/RIVAL_SCENE_%s.plu";

namespace {

// 40 degrees in radians: 40 * pi / 180 = 0.6981317.
constexpr float kFov40 = 0.6981317f;
constexpr unsigned long kKeyV = 'V', kKeyF = 'F', kKeyC = 'C', kKeyE = 'E', kKeyM = 'M';
constexpr unsigned long kKeyA = 'A', kKeyD = 'D', kKeyW = 'W', kKeyS = 'S';
// Radians per update while the key is held, about 11.5 degrees. The three steps are per update and
// not per second, so the real speed follows the pacing in onUpdate.
constexpr float kTurnStep = 0.2f;
constexpr float kLiftStep = 0.02f;
constexpr float kMoveStep = 0.1f;

// Returns the newly pressed buttons as a bit mask, or 0 when no cUi instance exists, so callers
// can test bits without a null check.
uint32_t uiPressed() {
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  return ui != nullptr ? ui->ulTrg : 0u;
}

// Gives null when there is no renderer, no driver manager, or when the driver of that name is not
// a Driver; dynamic_cast turns a type mismatch into null as well.
template <class Driver>
Driver* driverByName(const char* name) {
  const cRenderer* renderer = cRenderer::getInstance();
  const cShaderDriverManager* drivers = renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
  return drivers != nullptr ? dynamic_cast<Driver*>(drivers->getShaderDriverByName(name)) : nullptr;
}

// The translation sits in the fourth column of the 3x4 matrix, the same cells that place() and the
// movement keys write.
_sSerial::_sVector3d translation(const _sSerial::_sMatrix34& m) { return {m.m[0][3], m.m[1][3], m.m[2][3]}; }

// The first node (in node-id order) that carries a bounding sphere; null without one.
const _sSceneNode* firstSphereNode(const _sTree* tree) {
  if (tree == nullptr) return nullptr;
  // Ids run from 0 to ulNextNodeID - 1 and may have gaps, hence the null test. The kSCENE_NODE bit
  // must be checked before the static_cast, as other node kinds are not _sSceneNode.
  for (uint32_t id = 0; id < tree->ulNextNodeID; ++id) {
    const _sNode* node = tree->getNode(id);
    if (node != nullptr && (node->ulType & _sNode::kSCENE_NODE) != 0) return static_cast<const _sSceneNode*>(node);
  }
  return nullptr;
}

}  // namespace

// ---- The character list ----

cRivalCharacterSelector::~cRivalCharacterSelector() { clear(); }

// Must run again after items are added, because onTick tests only the keys in this set. Empty
// names are skipped, as they have no first character to read.
void cRivalCharacterSelector::rebuildInitials() {
  setInitial.clear();
  for (const tItem& item : vecItem) {
    if (!item.strTitle.empty()) setInitial.insert(item.strTitle[0]);
  }
}

// Moves at least once before testing. With four items, going back from 0 gives 3 and going forward
// from 3 gives 0. With the cursor on a valid row, the comparison with the start ends the loop when
// every item is disabled.
void cRivalCharacterSelector::step(int32_t direction) {
  const int32_t n = getSize();
  if (n == 0) return;
  const int32_t start = slCursor;
  do {
    slCursor = direction < 0 ? (slCursor <= 0 ? n - 1 : slCursor - 1) : (slCursor >= n - 1 ? 0 : slCursor + 1);
  } while (!isEnable(slCursor) && slCursor != start);
}

// Tries the rows after the cursor first and the current row last: with five items and the cursor
// at 3 the order is 4, 0, 1, 2, 3. Repeated presses therefore cycle through names sharing an
// initial, and a sole match returns true with the cursor unmoved. An empty list skips the loop, so
// the modulo never sees n = 0.
bool cRivalCharacterSelector::jumpTo(char initial) {
  const int32_t n = getSize();
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t i = (slCursor + k) % n;
    if (isEnable(i) && !vecItem[static_cast<size_t>(i)].strTitle.empty() && vecItem[static_cast<size_t>(i)].strTitle[0] == initial) {
      slCursor = i;
      return true;
    }
  }
  return false;
}

int32_t cRivalCharacterSelector::putList(long column, long row, const char* title, bool focus) const {
  const int32_t n = getSize();
  if (n == 0) return 0;
  // Bits 8 and 9 of the game time are both clear for 256 of every 1024 counts, so the focused row
  // is hidden for a quarter of each cycle.
  const int32_t blink = cTimer::getGameTime() & 0x300;
  int32_t x0 = 0, y0 = 0;
  _sFix::getPosition(&x0, &y0);
  const int32_t x = 8 * static_cast<int32_t>(column) + x0;
  // Columns are 8 pixels and rows 16, and a title moves the list down two rows. The call in
  // onDraw, column 3 and row 1 with a title, starts at x0 + 24, y0 + 48.
  int32_t y = 16 * (static_cast<int32_t>(row) + (title != nullptr ? 2 : 0)) + y0;
  for (int32_t i = 0; i < n; ++i) {
    const tItem& item = vecItem[static_cast<size_t>(i)];
    const _sFix::FIX_COLOR_TYPE colour = item.bEnable ? _sFix::kFIX_COLOR_WHITE : _sFix::kFIX_COLOR_RED;
    if (i != slCursor) {
      // The 8-pixel shift leaves one column for the '>' that the cursor row prints, so the names
      // line up.
      _sFix::put2(x + 8, y, colour, "%s", item.strTitle.c_str());
    } else if (!(focus && blink == 0)) {
      _sFix::put2(x, y, colour, ">%s", item.strTitle.c_str());
    }
    y += 14;
  }
  return n;
}

// ---- Life ----

seqCharacterViewer::~seqCharacterViewer() = default;

// The order matters: the course is loaded before its base position is used as the cameras'
// interest, and the panel is built before setApplicationValueToControl fills its controls. The
// renderer, the camera channel and the character database may each be absent, and the steps that
// need them are then skipped.
void seqCharacterViewer::onCreate(void*) {
  // 1.
  ulLastFrameTime = _sSystem::getTime();
  pCharacterShader = driverByName<cZorletaShader>("zorleta");
  pEdgeShader = driverByName<cEdgeShader>("edge");
  v3PrevBase = {0.0f, 0.0f, 0.0f};
  for (sSlot& s : aSlot) s = sSlot{};
  bShowCourse = true;
  // 2.
  cCameraChannel* channel = devcamera::current();
  auto setUp = [](cViewerCamera* c) {
    c->fFovY = kFov40;
    c->fNear = kNearClip;
    c->fFar = 100000.0f;
    // The lens fields are written directly, so this flag has to be raised for the projection to be
    // rebuilt from them.
    c->bUpdateProjection = true;
    c->setMinLength(0.12f);
    c->setMoveScale(0.015f);
    c->setRollScale(0.00375f);
  };
  auto* orbit = new cOrbitCamera;
  setUp(orbit);
  auto* viewer = new cViewerCamera;
  setUp(viewer);
  if (channel != nullptr) {
    slOrbitCamera = channel->addCamera(orbit);
    slViewerCamera = channel->addCamera(viewer);
    if (slViewerCamera >= 0) channel->setActive(slViewerCamera);
  } else {
    // With no channel to take the cameras they are deleted here, and both handles keep their
    // initial value of -1.
    delete orbit;
    delete viewer;
  }
  // 3.
  pCourseViewer = new cSimpleCourseViewer;
  pCourseViewer->initialize(true);
  // 4.
  pRivalScene = new cRivalScene;
  pRivalScene->initialize(kCharacterData);
  pRivalScene->deserializeEdgeTransparency(kEdgeTransparency);
  // 5.
  initializeUI();
  // 6.
  pCourseViewer->loadCourse(cSimpleCourseViewer::kTestScene, static_cast<COURSE_DIRECTION_INDEX>(0),
                            static_cast<COURSE_WEATHER>(0), static_cast<COURSE_TIME>(0));
  // 7.
  setApplicationValueToControl();
  cRenderer* renderer = cRenderer::getInstance();
  // 8.
  if (renderer != nullptr) renderer->setLightDirection(cRenderer::kLIGHT_3, renderer->getLightDirection(cRenderer::kLIGHT_0));
  // 9.
  if (channel != nullptr) {
    // Both cameras start out looking at the course's base position, the point that place() also
    // uses for new characters.
    for (int32_t h : {slOrbitCamera, slViewerCamera}) {
      if (cCamera* c = channel->getCamera(h)) c->v3Interest = pCourseViewer->getBasePosition();
    }
  }
  // 10.
  if (renderer != nullptr) {
    renderer->setEnableDrawCarSpecularMap(false);
    renderer->setEnableProjLight(0, false);
    renderer->setEnableProjLight(1, false);
    renderer->bDrawBackMirror = false;
    renderer->bEnableDOF = false;
    renderer->setTone(1.0f, 1.0f, 1.0f);
  }
  // 11.
  pSelector = new cRivalCharacterSelector;
  if (const cRivalSceneDB* db = cRivalSceneDB::getInstance()) {
    for (uint32_t i = 0; i < db->getInfoNumber(); ++i) {
      const cRivalSceneDB::sResourceInfo* info = db->getInfo(i);
      // A character without an entity is still listed, but disabled: it is drawn red, and step()
      // and jumpTo() pass over it.
      pSelector->addItem(info->name.c_str(), nullptr, !info->entity.empty());
    }
  }
  pSelector->setFirstEnabledCursor();
  pSelector->rebuildInitials();
  // 12.
  pCommandQueue = new cCommandQueue;
  // The room of 64 has to stay at nine or more, or postSnapshotPair could never post its batch.
  pCommandQueue->initialize(kCommandRoom);
}

// Pointers are cleared after deletion, and the slots are emptied while the rival scene still
// exists. The last steps undo changes to the renderer, the camera channel and the 2D scene
// manager, which this sequence does not own.
void seqCharacterViewer::onExit(void*) {
  if (pCommandQueue != nullptr) {
    pCommandQueue->destroy();
    delete pCommandQueue;
    pCommandQueue = nullptr;
  }
  delete pSelector;
  pSelector = nullptr;
  if (pCourseViewer != nullptr) {
    pCourseViewer->destroy();
    delete pCourseViewer;
    pCourseViewer = nullptr;
  }
  // Has to come before the rival scene is destroyed: release() hands each character back to that
  // scene, which owns it.
  for (int32_t k = 0; k < kSlots; ++k) release(k);
  if (pRivalScene != nullptr) {
    pRivalScene->destroy();
    delete pRivalScene;
    pRivalScene = nullptr;
  }
  if (pEditor != nullptr) {
    pEditor->destroy();
    delete pEditor;
    pEditor = nullptr;
  }
  if (pTab != nullptr) {
    if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
      // The tab is detached from the debugger's top control before it is deleted, so that the
      // parent does not keep a pointer to a dead child.
      if (iUIControl* top = debugger->getTopUI()) top->removeChild(pTab);
    }
    delete pTab;
    pTab = nullptr;
  }
  cCameraChannel* channel = devcamera::current();
  devcamera::remove(channel, slOrbitCamera);
  devcamera::remove(channel, slViewerCamera);
  if (cRenderer* renderer = cRenderer::getInstance()) {
    renderer->setScreenMargin({0.0f, 0.0f});
    renderer->setScreenOffset({0.0f, 0.0f});
  }
  applyTrimmingLine(false);
}

// Clears only the character pointer; turn, face and motion fields stay until decide() resets the
// slot. Calling it on an empty slot changes nothing.
void seqCharacterViewer::release(int32_t k) {
  sSlot& slot = aSlot[k];
  if (slot.pCharacter != nullptr && pRivalScene != nullptr) pRivalScene->releaseRivalObject(slot.pCharacter);
  slot.pCharacter = nullptr;
}

// The result is in 0 to kSlots - 1 in every case, so callers index aSlot without a check. A
// missing radio, a selection past the last item or a parameter that is too large all give slot 0.
// The slot comes from the item's parameter, while the label updates address the item by k, so item
// k has to carry parameter k.
int32_t seqCharacterViewer::getTarget() const {
  if (pTarget == nullptr || pTarget->getSelectedItemIndex() >= pTarget->getItemNumber()) return 0;
  cRadioButtonUI::sItem item;
  pTarget->getItem(pTarget->getSelectedItemIndex(), item);
  return item.ulParam < static_cast<uint32_t>(kSlots) ? static_cast<int32_t>(item.ulParam) : 0;
}

// ---- Tick ----

void seqCharacterViewer::place(cRivalObject* character) const {
  _sTree* tree = character != nullptr ? character->getTree() : nullptr;
  if (tree == nullptr || pCourseViewer == nullptr) return;
  const _sSerial::_sVector3d base = pCourseViewer->getBasePosition();
  // Fallback when the tree has no usable reference node: one unit above the base position.
  _sSerial::_sVector3d at = {base.x, base.y + 1.0f, base.z};
  const _sNode* reference = tree->getNodeByName("groot");
  if (reference == nullptr) reference = tree->pRoot;
  if (reference != nullptr && (reference->ulType & _sNode::kSCENE_NODE) != 0) {
    const _sSerial::_sVector3d local = translation(static_cast<const _sSceneNode*>(reference)->mtxLocal);
    // Subtracting the node's local offset brings that node to the base position, plus a lift of
    // 0.03. With base (10, 2, 5) and local (0, 0.9, 0) the tree goes to (10, 1.13, 5).
    at = {base.x - local.x, base.y - local.y + 0.03f, base.z - local.z};
  }
  // Starting from the unit matrix drops any rotation, which agrees with the fTurn of 0 that
  // decide() gives the new slot.
  tree->mtxBase = _sSerial::_sMatrix34::unit;
  tree->mtxBase.m[0][3] = at.x;
  tree->mtxBase.m[1][3] = at.y;
  tree->mtxBase.m[2][3] = at.z;
}

// Needs slot.pCharacter to be set. The two motion flags are raised only after every step has
// succeeded, so a character without a test motion stays unaffected by the M key.
void seqCharacterViewer::bindTestMotion(sSlot& slot) {
  char path[512];
  std::snprintf(path, sizeof path, kTestMotionFormat, slot.pCharacter->getName());
  // Opened only to learn whether the file exists, since a character may have no test motion; it is
  // closed again before the animation library loads the path.
  FILE* fp = cFileUtil::fopen(path, "rb");
  if (fp == nullptr) return;
  std::fclose(fp);
  pelu::AnimDatabase* motion = pelu::AnimDatabase::createFromFile(path, 0);
  pelu::SceneObject* object = slot.pCharacter->getSceneObject();
  if (motion == nullptr || object == nullptr) return;
  // The returned id is the key under which the started animation is found in the scene object's
  // map; 0 is treated as failure.
  const unsigned long id = object->addResource(motion, 0, true, false);
  if (id == 0 || object->_pId2AnimationMap == nullptr) return;
  const auto found = object->_pId2AnimationMap->find(static_cast<uint32_t>(id));
  if (found == object->_pId2AnimationMap->end() || found->second == nullptr) return;
  found->second->start(pelu::Animation::kPLAY_MODE_KEEP, found->second->_currentFrame);
  slot.bMotionOn = true;
  slot.bMotionAvailable = true;
}

void seqCharacterViewer::decide(int32_t k) {
  sSlot& slot = aSlot[k];
  // The old character goes first, even if the new one then cannot be made. On failure the slot
  // ends up empty and its radio label reads "null".
  release(k);
  const tSelector<const char>::tItem* item = pSelector != nullptr ? pSelector->getItem(pSelector->getCursor()) : nullptr;
  cRivalObject* character = nullptr;
  if (item != nullptr && pRivalScene != nullptr) character = pRivalScene->createRivalObject(item->strTitle.c_str(), true);
  if (character == nullptr) {
    // An empty character database, or a character the scene cannot make: the slot stays empty.
    std::fprintf(stderr, "ERROR: no character %s for slot %d\n", item != nullptr ? item->strTitle.c_str() : "(none)", k);
    if (pTarget != nullptr && static_cast<uint32_t>(k) < pTarget->getItemNumber()) {
      cRadioButtonUI::sItem text;
      pTarget->getItem(static_cast<unsigned long>(k), text);
      text.strText = "null";
      pTarget->setItem(static_cast<unsigned long>(k), text);
    }
    return;
  }
  place(character);
  // Resets turn, face and motion left by the previous character. It must precede the assignments
  // below and bindTestMotion(), whose flags it would otherwise erase.
  slot = sSlot{};
  // animateFace divides by this length, so it must be nonzero before the slot holds a character; a
  // default slot has 0.
  slot.ulFacialLength = 5;
  slot.ulFacialTo = 1;
  slot.pCharacter = character;
  bindTestMotion(slot);
  refreshSlotControls(k);
}

void seqCharacterViewer::refreshSlotControls(int32_t k) {
  updateHandRadioButton();
  updateEyeRadioButton();
  updateExpressionUI();
  updateMotionUI();
  updateTargetUI();
  const sSlot& slot = aSlot[k];
  if (pTarget != nullptr && static_cast<uint32_t>(k) < pTarget->getItemNumber()) {
    cRadioButtonUI::sItem text;
    // Reading the item, changing its text and writing it back keeps the other fields, among them
    // the parameter that getTarget() reads.
    pTarget->getItem(static_cast<unsigned long>(k), text);
    text.strText = slot.pCharacter != nullptr ? slot.pCharacter->getName() : "null";
    pTarget->setItem(static_cast<unsigned long>(k), text);
  }
  if (slot.pCharacter != nullptr) {
    // The boxes are set from the character, so they show its real draw settings and not those of
    // the slot's previous occupant.
    if (pShowEntity != nullptr) pShowEntity->setCheck(slot.pCharacter->isEnableDrawEntity());
    if (pShowEdge != nullptr) pShowEdge->setCheck(slot.pCharacter->isEnableDrawEdge());
    if (pMistLens != nullptr) pMistLens->setCheck(slot.pCharacter->isEnableMistLens());
  }
}

void seqCharacterViewer::onTick(void*) {
  // Input is ignored while snapshot commands are pending, Escape included, so no character can be
  // swapped between the two pictures.
  if (pCommandQueue != nullptr && pCommandQueue->getCommandNumber() != 0) return;
  const uint32_t pressed = uiPressed();
  // 1.
  if (pSelector != nullptr) {
    if ((pressed & 0x2000u) != 0) pSelector->step(-1);
    if ((pressed & 0x4000u) != 0) pSelector->step(1);
    // 2.
    for (char initial : pSelector->setInitial) {
      // The cast keeps a character above 127 from reaching the key lookup as a negative number.
      // The first pressed initial in sorted order wins.
      if (!_sInterface::checkKeyboardTrg(static_cast<unsigned char>(initial))) continue;
      pSelector->jumpTo(initial);
      break;
    }
  }
  // 3.
  const int32_t k = getTarget();
  sSlot& slot = aSlot[k];
  // 4.
  if ((pressed & (0x10u | 0x1u)) != 0) {
    decide(k);
  } else if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_DELETE) &&
             !_sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_ALT)) {
    if (slot.pCharacter != nullptr) {
      release(k);
      refreshSlotControls(k);
    }
  }
  // 5.
  if (_sInterface::checkKeyboardTrg(kKeyE) && slot.pCharacter != nullptr) {
    slot.pCharacter->setEnableDrawShadow(!slot.pCharacter->isEnableDrawShadow());
  }
  // 6.
  if (_sInterface::checkKeyboardTrg(kKeyM) && slot.bMotionAvailable) {
    // Flips only the flag; onUpdate turns it into restarting or suspending the animation.
    slot.bMotionOn = !slot.bMotionOn;
    if (pMotion != nullptr) pMotion->setCheck(slot.bMotionOn);
  }
  // 7.
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE)) kill();
}

// ---- Update ----

void seqCharacterViewer::animateFace(sSlot& slot) {
  cRivalObject* c = slot.pCharacter;
  const uint32_t count = c != nullptr ? c->getExpressionNumber() : 0;
  if (count == 0) return;
  if (slot.bFreezeFacial) {
    // A frozen face shows the panel's two expressions: fBlend 0 passes 1.0, and 0.25 passes 0.75.
    // The counters stand still, so the animation resumes where it stopped.
    c->setExpression(slot.ulExpressionA, slot.eSoundA, slot.ulExpressionB, slot.eSoundB, 1.0f - slot.fBlend);
    return;
  }
  // The counter runs from 0 to the length inclusive, so a length of 6 takes seven updates with
  // ratios 0, 1/6, up to 1.
  if (slot.ulFacialLength < slot.ulFacialCounter) {
    slot.ulFacialStep = (slot.ulFacialStep + 1) % kForwardingSteps;
    slot.ulFacialCounter = 0;
    slot.ulFacialFrom = slot.ulFacialTo;
    // The modulo wraps past the last expression: with 8 expressions, 7 plus 1 gives 0. On a hold,
    // from and to are equal.
    slot.ulFacialTo = (aulFowardingTable[slot.ulFacialStep] + slot.ulFacialTo) % count;
    slot.ulFacialLength = 6;
  }
  c->setExpression(slot.ulFacialTo, slot.ulFacialFrom,
                   static_cast<float>(slot.ulFacialCounter) / static_cast<float>(slot.ulFacialLength));
  ++slot.ulFacialCounter;
}

void seqCharacterViewer::focusBoth(const cRivalObject* character) {
  cCameraChannel* channel = devcamera::current();
  if (channel == nullptr) return;
  for (int32_t h : {slViewerCamera, slOrbitCamera}) {
    // An orbit camera also passes this cast, because it is a kind of cViewerCamera, as setUp in
    // onCreate shows.
    if (auto* camera = dynamic_cast<cViewerCamera*>(channel->getCamera(h))) focusCharacter(camera, character);
  }
}

void seqCharacterViewer::postSnapshotPair() {
  if (pCommandQueue == nullptr) return;
  // The present background colour and clear setting are read now and stored in the batch, since by
  // the time the restoring commands run the earlier ones have overwritten them.
  const _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  const uint32_t colour = main != nullptr ? main->getBackgroundColor().ulColor : 0u;
  const uint32_t clear = main != nullptr && main->isEnableClearColor() ? 1u : 0u;
  // The course is hidden and clearing switched on before the first picture. Each colour comes
  // directly before its snapshot, and the last three entries restore the scene.
  const cCommandQueue::sCommand batch[] = {
      {kCOMMAND_SHOW_COURSE, 0, 0}, {kCOMMAND_CLEAR_BG, 1, 0},   {kCOMMAND_BG_COLOR, 0xE6000000u, 0},
      {kCOMMAND_SNAPSHOT, 'B', 0},  {kCOMMAND_BG_COLOR, 0xE6FFFFFFu, 0}, {kCOMMAND_SNAPSHOT, 'W', 0},
      {kCOMMAND_BG_COLOR, colour, 0}, {kCOMMAND_CLEAR_BG, clear, 0},   {kCOMMAND_SHOW_COURSE, 1, 0},
  };
  // A pair that does not fit whole would lose its restoring commands: none of it is posted.
  if (pCommandQueue->getCommandMaxNumber() - pCommandQueue->getCommandNumber() < std::size(batch)) return;
  for (const cCommandQueue::sCommand& c : batch) pCommandQueue->postCommand(c.ulType, c.ulParam, c.slParam2);
}

// Handles at most one command per call, so a colour change and the snapshot after it fall in
// different updates. Characters, faces and movement stand still while commands remain; the course
// viewer, the panel, the pacing and the near clip run regardless.
void seqCharacterViewer::onUpdate(void*) {
  bool busy = false;
  // 1.
  if (pCommandQueue != nullptr && pCommandQueue->getCommandNumber() != 0) {
    processCommand();
    // Read again after the command is taken: the update that empties the queue carries on with the
    // normal work.
    busy = pCommandQueue->getCommandNumber() != 0;
  }
  const int32_t k = getTarget();
  sSlot& target = aSlot[k];
  cCameraChannel* channel = devcamera::current();
  if (!busy) {
    // 2.
    for (sSlot& slot : aSlot) animateFace(slot);
    // 3.
    if (_sInterface::checkKeyboardTrg(kKeyV) && channel != nullptr) {
      if (const cCamera* active = channel->getCamera(channel->slActive)) {
        _sSerial::_sVector3d d = {active->v3Interest.x - active->v3Position.x, active->v3Interest.y - active->v3Position.y,
                                  active->v3Interest.z - active->v3Position.z};
        const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (len > 0.0f) d = {d.x / len, d.y / len, d.z / len};
        // Points light 3 along the active camera's line of sight, replacing the direction copied
        // from light 0 in onCreate.
        if (cRenderer* renderer = cRenderer::getInstance()) renderer->setLightDirection(cRenderer::kLIGHT_3, d);
      }
    }
    // 4.
    if (_sInterface::checkKeyboardTrg(kKeyF) && target.pCharacter != nullptr) focusBoth(target.pCharacter);
    // 5.
    if (target.pCharacter != nullptr && target.pCharacter->getTree() != nullptr) {
      _sSerial::_sMatrix34& m = target.pCharacter->getTree()->mtxBase;
      if (_sInterface::checkKeyboardSts(kKeyA)) target.fTurn += kTurnStep;
      if (_sInterface::checkKeyboardSts(kKeyD)) target.fTurn -= kTurnStep;
      // Rewrites only the 3x3 part as a rotation about the vertical axis, leaving the position
      // column alone. fTurn is thus the one source of the heading, and a rotation written to the
      // matrix elsewhere is lost at the next update.
      const float c = std::cos(target.fTurn), s = std::sin(target.fTurn);
      m.m[0][0] = c, m.m[0][1] = 0.0f, m.m[0][2] = s;
      m.m[1][0] = 0.0f, m.m[1][1] = 1.0f, m.m[1][2] = 0.0f;
      m.m[2][0] = -s, m.m[2][1] = 0.0f, m.m[2][2] = c;
      if (_sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_SHIFT)) {
        if (_sInterface::checkKeyboardSts(kKeyW)) m.m[1][3] += kLiftStep;
        if (_sInterface::checkKeyboardSts(kKeyS)) m.m[1][3] -= kLiftStep;
      } else {
        if (_sInterface::checkKeyboardSts(kKeyW)) {
          // (s, 0, c) is the matrix's third column, so W walks along the character's own z axis:
          // at fTurn 0 it adds 0.1 to z, at pi / 2 it adds 0.1 to x.
          m.m[0][3] += kMoveStep * s;
          m.m[2][3] += kMoveStep * c;
        }
        if (_sInterface::checkKeyboardSts(kKeyS)) {
          m.m[0][3] -= kMoveStep * s;
          m.m[2][3] -= kMoveStep * c;
        }
      }
    }
    // 6.
    for (sSlot& slot : aSlot) {
      pelu::SceneObject* object = slot.pCharacter != nullptr ? slot.pCharacter->getSceneObject() : nullptr;
      if (object == nullptr) continue;
      if (slot.bMotionOn) {
        object->restartAnimation();
      } else {
        object->suspendAnimation();
      }
    }
    // 7.
    if (target.pCharacter != nullptr && target.pCharacter->getTree() != nullptr && channel != nullptr) {
      if (auto* orbit = dynamic_cast<cOrbitCamera*>(channel->getCamera(slOrbitCamera))) {
        // Comes after the movement keys, so the orbit camera follows this update's position and
        // turn and not the previous ones. Only the target slot is traced.
        if (pTracePosition != nullptr && pTracePosition->isChecked()) orbit->v3Interest = translation(target.pCharacter->getTree()->mtxBase);
        if (pTraceRotation != nullptr && pTraceRotation->isChecked()) orbit->setRotY(target.fTurn);
      }
    }
    // 8.
    if (_sInterface::checkKeyboardTrg(kKeyC)) postSnapshotPair();
    // 9.
    if (pRivalScene != nullptr) pRivalScene->update();
  }
  // 10.
  if (pCourseViewer != nullptr) {
    // Taken before the course viewer updates, so it keeps the base position from before any move
    // made there.
    v3PrevBase = pCourseViewer->getBasePosition();
    pCourseViewer->update();
  }
  updateUI();
  // 11.
  if (cRenderer* renderer = cRenderer::getInstance()) {
    renderer->setScreenMargin({0.0f, 0.0f});
    renderer->setScreenOffset({0.0f, 0.0f});
  }
  // 12. Frame pacing on the millisecond clock.
  uint32_t now = _sSystem::getTime();
  while (now - ulLastFrameTime < kFrameMs) now = _sSystem::getTime();
  // The loop above spins until 34 ms have passed since the last stamp, about 29 updates a second
  // at most. The unsigned subtraction survives a clock wrap: from 0xFFFFFFF0 to 0x12 is 0x22, that
  // is 34.
  ulLastFrameTime = now;
  // 13.
  if (pTrimmingLine != nullptr && pTrimmingLine->isOnReleased()) applyTrimmingLine(pTrimmingLine->isChecked());
  // 14.
  trimNear(slViewerCamera);
}

// Sets viewport, camera aspect and 2D clearing together, as the picture is distorted if the aspect
// does not match the viewport. onExit calls it with false to return to the full frame.
void seqCharacterViewer::applyTrimmingLine(bool on) {
  _sSceneManager* twoD = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
  _sSceneFrameBuffer* buffer = twoD != nullptr ? twoD->getAttachedFrameBuffer() : nullptr;
  // Without a framebuffer attached to the 2D manager the primary one supplies the size; with
  // neither, nothing is changed.
  if (buffer == nullptr) buffer = _sScene::_pPrimaryFrameBuffer;
  cRenderer* renderer = cRenderer::getInstance();
  cCameraChannel* channel = devcamera::current();
  if (buffer == nullptr) return;
  const auto w = static_cast<float>(buffer->getWidth());
  const auto h = static_cast<float>(buffer->getHeight());
  if (on) {
    const float s = h / 768.0f;
    _sScreenCoord viewport;
    viewport.slX = 0;
    viewport.slY = static_cast<int32_t>(96.0f * s);
    viewport.slWidth = static_cast<int32_t>(w / 1360.0f * 1360.0f);
    viewport.slHeight = static_cast<int32_t>(576.0f * s);
    viewport.slFrameWidth = 1360;
    viewport.slFrameHeight = 768;
    if (renderer != nullptr) renderer->setStretchViewport(viewport);
    if (channel != nullptr) {
      channel->fAspect = static_cast<float>(viewport.slWidth) / (576.0f * s);
      channel->bUpdateProjection = true;
    }
    if (twoD != nullptr) {
      twoD->setBackgroundColor(_sSerial::_sColor8{0xFF000000u});
      twoD->setEnableClearColor(true);
    }
  } else {
    const _sScreenCoord whole{0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h), static_cast<int32_t>(w),
                              static_cast<int32_t>(h)};
    if (renderer != nullptr) renderer->setStretchViewport(whole);
    // A buffer of zero height would make the aspect a division by zero, so the old aspect is kept.
    if (channel != nullptr && h > 0.0f) {
      channel->fAspect = w / h;
      channel->bUpdateProjection = true;
    }
    // Only the clearing is switched off; the background colour set for the letterbox stays.
    if (twoD != nullptr) twoD->setEnableClearColor(false);
  }
}

// ---- Focus and near clip ----

bool seqCharacterViewer::focusCharacter(cViewerCamera* camera, const cRivalObject* character) {
  if (camera == nullptr || character == nullptr) return false;
  const _sSceneNode* node = firstSphereNode(character->getTree());
  if (node == nullptr) return false;
  const _sSerial::_sVector4d sphere = {node->vBSphere.x, node->vBSphere.y + 0.2f, node->vBSphere.z, 2.3f};
  camera->focus(&sphere);
  return true;
}

// Pushes the near plane out as far as the characters allow, which gives the depth buffer more
// precision. It runs at the end of each update, after camera and characters have moved, and
// onUpdate calls it for the viewer camera only.
void seqCharacterViewer::trimNear(int32_t cameraHandle) {
  cCameraChannel* channel = devcamera::current();
  cCamera* camera = channel != nullptr && cameraHandle >= 0 ? channel->getCamera(cameraHandle) : nullptr;
  if (camera == nullptr) return;
  bool any = false;
  float h = 0.0f;
  for (const sSlot& slot : aSlot) {
    if (slot.pCharacter == nullptr || slot.pCharacter->getTree() == nullptr) continue;
    const float y = slot.pCharacter->getTree()->mtxBase.m[1][3];
    // The first character sets the height and later ones can only lower it. Starting from 0 would
    // be wrong when all stand higher: 3 and 5 must give 3.
    h = any ? std::min(h, y) : y;
    any = true;
  }
  if (!any) {
    camera->fNear = kNearClip;
    camera->bUpdateProjection = true;
    return;
  }
  // A level plane at the height of the lowest character, facing up.
  const cCamera::sPlane plane{{0.0f, h, 0.0f}, {0.0f, 1.0f, 0.0f}};
  float nearClip = 0.7f * camera->calcNearClip(plane);
  const _sSerial::_sVector3d eye = camera->v3Position;
  _sSerial::_sVector3d d = {camera->v3Interest.x - eye.x, camera->v3Interest.y - eye.y, camera->v3Interest.z - eye.z};
  const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (len > 0.0f) {
    d = {d.x / len, d.y / len, d.z / len};
    for (const sSlot& slot : aSlot) {
      if (slot.pCharacter == nullptr || slot.pCharacter->getTree() == nullptr) continue;
      const _sSerial::_sVector3d c = translation(slot.pCharacter->getTree()->mtxBase);
      // Distance to the character along the view direction, less a margin of 1. An eye 10 units in
      // front gives 9, which wins over a plane result of 14. The lowest height h stands in for
      // each character's own.
      nearClip = std::min(nearClip, (c.x - eye.x) * d.x + (h - eye.y) * d.y + (c.z - eye.z) * d.z - 1.0f);
    }
  }
  // A character close to or behind the eye gives a small or negative distance, and the clamp then
  // holds the near plane at 0.1.
  camera->fNear = nearClip > kNearClip ? nearClip : kNearClip;
  camera->bUpdateProjection = true;
}

// ---- Commands ----

void seqCharacterViewer::processCommand() {
  cCommandQueue::sCommand command{};
  // The command is copied out before it is removed, so the switch works on a local copy. An
  // unknown type is removed too and cannot block the queue.
  if (pCommandQueue == nullptr || !pCommandQueue->getCommand(command)) return;
  pCommandQueue->removeCommand();
  switch (command.ulType) {
    case kCOMMAND_BG_COLOR:
      onSetBGColor(command.ulParam);
      break;
    case kCOMMAND_SNAPSHOT:
      onSnapShot(static_cast<char>(command.ulParam & 0xFF));
      break;
    case kCOMMAND_CLEAR_BG:
      onSetEnableClearBGColor(command.ulParam != 0);
      break;
    case kCOMMAND_SHOW_COURSE:
      onSetEnableShowCourse(command.ulParam != 0);
      break;
    default:
      break;
  }
}

void seqCharacterViewer::onSnapShot(char character) {
  char name[64];
  // The pair uses the letters 'B' and 'W', giving character_B.dds and character_W.dds; each new
  // pair uses the same names.
  std::snprintf(name, sizeof name, "character_%c.dds", character);
  if (cRenderer* renderer = cRenderer::getInstance()) renderer->snapshot(name);
}

void seqCharacterViewer::onSetBGColor(unsigned long colour) {
  if (_sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)) {
    main->setBackgroundColor(_sSerial::_sColor8{static_cast<uint32_t>(colour)});
  }
}

void seqCharacterViewer::onSetEnableClearBGColor(bool on) {
  if (_sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)) main->setEnableClearColor(on);
}

// ---- Draw ----

void seqCharacterViewer::onDraw(void*) {
  if (pSelector != nullptr) pSelector->putList(3, 1, "Select Character", true);
  if (pRivalScene != nullptr) pRivalScene->draw(cRenderer::kSCENE_MANAGER_ID_MAIN);
  // The flag is cleared by the first command of a snapshot pair and set by the last, which keeps
  // the course out of both pictures.
  if (bShowCourse && pCourseViewer != nullptr) pCourseViewer->draw();
  if (pEditor != nullptr) pEditor->draw();
  if (pShowTransparency != nullptr && pShowTransparency->isChecked()) drawTransparencyReadout();
}
