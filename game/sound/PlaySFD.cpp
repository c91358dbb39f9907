// The movie player over the sound kit's movie kit.
#include "game/sound/PlaySFD.h"

#include <sys/stat.h>

#include "game/sound/CueSheet.h"
#include "game/sound/inc/cuesheet.h"
#include "platform/Platform.h"

int caPlaySFD::create(int maxWidth, int maxHeight) {
  crePrm = MwsfdCrePrm{};
  crePrm.word0 = 1;
  crePrm.maxBitRate = 16000000;
  crePrm.maxWidth = static_cast<uint32_t>(maxWidth);
  crePrm.maxHeight = static_cast<uint32_t>(maxHeight);
  crePrm.word4 = 2;
  crePrm.word5 = 1;
  const int32_t size = mwPlyCalcWorkCprmSfd(&crePrm);
  crePrm.workSize = static_cast<uint32_t>(size);
  crePrm.work = size > 0 ? zuvo::Platform::raw_malloc(static_cast<unsigned>(size)) : nullptr;
  pPlayer = mwPlyCreateSofdec(&crePrm);
  if (pPlayer == nullptr) {
    zuvo::Platform::raw_free(crePrm.work);
    crePrm.work = nullptr;
    return -1;
  }
  mwPlySetUpdateTimeAuto(pPlayer, 0);
  ubCreated = 1;
  return 0;
}

void caPlaySFD::destroy() {
  if (ubCreated == 0) return;
  mwPlyDestroy(pPlayer);
  pPlayer = nullptr;
  zuvo::Platform::raw_free(crePrm.work);
  crePrm.work = nullptr;
  ubCreated = 0;
}

int caPlaySFD::playfile(char* path) {
  struct stat st {};
  if (path == nullptr || ::stat(path, &st) != 0) return -1;
  if (ubCreated == 0) return -1;  // no player to start it on
  mwPlyStartFname(pPlayer, path);
  return mwPlyGetStat(pPlayer) == MWSFD_STAT_ERROR ? -1 : 0;
}

int caPlaySFD::play(long partition, unsigned long entry) {
  if (partition < 0 || static_cast<int32_t>(entry) == -1 || ubCreated == 0) return -1;
  mwPlyStartAfs(pPlayer, static_cast<int32_t>(partition), static_cast<int32_t>(entry));
  return 0;
}

int caPlaySFD::play(char* name) {
  const long partition = pOwner != nullptr ? pOwner->getPartitionID() : -1;
  const CAudio::CACueSheet* sheet = pOwner != nullptr ? pOwner->getSheet() : nullptr;
  const int entry = sheet != nullptr ? sheet->getCueID(name) : -1;
  return play(partition, static_cast<unsigned long>(static_cast<uint32_t>(entry)));
}

int caPlaySFD::getFrameYUV(MwsfdYccPlane& planes) {
  MwsfdFrmObj frame;
  mwPlyUpdateTime(pPlayer);
  mwPlyGetCurFrm(pPlayer, &frame);
  int result = -1;
  if (frame.bufadr != nullptr) {
    mwPlyCalcYccPlane(frame.bufadr, frame.width, frame.height, &planes);
    result = 0;
  }
  mwPlyRelCurFrm(pPlayer, &frame);
  return result;
}

int caPlaySFD::getFrame(void* destination, int width, int height) {
  MwsfdFrmObj frame;
  mwPlyUpdateTime(pPlayer);
  mwPlyGetCurFrm(pPlayer, &frame);
  int result = -1;
  if (frame.bufadr != nullptr) {
    mwPlyFxSetOutBufPitchHeight(pPlayer, width * 4, height);
    mwPlyFxCnvFrmBgra8888(pPlayer, &frame, destination);
    result = 0;
  }
  mwPlyRelCurFrm(pPlayer, &frame);
  return result;
}
