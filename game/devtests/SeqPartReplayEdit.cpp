// seqPartReplayEdit: messages, the recording and replay of the input nodes, the slots, the
// export buffer and the sequence steps.
#include "game/devtests/SeqPartReplayEdit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/XsiCamera.h"
#include "game/course/Course.h"
#include "game/devtests/DevCamera.h"
#include "game/input/Ui.h"
#include "game/util/ui/UIContainers.h"

namespace {

// Records the driver's input frame by frame and plays it back into the same input object, so that
// a car repeats a drive from a stored start, speed and random seed. onTick waits for the frame
// time, records or replays one node and then ticks the cars; onUpdate moves the models and
// captures poses for an export, and onDraw shows the result. Recordings can be copied to slots,
// and the slots saved to a file. The replay state, the frame counter and the export state are
// shared by all these steps, so the order within a frame matters.
constexpr const char* kWin32Only = "Win32限定機能です";

// Writes the lowest byte first whatever the host's byte order, so the files are the same
// everywhere: 0x4C535250 becomes 50 52 53 4C. The caller provides four writable bytes.
void put32(uint8_t* at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
  at[2] = static_cast<uint8_t>(v >> 16);
  at[3] = static_cast<uint8_t>(v >> 24);
}

// Copies the bit pattern without converting the value: 1.0f is 0x3F800000 and is written as 00 00
// 80 3F.
void putFloat(uint8_t* at, float f) {
  uint32_t v = 0;
  std::memcpy(&v, &f, sizeof v);
  put32(at, v);
}

}  // namespace

// ---- cMsgBox

seqPartReplayEdit::cMsgBox::~cMsgBox() { terminate(); }

void seqPartReplayEdit::cMsgBox::initialize(const char* text, long frames) {
  // Frees an earlier text, so a box can be initialised again without leaking it.
  terminate();
  const size_t length = text != nullptr ? std::strlen(text) : 0;
  // The extra byte is zeroed with the rest and ends the string; null text gives an empty string.
  pszText = new char[length + 1]();
  if (length != 0) std::memcpy(pszText, text, length);
  slFramesLeft = frames;
}

void seqPartReplayEdit::cMsgBox::onUpdate() {
  // Tests the count from before the decrement, so a box given 2 frames lives through two updates
  // and finishes on the third.
  const long before = slFramesLeft--;
  if (before <= 0) setFinished();
}

void seqPartReplayEdit::cMsgBox::onDelete() { terminate(); }

// May run repeatedly, as onDelete and the destructor both call it; deleting null does nothing.
void seqPartReplayEdit::cMsgBox::terminate() {
  delete[] pszText;
  pszText = nullptr;
}

// ---- the sequence

seqPartReplayEdit::seqPartReplayEdit() = default;

seqPartReplayEdit::~seqPartReplayEdit() {
  release();
  delete[] pExportBuffer;
  pExportBuffer = nullptr;
  for (cWireCar& w : aWireCar) w.terminate();
  messages.terminate();
}

void seqPartReplayEdit::addMessage(const char* text) {
  auto* box = new cMsgBox;
  box->initialize(text, kMessageFrames);
  messages.addTail(box);
}

// Null when the list is empty or its tail is not a message box. The text belongs to the box and is
// gone once that box terminates.
const char* seqPartReplayEdit::lastMessage() const {
  const auto* box = dynamic_cast<const cMsgBox*>(messages.getTail());
  return box != nullptr ? box->getText() : nullptr;
}

int32_t seqPartReplayEdit::messageCount() const {
  int32_t n = 0;
  for (const cPetitTask* t = messages.getHead(); t != nullptr; t = t->getNext()) ++n;
  return n;
}

void seqPartReplayEdit::onCreate(void*) {
  // 1.
  delete pSession;
  pSession = new cGameSession;  // publishes itself as the session
  pSession->initialize();
  pSession->slLocalSide = 0;
  g_pCarStateRef[0] = g_pCarStateRef[1] = nullptr;
  // 2. Without a camera channel the editor keeps its camera itself.
  cCameraChannel* channel = devcamera::current();
  // The old camera is dealt with before the new one replaces the pointer; bOwnCamera still
  // describes the old one here and is updated only afterwards.
  if (slCameraSlot >= 0) devcamera::remove(channel, slCameraSlot);
  if (bOwnCamera) delete pCamera;
  pCamera = new cMultiViewCamera;
  pCamera->slMode = cMultiViewCamera::kMODE_FIXED;
  bOwnCamera = channel == nullptr;
  if (channel != nullptr) slCameraSlot = devcamera::addActive(channel, pCamera);
  pCamera->v3Interest = {0.0f, 0.0f, 0.0f};
  pCamera->v3Position = {0.0f, 0.0f, 10.0f};
  pCamera->pCourse = nullptr;
  pCamera->pCarState = nullptr;
  // 3.
  std::memset(aSlots, 0, sizeof aSlots);
  slExportState = 0;
  delete[] pExportBuffer;
  pExportBuffer = nullptr;
  bDrawExport = false;
  setLoadedExport(nullptr);
  for (cWireCar& w : aWireCar) w.initialize();
  // 4.
  messages.initialize();
  initGui();
  mouseDrag.initialize();
  // Taken last, so the time spent on the setup above does not count towards the first frame.
  ulLastTickTime = _sSystem::getTime();
}

void seqPartReplayEdit::waitFrame() {
  // The fraction is cut off and the loop below also waits through equality: at a rate of 60 the
  // limit is 16 and the loop ends once 17 ms have passed. The rate must not be 0.
  const auto wait = static_cast<uint32_t>(1000.0f / static_cast<float>(ulTickRate));
  // The unsigned difference to the last tick stays right when the clock wraps around.
  uint32_t now = _sSystem::getTime();
  while (now - ulLastTickTime <= wait) now = _sSystem::getTime();
  ulLastTickTime = now;
}

void seqPartReplayEdit::onTick(void*) {
  waitFrame();
  tickFrame();
}

// One frame without the waiting. Input is recorded or overwritten before the cars tick, so they
// see the replayed values and not the live ones.
void seqPartReplayEdit::tickFrame() {
  mouseDrag.evaluate();
  cUi* ui = tInterfaceSupport<cUi>::pInstance;
  if (bExitRequest || (ui != nullptr && (ui->ulTrg & 0x8u) != 0)) {
    kill();
    return;
  }
  // The direction the camera looks along.
  if (pCamera != nullptr) {
    const _sSerial::_sMatrix34& m = pCamera->mtxView;
    _sSerial::_sVector3d v{-m.m[2][0], -m.m[2][1], -m.m[2][2]};
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero length, as from an unset view matrix, keeps the previous direction and avoids a
    // division by zero.
    if (length > 0.0f) v3ViewDir = {v.x / length, v.y / length, v.z / length};
  }
  const bool recordKey = _sInterface::checkTrgOn(_sInterface::kPORT_1, 0x80) ||
                         _sInterface::checkTrgOn(_sInterface::kPORT_2, 0x400) ||
                         _sInterface::checkTrgOn(_sInterface::kPORT_2, 0x800);
  if (recordKey || bRecordRequest) {
    // Cleared at once, so one request starts one recording.
    bRecordRequest = false;
    startReplay();
    resetWireCarsFromSliders();
  }
  if (ui != nullptr && (ui->ulTrg & 0x2u) != 0 && pCamera != nullptr && pCamera->slMode >= 2 && pCamera->slMode <= 4) {
    // Cycles 2, 3, 4 and back to 2: mode 4 gives (3 % 3) + 2 = 2. Modes outside that range are
    // left alone by the condition above.
    pCamera->slMode = ((pCamera->slMode - 1) % 3) + 2;
    pCamera->bModeChanged = true;
  }
  if (ui != nullptr) {
    if (slReplayState == kREPLAY_RECORDING) {
      recordFrame(*ui);
    } else if (slReplayState == kREPLAY_RECORDED) {
      // Frame 0 comes round on every pass, so each pass begins from the recorded seed, position,
      // yaw and speed. Without this reset the same inputs would drive the car from wherever the
      // last pass left it.
      if (slFrameCounter == 0) {
        if (cCar* car = apCar[0]) {
          std::srand(header.ulSeed);
          _sSerial::_sVector3d start{header.afStart[0], header.afStart[1], header.afStart[2]};
          car->reset(start, header.fYaw, ulClock, autoDriveMode());
          // Converts km/h to m/s: a stored 90 becomes 25.
          if (car->pWork != nullptr) car->pWork->fSpeed = header.fSpeed / 3.6f;
          car->changeCondition(9);
        }
        resetWireCarsFromSliders();
      }
      replayFrame(*ui);
    }
  }
  for (int32_t i = 0; i < 2; ++i) {
    if (apCar[i] != nullptr) apCar[i]->tick(ulClock, abHeadlight[i]);
  }
  // The simulation clock advances by a fixed whole number of milliseconds, 16 at a rate of 60, and
  // not by measured time, so a slow frame does not change the step the cars see.
  ulClock += 1000u / ulTickRate;
}

// Acts only in export state 2, which replayFrame sets when a pass starts at frame 0.
void seqPartReplayEdit::captureExport() {
  cCar* car = apCar[0];
  if (car == nullptr || pExportBuffer == nullptr || slExportState != 2) return;
  const cCarState& s = car->getState();
  const _sSerial::_sMatrix34 wheels[4] = {s.tireMatrix[0], s.tireMatrix[1], s.tireMatrix[2], s.tireMatrix[3]};
  // replayFrame has already advanced the counter in this frame's tick, so the pose belongs to the
  // node before it: a counter of 1 means frame 0.
  captureExportFrame(slFrameCounter - 1, s.matrix, wheels, (s.flags & 1u) != 0, s.brake > 0.1f);
}

void seqPartReplayEdit::onUpdate(void*) {
  updateGui();
  for (cCar* car : apCar) {
    if (car != nullptr) car->update();
  }
  if (pCourse != nullptr) {
    // The course model builds in steps: it is polled until it is ready.
    if (!pCourse->bModelReady) pCourse->waitCreateAsyncModel();
    if (pCourse->bModelReady) pCourse->updateModel();
  }
  if (bGraphActive) updateGraph();
  // Placed after the cars' update, so that the poses written are those of the current frame.
  captureExport();
  for (cWireCar& w : aWireCar) w.update();
  messages.update();
}

void seqPartReplayEdit::onDraw(void*) {
  if (pCamera != nullptr && pCamera->slMode < 3) pCamera->drawInterest(1.0f);
  // The onboard mode hides both cars, not just the one carrying the camera.
  if (pCamera == nullptr || pCamera->slMode != cMultiViewCamera::kMODE_GAME_ONBOARD) {
    for (cCar* car : apCar) {
      if (car != nullptr) car->draw();
    }
  }
  if (bDrawExport) drawExportData();
  if (pCourse != nullptr) {
    if (pCourse->bModelReady) pCourse->drawModel();
    updateCourseDrawingState();
  }
  if (bGraphActive && gui.pTab != nullptr && gui.pTab->isEnableVisible() && !gui.pTab->isMinimized()) drawGraph();
  aWireCar[0].draw(_sSerial::_sColor8::fromARGB(255, 255, 160, 160));
  aWireCar[1].draw(_sSerial::_sColor8::fromARGB(255, 160, 160, 255));
  messages.draw();
}

// Shared by onExit and the destructor. The cars go before the course and the session is deleted
// last. The camera is deleted here only if no channel took it.
void seqPartReplayEdit::release() {
  termGui();
  destroyCar(0);
  destroyCar(1);
  if (slCameraSlot >= 0) devcamera::remove(devcamera::current(), slCameraSlot);
  if (bOwnCamera) delete pCamera;
  pCamera = nullptr;
  bOwnCamera = false;
  setCourse(nullptr);
  setLoadedExport(nullptr);
  delete pSession;
  pSession = nullptr;
}

void seqPartReplayEdit::onExit(void*) {
  messages.terminate();
  for (cWireCar& w : aWireCar) w.terminate();
  release();
  delete[] pExportBuffer;
  pExportBuffer = nullptr;
}

// ---- recording and replay

void seqPartReplayEdit::recordFrame(const cUi& ui) {
  // The index is clamped, so even a counter out of range writes inside the buffer.
  REPLAYNODE& node = aReplay[clamp9(slFrameCounter)];
  node.ucAccel = ui.ucAccel;
  node.ucBrake = ui.ucBrake;
  node.scSteer = ui.scSteer;
  // Shift up wins when both bits are set in the same frame.
  node.scShift = (ui.ulTrg & kBIT_SHIFT_UP) != 0 ? 1 : (ui.ulTrg & kBIT_SHIFT_DOWN) != 0 ? -1 : 0;
  node.ucFlags = 0;
  // The press toggles the lamp, but the node stores the resulting state, so a replay can set it
  // directly and does not depend on how the lamp stood before.
  if ((ui.ulTrg & kBIT_HEADLIGHT) != 0) abHeadlight[0] = !abHeadlight[0];
  if (abHeadlight[0]) node.ucFlags |= 0x1u;
  // A full buffer ends the recording, and the next tick starts replaying it from frame 0.
  if (++slFrameCounter > kLastFrame) {
    slReplayState = kREPLAY_RECORDED;
    slFrameCounter = 0;
  }
}

void seqPartReplayEdit::replayFrame(cUi& ui) {
  // An export armed in the middle of a pass waits for the next frame 0, so its capture starts with
  // the first frame.
  if (slFrameCounter == 0 && pExportBuffer != nullptr && slExportState == 1) slExportState = 2;
  const REPLAYNODE& node = aReplay[clamp9(slFrameCounter)];
  ui.ucAccel = node.ucAccel;
  ui.ucBrake = node.ucBrake;
  ui.scSteer = node.scSteer;
  if (node.scShift > 0) {
    ui.ulTrg |= kBIT_SHIFT_UP;
  } else if (node.scShift == 0) {
    // Clears both bits, so that a live shift press cannot disturb a node recorded without one.
    ui.ulTrg &= ~(kBIT_SHIFT_DOWN | kBIT_SHIFT_UP);
  } else {
    ui.ulTrg |= kBIT_SHIFT_DOWN;
  }
  abHeadlight[0] = (node.ucFlags & 0x1u) != 0;
  if (++slFrameCounter > kLastFrame) {
    slFrameCounter = 0;
    // Written at the end of a captured pass. If writing fails, the buffer and state 2 remain, so
    // the next pass captures over it and tries again.
    if (pExportBuffer != nullptr && slExportState == 2 && flushExportData()) addMessage("エクスポートOK");
  }
}

// The nodes stay in the buffer; only the state makes them count as no recording.
void seqPartReplayEdit::forgetReplay() {
  slReplayState = kREPLAY_EMPTY;
  slFrameCounter = 0;
}

void seqPartReplayEdit::quickSaveReplayToSlot(long slot) {
  // Accepts a finished recording only, so a slot never receives a half-filled buffer.
  if (slot < 0 || slot >= kSlots || slReplayState != kREPLAY_RECORDED) return;
  aSlots[slot].header = header;
  copyReplayBuf(aReplay, aSlots[slot].nodes);
}

void seqPartReplayEdit::quickLoadReplayFromSlot(long slot) {
  if (slot < 0 || slot >= kSlots) return;
  header = aSlots[slot].header;
  copyReplayBuf(aSlots[slot].nodes, aReplay);
  // Setting the counter back to 0 as well makes the next tick reset the car to the header just
  // loaded.
  slReplayState = kREPLAY_RECORDED;
  slFrameCounter = 0;
}

void seqPartReplayEdit::copyReplayBuf(const REPLAYNODE* from, REPLAYNODE* to) {
  // memmove also allows both pointers to name the same buffer.
  std::memmove(to, from, sizeof(REPLAYNODE) * kFrames);
}

// Widens each field with its own sign: pedals read as 0 to 255, steering as -128 to 127. An
// unknown curve reads as 0.
long seqPartReplayEdit::nodeValue(const REPLAYNODE& node, long curve) {
  switch (curve) {
    case kCURVE_ACCEL: return node.ucAccel;
    case kCURVE_BRAKE: return node.ucBrake;
    case kCURVE_STEER: return node.scSteer;
    default: return 0;
  }
}

// Keeps the low eight bits without limiting the value: 300 is stored as 44, and a steering value
// of 200 as -56. Callers must keep to the range of the curve.
void seqPartReplayEdit::storeValue(REPLAYNODE& node, long curve, long value) {
  const auto low = static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFFu);
  switch (curve) {
    case kCURVE_ACCEL: node.ucAccel = low; break;
    case kCURVE_BRAKE: node.ucBrake = low; break;
    case kCURVE_STEER: node.scSteer = static_cast<int8_t>(low); break;
    default: break;
  }
}

// These four clamp the frame, so frame -3 reads or writes frame 0 and one past the end the last
// frame. The Replay pair works on the recording, the Calc pair on a separate buffer of the same
// node type.
long seqPartReplayEdit::getReplay(long curve, long frame) const { return nodeValue(aReplay[clamp9(frame)], curve); }
void seqPartReplayEdit::setReplay(long curve, long frame, long value) { storeValue(aReplay[clamp9(frame)], curve, value); }
long seqPartReplayEdit::getCalc(long curve, long frame) const { return nodeValue(aCalc[clamp9(frame)], curve); }
void seqPartReplayEdit::setCalc(long curve, long frame, long value) { storeValue(aCalc[clamp9(frame)], curve, value); }

void seqPartReplayEdit::copyMatrix(_sSerial::_sMatrixStruct34& to, const _sSerial::_sMatrix34& from) {
  std::memcpy(to.m, from.m, sizeof to.m);
}

int32_t seqPartReplayEdit::clamp9(int32_t frame) {
  return frame < 0 ? 0 : frame > kLastFrame ? kLastFrame : frame;
}

// ---- Win32-only actions

void seqPartReplayEdit::requestExport() { addMessage(kWin32Only); }
bool seqPartReplayEdit::loadExportData() {
  addMessage(kWin32Only);
  return false;
}
void seqPartReplayEdit::loadWireCar() { addMessage(kWin32Only); }

// ---- slot files: "PRSL", u32 version 1, u32 slot count 4, then per slot the header (three
// floats of the start, yaw, speed, u32 seed) and 960 nodes of five bytes, little-endian.

namespace {

constexpr uint32_t kSlotTag = 0x4C535250u;  // "PRSL"
constexpr uint32_t kSlotVersion = 1;

// Each byte is widened before the shift, so a top byte of 0x80 or more does not run into the sign
// bit of an int.
uint32_t get32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}

float getFloat(const uint8_t* at) {
  const uint32_t v = get32(at);
  float f = 0.0f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}

}  // namespace

// Refuses an empty name, any '/' and any \"..\", even inside a name such as a..b. The longest
// accepted name has 255 characters.
bool seqPartReplayEdit::isPlainFileName(const char* name) {
  return name != nullptr && name[0] != '\0' && std::strchr(name, '/') == nullptr && std::strstr(name, "..") == nullptr &&
         std::strlen(name) < 256;
}

bool seqPartReplayEdit::setSlotFileName(const char* name) {
  // A refused name leaves the previous one in place.
  if (!isPlainFileName(name)) return false;
  std::snprintf(szSlotFileName, sizeof szSlotFileName, "%s", name);
  return true;
}

// The caller provides kSlotFileBytes; by the layout above that is 12 + 4 * (24 + 960 * 5) = 19308
// bytes. Fields are written one by one, so padding in the structures never reaches the file.
// decodeSlots must change together with this.
void seqPartReplayEdit::encodeSlots(const sSlot (&slots)[kSlots], uint8_t* out) {
  put32(out, kSlotTag);
  put32(out + 4, kSlotVersion);
  put32(out + 8, static_cast<uint32_t>(kSlots));
  uint8_t* at = out + 12;
  for (const sSlot& slot : slots) {
    for (int i = 0; i < 3; ++i) putFloat(at + 4 * i, slot.header.afStart[i]);
    putFloat(at + 12, slot.header.fYaw);
    putFloat(at + 16, slot.header.fSpeed);
    put32(at + 20, slot.header.ulSeed);
    at += kSlotHeaderBytes;
    for (const REPLAYNODE& node : slot.nodes) {
      at[0] = node.ucAccel;
      at[1] = node.ucBrake;
      at[2] = static_cast<uint8_t>(node.scSteer);
      at[3] = static_cast<uint8_t>(node.scShift);
      at[4] = node.ucFlags;
      at += 5;
    }
  }
}

bool seqPartReplayEdit::decodeSlots(const uint8_t* bytes, size_t size, sSlot (&out)[kSlots]) {
  // The size must match exactly, which keeps all the reads below inside the buffer without further
  // checks.
  if (bytes == nullptr || size != kSlotFileBytes) return false;
  if (get32(bytes) != kSlotTag || get32(bytes + 4) != kSlotVersion || get32(bytes + 8) != kSlots) return false;
  // Decoded into a temporary array, so a bad node found late leaves the caller's slots untouched.
  auto* slots = new sSlot[kSlots];
  const uint8_t* at = bytes + 12;
  bool good = true;
  for (int32_t s = 0; s < kSlots && good; ++s) {
    sSlot& slot = slots[s];
    for (int i = 0; i < 3; ++i) slot.header.afStart[i] = getFloat(at + 4 * i);
    slot.header.fYaw = getFloat(at + 12);
    slot.header.fSpeed = getFloat(at + 16);
    slot.header.ulSeed = get32(at + 20);
    at += kSlotHeaderBytes;
    for (REPLAYNODE& node : slot.nodes) {
      node.ucAccel = at[0];
      node.ucBrake = at[1];
      node.scSteer = static_cast<int8_t>(at[2]);
      node.scShift = static_cast<int8_t>(at[3]);
      node.ucFlags = at[4];
      // Values no recording makes: steering beyond -127..127, a shift other than -1..1, flags
      // beyond the headlight bit.
      if (node.scSteer < -127 || node.scShift < -1 || node.scShift > 1 || (node.ucFlags & ~0x1u) != 0) good = false;
      at += 5;
    }
  }
  if (good) {
    for (int32_t s = 0; s < kSlots; ++s) out[s] = slots[s];
  }
  delete[] slots;
  return good;
}

bool seqPartReplayEdit::fileSaveReplaySlots() {
  auto* bytes = new uint8_t[kSlotFileBytes];
  encodeSlots(aSlots, bytes);
  bool saved = false;
  if (std::FILE* file = std::fopen(szSlotFileName, "wb")) {
    saved = std::fwrite(bytes, 1, kSlotFileBytes, file) == kSlotFileBytes;
    // fclose comes first in the condition, so the file is closed even after a short write, and an
    // error while flushing also counts as a failure.
    saved = std::fclose(file) == 0 && saved;
  }
  delete[] bytes;
  addMessage(saved ? "スロット保存完了" : "スロットファイルの保存に失敗");
  return saved;
}

bool seqPartReplayEdit::fileLoadReplaySlots() {
  std::FILE* file = std::fopen(szSlotFileName, "rb");
  if (file == nullptr) {
    addMessage("スロットファイルのオープンに失敗");
    return false;
  }
  // One byte more than a valid file: a file that is too long then reads as a wrong size and is
  // refused, not silently cut.
  auto* bytes = new uint8_t[kSlotFileBytes + 1];
  const size_t got = std::fread(bytes, 1, kSlotFileBytes + 1, file);
  std::fclose(file);
  // Fills the slots only; the current recording changes when one of them is loaded with
  // quickLoadReplayFromSlot.
  const bool loaded = decodeSlots(bytes, got, aSlots);
  delete[] bytes;
  addMessage(loaded ? "スロット読み込み完了" : "スロットファイルが不正");
  return loaded;
}

// ---- export

bool seqPartReplayEdit::armExport(const char* fileName) {
  if (!isPlainFileName(fileName)) return false;
  std::snprintf(szExportFileName, sizeof szExportFileName, "%s", fileName);
  // Arming again discards an export that was still waiting or being captured.
  delete[] pExportBuffer;
  pExportBuffer = new uint8_t[kExportBytes]();
  // The buffer starts with the frame count; the rest stays zero until frames are captured.
  put32(pExportBuffer, static_cast<uint32_t>(kFrames));
  slExportState = 1;
  return true;
}

void seqPartReplayEdit::captureExportFrame(long frame, const _sSerial::_sMatrix34& body,
                                           const _sSerial::_sMatrix34 (&wheels)[4], bool headlights,
                                           bool brakeLamps) {
  if (pExportBuffer == nullptr || frame < 0 || frame > kLastFrame) return;
  // Each frame has a fixed place, so capturing it again overwrites the same bytes.
  uint8_t* at = pExportBuffer + kExportHeaderBytes + kExportFrameBytes * static_cast<size_t>(frame);
  auto putMatrix = [](uint8_t* out, const _sSerial::_sMatrix34& m) {
    for (int r = 0; r < 3; ++r) {
      // Row by row, four floats to a row: row 2, column 3 lands at byte 4 * (8 + 3) = 44, the last
      // of 48.
      for (int c = 0; c < 4; ++c) putFloat(out + 4 * (4 * r + c), m.m[r][c]);
    }
  };
  putMatrix(at, body);
  // The wheels follow the body matrix at 48, 96, 144 and 192, which puts the lamp flags at 240.
  for (int k = 0; k < 4; ++k) putMatrix(at + 48 * (k + 1), wheels[k]);
  put32(at + 240, (headlights ? 0x1u : 0u) | (brakeLamps ? 0x2u : 0u));
}

bool seqPartReplayEdit::flushExportData() {
  if (pExportBuffer == nullptr) return false;
  std::FILE* file = std::fopen(szExportFileName, "wb");
  if (file == nullptr) {
    addMessage("エクスポートファイルのオープンに失敗");
    return false;
  }
  const size_t written = std::fwrite(pExportBuffer, 1, kExportBytes, file);
  // Closed before the result is judged, so the file is released on the failing path too, and a
  // failed flush is noticed.
  const bool closed = std::fclose(file) == 0;
  if (written != kExportBytes || !closed) {
    // A short write is no export: the buffer stays for the next pass.
    addMessage("エクスポートファイルのオープンに失敗");
    return false;
  }
  // State and buffer are cleared together, so later passes neither capture nor write until
  // armExport is called again.
  slExportState = 0;
  delete[] pExportBuffer;
  pExportBuffer = nullptr;
  addMessage("エクスポート完了");
  return true;
}
