// The service client's packing beside zlib on the same bytes in the same run. Counters: ours
// and the peer's time per operation and ratio = ours / peer (time). Goal: ratio at most 1.5.
// - Packing the authentication body: ovAbExCmnCreateAuthBodyEx (text, deflate on a pool made
//   on a 307,200-byte area, Base64) against compress2 of the same text at the default level.
// - Checking a packed reply: ovAbExCmnCheckAuthResp (Base64 lines, inflate on the 64 KiB pool,
//   the "stat=" check and the copy) against uncompress of the same deflated bytes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "service/gbMalloc.h"
#include "service/ovAbExCmn.h"
#include "service/ovAbExSys.h"

namespace {

using Clock = std::chrono::steady_clock;

double microsecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void setCounters(benchmark::State& state, double ours, double peer, int64_t runs) {
  const double n = static_cast<double>(runs);
  state.counters["ours_us"] = ours / n;
  state.counters["peer_us"] = peer / n;
  state.counters["ratio"] = peer > 0 ? ours / peer : 0;
}

ovAbExSysInfo identity() {
  ovAbExSysInfo id{};
  id.nEncode = 1;
  std::strcpy(id.szGameId, "KWZP");
  std::strcpy(id.szGameVer, "3.00");
  std::strcpy(id.szSerialId, "A0000000123");
  std::strcpy(id.szIpText, "10.0.0.1");
  id.firmVer[0] = 0x01;
  id.firmVer[1] = 0x30;
  std::strcpy(id.szFormatVer, "2.00");
  id.nHops = -1;
  return id;
}

void BM_PackAuthBody(benchmark::State& state) {
  gbMallocInit();
  ovAbExSysInitCrcTable();
  const ovAbExSysInfo id = identity();
  std::vector<unsigned char> area(307200);
  char body[1024];
  char text[4096];
  ovAbExCmnCreateAuthBody(0, &id, text);
  const uLong textLen = std::strlen(text);
  std::vector<Bytef> peerOut(compressBound(textLen));
  double ours = 0;
  double peer = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    Clock::time_point t = Clock::now();
    if (ovAbExCmnCreateAuthBodyEx(1, &id, body, sizeof(body), area.data(), 307200) != 0) state.SkipWithError("pack");
    ours += microsecondsSince(t);
    benchmark::DoNotOptimize(body);
    t = Clock::now();
    uLongf n = peerOut.size();
    compress2(peerOut.data(), &n, reinterpret_cast<const Bytef*>(text), textLen, Z_DEFAULT_COMPRESSION);
    peer += microsecondsSince(t);
    benchmark::DoNotOptimize(peerOut.data());
    ++runs;
  }
  setCounters(state, ours, peer, runs);
}
BENCHMARK(BM_PackAuthBody)->Unit(benchmark::kMicrosecond);

void BM_CheckPackedReply(benchmark::State& state) {
  gbMallocInit();
  ovAbExSysInitCrcTable();
  std::vector<unsigned char> heap(65536);
  ovAbExZlibMallocInit(heap.data(), 65536);
  std::string reply = "stat=1&uri=http://files.example/&host=dl.example&name=Store&nickname=Nick&";
  while (reply.size() < 1500) reply += "region_name0=Region&year=2024&month=5&day=6&";
  uLongf zLen = compressBound(reply.size());
  std::vector<Bytef> z(zLen);
  compress(z.data(), &zLen, reinterpret_cast<const Bytef*>(reply.data()), reply.size());
  std::string b64((zLen + 2) / 3 * 4, '\0');
  ovAbExSysBase64EncodeEx(b64.data(), z.data(), static_cast<int32_t>(zLen), abgBase64);
  std::string lines;
  for (size_t i = 0; i < b64.size(); i += 76) lines += b64.substr(i, 76) + "\r\n";
  http2RespStatus status{};
  status.nStatus = 200;
  std::strcpy(status.szReason, "OK");
  std::strcpy(status.szName[0], "Pragma");
  std::strcpy(status.szValue[0], "DFI");
  static http2RespBody body;
  std::memcpy(body.body, lines.data(), lines.size());
  body.nBodyLength = static_cast<int32_t>(lines.size());
  static char out[4096];
  std::vector<Bytef> peerOut(4096);
  double ours = 0;
  double peer = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    Clock::time_point t = Clock::now();
    if (ovAbExCmnCheckAuthResp(out, &status, &body) != 0) state.SkipWithError("check");
    ours += microsecondsSince(t);
    benchmark::DoNotOptimize(out);
    t = Clock::now();
    uLongf n = peerOut.size();
    uncompress(peerOut.data(), &n, z.data(), zLen);
    peer += microsecondsSince(t);
    benchmark::DoNotOptimize(peerOut.data());
    ++runs;
  }
  setCounters(state, ours, peer, runs);
}
BENCHMARK(BM_CheckPackedReply)->Unit(benchmark::kMicrosecond);

}  // namespace
