// seqCarLoadTest: the car's part files, the viewer camera and the way out.
#include "game/devtests/SeqCarLoadTest.h"

#include <cstdio>
#include <numbers>

#include "game/camera/ViewerCamera.h"
#include "game/devtests/DevCamera.h"
#include "game/devtests/SeqTimer.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/renderer/ModelObject.h"

// onExit has normally released the models already; the second call then finds a count of zero and
// null.
seqCarLoadTest::~seqCarLoadTest() { releaseModels(); }

// For folder "abc" and file "body", id 0x10 gives "./data/CAR/abc/body_FL.zfo" and id 0x4000 gives
// "./data/CAR/abc/body.zfo"; from 0xFC00 up the result is empty.
std::string seqCarLoadTest::partPath(const char* carFolder, uint16_t partId, const char* fileName) {
  if (partId >= kNoFilePart || fileName == nullptr || fileName[0] == '\0') return {};
  char folder[160];
  std::snprintf(folder, sizeof folder, "CAR/%s/", carFolder != nullptr ? carFolder : "");
  char path[320];
  std::snprintf(path, sizeof path, partId < kSuffixedBelow ? "%s%s%s_FL.zfo" : "%s%s%s.zfo", "./data/", folder, fileName);
  return path;
}

void seqCarLoadTest::onCreate(void*) {
  slTimer = seqtimer::create();
  if (sTimerData* t = seqtimer::get(slTimer)) t->start = seqtimer::now();

  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* car = cars != nullptr ? cars->getCarByID(kCarId) : nullptr;
  slModelCount = car != nullptr ? static_cast<int32_t>(car->parts.size()) : 0;
  // The empty parentheses null every slot, so parts skipped below read as null. The extra slot
  // keeps the array from having zero length when no car is found.
  ppModel = new cModelObject*[static_cast<size_t>(slModelCount) + 1]();
  for (int32_t i = 0; i < slModelCount; ++i) {
    const cCarParts* part = car->parts[static_cast<size_t>(i)].get();
    if (part == nullptr) continue;
    const std::string path = partPath(car->pszCode.get(), part->getPartID(), part->szName);
    if (path.empty()) continue;
    ppModel[i] = new cModelObject;
    ppModel[i]->load(path.c_str(), nullptr);
  }

  pCamera = new cViewerCamera;
  pCamera->fFovY = std::numbers::pi_v<float> / 4.0f;
  pCamera->bUpdateProjection = true;
  // The channel owns the camera from here; the slot number is what onExit needs to remove it.
  slCameraSlot = devcamera::addActive(devcamera::current(), pCamera);
  if (slCameraSlot < 0) pCamera = nullptr;
}

void seqCarLoadTest::onTick(void*) {
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  if (ui != nullptr && (ui->ulTrg & kKEY_EXIT) != 0) kill();
}

void seqCarLoadTest::onDraw(void*) {
  for (int32_t i = 0; i < slModelCount; ++i) {
    if (ppModel[i] != nullptr) ppModel[i]->draw();
  }
}

// Resetting the count with the pointer makes getModel return null afterwards and lets this run
// twice.
void seqCarLoadTest::releaseModels() {
  for (int32_t i = 0; i < slModelCount; ++i) delete ppModel[i];
  delete[] ppModel;
  ppModel = nullptr;
  slModelCount = 0;
}

void seqCarLoadTest::onExit(void*) {
  seqtimer::release(slTimer);
  releaseModels();
  // The camera is not deleted here, since removing its slot is how this sequence gives it up.
  devcamera::remove(devcamera::current(), slCameraSlot);
  pCamera = nullptr;
}
