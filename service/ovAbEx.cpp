// The service client's entry points: start-up, options, queued requests, result queries, the
// request queue, the error conversions and the debug queries.
#include "service/ovAbEx.h"

#include "service/ServiceSettings.h"
#include "service/ovAbExCmn.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>

int32_t abgInitFlag = 0;
ovAbExSysCs abgCs = {PTHREAD_MUTEX_INITIALIZER};
ovAbExInfo abgInfo = {};
ovAbExCmdList abgCmdList = {nullptr, nullptr};
ovAbExCmdHandle abgCmdHandle[kOvAbExCmdMax] = {};
int32_t abgLastLibError = 0;
char abgDebugGameID[6] = {};
char abgDebugGameVer[6] = {};
char abgDebugSerialID[12] = {};
ovAbExDebugRequest abgDebugRequestList[kOvAbExCmdMax] = {};

namespace {

constexpr uint32_t kDefaultRetryWait = 900000;
constexpr uint32_t kTimeoutFloor = 60000;
constexpr uint32_t kBillTimeoutDefault = 70000;

// Holds the client's mutex for one entry point; never waits.
// What every entry point checks before it touches the shared state, in this order: the
// library started (-99), the lock taken without waiting (-89), then, where the call needs
// them, the billing mode (-95) and a held authentication (-94). The lock is released when
// the gate goes out of scope.
class Gate {
public:
  enum : unsigned { kNone = 0, kMode = 1, kAuth = 2 };
  explicit Gate(unsigned needs) {
    if (abgInitFlag == 0) {
      error_ = -99;
      return;
    }
    held_ = ovAbExSysCsTryIn(&abgCs);
    if (!held_) {
      error_ = -89;
    } else if ((needs & kMode) != 0 && abgInfo.nMode == 0) {
      error_ = -95;
    } else if ((needs & kAuth) != 0 && abgInfo.bAuth == 0) {
      error_ = -94;
    }
  }
  ~Gate() {
    if (held_) ovAbExSysCsOut(&abgCs);
  }
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;
  int32_t error() const { return error_; }

private:
  bool held_ = false;
  int32_t error_ = 0;
};

uint32_t slotAddress(const ovAbExAddrSlot& slot) {
  uint32_t a;
  std::memcpy(&a, slot.bytes, 4);
  return a;
}

bool copyLimited(char* dst, const char* src, size_t max, size_t keep) {
  if (src == nullptr) return false;
  const size_t len = strnlen(src, max + 1);
  if (len > max) return false;
  std::memcpy(dst, src, len < keep ? len : keep);
  return true;
}

int32_t queue(int32_t step, int32_t kind) {
  ovAbExCmdHandle* h = ovAbExCreateCmdHandle();
  if (h == nullptr) return -90;
  h->nStep = step;
  h->nKind = kind;
  ovAbExEntryCmdHandle(h);
  return 0;
}

// The field value behind key in a reply area whose fields are NUL-separated.
int32_t findKey(char* area, size_t size, const char* key, char** value) {
  const size_t keyLen = std::strlen(key);
  for (size_t i = 0; i + keyLen < size; ++i) {
    if (std::memcmp(area + i, key, keyLen) == 0) {
      *value = area + i + keyLen;
      return 0;
    }
  }
  return -97;
}

bool validKey(const char* key) {
  const size_t len = std::strlen(key);
  return len >= 2 && key[len - 1] == '=' && std::strchr(key, '=') == key + len - 1;
}

}  // namespace

// The server clock now, as a count (local clock with the offset applied).
uint32_t ovAbExServerCountNow() {
  ovAbExRtcDate local{};
  ovAbExSysGetRtc(&local);
  uint32_t count = 0;
  ovAbExSysRtcDateToCount(&local, &count);
  return abgInfo.nClockSign == 1 ? count + static_cast<uint32_t>(abgInfo.nClockOffset)
                                 : count - static_cast<uint32_t>(abgInfo.nClockOffset);
}

int32_t ovAbExInit(void* work, const uint32_t* mode, const ovAbExInitParam* param) {
  std::memset(&abgInfo, 0, sizeof(abgInfo));
  abgInitFlag = 0;
  abgInfo.nStat = -199;
  if (work == nullptr) return -98;
  if (mode == nullptr || *mode > 1) return -97;
  ovAbExInfo& in = abgInfo;
  in.nMode = *mode;
  auto* p = static_cast<unsigned char*>(work);
  in.pAuthResp = reinterpret_cast<char*>(p);
  std::memset(p, 0, kOvAbExRespSize);
  p += kOvAbExRespSize;
  in.pDlResp = reinterpret_cast<char*>(p);
  p += kOvAbExRespSize;
  in.pDlBody = reinterpret_cast<char*>(p);
  std::memset(p, 0, kOvAbExBodyCacheSize);
  p += kOvAbExBodyCacheSize;
  if (in.nMode == 1) {
    in.pBillParam = p;
    std::memset(p, 0, kOvAbExParamListSize);
    p += kOvAbExParamListSize;
  }
  in.pAuthBody = reinterpret_cast<char*>(p);
  std::memset(p, 0, kOvAbExBodyCacheSize);
  p += kOvAbExBodyCacheSize;
  in.pHttpWork = p;
  p += kOvAbExHttpWork;
  in.pZlibWork = p;
  std::memset(in.pDlResp, 0, kOvAbExRespSize);
  http2Init(in.pHttpWork, 1);
  ovAbExSysInitCrcTable();
  ovAbExSysInfo& id = in.sysInfo;
  id.firmVer[0] = 0x01;
  id.firmVer[1] = 0x30;
  std::memcpy(id.szFormatVer, "2.00", 4);
  if (param == nullptr || param->nFamily != 4) return -97;
  const uint32_t router = slotAddress(param->router);
  const uint32_t auth = slotAddress(param->authServer);
  if (ovAbExCmnIsInvalidIPv4Address(auth) || ovAbExCmnIsInvalidIPv4Address(router)) return -97;
  const uint32_t r = ntohl(router);
  std::snprintf(id.szIpText, sizeof(id.szIpText), "%u.%u.%u.%u", r >> 24, r >> 16 & 255, r >> 8 & 255, r & 255);
  if (in.nMode == 1 && ovAbExCmnIsInvalidIPv4Address(slotAddress(param->billServer))) return -97;
  if (!copyLimited(id.szGameId, param->pGameId, 8, 5) || !copyLimited(id.szGameVer, param->pGameVer, 5, 5) ||
      !copyLimited(id.szSerialId, param->pSerialId, 11, 11))
    return -97;
  in.nAuthServerAddr = param->authServer;
  in.nBillServerAddr = param->billServer;
  ovAbExSysBackupInit(work);
  // The serial's last four characters as a decimal number (a character that is no digit
  // counts 0).
  int32_t e = 0;
  const size_t serialLen = strnlen(id.szSerialId, sizeof(id.szSerialId));
  for (size_t i = serialLen > 4 ? serialLen - 4 : 0; i < serialLen; ++i) {
    const char c = id.szSerialId[i];
    e = e * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
  }
  in.nSpread60 = e % 60 * 2;
  in.nSpread300 = e % 300 * 2;
  if (param->nHops < -1 || param->nHops > 99) return -97;
  id.nHops = param->nHops;
  id.nFamily = 4;
  id.nFamilyCopy = 4;
  id.nAutoAuth = 1;
  id.nOption2 = 0;
  id.nEncode = 1;
  in.nRevalHour = 7;
  in.nRevalMinute = 0;
  in.nRevalSecond = 0;
  in.nRetryWait = kDefaultRetryWait + static_cast<uint32_t>(in.nSpread60) * 1000;
  for (int i = 0; i < 3; ++i) {
    in.nAuthTimeout[i] = kTimeoutFloor;
    in.nBillTimeout[i] = in.nMode == 1 ? kBillTimeoutDefault : 0;
  }
  in.nBillParamUsed = 4;
  in.pBillParamList = in.pBillParam;
  ovAbExInitCmdList();
  ovAbExSysCsInit(&abgCs);
  in.nStat = 101;
  in.bOptionOpen = 1;
  abgInitFlag = 1;
  ovAbExAuthRequest();
  return 0;
}

int32_t ovAbExSetOption(uint32_t type, const ovAbExOption* opt) {
  const Gate gate(Gate::kNone);
  if (gate.error() != 0) return gate.error();
  ovAbExInfo& in = abgInfo;
  if (in.bOptionOpen == 0 && type != 4 && type != 5) return -96;
  if (type < 1 || type > 8 || opt == nullptr) return -97;
  const int32_t a = opt->a;
  const int32_t b = opt->b;
  const int32_t c = opt->c;
  auto floor = [](int32_t v) { return v < static_cast<int32_t>(kTimeoutFloor) ? kTimeoutFloor : static_cast<uint32_t>(v); };
  switch (type) {
    case 1:
      if (a != 0 && a != 1) return -97;
      in.sysInfo.nAutoAuth = a;
      return 0;
    case 2:
      if (a != 0) return -97;
      return 0;
    case 3:
      if (a < 0 || a > 2) return -97;
      in.sysInfo.nEncode = a;
      return 0;
    case 4:
      if (a < 0 || a > 3600000) return -97;
      in.nRetryWait = static_cast<uint32_t>(a) + static_cast<uint32_t>(in.nSpread60) * 1000;
      return 0;
    case 5:
      if (a < 0 || a > 23 || b < 0 || b > 59 || c < 0 || c > 59) return -97;
      in.nRevalHour = a;
      in.nRevalMinute = b;
      in.nRevalSecond = c;
      if (in.nRevalCount != 0) ovAbExSetRevalTimeCount();
      return 0;
    case 6:
      in.nAuthTimeout[0] = floor(a);
      in.nAuthTimeout[1] = floor(b);
      in.nAuthTimeout[2] = floor(c);
      return 0;
    case 7:
      if (in.nMode == 0) return -95;
      in.nBillTimeout[0] = floor(a);
      in.nBillTimeout[1] = floor(b);
      in.nBillTimeout[2] = floor(c);
      return 0;
    default: {
      if (opt->pArea == nullptr) return -97;
      ovAbExZlibMallocInit(in.pZlibWork, 64 * 1024);
      std::memset(in.pAuthBody, 0, kOvAbExBodyCacheSize);
      if (ovAbExCmnCreateAuthBodyEx(1, &in.sysInfo, in.pAuthBody, kOvAbExBodyCacheSize, opt->pArea,
                                    static_cast<int32_t>(kOvAbExCompressHeap)) != 0)
        std::memset(in.pAuthBody, 0, kOvAbExBodyCacheSize);  // built on the frame instead
      std::memset(in.pDlBody, 0, kOvAbExBodyCacheSize);
      if (ovAbExCmnCreateDlInstrBodyEx(1, &in.sysInfo, in.pDlBody, kOvAbExBodyCacheSize, opt->pArea,
                                       static_cast<int32_t>(kOvAbExCompressHeap)) != 0) {
        std::memset(in.pDlBody, 0, kOvAbExBodyCacheSize);
        return -85;
      }
      return 0;
    }
  }
}

int32_t ovAbExAuthRequest() {
  const Gate gate(Gate::kNone);
  if (gate.error() != 0) return gate.error();
  if (abgInfo.nStat == 102) return -93;
  if (abgInfo.nStat == 105) return -92;
  return queue(0, 0);
}

int32_t ovAbExGetAuthResponse(const char* key, char** value) {
  const Gate gate(Gate::kAuth);
  if (gate.error() != 0) return gate.error();
  if (key == nullptr || value == nullptr || !validKey(key)) return -97;
  return findKey(abgInfo.pAuthResp, kOvAbExRespSize, key, value);
}

int32_t ovAbExGetServerTime(ovAbExRtcDate* date) {
  if (date == nullptr) return -97;
  if (abgInitFlag == 0 || abgInfo.bAuth == 0) {
    ovAbExSysGetRtc(date);
    return -94;
  }
  ovAbExSysRtcCountToDate(ovAbExServerCountNow(), date);
  return 0;
}

int32_t ovAbExBillingRequest(uint32_t item, uint32_t count, const char* text) {
  const Gate gate(Gate::kMode | Gate::kAuth);
  if (gate.error() != 0) return gate.error();
  const size_t textLen = text == nullptr ? 0 : strnlen(text, 24);
  if ((item & 0xFFFFu) >= 64 || count > 999999 || textLen > 22) return -97;
  ovAbExCmdHandle* h = ovAbExCreateCmdHandle();
  if (h == nullptr) return -90;
  h->nStep = 10;
  h->nKind = 5;
  h->nItem = static_cast<uint16_t>(item);
  h->nCount = count;
  if (text != nullptr) std::memcpy(h->szText, text, textLen);
  h->nBillStat = 1001;
  h->pParamList = abgInfo.pBillParamList;
  ovAbExEntryCmdHandle(h);
  return 0;
}

int32_t ovAbExSetBillingParam(uint32_t item, uint32_t value, const char* text) {
  const Gate gate(Gate::kMode | Gate::kAuth);
  if (gate.error() != 0) return gate.error();
  const size_t textLen = text == nullptr ? 0 : strnlen(text, 24);
  if (item >= 64 || value >= 1000000 || textLen >= 23) return -97;
  const uint32_t field = textLen == 0 ? 0 : static_cast<uint32_t>((textLen + 1 + 3) / 4 * 4);
  if (abgInfo.nBillParamUsed + 12 + field > kOvAbExParamListSize) return -97;
  ovAbExCmdHandle* h = ovAbExCreateCmdHandle();
  if (h == nullptr) return -90;
  h->nStep = 18;
  h->nKind = 0;
  h->nItem = static_cast<uint16_t>(item);
  h->nCount = value;
  if (text != nullptr) std::memcpy(h->szText, text, textLen);
  abgInfo.nBillParamUsed += 12 + field;
  ovAbExEntryCmdHandle(h);
  return 0;
}

int32_t ovAbExGetBillingStat(int32_t out[2]) {
  const Gate gate(Gate::kMode | Gate::kAuth);
  if (gate.error() != 0) return gate.error();
  if (out == nullptr) return -97;
  out[0] = 1001;
  out[1] = 0;
  for (ovAbExCmdHandle* h = abgCmdList.pHead; h != nullptr; h = h->pNext) {
    if (h->nKind != 5) continue;
    if (h->nStep == 10) {
      ++out[1];
    } else if (h->nStep > 10) {
      out[0] = h->nBillStat;
    }
  }
  return 0;
}

int32_t ovAbExDlInstrRequest() {
  const Gate gate(Gate::kAuth);
  if (gate.error() != 0) return gate.error();
  return queue(19, 0);
}

int32_t ovAbExGetDlInstrFileUri(char** uri) {
  const Gate gate(Gate::kAuth);
  if (gate.error() != 0) return gate.error();
  if (uri == nullptr) return -97;
  bool empty = true;
  for (uint32_t i = 0; i < kOvAbExRespSize && empty; ++i) empty = abgInfo.pDlResp[i] == '\0';
  if (empty) return -84;
  return findKey(abgInfo.pDlResp, kOvAbExRespSize, "uri=", uri);
}

int32_t ovAbExLockAuthRevalidation() {
  const Gate gate(Gate::kAuth);
  if (gate.error() != 0) return gate.error();
  abgInfo.bRevalLock = 1;
  return 0;
}

int32_t ovAbExUnlockAuthRevalidation() {
  const Gate gate(Gate::kAuth);
  if (gate.error() != 0) return gate.error();
  abgInfo.bRevalLock = 0;
  return 0;
}

int32_t ovAbExGetLastError() {
  const int32_t e = abgInfo.nLastError;
  abgInfo.nLastError = 0;
  return e;
}

void ovAbExFinish() {
  if (abgInitFlag == 0) return;
  http2Finish();
  ovAbExSysBackupFinish();
  abgInitFlag = 0;
  abgInfo.bAuth = 0;
  ovAbExSysCsDestroy(&abgCs);
  abgCs = ovAbExSysCs{PTHREAD_MUTEX_INITIALIZER};
  abgInfo.nStat = -199;
}

ovAbExInfo* ovAbExGetAuthBillingInfo() { return &abgInfo; }

void ovAbExSetRevalTimeCount() {
  ovAbExInfo& in = abgInfo;
  const uint32_t now = ovAbExServerCountNow();
  ovAbExRtcDate d{};
  ovAbExSysRtcCountToDate(now, &d);
  const int32_t nowOfDay = (d.hour * 60 + d.minute) * 60 + d.second;
  const int32_t wanted = (in.nRevalHour * 60 + in.nRevalMinute) * 60 + in.nRevalSecond;
  d.hour = in.nRevalHour;
  d.minute = in.nRevalMinute;
  d.second = in.nRevalSecond;
  uint32_t count = 0;
  ovAbExSysRtcDateToCount(&d, &count);
  count += static_cast<uint32_t>(in.nSpread300);
  if (nowOfDay >= wanted) count += 86400;
  in.nRevalCount = count;
}

// ---- Queue ---------------------------------------------------------------------------------

void ovAbExInitCmdList() {
  std::memset(abgCmdHandle, 0, sizeof(abgCmdHandle));
  abgCmdList = {nullptr, nullptr};
}

ovAbExCmdHandle* ovAbExCreateCmdHandle() {
  for (ovAbExCmdHandle& h : abgCmdHandle) {
    if (h.bUse != 0) continue;
    std::memset(&h, 0, sizeof(h));
    h.bUse = 1;
    return &h;
  }
  return nullptr;
}

void ovAbExEntryCmdHandle(ovAbExCmdHandle* h) {
  if (h == nullptr) return;
  h->pNext = nullptr;
  h->pPrev = abgCmdList.pTail;
  if (abgCmdList.pTail != nullptr) {
    abgCmdList.pTail->pNext = h;
  } else {
    abgCmdList.pHead = h;
  }
  abgCmdList.pTail = h;
}

ovAbExCmdHandle* ovAbExGetCmdListHead() { return abgCmdList.pHead; }

void ovAbExReleaseCmdHandle(ovAbExCmdHandle* h) {
  if (h == nullptr) return;
  if (h->pPrev != nullptr) {
    h->pPrev->pNext = h->pNext;
  } else if (abgCmdList.pHead == h) {
    abgCmdList.pHead = h->pNext;
  }
  if (h->pNext != nullptr) {
    h->pNext->pPrev = h->pPrev;
  } else if (abgCmdList.pTail == h) {
    abgCmdList.pTail = h->pPrev;
  }
  h->pNext = nullptr;
  h->pPrev = nullptr;
}

void ovAbExDestroyCmdHandle(ovAbExCmdHandle* h) {
  if (h != nullptr) std::memset(h, 0, sizeof(*h));
}

// ---- Error conversions ---------------------------------------------------------------------

int32_t ovAbExConvHttpErrorCode(int32_t kind, int32_t sub, int32_t libError) {
  abgLastLibError = libError;
  if (libError != -100) return -198;
  const bool timeout = abgInfo.nLastError == 110;
  switch (kind) {
    case 0:
      return timeout ? -498 : -497;
    case 1:
      return sub == 1 ? (timeout ? -698 : -697) : (timeout ? -598 : -597);
    case 2:
      return timeout ? -798 : -797;
    default:
      return -198;
  }
}

int32_t ovAbExConvCmnErrorCode(int32_t kind, int32_t sub, int32_t libError) {
  abgLastLibError = libError;
  if (libError >= -43 && libError <= -40) return kind == 0 ? -499 : -799;
  if (libError >= -33 && libError <= -30) {
    if (kind == 0) return -499;
    if (kind == 1) return sub == 1 ? -699 : -599;
    return -799;
  }
  if (libError >= -53 && libError <= -51) return sub == 1 ? -699 : -599;
  return -198;
}

int32_t ovAbExConvHttpErrorCodeBillingStat(int32_t libError) {
  abgLastLibError = libError;
  if (libError == -100) return abgInfo.nLastError == 110 ? -1598 : -1597;
  return -1199;
}

int32_t ovAbExConvCmnErrorCodeBillingStat(int32_t libError) {
  abgLastLibError = libError;
  if ((libError >= -53 && libError <= -51) || (libError >= -33 && libError <= -30)) return -1599;
  return -1199;
}

// ---- Debug queries -------------------------------------------------------------------------

int32_t ovAbExDebugGetLibInfo(ovAbExDebugLibInfo* info) {
  const Gate gate(Gate::kNone);
  if (gate.error() != 0) return gate.error();
  if (info == nullptr) return -97;
  const ovAbExInfo& in = abgInfo;
  std::memset(info, 0, sizeof(*info));
  info->nMode = in.nMode;
  std::memcpy(abgDebugGameID, in.sysInfo.szGameId, sizeof(abgDebugGameID));
  std::memcpy(abgDebugGameVer, in.sysInfo.szGameVer, sizeof(abgDebugGameVer));
  std::memcpy(abgDebugSerialID, in.sysInfo.szSerialId, sizeof(abgDebugSerialID));
  std::memcpy(info->szGameId, abgDebugGameID, sizeof(info->szGameId));
  std::memcpy(info->szGameVer, abgDebugGameVer, sizeof(info->szGameVer));
  std::memcpy(info->szSerialId, abgDebugSerialID, sizeof(info->szSerialId));
  info->nFamily = in.sysInfo.nFamily;
  unsigned parts[4] = {};
  if (std::sscanf(in.sysInfo.szIpText, "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]) == 4)
    for (int i = 0; i < 4; ++i) info->ip[i] = static_cast<uint8_t>(parts[i]);
  info->authServer = in.nAuthServerAddr;
  info->billServer = in.nBillServerAddr;
  info->nHops = in.sysInfo.nHops;
  info->nOption[0] = in.sysInfo.nAutoAuth;
  info->nOption[1] = in.sysInfo.nOption2;
  info->nOption[2] = in.sysInfo.nEncode;
  info->nRetryWait = in.nRetryWait - static_cast<uint32_t>(in.nSpread60) * 1000;
  info->nRevalHour = in.nRevalHour;
  info->nRevalMinute = in.nRevalMinute;
  info->nRevalSecond = in.nRevalSecond;
  std::memcpy(info->nAuthTimeout, in.nAuthTimeout, sizeof(info->nAuthTimeout));
  std::memcpy(info->nBillTimeout, in.nBillTimeout, sizeof(info->nBillTimeout));
  info->nRevalCount = in.nRevalCount;
  info->bRevalLock = in.bRevalLock;
  info->nLastError = in.nLastError;
  info->nLastLibError = abgLastLibError;
  abgInfo.nLastError = 0;
  abgLastLibError = 0;
  info->nLastBillStatus = in.nLastBillStatus;
  std::snprintf(info->szVersion, sizeof(info->szVersion), "%s", "\novAbEx Ver 1.30.00 Build:Jun  3 2008 14:00:36\n");
  std::snprintf(info->szUserAgent, sizeof(info->szUserAgent), "%s", kOvAbExUserAgent);
  return 0;
}

int32_t ovAbExDebugGetRequestList(int32_t* count, ovAbExDebugRequest** list) {
  const Gate gate(Gate::kNone);
  if (gate.error() != 0) return gate.error();
  if (count == nullptr || list == nullptr) return -97;
  std::memset(abgDebugRequestList, 0, sizeof(abgDebugRequestList));
  int32_t n = 0;
  for (ovAbExCmdHandle* h = abgCmdList.pHead; h != nullptr && n < kOvAbExCmdMax; h = h->pNext, ++n) {
    ovAbExDebugRequest& e = abgDebugRequestList[n];
    const int32_t s = h->nStep;
    if (s == 18) {
      e.nType = 1;
      e.nPhase = 4;
    } else if (s >= 19) {
      e.nType = 3;
    } else if (h->nKind == 5) {
      e.nType = 1;
    } else if (h->nKind == 1) {
      e.nType = 2;
    } else {
      e.nType = 0;
    }
    if (s != 18) {
      if (s == 8) {
        e.nPhase = 3;
      } else if (s == 7 || s == 17 || s == 26) {
        e.nPhase = 2;
      } else {
        e.nPhase = h == abgCmdList.pHead && s != 0 && s != 10 && s != 19 ? 1 : 0;
      }
    }
    if (h->nKind == 5 || h->nKind == 1 || s == 18) {
      e.nItem = h->nItem;
      e.nCount = h->nCount;
      std::memcpy(e.szText, h->szText, sizeof(e.szText));
    }
  }
  *count = n;
  *list = abgDebugRequestList;
  return 0;
}
