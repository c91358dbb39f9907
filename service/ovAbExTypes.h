// The service client's records: the cabinet identity, the start record, the billing request,
// the queued request handles and the client's state record abgInfo.
#pragma once

#include "service/http2.h"
#include "service/ovAbExSys.h"

#include <cstdint>

struct ovAbExSysInfo {
  int32_t nAutoAuth;    // option 1
  int32_t nOption2;     // always 0
  int32_t nFamily;      // 4
  int32_t nEncode;      // option 3: 0 none, 1 Shift_JIS, 2 UTF-8
  char szGameId[8];
  char szGameVer[8];
  char szSerialId[12];
  char szIpText[40];    // the store router's address, "%u.%u.%u.%u"
  uint8_t firmVer[2];   // 0x01, 0x30
  uint8_t bootVer[2];   // 0x00, 0x00
  char szFormatVer[8];  // "2.00"
  int32_t nHops;
  int32_t nFamilyCopy;
};

// A 16-byte address slot: an IPv4 address in network byte order in its first four bytes.
struct ovAbExAddrSlot {
  uint8_t bytes[16];
};

struct ovAbExInitParam {
  const char* pGameId;
  const char* pGameVer;
  const char* pSerialId;
  int32_t nFamily;  // must be 4
  ovAbExAddrSlot router;
  ovAbExAddrSlot authServer;
  ovAbExAddrSlot billServer;
  int32_t nHops;  // -1 to 99
};

// One entry of the billing parameter list as the request body walks it.
struct ovAbExBillReq {
  int32_t nKind;   // zk: 1 or 5
  uint32_t nSeq;   // ss: 0 to 9999
  uint32_t nItem;  // sc
  uint32_t nCount; // sn
  const char* pText;
  int32_t nSpare;
  uint8_t* pParamList;
  uint8_t* pCursorEntry;
  const char* pCursorText;
};

struct ovAbExCmdHandle {
  ovAbExCmdHandle* pNext;
  ovAbExCmdHandle* pPrev;
  int32_t bUse;
  int32_t nStep;   // 0 to 27
  int32_t nKind;   // 1 billing report, 5 play billing, 0 otherwise
  uint16_t nItem;
  uint32_t nCount;
  uint8_t* pParamList;
  char szText[24];
  int32_t nBillStat;  // 1001, 1002, 1003, -1199, -1597, -1598, -1599
};

// The option block callers pass (128 bytes). Option 8 names an area; an address does not fit
// the 32-bit value a on this build, so it travels in pArea.
struct ovAbExOption {
  int32_t a;
  int32_t b;
  int32_t c;
  int32_t pad;
  void* pArea;
  int32_t spare[26];
};
static_assert(sizeof(ovAbExOption) == 128);

// The current request's records.
struct ovAbExReqWork {
  http2Handle* pHttp;
  http2ReqHeader header;
  char body[4096];
  http2RespStatus status;
  http2RespBody respBody;
};

struct ovAbExInfo {
  int32_t bOptionOpen;
  int32_t bAuth;
  int32_t nStat;
  uint32_t nMode;
  int32_t nLastError;
  char* pAuthResp;
  char* pAuthBody;
  uint8_t* pBillParam;
  char* pDlResp;
  char* pDlBody;
  void* pHttpWork;
  void* pZlibWork;
  ovAbExSysInfo sysInfo;
  ovAbExAddrSlot nAuthServerAddr;
  ovAbExAddrSlot nBillServerAddr;
  uint32_t nAuthTimeout[3];
  uint32_t nBillTimeout[3];
  ovAbExBillReq billReq;
  uint32_t nBillParamUsed;
  uint8_t* pBillParamList;
  uint8_t* pBillParamEntry;
  char* pBillParamText;
  ovAbExReqWork reqWork;
  int32_t nClockSign;
  int32_t nClockOffset;
  ovAbExRtcDate serverDate;
  uint32_t nRetryWait;
  int32_t failTime[2];
  int32_t nSpread60;
  int32_t nSpread300;
  int32_t bRevalDue;
  int32_t bRevalDone;
  int32_t nRevalHour;
  int32_t nRevalMinute;
  int32_t nRevalSecond;
  int32_t bRevalLock;
  uint32_t nRevalCount;
  int32_t nLastBillStatus;  // status code of the last billing reply (debug query)
};

// Sizes of the work area's regions, in the order they are laid out.
constexpr uint32_t kOvAbExRespSize = 4096;
constexpr uint32_t kOvAbExBodyCacheSize = 1024;
constexpr uint32_t kOvAbExParamListSize = 1024;
constexpr uint32_t kOvAbExCompressHeap = 307200;
constexpr uint32_t kOvAbExHttpWork = http2WorkSize(1);
constexpr uint32_t kOvAbExWorkMode0 =
    2 * kOvAbExRespSize + 2 * kOvAbExBodyCacheSize + kOvAbExHttpWork + kOvAbExCompressHeap;
constexpr uint32_t kOvAbExWorkMode1 = kOvAbExWorkMode0 + kOvAbExParamListSize;
// The wrapper's area (330,120 bytes) holds mode 0 with this build's records.
static_assert(kOvAbExWorkMode0 <= 330120, "the wrapper's work area must hold mode 0");
