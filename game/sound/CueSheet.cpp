// The cue-sheet base: reading a sheet file and releasing its data object.
#include "game/sound/CueSheet.h"

#include <cstdio>
#include <string>

#include "files/Manifest.h"
#include "game/sound/inc/cuesheet.h"
#include "game/util/FileUtil.h"
#include "kormelin/Serializer.h"

caCueSheet::~caCueSheet() { releaseData(); }

namespace {

void reportUnread(const char* path, const std::string& why) {
  std::fprintf(stderr, "ERROR: sound bank %s cannot be used: %s; the game plays on without its sounds\n",
               path != nullptr ? path : "(no file named)", why.c_str());
}

}  // namespace

int caCueSheet::read(const char* path) {
  // A bank the data tree's list holds otherwise than it was written is not played from.
  std::string why;
  if (!gorlan::Manifest::checkFile(path, &why)) {
    reportUnread(path, why);
    return -1;
  }
  kormelin::Object* root = nullptr;
  {
    kormelin::Serializer serializer;
    root = serializer.deserialize(path, nullptr);
  }
  if (root == nullptr) {
    reportUnread(path, cFileUtil::whyUnread(path, "sound bank"));
    return -1;
  }
  releaseData();
  _pData = root;
  _pSheet = CAudio::CACueSheet::dynamicCast(root);
  if (_pSheet == nullptr) reportUnread(path, "it holds another kind of object than a sound bank");
  return 0;
}

void caCueSheet::releaseData() {
  if (_pSheet != nullptr) _pSheet->_cuesheetbin.clear();
  _pSheet = nullptr;
  if (_pData != nullptr) _pData->unlink();
  _pData = nullptr;
}
