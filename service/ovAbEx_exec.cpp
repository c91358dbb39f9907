// The client's frame step (ovAbExExecServer): the daily revalidation, then one small step of
// the request at the head of the queue; and the status reporting of ovAbExGetStat.
#include "service/ServiceSettings.h"
#include "service/ovAbEx.h"
#include "service/ovAbExCmn.h"

#include <cstring>

namespace {

ovAbExReqWork& work() { return abgInfo.reqWork; }

void clearWork() {
  std::memset(&abgInfo.reqWork, 0, sizeof(abgInfo.reqWork));
}

void releaseHttp() {
  ovAbExReqWork& w = work();
  if (w.pHttp == nullptr) return;
  http2Close(w.pHttp);
  http2DestroyHandle(w.pHttp);
  w.pHttp = nullptr;
}

uint32_t slotAddress(const ovAbExAddrSlot& slot) {
  uint32_t a;
  std::memcpy(&a, slot.bytes, 4);
  return a;
}

// Builds a body into the request work, from its cache when the cache holds one.
int32_t prepareBody(bool auth, bool makeHeap) {
  ovAbExInfo& in = abgInfo;
  ovAbExReqWork& w = work();
  char* cache = auth ? in.pAuthBody : in.pDlBody;
  if (cache[0] != '\0') {
    std::memcpy(w.body, cache, kOvAbExBodyCacheSize);
    w.body[kOvAbExBodyCacheSize - 1] = '\0';
  } else {
    if (makeHeap) ovAbExZlibMallocInit(in.pZlibWork, static_cast<int32_t>(kOvAbExCompressHeap));
    const int32_t rc = auth ? ovAbExCmnCreateAuthBody(1, &in.sysInfo, w.body)
                            : ovAbExCmnCreateDlInstrBody(1, &in.sysInfo, w.body);
    if (rc != 0) return rc;
    const size_t len = std::strlen(w.body);
    if (len < kOvAbExBodyCacheSize) std::memcpy(cache, w.body, len + 1);
  }
  return auth ? ovAbExCmnCreateAuthHeader(1, &w.header, w.body) : ovAbExCmnCreateDlInstrHeader(1, &w.header, w.body);
}

bool openHttp(const ovAbExAddrSlot& server, const uint32_t limits[3]) {
  ovAbExReqWork& w = work();
  w.pHttp = http2CreateHandle();
  if (w.pHttp == nullptr) return false;
  http2SetServerAddr(w.pHttp, slotAddress(server));
  http2SetTimeOut(w.pHttp, limits[0], limits[1], limits[2]);
  http2SetRequest(w.pHttp, &w.header, w.body);
  return true;
}

// One of connect, send and read: 0 done (and the next phase prepared), 1 busy, negative failed.
int32_t transfer(int32_t phase) {
  ovAbExReqWork& w = work();
  int32_t rc;
  if (phase == 0) {
    rc = http2ConnectServerNb(w.pHttp);
  } else if (phase == 1) {
    rc = http2SendRequestNb(w.pHttp);
    if (rc == 0) http2SetResponseWork(w.pHttp, &w.status, &w.respBody);
  } else {
    rc = http2ReadResponseNb(w.pHttp);
    if (rc == 0) {
      http2Close(w.pHttp);
      http2DestroyHandle(w.pHttp);
      w.pHttp = nullptr;
    }
  }
  if (rc < 0) abgInfo.nLastError = http2GetError(w.pHttp);
  return rc;
}

void finishRequest(ovAbExCmdHandle* h) {
  ovAbExReleaseCmdHandle(h);
  ovAbExDestroyCmdHandle(h);
}

// Appends one entry to the billing parameter list.
void appendParam(const ovAbExCmdHandle* h) {
  uint8_t* list = abgInfo.pBillParamList;
  if (list == nullptr) return;
  const uint16_t count = static_cast<uint16_t>(list[0] | list[1] << 8);
  const uint16_t bytes = static_cast<uint16_t>(list[2] | list[3] << 8);
  const size_t textLen = strnlen(h->szText, 22);
  const uint32_t field = textLen == 0 ? 0 : static_cast<uint32_t>((textLen + 1 + 3) / 4 * 4);
  if (4u + bytes + 12u + field > kOvAbExParamListSize) return;
  uint8_t* e = list + 4 + bytes;
  std::memset(e, 0, 12 + field);
  const uint32_t item = h->nItem;
  const uint32_t value = h->nCount;
  for (int i = 0; i < 4; ++i) {
    e[i] = static_cast<uint8_t>(item >> (8 * i));
    e[4 + i] = static_cast<uint8_t>(value >> (8 * i));
  }
  e[8] = static_cast<uint8_t>(field);
  e[9] = static_cast<uint8_t>(field >> 8);
  std::memcpy(e + 12, h->szText, textLen);
  abgInfo.pBillParamEntry = e;
  abgInfo.pBillParamText = reinterpret_cast<char*>(e + 12);
  const uint16_t newCount = static_cast<uint16_t>(count + 1);
  const auto newBytes = static_cast<uint16_t>(bytes + 12 + field);
  list[0] = static_cast<uint8_t>(newCount);
  list[1] = static_cast<uint8_t>(newCount >> 8);
  list[2] = static_cast<uint8_t>(newBytes);
  list[3] = static_cast<uint8_t>(newBytes >> 8);
}

void billingHttpFailure(ovAbExCmdHandle* h, int32_t rc, int32_t timeoutCode, int32_t otherCode) {
  const int32_t sub = h->nKind == 1 ? 1 : 0;
  ovAbExCmnWriteBillingDebugLog(h->nKind, abgInfo.nLastError == 110 ? timeoutCode : otherCode);
  abgInfo.nStat = ovAbExConvHttpErrorCode(1, sub, rc);
  h->nBillStat = ovAbExConvHttpErrorCodeBillingStat(rc);
  h->nStep = 17;
}

void step(ovAbExCmdHandle* h) {
  ovAbExInfo& in = abgInfo;
  ovAbExReqWork& w = work();
  const int32_t sub = h->nKind == 1 ? 1 : 0;
  switch (h->nStep) {
    case 0:
      clearWork();
      in.nStat = 102;
      h->nStep = 1;
      return;
    case 1: {
      const int32_t rc = prepareBody(true, true);
      if (rc != 0) {
        in.nStat = ovAbExConvCmnErrorCode(0, 0, rc);
        h->nStep = 7;
        return;
      }
      h->nStep = 2;
      return;
    }
    case 2:
      if (!openHttp(in.nAuthServerAddr, in.nAuthTimeout)) {
        in.nStat = -198;
        h->nStep = 7;
        return;
      }
      h->nStep = 3;
      return;
    case 3:
    case 4:
    case 5: {
      const int32_t rc = transfer(h->nStep - 3);
      if (rc == 0) {
        ++h->nStep;
      } else if (rc < 0) {
        in.nStat = ovAbExConvHttpErrorCode(0, 0, rc);
        h->nStep = 7;
      }
      return;
    }
    case 6: {
      std::memset(in.pAuthResp, 0, kOvAbExRespSize);
      int32_t rc = ovAbExCmnCheckAuthResp(in.pAuthResp, &w.status, &w.respBody);
      if (rc == 0 && ovAbExCheckAuthRespComMem(in.pAuthResp, static_cast<int32_t>(kOvAbExRespSize)) < 0) rc = -1;
      if (rc != 0) {
        std::memset(in.pAuthResp, 0, kOvAbExRespSize);  // nothing of a refused reply is kept
        in.nStat = ovAbExConvCmnErrorCode(0, 0, rc);
        h->nStep = 7;
        return;
      }
      ovAbExSetRevalTimeCount();
      in.bAuth = 1;
      in.nStat = 103;
      if (in.nMode == 1) {
        h->nKind = 1;
        h->nStep = 10;
      } else {
        h->nStep = 9;
      }
      return;
    }
    case 7:
      releaseHttp();
      h->nStep = in.sysInfo.nAutoAuth == 1 ? 8 : 27;
      return;
    case 8:
      if (in.nStat == 101) h->nStep = 0;
      return;
    case 9:
      h->nStep = 27;
      return;
    case 10:
      clearWork();
      in.nStat = 104;
      h->nBillStat = 1002;
      h->nStep = 11;
      return;
    case 11: {
      in.billReq.nKind = h->nKind;
      in.billReq.nItem = h->nItem;
      in.billReq.nCount = h->nCount;
      in.billReq.pText = h->szText;
      in.billReq.pParamList = h->pParamList;
      int32_t rc = ovAbExCmnCreateBillingBody(1, &in.sysInfo, &in.billReq, w.body);
      if (rc == 0) rc = ovAbExCmnCreateBillingHeader(&w.header, w.body);
      if (in.pBillParamList != nullptr) {
        std::memset(in.pBillParamList, 0, kOvAbExParamListSize);
        in.nBillParamUsed = 4;
      }
      if (rc != 0) {
        ovAbExCmnWriteBillingDebugLog(h->nKind, rc);
        in.nStat = ovAbExConvCmnErrorCode(1, sub, rc);
        h->nBillStat = -1199;
        h->nStep = 17;
        return;
      }
      h->nStep = 12;
      return;
    }
    case 12:
      if (!openHttp(in.nBillServerAddr, in.nBillTimeout)) {
        ovAbExCmnWriteBillingDebugLog(h->nKind, -11);
        in.nStat = -198;
        h->nBillStat = -1199;
        h->nStep = 17;
        return;
      }
      h->nStep = 13;
      return;
    case 13:
    case 14:
    case 15: {
      const int32_t phase = h->nStep - 13;
      const int32_t rc = transfer(phase);
      if (rc == 0) {
        ++h->nStep;
      } else if (rc < 0) {
        billingHttpFailure(h, rc, -34 - 2 * phase, -35 - 2 * phase);
      }
      return;
    }
    case 16: {
      in.nLastBillStatus = w.status.nStatus;
      const int32_t rc = ovAbExCmnCheckBillingResp(&w.status, &w.respBody, &in.sysInfo);
      ovAbExCmnWriteBillingDebugLog(h->nKind, rc);
      if (rc != 0) {
        in.nStat = ovAbExConvCmnErrorCode(1, sub, rc);
        h->nBillStat = ovAbExConvCmnErrorCodeBillingStat(rc);
        h->nStep = 17;
        return;
      }
      h->nBillStat = 1003;
      h->nStep = 27;
      return;
    }
    case 17:
      releaseHttp();
      finishRequest(h);
      return;
    case 18:
      appendParam(h);
      h->nStep = 27;
      return;
    case 19:
      clearWork();
      in.nStat = 106;
      h->nStep = 20;
      return;
    case 20: {
      const int32_t rc = prepareBody(false, false);
      if (rc != 0) {
        in.nStat = ovAbExConvCmnErrorCode(2, 0, rc);
        h->nStep = 26;
        return;
      }
      h->nStep = 21;
      return;
    }
    case 21:
      if (!openHttp(in.nAuthServerAddr, in.nAuthTimeout)) {
        in.nStat = -198;
        h->nStep = 26;
        return;
      }
      h->nStep = 22;
      return;
    case 22:
    case 23:
    case 24: {
      const int32_t rc = transfer(h->nStep - 22);
      if (rc == 0) {
        ++h->nStep;
      } else if (rc < 0) {
        in.nStat = ovAbExConvHttpErrorCode(2, 0, rc);
        h->nStep = 26;
      }
      return;
    }
    case 25: {
      std::memset(in.pDlResp, 0, kOvAbExRespSize);
      int32_t rc = ovAbExCmnCheckDlInstrResp(in.pDlResp, &w.status, &w.respBody);
      if (rc == 0 && ovAbExCheckDlInstrRespComMem(in.pDlResp, static_cast<int32_t>(kOvAbExRespSize)) < 0) rc = -1;
      if (rc != 0) {
        std::memset(in.pDlResp, 0, kOvAbExRespSize);
        in.nStat = ovAbExConvCmnErrorCode(2, 0, rc);
        h->nStep = 26;
        return;
      }
      in.nStat = 107;
      h->nStep = 27;
      return;
    }
    case 26:
      releaseHttp();
      h->nStep = 27;
      return;
    default:
      finishRequest(h);
      return;
  }
}

}  // namespace

void ovAbExExecServer() {
  if (abgInitFlag == 0) return;
  if (!ovAbExSysCsTryIn(&abgCs)) return;
  ovAbExInfo& in = abgInfo;
  in.bOptionOpen = 0;
  if (in.bAuth != 0) {
    const uint32_t t = ovAbExServerCountNow();
    if (in.nRevalCount > t) {
      in.bRevalDone = 0;
    } else {
      in.bRevalDue = in.bRevalDone == 0 ? 1 : 0;
    }
    ovAbExRtcDate now{};
    ovAbExSysRtcCountToDate(t, &now);
    const bool atRevalTime =
        now.hour == in.nRevalHour && now.minute == in.nRevalMinute && now.second == in.nRevalSecond;
    if (in.bRevalDue != 0 && in.bRevalDone == 0 && in.bRevalLock == 0 && abgCmdList.pHead == nullptr &&
        !atRevalTime) {
      bool queued = true;
      if (in.sysInfo.nAutoAuth == 1) {
        ovAbExCmdHandle* h = ovAbExCreateCmdHandle();
        if (h == nullptr) {
          queued = false;  // no handle this frame: try again on the next
        } else {
          ovAbExEntryCmdHandle(h);
        }
      }
      if (queued) {
        in.nStat = 101;
        in.bAuth = 0;
        in.bRevalDue = 0;
        in.bRevalDone = 1;
      }
      ovAbExSysCsOut(&abgCs);
      return;
    }
  }
  if (ovAbExCmdHandle* h = ovAbExGetCmdListHead(); h != nullptr) step(h);
  ovAbExSysCsOut(&abgCs);
}

int32_t ovAbExGetStat() {
  if (abgInitFlag == 0) return -199;
  if (!ovAbExSysCsTryIn(&abgCs)) return -198;
  ovAbExInfo& in = abgInfo;
  const int32_t stat = in.nStat;
  if (in.bAuth != 0) {
    if (stat < 0 || stat == 107) in.nStat = 104;
  } else if (stat < 0) {
    in.nStat = 105;
    ovAbExSysGetTmrCount(in.failTime);
  } else if (stat == 105) {
    int32_t now[2];
    ovAbExSysGetTmrCount(now);
    const int32_t ms = ovAbExSysTmrDiff(in.failTime[0], in.failTime[1], now[0], now[1]);
    if (ms > 0 && static_cast<uint32_t>(ms) > in.nRetryWait) in.nStat = 101;
  }
  ovAbExSysCsOut(&abgCs);
  return stat;
}
