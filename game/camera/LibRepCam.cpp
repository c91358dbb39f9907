// The replay-camera schema: library, registration records, hooks and the set file's name.
#include "game/camera/LibRepCam.h"

#include <cstdio>
#include <cstring>

#include "game/playerdata/CourseDB.h"
#include "platform/Platform.h"

namespace LibRepCam {

const char* LibLibRepCam::getLibraryName() const { return "LibRepCam"; }

int LibLibRepCam::getVersion() const { return kVersion; }

bool LibLibRepCam::testVersion(int version) const { return version >= kOldestVersion && version <= kVersion; }

LibLibRepCam::~LibLibRepCam() = default;

// Construction order: library, sFrame, cCam, cExecutor (the class records follow from the
// KORMELIN_DEFINE_CLASS lines below, in this unit's order).
LibLibRepCamRegister __gLibLibRepCamRegister;

namespace {

// Removes the null elements of a loaded vector, keeping the order of the others.
template <class T>
int32_t dropNullElements(kormelin::ObjectVector<T, true>& v) {
  // Compacts in place: kept is the write index and never runs ahead of i, so no element is
  // overwritten before it has been read. A list of a, null, b becomes a, b and the result is 1.
  int32_t kept = 0;
  for (int32_t i = 0; i < v._size; ++i) {
    if (v._pData[i] != nullptr) v._pData[kept++] = v._pData[i];
  }
  const int32_t dropped = v._size - kept;
  if (dropped == 0) return 0;
  // The slots past kept still hold pointers that were moved down; clearing them leaves each
  // element in one slot.
  for (int32_t i = kept; i < v._size; ++i) v._pData[i] = nullptr;
  v._size = kept;
  if (kept == 0) {
    kormelin::Platform::raw_free(v._pData);
    v._pData = nullptr;
  }
  return dropped;
}

}  // namespace

// sFrame

sFrame::~sFrame() = default;

// Fields are copied by hand and the base class is left out, which is why the reference count
// survives. A stored field added to sFrame needs its line here too, or single-key tracks would
// show a stale value.
sFrame& sFrame::operator=(const sFrame& other) {
  if (this == &other) return *this;
  fTime = other.fTime;
  v3Pos = other.v3Pos;
  v3Target = other.v3Target;
  v3Up = other.v3Up;
  fFovY = other.fFovY;
  fTrace = other.fTrace;
  fNear = other.fNear;
  v4SpPosX = other.v4SpPosX;
  v4SpPosY = other.v4SpPosY;
  v4SpPosZ = other.v4SpPosZ;
  v4SpTargetX = other.v4SpTargetX;
  v4SpTargetY = other.v4SpTargetY;
  v4SpTargetZ = other.v4SpTargetZ;
  v4SpUpX = other.v4SpUpX;
  v4SpUpY = other.v4SpUpY;
  v4SpUpZ = other.v4SpUpZ;
  v4SpFovY = other.v4SpFovY;
  v4SpTrace = other.v4SpTrace;
  v4SpNear = other.v4SpNear;
  return *this;
}

// cCam

void cCam::postCreate() {
  kormelin::Object::postCreate();
  _fBegin = 0.0f;
  _fLength = 10.0f;
  _ulFlags = 0;
  // The class object is read just below, so registration has to come first. If it is still
  // unusable the track lives without an evaluated frame, a case that update, postDeserialize and
  // cExecutor::load each test for.
  sFrame::registerClass();
  if (_pCurrentFrame != nullptr) _pCurrentFrame->unlink();
  _pCurrentFrame = kormelin::ClassObject::isUsable(sFrame::__pClassObject)
                       ? static_cast<sFrame*>(sFrame::__pClassObject->_create())
                       : nullptr;
  _bReset = true;
}

void cCam::preDestroy() {
  if (_pCurrentFrame != nullptr) {
    // The member is cleared before the reference is given back, so the destructor finds null and
    // does not release the frame a second time.
    sFrame* frame = _pCurrentFrame;
    _pCurrentFrame = nullptr;
    frame->unlink();
  }
  _vpKey.setArraySize(0);
  kormelin::Object::preDestroy();
}

bool cCam::postDeserialize(int version) {
  (void)version;
  // Has to run first: key 0 is dereferenced below, and sorting and evaluation dereference keys
  // without a null test.
  const int32_t dropped = dropNullElements(_vpKey);
  if (dropped > 0) {
    zuvo::Platform::diagnosis(zuvo::WARNING, "LibRepCam: track [%s] : %d empty key(s) dropped\n", _name.getText(),
                              static_cast<int>(dropped));
  }
  if (_vpKey._size > 0 && _pCurrentFrame != nullptr && _pCurrentFrame != _vpKey._pData[0]) {
    *_pCurrentFrame = *_vpKey._pData[0];
  }
  return true;
}

cCam::~cCam() {
  // Only has work to do when the track goes away without preDestroy having run.
  if (_pCurrentFrame != nullptr) _pCurrentFrame->unlink();
  _pCurrentFrame = nullptr;
}

// cExecutor

void cExecutor::postCreate() {
  kormelin::Object::postCreate();
  _vpCamera.setArraySize(0);
  _fVelocity = 0.00005f;
  _pCurrentCamera = nullptr;
}

void cExecutor::preDestroy() {
  destroy();
  kormelin::Object::preDestroy();
}

bool cExecutor::postDeserialize(int version) {
  (void)version;
  // The pointer is not owned and not stored in the file, so a choice made from an earlier list
  // must not survive loading.
  _pCurrentCamera = nullptr;
  const int32_t dropped = dropNullElements(_vpCamera);
  if (dropped > 0) {
    zuvo::Platform::diagnosis(zuvo::WARNING, "LibRepCam: set : %d empty track(s) dropped\n", static_cast<int>(dropped));
  }
  return true;
}

cExecutor::~cExecutor() = default;

void cExecutor::destroy() {
  // Emptying the list may end the tracks' lives, so the unowned current pointer is dropped along
  // with it.
  _vpCamera.setArraySize(0);
  _pCurrentCamera = nullptr;
}

void cExecutor::createFileName(const char* courseKey, const char* centerPath, bool reverse, const char* useName,
                               char* out, size_t outSize) {
  if (out == nullptr || outSize == 0) return;
  // Emptied before any check, so that every early return below leaves a valid empty string.
  out[0] = '\0';
  if (courseKey == nullptr || centerPath == nullptr || useName == nullptr) return;
  char name[kFileNameSize];
  const int n = std::snprintf(name, sizeof name, "%s_%s_%c.kbo", courseKey, useName, reverse ? 'r' : 'f');
  if (n < 0 || static_cast<size_t>(n) >= sizeof name) return;  // cut: no name rather than a wrong one
  // Only the file name is lower-cased, and only A to Z whatever the locale; the folder keeps the
  // case of the centre path.
  for (char* p = name; *p != '\0'; ++p) {
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
  }
  const char* at = std::strstr(centerPath, "/path");
  size_t folder = 0;
  const char* tail = name;
  const char* middle = "";
  if (at != nullptr) {
    folder = static_cast<size_t>(at - centerPath);
    middle = "/camera/";
  }
  const size_t middleLength = std::strlen(middle);
  const size_t nameLength = static_cast<size_t>(n);
  // Key "ABC", use "replay_cam", reverse, and centre path "data/abc/path/c.bin" give
  // "data/abc/camera/abc_replay_cam_r.kbo": 8 folder characters, 8 for "/camera/", 20 for the name
  // and 1 for the terminator, so outSize must be at least 37.
  if (folder + middleLength + nameLength + 1 > outSize) return;
  std::memcpy(out, centerPath, folder);
  std::memcpy(out + folder, middle, middleLength);
  std::memcpy(out + folder + middleLength, tail, nameLength + 1);
}

void cExecutor::createFileName(uint32_t courseId, const char* useName, char* out, size_t outSize) {
  if (out == nullptr || outSize == 0) return;
  out[0] = '\0';
  const cCourseDB* db = cCourseDB::getInstance();
  if (db == nullptr) return;
  const cCourseData* course = db->getCourse(static_cast<int32_t>(courseId & 0xFFu));
  if (course == nullptr) return;
  char key[cCourseData::kNameSize];
  std::snprintf(key, sizeof key, "%s", course->szIdentifier);  // at most 31 characters
  char center[cCourseData::kPathSize];
  std::snprintf(center, sizeof center, "%s", course->szCenterPath);  // at most 127 characters
  // Id 0x10000005 reads table entry 5 and asks for the reverse file, while 0x00000005 asks for the
  // forward one.
  createFileName(key, center, (courseId & 0xF0000000u) != 0, useName, out, outSize);
}

}  // namespace LibRepCam

KORMELIN_DEFINE_CLASS(LibRepCam, sFrame, LibRepCam::LibLibRepCam)
KORMELIN_DEFINE_CLASS(LibRepCam, cCam, LibRepCam::LibLibRepCam)
KORMELIN_DEFINE_CLASS(LibRepCam, cExecutor, LibRepCam::LibLibRepCam)
