// Fuzzes the loose-file cuts' tables, the first byte choosing: 0 the rest as a profile (its
// sections other than "Common" become the scene table) followed, after the first zero byte, by
// a sequence file resolved against it; 1 as a contents file through cDemoContents and every
// file-name builder. Every lookup and path of the tables is tried.
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/character/DemoContents.h"
#include "game/character/DemoDatabase.h"
#include "game/util/SettingFile.h"

namespace {

void tables(const uint8_t* data, size_t size) {
  const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t profileBytes = split != nullptr ? static_cast<size_t>(split - data) : size;
  cSettingFile profile, sequences;
  profile.loadFromMemory(data, profileBytes);
  if (split != nullptr) sequences.loadFromMemory(split + 1, size - profileBytes - 1);
  cDemoDatabase::loadSceneTable(profile);
  cDemoDatabase::loadSequenceTable(sequences);
  for (int32_t i = 0; i < cDemoDatabase::nbScnInfo; ++i) {
    if (cDemoDatabase::getSceneInfoHandle(cDemoDatabase::pScnInfoTbl[i].name) > i) std::abort();
    cDemoDatabase::createSceneContentsFileName(i);
    cDemoDatabase::createSceneBalloonFileName(i);
  }
  for (int32_t i = 0; i < cDemoDatabase::nbSeqInfo; ++i) {
    const cDemoDatabase::SEQINFO& row = cDemoDatabase::pSeqInfoTbl[i];
    if (row.nbScene < 0 || row.nbScene > cDemoDatabase::kMaxSequenceScenes) std::abort();
    // The order formula can name a row outside the table for scenes out of order: such a row
    // names no file.
    for (int32_t j = 0; j < row.nbScene; ++j) {
      const bool inside = row.pScene[j] >= 0 && row.pScene[j] < cDemoDatabase::nbScnInfo;
      if (!inside && cDemoDatabase::createSceneContentsFileName(row.pScene[j]) != nullptr) std::abort();
    }
    cDemoDatabase::getSequenceInfoHandle(row.name);
  }
  cDemoDatabase::unloadSequence();
  cDemoDatabase::unloadProfile();
}

// Every built name ends inside its buffer; a name that does not fit is empty.
void checkName(const char* out) {
  if (std::memchr(out, 0, cDemoContents::kNameSize) == nullptr) std::abort();
}

void contents(const uint8_t* data, size_t size) {
  std::snprintf(cDemoDatabase::demoPath, cDemoDatabase::kPathSize, "./data/DEMO");
  cDemoContents c;
  const bool valid = c.initialize(data, size, "./data/DEMO/LOOSE01/cut1.dcn");
  if (valid != c.isValid()) std::abort();
  if (!valid && c.getCharacterCount() + c.getExtraModelCount() + c.getOverlayCount() != 0) std::abort();
  char out[cDemoContents::kNameSize];
  for (void (cDemoContents::*build)(char*) const :
       {&cDemoContents::createCameraAnimationFileName, &cDemoContents::createLightAnimationFileName,
        &cDemoContents::createCarAnimationFileName, &cDemoContents::createBackgroundFileName,
        &cDemoContents::createVoiceClipFileName, &cDemoContents::createAudioClipFileName}) {
    (c.*build)(out);
    checkName(out);
  }
  for (void (cDemoContents::*build)(long, char*) const :
       {&cDemoContents::createCharacterAnimationFileName, &cDemoContents::createCharacterShapeAnimationFileName,
        &cDemoContents::createExtraObjectModelFileName, &cDemoContents::createExtraObjectAnimationFileName,
        &cDemoContents::createExtraObjectMaterialFileName, &cDemoContents::createVelostraAnimationFileName}) {
    // The first and last entries of every list, and one past them.
    const long counts[] = {c.getCharacterCount(), c.getExtraModelCount(), c.getOverlayCount()};
    for (long n : counts) {
      for (long i : {0L, n - 1, n}) {
        (c.*build)(i, out);
        checkName(out);
      }
    }
  }
  for (long i = 0; i < c.getCharacterCount(); ++i) {
    if (std::strlen(c.getCharacterName(i)) >= cDemoContents::kFieldSize) std::abort();
  }
  cDemoDatabase::demoPath[0] = '\0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] == 0) tables(data + 1, size - 1);
  if (data[0] == 1) contents(data + 1, size - 1);
  return 0;
}
