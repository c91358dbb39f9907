// cDemoDatabase's tables of the loose-file cuts: the scene table (the profile's sections other
// than "Common") and the scene sequence table ("./data/DEMO/DEMO_SEQ.ini"), their lookups and
// the paths of a scene's files.
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "game/character/DemoDatabase.h"
#include "game/util/SettingFile.h"

namespace {

// At most 127 characters, as the fields hold.
void copyText(char* out, const char* value) {
  const size_t n = value != nullptr ? strnlen(value, cDemoDatabase::kPathSize - 1) : 0;
  if (n > 0) std::memcpy(out, value, n);
  out[n] = '\0';
}

// Every category run of the file, in the reader's order.
template <class Fn>
void forEachCategory(const cSettingFile& file, Fn fn) {
  for (SETTING_ENTRY* c = file.openFirstCategory(); c != nullptr; c = file.openNextCategory(c)) fn(*c);
}

}  // namespace

cDemoDatabase::SCENEINFO* cDemoDatabase::pScnInfoTbl = nullptr;
int32_t cDemoDatabase::nbScnInfo = 0;
cDemoDatabase::SEQINFO* cDemoDatabase::pSeqInfoTbl = nullptr;
int32_t cDemoDatabase::nbSeqInfo = 0;
const char* cDemoDatabase::demoSequenceName = "./data/DEMO/DEMO_SEQ.ini";
char cDemoDatabase::sceneInfoNameBuf[kNameBufSize] = {};

void cDemoDatabase::loadSceneTable(const cSettingFile& file) {
  unloadProfile();
  int32_t rows = 0;
  forEachCategory(file, [&rows](SETTING_ENTRY& c) { rows += strcasecmp(c.first->category, "Common") != 0 ? 1 : 0; });
  if (rows == 0) return;
  pScnInfoTbl = new SCENEINFO[static_cast<size_t>(rows)]();
  forEachCategory(file, [](SETTING_ENTRY& c) {
    if (strcasecmp(c.first->category, "Common") == 0) return;
    SCENEINFO& row = pScnInfoTbl[nbScnInfo++];
    copyText(row.name, c.first->category);
    for (settingKeyData* e = c.first; e != c.end; ++e) {
      if (strcasecmp(e->key, "Dir") == 0) copyText(row.dir, e->value);
      if (strcasecmp(e->key, "Content") == 0) copyText(row.content, e->value);
      if (strcasecmp(e->key, "Balloon") == 0) copyText(row.balloon, e->value);
    }
  });
}

void cDemoDatabase::loadSequence() {
  unloadSequence();
  cSettingFile file;
  if (demoSequenceName == nullptr || !file.load(demoSequenceName)) return;
  loadSequenceTable(file);
}

void cDemoDatabase::loadSequenceTable(const cSettingFile& file) {
  unloadSequence();
  int32_t rows = 0;
  forEachCategory(file, [&rows](SETTING_ENTRY&) { ++rows; });
  if (rows == 0) return;
  pSeqInfoTbl = new SEQINFO[static_cast<size_t>(rows)]();
  forEachCategory(file, [](SETTING_ENTRY& c) {
    SEQINFO& row = pSeqInfoTbl[nbSeqInfo++];
    copyText(row.name, c.first->category);
    std::vector<int32_t> found;
    for (settingKeyData* e = c.first; e != c.end; ++e) {
      if (strcasecmp(e->key, "Scene") != 0) continue;
      const int32_t scene = static_cast<int32_t>(getSceneInfoHandle(e->value));
      // A name that is no scene, and scenes past the sequence's room, are dropped.
      if (scene >= 0 && found.size() < static_cast<size_t>(kMaxSequenceScenes)) found.push_back(scene);
    }
    row.nbScene = static_cast<int32_t>(found.size());
    if (found.empty()) return;
    row.pScene = new int32_t[found.size()];
    for (size_t j = 0; j < found.size(); ++j) row.pScene[j] = found.front() + found.back() - found[j];
  });
}

long cDemoDatabase::getSceneInfoHandle(const char* name) {
  if (name == nullptr) return -1;
  for (int32_t i = 0; i < nbScnInfo; ++i) {
    if (std::strcmp(pScnInfoTbl[i].name, name) == 0) return i;
  }
  return -1;
}

long cDemoDatabase::getSequenceInfoHandle(const char* name) {
  if (name == nullptr) return -1;
  for (int32_t i = 0; i < nbSeqInfo; ++i) {
    if (std::strcmp(pSeqInfoTbl[i].name, name) == 0) return i;
  }
  return -1;
}

void cDemoDatabase::unloadProfile() {
  delete[] pScnInfoTbl;
  pScnInfoTbl = nullptr;
  nbScnInfo = 0;
}

void cDemoDatabase::unloadSequence() {
  for (int32_t i = 0; i < nbSeqInfo; ++i) delete[] pSeqInfoTbl[i].pScene;
  delete[] pSeqInfoTbl;
  pSeqInfoTbl = nullptr;
  nbSeqInfo = 0;
}

namespace {

// demoPath/folder/name of a scene into sceneInfoNameBuf; null for a row outside the table or a
// path that does not fit (it names no file).
const char* scenePath(long scene, bool balloon) {
  if (scene < 0 || scene >= cDemoDatabase::nbScnInfo) return nullptr;
  const cDemoDatabase::SCENEINFO& row = cDemoDatabase::pScnInfoTbl[scene];
  char* out = cDemoDatabase::sceneInfoNameBuf;
  const int n = std::snprintf(out, cDemoDatabase::kNameBufSize, "%s/%s/%s", cDemoDatabase::demoPath, row.dir,
                            balloon ? row.balloon : row.content);
  if (n < 0 || n >= cDemoDatabase::kNameBufSize) {
    out[0] = '\0';
    return nullptr;
  }
  return out;
}

}  // namespace

const char* cDemoDatabase::createSceneContentsFileName(long scene) { return scenePath(scene, false); }
const char* cDemoDatabase::createSceneBalloonFileName(long scene) { return scenePath(scene, true); }
