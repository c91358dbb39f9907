// The online-service client: authenticates the cabinet ("PowerOn"), keeps the authentication
// valid with a daily revalidation, fetches download instructions ("DownloadOrder") and, in
// mode 1, reports plays. All network work is in ovAbExExecServer, one small non-blocking step
// per call; the other entry points queue requests or read results. Every entry point except
// ovAbExInit and ovAbExFinish try-locks the client and reports -89 (ovAbExGetStat -198) when
// busy instead of waiting.
#pragma once

#include "service/ovAbExTypes.h"

#include <cstdint>

constexpr int32_t kOvAbExCmdMax = 64;

extern int32_t abgInitFlag;
extern ovAbExSysCs abgCs;
extern ovAbExInfo abgInfo;
struct ovAbExCmdList {
  ovAbExCmdHandle* pHead;
  ovAbExCmdHandle* pTail;
};
extern ovAbExCmdList abgCmdList;
extern ovAbExCmdHandle abgCmdHandle[kOvAbExCmdMax];
extern int32_t abgLastLibError;

int32_t ovAbExInit(void* work, const uint32_t* mode, const ovAbExInitParam* param);
int32_t ovAbExSetOption(uint32_t type, const ovAbExOption* opt);
int32_t ovAbExAuthRequest();
int32_t ovAbExGetAuthResponse(const char* key, char** value);
int32_t ovAbExGetServerTime(ovAbExRtcDate* date);
int32_t ovAbExBillingRequest(uint32_t item, uint32_t count, const char* text);
int32_t ovAbExSetBillingParam(uint32_t item, uint32_t value, const char* text);
int32_t ovAbExGetBillingStat(int32_t out[2]);
int32_t ovAbExDlInstrRequest();
int32_t ovAbExGetDlInstrFileUri(char** uri);
int32_t ovAbExLockAuthRevalidation();
int32_t ovAbExUnlockAuthRevalidation();
int32_t ovAbExGetStat();
int32_t ovAbExGetLastError();
void ovAbExExecServer();
void ovAbExFinish();
ovAbExInfo* ovAbExGetAuthBillingInfo();
void ovAbExSetRevalTimeCount();
// The server clock now: the local calendar as a count with the clock offset applied.
uint32_t ovAbExServerCountNow();

// The request queue.
void ovAbExInitCmdList();
ovAbExCmdHandle* ovAbExCreateCmdHandle();
void ovAbExEntryCmdHandle(ovAbExCmdHandle* h);
ovAbExCmdHandle* ovAbExGetCmdListHead();
void ovAbExReleaseCmdHandle(ovAbExCmdHandle* h);
void ovAbExDestroyCmdHandle(ovAbExCmdHandle* h);

// Error conversions; each keeps its input in abgLastLibError. kind: 0 authentication,
// 1 billing, 2 download instruction; sub 1 is the billing report after authentication.
int32_t ovAbExConvHttpErrorCode(int32_t kind, int32_t sub, int32_t libError);
int32_t ovAbExConvCmnErrorCode(int32_t kind, int32_t sub, int32_t libError);
int32_t ovAbExConvHttpErrorCodeBillingStat(int32_t libError);
int32_t ovAbExConvCmnErrorCodeBillingStat(int32_t libError);

// Debug queries (nothing in the game calls them).
struct ovAbExDebugLibInfo {
  uint32_t nMode;
  char szGameId[6];
  char szGameVer[6];
  char szSerialId[12];
  int32_t nFamily;
  uint8_t ip[4];
  ovAbExAddrSlot authServer;
  ovAbExAddrSlot billServer;
  int32_t nHops;
  int32_t nOption[3];
  uint32_t nRetryWait;  // without the spread
  int32_t nRevalHour, nRevalMinute, nRevalSecond;
  uint32_t nAuthTimeout[3];
  uint32_t nBillTimeout[3];
  uint32_t nRevalCount;
  int32_t bRevalLock;
  int32_t nLastError;
  int32_t nLastLibError;
  int32_t nLastBillStatus;
  char szVersion[64];
  char szUserAgent[32];
};
struct ovAbExDebugRequest {  // 40 bytes
  int32_t nType;   // 0 authentication, 1 play billing, 2 billing report, 3 download instruction
  int32_t nPhase;  // 0 waiting, 1 running, 2 failed, 3 waiting for retry, 4 parameter
  uint16_t nItem;
  uint16_t nPad;
  uint32_t nCount;
  char szText[24];
};
static_assert(sizeof(ovAbExDebugRequest) == 40);
extern char abgDebugGameID[6];
extern char abgDebugGameVer[6];
extern char abgDebugSerialID[12];
extern ovAbExDebugRequest abgDebugRequestList[kOvAbExCmdMax];
int32_t ovAbExDebugGetLibInfo(ovAbExDebugLibInfo* info);
int32_t ovAbExDebugGetRequestList(int32_t* count, ovAbExDebugRequest** list);
