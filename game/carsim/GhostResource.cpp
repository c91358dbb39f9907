// cGhostResource: the record array, recording, the ghost file's reader and writers, and the
// replay of one car at a race time.
#include "game/carsim/GhostResource.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "cabinet/AtomicFile.h"
#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Rival.h"
#include "game/app/seam/CarProgram.h"
#include "game/app/seam/CourseTable.h"
#include "game/carmodel/CarState.h"
#include "game/network/OstravWrapper.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/DriverClass.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/util/LittleEndian.h"
#include "game/util/System.h"
#include "platform/RegularFile.h"

using _sSerial::_sMatrix34;
using _sSerial::_sQuaternion;
using _sSerial::_sVector3d;

char cGhostResource::szReplayDataPath[kNameSize] = {};

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kSpeedPerMetreFrame = 216.0f;  // metres a frame at 60 frames a second, in km/h
constexpr float kWheelRadius = 0.31f;
constexpr float kExtensionLimitMax = 1.04f;
constexpr uint32_t kSessionWordBattle = 0x1003u;
constexpr uint32_t kSessionWordStored = 0x1005u;
constexpr int32_t kPrefNone = 255;
constexpr int32_t kClassCount = 17;
constexpr uint32_t kDriverHeadSize = 172;
constexpr uint32_t kDriverHeadUsed = PLAYERINFO::kCarSpecOffset;  // flags to battle comment
constexpr uint32_t kOldHeaderCarSpec = 16;
constexpr uint32_t kOldHeaderDriverHead = 208;
constexpr uint32_t kOldHeaderSticker = 552;
constexpr uint32_t kOldHeaderSession = 864;
constexpr uint32_t kOldHeaderPlayer = 868;
constexpr uint32_t kHeaderPlayerInfo = 32;
constexpr uint32_t kHeader20000PlayerInfo = 24;

float dot(const _sVector3d& a, const _sVector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The driving-data soft parameters of a car; false for a car the table does not hold.
const float* softParameters(uint16_t carID) {
  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* car = cars != nullptr ? cars->getCarByID(carID) : nullptr;
  return car != nullptr && car->pSoftParam != nullptr ? car->pSoftParam.get() : nullptr;
}

// A text into a field through a 256-byte buffer of which at most limit bytes are used, the two
// bytes after them zero: a two-byte character is never cut into an unterminated field.
void copyField(char* field, size_t fieldSize, const char* text) {
  char buffer[256] = {};
  if (text != nullptr) {
    const size_t length = strnlen(text, sizeof buffer - 1);
    std::memcpy(buffer, text, length);
  }
  // The field size must lie between 2 and 256, since it indexes the buffer. A 16-byte field takes
  // text bytes 0 to 13 and zeros at 14 and 15. Short or null text leaves the rest of the field
  // zero.
  const size_t limit = fieldSize - 2;
  buffer[limit] = '\0';
  buffer[limit + 1] = '\0';
  std::memcpy(field, buffer, fieldSize);
}

template <size_t N>
void copyField(char (&field)[N], const char* text) {
  copyField(field, N, text);
}

int32_t sessionMode() {
  const cGameSession* session = cGameSession::_pInstance;
  return session != nullptr ? session->getSessionMode() : 0;
}

// The formula takes q to be of unit length; any other length would distort the axes. Column 0
// becomes the car's sideways axis and column 2 its forward axis, which createCarState uses to
// split a movement.
_sMatrix34 rotationMatrix(const _sQuaternion& q) {
  _sMatrix34 out = _sMatrix34::unit;
  const float x = q.x;
  const float y = q.y;
  const float z = q.z;
  const float w = q.w;
  out.m[0][0] = 1.0f - 2.0f * (y * y + z * z);
  out.m[0][1] = 2.0f * (x * y - z * w);
  out.m[0][2] = 2.0f * (x * z + y * w);
  out.m[1][0] = 2.0f * (x * y + z * w);
  out.m[1][1] = 1.0f - 2.0f * (x * x + z * z);
  out.m[1][2] = 2.0f * (y * z - x * w);
  out.m[2][0] = 2.0f * (x * z - y * w);
  out.m[2][1] = 2.0f * (y * z + x * w);
  out.m[2][2] = 1.0f - 2.0f * (x * x + y * y);
  return out;
}

void setPose(cCarState* state, const _sQuaternion& q, const _sVector3d& position) {
  state->matrix = rotationMatrix(q);
  state->matrix.m[0][3] = position.x;
  state->matrix.m[1][3] = position.y;
  state->matrix.m[2][3] = position.z;
  state->position = position;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// ---- packing and conversions --------------------------------------------------------------

int8_t cGhostResource::pack(float x) {
  // NaN has to be caught first: both range tests are false for it, and converting it to an integer
  // is undefined. The product is cut toward zero, so 0.5 gives 63.5 and then 63.
  if (std::isnan(x)) return 0;
  if (x > 1.0f) return 127;
  if (x < -1.0f) return -127;
  return static_cast<int8_t>(static_cast<int32_t>(127.0f * x));
}

_sQuaternion cGhostResource::toQuaternion(const _sMatrix34& mat) {
  const auto& m = mat.m;
  _sQuaternion q{0.0f, 0.0f, 0.0f, 1.0f};
  const float trace = m[0][0] + m[1][1] + m[2][2];
  // With a trace of zero or more, s is at least 1 and the divisions lose little precision. The
  // unit matrix has trace 3, so s is 2, w is 1 and x, y and z are 0.
  if (trace >= 0.0f) {
    const float s = std::sqrt(trace + 1.0f);
    q.w = s * 0.5f;
    q.x = (m[2][1] - m[1][2]) / (2.0f * s);
    q.y = (m[0][2] - m[2][0]) / (2.0f * s);
    q.z = (m[1][0] - m[0][1]) / (2.0f * s);
    return q;
  }
  // A negative trace means w is below one half in size, so the largest diagonal element picks the
  // component to divide by instead. A half turn about y has the diagonal -1, 1, -1: a becomes 1, s
  // is 2, y is 1 and w is 0.
  int a = 0;
  if (m[1][1] > m[0][0]) a = 1;
  if (m[2][2] > m[a][a]) a = 2;
  // b and c follow a in cyclic order (0 1 2, 1 2 0 or 2 0 1). The sign of w depends on this order:
  // swapping them would turn the rotation the other way.
  const int b = (a + 1) % 3;
  const int c = (a + 2) % 3;
  const float s = std::sqrt(m[a][a] - m[b][b] - m[c][c] + 1.0f);
  float v[3];
  v[a] = s * 0.5f;
  v[b] = (m[a][b] + m[b][a]) / (2.0f * s);
  v[c] = (m[a][c] + m[c][a]) / (2.0f * s);
  q.x = v[0];
  q.y = v[1];
  q.z = v[2];
  q.w = (m[c][b] - m[b][c]) / (2.0f * s);
  return q;
}

_sQuaternion cGhostResource::slerp(const _sQuaternion& a, const _sQuaternion& bIn, float t) {
  _sQuaternion b = bIn;
  float c = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negative are the same rotation. Turning the sign when the dot product is
  // negative makes the blend take the shorter arc, so a car recorded with q and then -q does not
  // spin round between two frames.
  if (c < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    c = -c;
  }
  const float eps = _sQuaternion::fEpsilon;
  float wa = 0.0f;
  float wb = 0.0f;
  if (1.0f + c <= eps) {
    // Opposite rotations: through the quaternion perpendicular to the first.
    b = {-a.y, a.x, -a.w, a.z};
    wa = std::sin((0.5f - t) * kPi);
    wb = std::sin(t * kPi);
  } else if (1.0f - c < eps) {
    // For nearly equal rotations sin(angle) tends to zero and would be a poor divisor, so plain
    // linear weights are used. The test also catches a c that rounding has pushed above 1, for
    // which acos has no result.
    wa = 1.0f - t;
    wb = t;
  } else {
    const float angle = std::acos(c);
    const float s = std::sin(angle);
    // Two rotations 90 degrees apart have c = 0.7071 and an angle of 45 degrees. At t = 0.5 both
    // weights are 0.3827 / 0.7071 = 0.541, which keeps the result at unit length, as
    // rotationMatrix needs.
    wa = std::sin((1.0f - t) * angle) / s;
    wb = std::sin(t * angle) / s;
  }
  return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

// Turns the suspension limits of the car table into angles over the pitch radius. Wheels 0 and 1
// use values 10 and 11, wheels 2 and 3 use 12 and 13. Entry 0 of a wheel is its compression angle,
// entry 1 its extension angle. Extension is capped at 1.04 first; compression is not. A car the
// table does not hold counts with limits of zero.
void cGhostResource::setArmAngles(cCarState* state, uint16_t carID) {
  const float* q = softParameters(carID);
  const float extension[2] = {q != nullptr ? q[10] : 0.0f, q != nullptr ? q[12] : 0.0f};
  const float compression[2] = {q != nullptr ? q[11] : 0.0f, q != nullptr ? q[13] : 0.0f};
  for (int32_t wheel = 0; wheel < cCarState::kWheels; ++wheel) {
    const int32_t axle = wheel / 2;
    state->strokeFactor[wheel][0] = std::atan2(compression[axle], cCarState::s_fSuspensionPitchRadius);
    state->strokeFactor[wheel][1] =
        std::atan2(std::min(extension[axle], kExtensionLimitMax), cCarState::s_fSuspensionPitchRadius);
  }
}

// ---- RECORD's stored form -------------------------------------------------------------------

namespace {

// A 32-bit field of a record: one copy on a little-endian host, the bytes in order otherwise.
template <class T>
void putField(uint8_t* at, T v) {
  static_assert(sizeof(T) == 4);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, &v, 4);
  } else {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    le::put32(at, bits);
  }
}

template <class T>
T getField(const uint8_t* at) {
  static_assert(sizeof(T) == 4);
  T v;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, at, 4);
  } else {
    const uint32_t bits = le::get32(at);
    std::memcpy(&v, &bits, 4);
  }
  return v;
}

}  // namespace

// Each field has a fixed offset, so the stored form does not depend on how the compiler lays out
// RECORD. decode reads the same offsets, and a change here must be made there too, or existing
// ghosts are misread. The padding byte is carried along, so a ghost that is loaded and rewritten
// keeps it.
void cGhostResource::RECORD::encode(uint8_t b[kStoredSize]) const {
  putField(b + 0, slTime);
  putField(b + 4, v3Pos.x);
  putField(b + 8, v3Pos.y);
  putField(b + 12, v3Pos.z);
  putField(b + 16, qRot.x);
  putField(b + 20, qRot.y);
  putField(b + 24, qRot.z);
  putField(b + 28, qRot.w);
  for (int i = 0; i < 4; ++i) b[32 + i] = static_cast<uint8_t>(scSusStroke[i]);
  b[36] = static_cast<uint8_t>(scSteer);
  b[37] = static_cast<uint8_t>(scAccel);
  b[38] = static_cast<uint8_t>(scBrake);
  b[39] = ucPadding;
  putField(b + 40, ulFlags);
}

void cGhostResource::RECORD::decode(const uint8_t b[kStoredSize]) {
  slTime = getField<int32_t>(b + 0);
  v3Pos = {getField<float>(b + 4), getField<float>(b + 8), getField<float>(b + 12)};
  qRot = {getField<float>(b + 16), getField<float>(b + 20), getField<float>(b + 24), getField<float>(b + 28)};
  for (int i = 0; i < 4; ++i) scSusStroke[i] = static_cast<int8_t>(b[32 + i]);
  scSteer = static_cast<int8_t>(b[36]);
  scAccel = static_cast<int8_t>(b[37]);
  scBrake = static_cast<int8_t>(b[38]);
  ucPadding = b[39];
  ulFlags = getField<uint32_t>(b + 40);
}

// ---- construction and the header -----------------------------------------------------------

cGhostResource::cGhostResource()
    : _pCursor(nullptr), _nFrame(0), _nCar(0), _nLastFrame(0), _nState(kSTATE_EMPTY), _v3PrevPos{} {
  clearHeader();
  _aTeamSticker[0].clear();
  _aTeamSticker[1].clear();
  reset();
}

cGhostResource::~cGhostResource() = default;

void cGhostResource::clearHeader() {
  ulVersion = 0;
  slPlayerIndex = 0;
  ulCourseID = 0;
  ulSessionMode = 0;
  slReserved = 0;
  scBGMIndex = 0;
  std::memset(aucReserved, 0, sizeof aucReserved);
  slFrameNum = 0;
  slCarNum = 0;
  aPlayerInfo[0].clear();
  aPlayerInfo[1].clear();
}

void cGhostResource::encodeHeader(uint8_t b[kHeaderSize]) const {
  std::memset(b, 0, kHeaderSize);
  le::put32(b + 0, ulVersion);
  le::put32(b + 4, static_cast<uint32_t>(slPlayerIndex));
  le::put32(b + 8, ulCourseID);
  le::put32(b + 12, ulSessionMode);
  le::put32(b + 16, static_cast<uint32_t>(slReserved));
  b[20] = static_cast<uint8_t>(scBGMIndex);
  std::memcpy(b + 21, aucReserved, sizeof aucReserved);
  le::put32(b + 24, static_cast<uint32_t>(slFrameNum));
  le::put32(b + 28, static_cast<uint32_t>(slCarNum));
  aPlayerInfo[0].encode(b + kHeaderPlayerInfo);
  aPlayerInfo[1].encode(b + kHeaderPlayerInfo + PLAYERINFO::kStoredSize);
}

void cGhostResource::decodeHeader(const uint8_t b[kHeaderSize]) {
  ulVersion = le::get32(b + 0);
  slPlayerIndex = static_cast<int32_t>(le::get32(b + 4));
  ulCourseID = le::get32(b + 8);
  ulSessionMode = le::get32(b + 12);
  slReserved = static_cast<int32_t>(le::get32(b + 16));
  scBGMIndex = static_cast<int8_t>(b[20]);
  std::memcpy(aucReserved, b + 21, sizeof aucReserved);
  slFrameNum = static_cast<int32_t>(le::get32(b + 24));
  slCarNum = static_cast<int32_t>(le::get32(b + 28));
  aPlayerInfo[0].decode(b + kHeaderPlayerInfo);
  aPlayerInfo[1].decode(b + kHeaderPlayerInfo + PLAYERINFO::kStoredSize);
}

const cGhostResource::RECORD* cGhostResource::record(long car, long frame) const {
  if (_pRecord == nullptr || car < 0 || car >= _nCar || frame < 0 || frame >= _nFrame) return nullptr;
  // Records are stored frame by frame with the cars side by side: with two cars, car 1 at frame 10
  // is element 10 * 2 + 1 = 21. _nFrame and _nCar must therefore describe the array; while
  // recording, _nFrame is the full capacity.
  return &_pRecord[static_cast<size_t>(frame) * static_cast<size_t>(_nCar) + static_cast<size_t>(car)];
}

// ---- recording ----------------------------------------------------------------------------

void cGhostResource::reset() {
  _pRecord.reset();
  _pCursor = nullptr;
  _nFrame = 0;
  _nCar = 0;
  _nLastFrame = 0;
  _v3PrevPos[0] = _v3PrevPos[1] = _sVector3d{0.0f, 0.0f, 0.0f};
  _nState = kSTATE_EMPTY;
}

// Allocates the full capacity at once, so set writes in place and does not allocate during the
// race. Car counts outside 0 to kMaxCars are clamped; with zero cars there is no array and set
// refuses every call. The header is left alone until closeRecording fills it.
void cGhostResource::openRecording(long carNum) {
  _pRecord.reset();
  const long cars = std::clamp(carNum, 0L, static_cast<long>(kMaxCars));
  const size_t count = static_cast<size_t>(kCapacity) * static_cast<size_t>(cars);
  if (count > 0) {
    _pRecord = std::make_unique<RECORD[]>(count);
    std::memset(static_cast<void*>(_pRecord.get()), 0, count * sizeof(RECORD));
  }
  _nFrame = kCapacity;
  _nCar = static_cast<int32_t>(cars);
  _nLastFrame = 0;
  _pCursor = nullptr;
  _v3PrevPos[0] = _v3PrevPos[1] = _sVector3d{0.0f, 0.0f, 0.0f};
  _nState = kSTATE_RECORDING;
}

bool cGhostResource::set(long car, long frame, long time, long raceState, const cCarState* state) {
  if (_pRecord == nullptr || state == nullptr || car < 0 || car >= _nCar || frame < 0 || frame >= _nFrame) return false;
  RECORD& r = _pRecord[static_cast<size_t>(frame) * static_cast<size_t>(_nCar) + static_cast<size_t>(car)];
  r.slTime = static_cast<int32_t>(time);
  r.v3Pos = {state->matrix.m[0][3], state->matrix.m[1][3], state->matrix.m[2][3]};
  r.qRot = toQuaternion(state->matrix);
  r.scSteer = pack(state->steer);
  r.scAccel = pack(state->accel);
  r.scBrake = pack(state->brake);
  const cCarSpec* spec = &aPlayerInfo[car].carSpec;
  for (int32_t w = 0; w < cCarState::kWheels; ++w) {
    r.scSusStroke[w] = pack(state->getSusStrokeCoefficient(static_cast<unsigned long>(w), spec));
  }
  r.ulFlags = (state->flags & kFLAG_STATE_MASK) | (raceState == kRaceStateRacing ? kFLAG_RACING : 0u);
  _nLastFrame = std::max(_nLastFrame, static_cast<int32_t>(frame));
  return true;
}

uint32_t cGhostResource::storedSessionWord() {
  const cGameSession* session = cGameSession::_pInstance;
  const uint32_t word = session != nullptr ? session->ulModeWord : 0;
  // One mode word is stored under another value; the others go out unchanged. closeRecording and
  // save both take it from here, so a ghost in memory and one on disk agree.
  return word == kSessionWordBattle ? kSessionWordStored : word;
}

void cGhostResource::fillDrivers(PLAYERINFO (&info)[kMaxCars], cActor* actor0, cActor* actor1) {
  // fillPlayerInfo clears the whole entry, so the car specifications must be copied after it. An
  // actor without a car program or specification keeps the cleared one.
  fillPlayerInfo(actor0, info[0]);
  fillPlayerInfo(actor1, info[1]);
  cActor* actors[kMaxCars] = {actor0, actor1};
  for (int32_t k = 0; k < kMaxCars; ++k) {
    const cActor* actor = actors[k];
    if (actor == nullptr || actor->pCarProgram == nullptr || actor->pCarProgram->pCarSpec == nullptr) continue;
    info[k].carSpec = *actor->pCarProgram->pCarSpec;
  }
}

// Turns the recording into a ghost that can be replayed without a file. Frames 0 to 1799 give a
// count of 1800, and _nFrame shrinks from the capacity to it, which keeps record and get away from
// unused frames. If nothing was stored the count is still 1, and get, which needs two frames,
// refuses the ghost.
void cGhostResource::closeRecording(unsigned long courseID, cActor* actor0, cActor* actor1, long playerIndex,
                                    long bgmIndex) {
  ulVersion = kVersion;
  ulCourseID = static_cast<uint32_t>(courseID);
  slFrameNum = _nLastFrame + 1;
  slCarNum = _nCar;
  ulSessionMode = storedSessionWord();
  slPlayerIndex = static_cast<int32_t>(playerIndex);
  scBGMIndex = static_cast<int8_t>(static_cast<uint8_t>(bgmIndex));
  fillDrivers(aPlayerInfo, actor0, actor1);
  _aTeamSticker[0] = aPlayerInfo[0].teamSticker;
  _aTeamSticker[1] = aPlayerInfo[1].teamSticker;
  _nFrame = slFrameNum;
  _nCar = slCarNum;
  _pCursor = _pRecord.get();
  _nState = kSTATE_READY;
}

// Chooses the texts by the kind of character: fixed ones with a winning count of -1 for a rival,
// the saved data for a player, and "no data" for the rest. Without an actor or a character the
// entry stays cleared.
void cGhostResource::fillPlayerInfo(cActor* actor, PLAYERINFO& info) {
  info.clear();
  if (actor == nullptr || actor->pCharacter == nullptr) return;
  cCharacter* character = actor->pCharacter;
  if (character->slKind == cRival::kKIND_RIVAL) {
    static const char kDashes[] = {'\x81', '\x7C', '\x81', '\x7C', '\0'};
    info.ulFlags = PLAYERINFO::kStoryCharacter;
    info.slWinningCount = -1;
    copyField(info.szPrefName, kDashes);
    copyField(info.szStoreName, kStoreTitle);
    copyField(info.szName, character->getName());
    copyField(info.szTeamName, character->getTeamName());
    copyField(info.szDriverClassName, "??");
    return;
  }
  const cPlayer* player = character->slKind == cCharacter::kKIND_PLAYER ? dynamic_cast<const cPlayer*>(character) : nullptr;
  if (player != nullptr) {
    const cPlayerData& record = player->playerData;
    const int32_t mode = sessionMode();
    const bool online = mode == 5 || mode == 8 || mode == 10;
    if (online) info.ulFlags |= PLAYERINFO::kOnlineBattle;
    info.slWinningCount = online ? record.netBattle.curStreak : record.storeBattle.curStreak;
    const cOstravWrapper* wrapper = cOstravWrapper::_pInstance;
    if (wrapper != nullptr && wrapper->_nPlaceId == cOstravWrapper::kNoPlace) {
      copyField(info.szPrefName, "");
      // The source array need not end in a zero byte. The extra byte here, as in the store and
      // name buffers below, ends the text before copyField measures it.
      char nick[sizeof wrapper->_szStoreNickName + 1] = {};
      std::memcpy(nick, wrapper->_szStoreNickName, sizeof wrapper->_szStoreNickName);
      copyField(info.szStoreName, nick);
    } else {
      const int32_t pref = record.homeAreaID;
      copyField(info.szPrefName, pref == kPrefNone ? "" : cPrefNameDB::getPrefName(std::min(pref, 53)));
      char store[cPlayerData::kStoreNameSize + 1] = {};
      std::memcpy(store, record.storeName, cPlayerData::kStoreNameSize);
      copyField(info.szStoreName, store);
    }
    char text[cPlayerData::kNameSize + 1] = {};
    std::memcpy(text, record.driverName, cPlayerData::kNameSize);
    copyField(info.szName, text);
    std::memcpy(text, record.teamName, cPlayerData::kNameSize);
    copyField(info.szTeamName, text);
    std::memcpy(text, record.battleComment, cPlayerData::kNameSize);
    copyField(info.szBattleComment, text);
    const int32_t cls = record.driverClass.classIndex;
    copyField(info.szDriverClassName, cDriverClass::static_getClassLetter(cls >= kClassCount || cls < 0 ? 0 : cls));
    info.teamSticker = record.teamSticker;
    info.avatar.usBodyType = record.avatar.bodyType;
    info.avatar.ucFrameId = record.avatar.frameId;
    info.avatar.ucHasAvatar = record.avatar.built;
    std::copy(std::begin(record.avatar.catalogue.items), std::end(record.avatar.catalogue.items),
              std::begin(info.avatar.aslItems));
    return;
  }
  copyField(info.szPrefName, "no data");
  copyField(info.szStoreName, "no data");
  copyField(info.szName, "no data");
  copyField(info.szTeamName, "no data");
  copyField(info.szBattleComment, "no data");
}

// ---- files ----------------------------------------------------------------------------------

namespace {

// The header and the records encoded into one buffer, which replaces the file whole (a kill
// or a power cut during the save leaves the old file or the new one, never a torn ghost); the
// ghost is written at the goal, between two frames.
bool writeGhost(const std::string& path, const uint8_t header[cGhostResource::kHeaderSize],
                const cGhostResource::RECORD* records, size_t count) {
  const size_t size = cGhostResource::kHeaderSize + count * cGhostResource::RECORD::kStoredSize;
  std::vector<uint8_t> buffer(size);
  std::memcpy(buffer.data(), header, cGhostResource::kHeaderSize);
  uint8_t* at = buffer.data() + cGhostResource::kHeaderSize;
  for (size_t i = 0; i < count; ++i, at += cGhostResource::RECORD::kStoredSize) records[i].encode(at);
  return arcade::writeFileAtomically(path, buffer.data(), buffer.size());
}

// The file name of a save: the path itself when it names a ghost file, else the path (or the
// default folder) as a prefix of the date, the course key and the course's letters. Empty when
// it would not stay below the 256-byte name buffer.
std::string composeName(const char* path, unsigned long courseID) {
  const size_t length = path != nullptr ? std::strlen(path) : 0;
  if (length > 4 && std::strcmp(path + length - 4, ".gst") == 0) {
    return length < cGhostResource::kNameBufferSize ? std::string(path) : std::string();
  }
  std::string name = path != nullptr ? path : cGhostResource::kDefaultFolder;
  const time_t now = static_cast<time_t>(cSystem::getSystemTimeNow());
  struct tm local {};
  localtime_r(&now, &local);
  char date[32] = {};
  std::strftime(date, sizeof date, "%y%m%d_%H%M%S", &local);
  const iCourseTable* courses = iCourseTable::get();
  // The low byte of courseID selects the table entry; bits 28, 24 and 20 give the three letters,
  // so an ID with bits 28 and 20 set ends in _BDN.gst. Without a table or a key the part between
  // the underscores is empty.
  const char* key = courses != nullptr ? courses->getCourseName(static_cast<int32_t>(courseID & 0xFFu)) : nullptr;
  name += date;
  name += "_";
  name += std::string(key != nullptr ? key : "", key != nullptr ? strnlen(key, 31) : 0);
  name += "_";
  name += (courseID & (1u << 28)) != 0 ? "B" : "F";
  name += (courseID & (1u << 24)) != 0 ? "W" : "D";
  name += (courseID & (1u << 20)) != 0 ? "N" : "D";
  name += ".gst";
  return name.size() < cGhostResource::kNameBufferSize ? name : std::string();
}

}  // namespace

bool cGhostResource::save(const char* path, unsigned long courseID, cActor* actor0, cActor* actor1, long playerIndex,
                          long bgmIndex, char* nameOut) {
  const std::string name = composeName(path, courseID);
  bool written = false;
  if (!name.empty()) {
    // The header is built in a temporary object, so saving changes neither this ghost's header nor
    // its state, and works both during a recording and after closeRecording.
    cGhostResource header;
    header.ulVersion = kVersion;
    header.ulCourseID = static_cast<uint32_t>(courseID);
    header.slFrameNum = _nLastFrame + 1;
    header.slCarNum = _nCar;
    header.ulSessionMode = storedSessionWord();
    header.slPlayerIndex = static_cast<int32_t>(playerIndex);
    header.scBGMIndex = static_cast<int8_t>(static_cast<uint8_t>(bgmIndex));
    fillDrivers(header.aPlayerInfo, actor0, actor1);
    uint8_t bytes[kHeaderSize];
    header.encodeHeader(bytes);
    const size_t count = static_cast<size_t>(header.slFrameNum) * static_cast<size_t>(std::max(_nCar, 0));
    const size_t held = _pRecord != nullptr ? static_cast<size_t>(_nFrame) * static_cast<size_t>(_nCar) : 0;
    written = count <= held && writeGhost(name, bytes, _pRecord.get(), count);
  }
  if (nameOut != nullptr) {
    // nameOut must have room for kNameSize bytes. It is filled even when the write failed; a
    // longer name is cut so that the last byte stays zero, and a refused name gives an empty text.
    std::memset(nameOut, 0, kNameSize);
    std::memcpy(nameOut, name.data(), std::min(name.size(), static_cast<size_t>(kNameSize - 1)));
  }
  return written;
}

void cGhostResource::rewrite(const char* path) const {
  // Writes the ghost with its header as it stands now, to the path as given. The header's counts
  // can differ from the array's own, hence the comparison with the records held. A refusal or a
  // failed write is not reported to the caller.
  if (path == nullptr || slFrameNum < 0 || slCarNum < 0) return;
  const size_t count = static_cast<size_t>(slFrameNum) * static_cast<size_t>(slCarNum);
  const size_t held = _pRecord != nullptr ? static_cast<size_t>(_nFrame) * static_cast<size_t>(_nCar) : 0;
  if (count > held) return;
  uint8_t bytes[kHeaderSize];
  encodeHeader(bytes);
  writeGhost(path, bytes, _pRecord.get(), count);
}

bool cGhostResource::load(const char* path) {
  // The longest ghost, the header and as many frames of both cars as the signed count says, as
  // far as one block of the heap can hold it.
  constexpr uint64_t kLongest = std::min(
      uint64_t{kHeaderSize} + uint64_t{INT32_MAX} * uint64_t{kMaxCars} * uint64_t{RECORD::kStoredSize},
      zuvo::kLargestWholeRead);
  uint64_t size = 0;
  FILE* file = zuvo::openRegularFile(path, "ghost", kLongest, &size, zuvo::MissingFile::kQuiet);
  if (file == nullptr) {
    reset();
    return false;
  }
  // The whole file at once (left uninitialised: fread fills what is used).
  std::unique_ptr<uint8_t[]> bytes;
  size_t read = 0;
  if (size > 0) {
    // The heap gives null when it is out: then nothing is read and the ghost is refused.
    bytes.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
    // A short read is not an error here: the bytes that arrived are passed on, and loadFromMemory
    // decides whether they hold all that the header promises. A null buffer goes there with size 0
    // and is refused.
    if (bytes != nullptr) read = std::fread(bytes.get(), 1, static_cast<size_t>(size), file);
  }
  std::fclose(file);
  return loadFromMemory(bytes.get(), read);
}

bool cGhostResource::loadFromMemory(const uint8_t* data, size_t size) {
  // The branches below overwrite the header before everything has been checked. This copy lets
  // fail put the old values back; the records are not kept, and a failed load leaves the object
  // empty.
  uint8_t saved[kHeaderSize];
  encodeHeader(saved);
  auto fail = [&] {
    decodeHeader(saved);
    reset();
    return false;
  };
  if (data == nullptr || size < 4) return fail();
  const uint32_t version = le::get32(data);
  size_t headerSize = kHeaderSize;
  // Each branch tests the size before reading further, which also keeps the later size -
  // headerSize from wrapping round. The two older layouts are converted and marked kVersion, so
  // rewrite stores them in the present form.
  if (version < kVersionNoAvatar) {
    headerSize = kOldHeaderSize;
    if (size < headerSize) return fail();
    clearHeader();
    ulVersion = kVersion;
    ulCourseID = le::get32(data + 4);
    slFrameNum = static_cast<int32_t>(le::get32(data + 8));
    slCarNum = static_cast<int32_t>(le::get32(data + 12));
    ulSessionMode = le::get32(data + kOldHeaderSession);
    slPlayerIndex = static_cast<int32_t>(le::get32(data + kOldHeaderPlayer));
    for (uint32_t k = 0; k < kMaxCars; ++k) {
      // This layout keeps heads, car specifications and stickers in separate arrays. They are
      // gathered into one entry of the present stored form, so that the same decode serves all
      // layouts. The head of driver 1, for instance, starts at 208 + 172 = 380. Bytes not copied
      // here stay zero.
      uint8_t info[PLAYERINFO::kStoredSize] = {};
      std::memcpy(info, data + kOldHeaderDriverHead + kDriverHeadSize * k, kDriverHeadUsed);
      std::memcpy(info + PLAYERINFO::kCarSpecOffset, data + kOldHeaderCarSpec + cCarSpec::kStoredSize * k,
                  cCarSpec::kStoredSize);
      std::memcpy(info + PLAYERINFO::kTeamStickerOffset, data + kOldHeaderSticker + PLAYERINFO::kTeamStickerSize * k,
                  cUserTeamStickerData::kStoredSize);
      aPlayerInfo[k].decode(info);
    }
  } else if (version == kVersionNoAvatar) {
    headerSize = kHeaderSize20000;
    if (size < headerSize) return fail();
    // This layout has neither the reserved word nor the music index, so its players start at 24,
    // not 32. clearHeader gives the missing fields zero.
    clearHeader();
    ulVersion = kVersion;
    slPlayerIndex = static_cast<int32_t>(le::get32(data + 4));
    ulCourseID = le::get32(data + 8);
    ulSessionMode = le::get32(data + 12);
    slFrameNum = static_cast<int32_t>(le::get32(data + 16));
    slCarNum = static_cast<int32_t>(le::get32(data + 20));
    aPlayerInfo[0].decode(data + kHeader20000PlayerInfo);
    aPlayerInfo[1].decode(data + kHeader20000PlayerInfo + PLAYERINFO::kStoredSize);
  } else {
    if (size < headerSize) return fail();
    decodeHeader(data);
    if (version == kVersionMusicUnset) {
      scBGMIndex = 0;
      std::memset(aucReserved, 0, sizeof aucReserved);
    }
  }
  // The header's counts decide the allocation: they must describe records the file holds.
  if (slCarNum < 1 || slCarNum > kMaxCars || slFrameNum < 0) return fail();
  // The product is formed in 64 bits, as frames times cars times the record size can exceed 32
  // bits. Bytes after the last record are accepted and ignored. The car limit above also bounds
  // the index that get uses on aPlayerInfo and _v3PrevPos.
  const uint64_t need = static_cast<uint64_t>(slFrameNum) * static_cast<uint64_t>(slCarNum) * RECORD::kStoredSize;
  if (need > static_cast<uint64_t>(size - headerSize)) return fail();
  if (!readRecords(data + headerSize, static_cast<size_t>(need))) return fail();
  return true;
}

bool cGhostResource::readRecords(const uint8_t* data, size_t size) {
  // The header must be decoded before this, since the counts and stickers are taken from it. A
  // ghost of zero frames ends up ready with no array, and get then refuses it.
  const size_t count = size / RECORD::kStoredSize;
  _pRecord.reset();
  if (count > 0) {
    // Every record is decoded right after: no need to clear the array first.
    _pRecord.reset(new RECORD[count]);
    for (size_t i = 0; i < count; ++i) _pRecord[i].decode(data + i * RECORD::kStoredSize);
  }
  _nFrame = slFrameNum;
  _nCar = slCarNum;
  _nLastFrame = slFrameNum > 0 ? slFrameNum - 1 : 0;
  _aTeamSticker[0] = aPlayerInfo[0].teamSticker;
  _aTeamSticker[1] = aPlayerInfo[1].teamSticker;
  _pCursor = _pRecord.get();
  _v3PrevPos[0] = _v3PrevPos[1] = _sVector3d{0.0f, 0.0f, 0.0f};
  _nState = kSTATE_READY;
  return true;
}

// ---- replay ---------------------------------------------------------------------------------

bool cGhostResource::get(long car, long time, cCarState* state) {
  // A car outside the ghost, or fewer than the two frames of a segment, leave the state alone.
  if (state == nullptr || _pRecord == nullptr || car < 0 || car >= _nCar || _nFrame < 2) return false;
  const PLAYERINFO& info = aPlayerInfo[car];
  setArmAngles(state, info.carSpec.nCarID);
  const long n = _nFrame;
  const RECORD* first = record(car, 0);
  const RECORD* last = record(car, n - 1);
  // Outside the recorded time the car is still posed, held at the first or the last record, but
  // the result is false. With records from 0 to 5000, time 6000 gives the last pose through t = 1
  // on the final segment.
  if (time < first->slTime) {
    createCarState(first, record(car, 1), 0.0f, &info.carSpec, _v3PrevPos[car], state);
    return false;
  }
  if (time > last->slTime) {
    createCarState(record(car, n - 2), last, 1.0f, &info.carSpec, _v3PrevPos[car], state);
    return false;
  }
  long start = _pCursor != nullptr ? static_cast<long>((_pCursor - _pRecord.get()) / _nCar) : 0;
  if (start >= n) start = 0;
  if (time < record(car, start)->slTime && start > 0) --start;
  // Looks for the first record not earlier than time; it and the one before form the segment, so f
  // is at least 1. Record times must not decrease. With times 0, 16 and 33, time 20 passes 16,
  // stops at 33 and gives t = 4 / 17 = 0.235; time 16 stops at 16 with t = 1.
  for (long f = std::max(start, 1L); f < n; ++f) {
    const RECORD* r1 = record(car, f);
    if (time > r1->slTime) continue;
    const RECORD* r0 = record(car, f - 1);
    const float d = static_cast<float>(r1->slTime) - static_cast<float>(r0->slTime);
    float t = 0.0f;
    if (d > 0.000001f) t = std::clamp((static_cast<float>(time) - static_cast<float>(r0->slTime)) / d, 0.0f, 1.0f);
    createCarState(r0, r1, t, &info.carSpec, _v3PrevPos[car], state);
    return true;
  }
  return false;
}

void cGhostResource::createCarState(const RECORD* r0, const RECORD* r1, float t, const cCarSpec* spec,
                                    _sVector3d& prevPos, cCarState* state) const {
  const _sQuaternion q = slerp(r0->qRot, r1->qRot, t);
  const _sVector3d position{lerp(r0->v3Pos.x, r1->v3Pos.x, t), lerp(r0->v3Pos.y, r1->v3Pos.y, t),
                            lerp(r0->v3Pos.z, r1->v3Pos.z, t)};
  setPose(state, q, position);
  if (_pRecord != nullptr && r1 == &_pRecord[1]) {
    std::fill(std::begin(state->tireSmoke), std::end(state->tireSmoke), 0.0f);
  } else {
    // Records hold no speed, so speed, wheel spin and smoke come from the movement since the
    // previous call. prevPos belongs to one car and is replaced after use; a second call at the
    // same time would see no movement and set the speed to 0.
    const _sVector3d d{position.x - prevPos.x, position.y - prevPos.y, position.z - prevPos.z};
    const auto& m = state->matrix.m;
    const float forward = dot(d, {m[0][2], m[1][2], m[2][2]});
    const float lateral = dot(d, {m[0][0], m[1][0], m[2][0]});
    state->speed = forward * kSpeedPerMetreFrame;
    // Two metres a frame is 432 km/h. A larger step, such as a jump in race time, leaves the wheel
    // spin and smoke at their last values. Within the limit, 0.31 m forward turns each wheel by
    // one radian.
    if (forward > -2.0f && forward < 2.0f) {
      for (float& spin : state->tireRotation) spin += forward / kWheelRadius;
      // Smoke begins above 0.1 m of sideways movement a frame. At 0.2 m k is 0.4, giving 0.32 in
      // front and 0.4 at the rear; from 0.225 m on they stay at 0.4 and 0.5.
      const float k = (std::fabs(lateral) - 0.1f) * 4.0f;
      const float front = k < 0.0f ? 0.0f : k > 0.5f ? 0.4f : 0.8f * k;
      const float rear = std::clamp(k, 0.0f, 0.5f);
      state->tireSmoke[0] = state->tireSmoke[1] = front;
      state->tireSmoke[2] = state->tireSmoke[3] = rear;
    }
    prevPos = position;
  }
  state->updateTireMatrix(spec);
  state->steer = lerp(unpack(r0->scSteer), unpack(r1->scSteer), t);
  state->accel = lerp(unpack(r0->scAccel), unpack(r1->scAccel), t);
  state->brake = lerp(unpack(r0->scBrake), unpack(r1->scBrake), t);
  for (int32_t w = 0; w < cCarState::kWheels; ++w) {
    state->susStrokeCoefficient[w] =
        std::clamp(lerp(unpack(r0->scSusStroke[w]), unpack(r1->scSusStroke[w]), t), -1.0f, 1.0f);
  }
  // Equal to (speed in km/h * brake - 20) / 40. At 60 km/h with full brake x is 1 and the heat
  // grows by 1/30 a call, full after 30 calls; at a product of 20 or less it falls by 0.015 a
  // call. Entry 0 can stand for the others because all are written alike.
  const float x = (state->speed / kSpeedPerMetreFrame * state->brake - 20.0f / kSpeedPerMetreFrame) /
                  (40.0f / kSpeedPerMetreFrame);
  float glow = state->brakeHeat[0];
  glow = x > 0.0f ? glow + std::min(x, 1.0f) / 30.0f : glow - 0.015f;
  glow = std::clamp(glow, 0.0f, 1.0f);
  std::fill(std::begin(state->brakeHeat), std::end(state->brakeHeat), glow);
  // Flags cannot be blended, so the later record of the segment supplies them. Bits outside the
  // mask belong to the live car and are kept.
  state->flags = (state->flags & ~kFLAG_STATE_MASK) | (r1->ulFlags & kFLAG_STATE_MASK);
}

// Poses the car on one stored frame with no blending. Unlike get, it sets no speed, smoke,
// controls, flags or arm angles itself and does not touch _v3PrevPos, so the movement that get
// measures from call to call is not affected.
bool cGhostResource::createState(long car, long frame, cCarState* state) const {
  const RECORD* r = state != nullptr ? record(car, frame) : nullptr;
  if (r == nullptr) return false;
  setPose(state, r->qRot, r->v3Pos);
  state->updateTireMatrix(&aPlayerInfo[car].carSpec);
  for (int32_t w = 0; w < cCarState::kWheels; ++w) {
    state->susStrokeCoefficient[w] = std::clamp(unpack(r->scSusStroke[w]), -1.0f, 1.0f);
  }
  return true;
}
