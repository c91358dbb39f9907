// Fuzzes the game's counter and text modules: the bytes are a 32-bit little-endian length and
// that many bytes of trunk data (a VLDA image), a second length and that many bytes of a text
// table's object stream, then the texts: everything left, cut at each zero byte into texts
// and terminated. The trunk data runs on a data instance over a pack of the data tree's digit
// sheet and that text table (which may fail to load), without GL and without font slots, with
// the game's draw modules filed under their ids and a recording global space. Every trunk is
// started and run 4 frames; after the first every text, in every encoding, goes to every
// setter of every counter and text module of every leaf (line setters with the lines -1 to n),
// and the table's entries -1 to 8 to the static-text setters; every buffer must stay
// terminated. Afterwards no module is left filed and no quad batch is left alive.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/font/fit/zirn_fit_font.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/system/System.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/kit2d_fuzz_kit.h"
#include "fuzz/velm_fuzz_frames.h"
#include "game/tests/fakes/GlobalSpaceFakes.h"
#include "game/vostmodules/VostModuleTable.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_trunk.h"
#include "tools/mkvelostra/VelmDrawText.h"

namespace {

using fuzzcheck::check;

constexpr size_t kMaxInput = 1 << 20;
constexpr int kFrames = 4;

kit2d_fuzz::Kit g_kit;
velkwriter::VlrsEntry g_sheet;
vosttest::RecordingGlobalSpace* g_space = nullptr;
VelkMomServer* g_server = nullptr;

uint64_t g_packets = 0;

void frames(VelkTrunk* trunk, int n) { velm_fuzz::frames(g_kit, trunk, n, &g_packets); }

bool ended(const unsigned short* text, size_t units) {
  for (size_t i = 0; i < units; ++i) {
    if (text[i] == 0) return true;
  }
  return false;
}
template <size_t N>
bool ended(const unsigned short (&text)[N]) {
  return ended(text, N);
}

void checkLine(const sVostFitLine* l) { check(l != nullptr && ended(l->usText)); }

// Every setter of one module, with the texts.
void feed(_velkMomBase* module, const std::vector<std::string>& texts) {
  for (const std::string& s : texts) {
    const char* t = s.c_str();
    if (auto* m = dynamic_cast<_velmFiTDraw2*>(module)) {
      m->setText(t);
      checkLine(&m->line);
      m->setTextSJIS(t);
      checkLine(&m->line);
      unsigned short out[kVostFitTextUnits];
      for (int e = 0; e < 4; ++e) {
        std::memset(out, 0xFF, sizeof out);
        _velmFiTDraw2::toUSC2(static_cast<_sFontDef::EncodingID>(e), out, t, static_cast<int>(sizeof out));
        check(e == 3 || ended(out));
      }
      for (long n = -1; n < 9; ++n) m->setStaticText(n);
      checkLine(&m->line);
      m->setFontSlot(static_cast<unsigned short>(s.size()));
    } else if (auto* d = dynamic_cast<_velmFiTDraw*>(module)) {
      d->setTextSJIS(t);
      fuzzcheck::checkEnded(d->strText);
      for (long n = -1; n < 9; ++n) d->setStaticText(n);
      fuzzcheck::checkEnded(d->strText);
    } else if (auto* x = dynamic_cast<_velmFiTDrawEx*>(module)) {
      x->setText(t);
      fuzzcheck::checkEnded(x->strText);
      x->setTextSJIS(t);
      for (long n = -1; n < 9; ++n) x->setStaticText(n);
      fuzzcheck::checkEnded(x->strText);
      x->setFontSlot(4);
      x->setText(t);
    } else if (auto* a2 = dynamic_cast<_velmFiTArrayText2*>(module)) {
      const long n = static_cast<long>(a2->getLineNum());
      for (long i = -1; i <= n; ++i) {
        check(a2->setTextArrayUTF8(i, t) == (i >= 0 && i < n ? 1 : 0));
        a2->setTextArray(i, t);
        a2->setStaticText(i, i);
        a2->setFontSlot(i, 4);
        a2->setPostMatrix(i, &_sSerial::_sMatrix34::unit);
        check((a2->line(i) != nullptr) == (i >= 0 && i < n));
        if (a2->line(i) != nullptr) checkLine(a2->line(i));
      }
    } else if (auto* a1 = dynamic_cast<_velmFiTArrayText*>(module)) {
      const long n = static_cast<long>(a1->getLineNum());
      for (long i = -1; i <= n; ++i) {
        check(a1->setTextArray(i, t) == (i >= 0 && i < n ? 1 : 0));
        a1->setStaticText(i, i);
        a1->setFontSlot(i, 4);
      }
      for (const auto& l : a1->vecLine) check(ended(l.usText));
    } else if (auto* ax = dynamic_cast<_velmFiTArrayTextEx*>(module)) {
      const long n = static_cast<long>(ax->getLineNum());
      for (long i = -1; i <= n; ++i) {
        check(ax->setTextArray(i, t) == (i >= 0 && i < n ? 1 : 0));
        ax->setStaticText(i, i);
      }
      for (const auto& slot : ax->vecSlot) fuzzcheck::checkEnded(slot.strText);
    } else if (auto* c = dynamic_cast<_velmCounterDrawEx*>(module)) {
      // A value of every sign and size, wrapping in 32 bits for long texts.
      _velmCounterDrawEx::writeValue(
          c->block(), static_cast<int32_t>(static_cast<uint32_t>(s.size()) * static_cast<uint32_t>(-1234567)));
    }
  }
  if (auto* a2 = dynamic_cast<_velmFiTArrayText2*>(module)) a2->setTextArrayClear();
  if (auto* a1 = dynamic_cast<_velmFiTArrayText*>(module)) a1->setTextArrayClear();
  if (auto* ax = dynamic_cast<_velmFiTArrayTextEx*>(module)) ax->setTextArrayClear();
}

void feedTrunk(VelkTrunk* trunk, const std::vector<std::string>& texts) {
  for (unsigned long b = 0; b < trunk->_branchNum && trunk->_ppBranch != nullptr; ++b) {
    const _velkBranch* branch = trunk->_ppBranch[b];
    if (branch == nullptr || branch->status.ppLeafList == nullptr) continue;
    for (uint32_t i = 0; i < branch->status.leafControlNum; ++i) {
      for (_velkLeaf* leaf = branch->status.ppLeafList[i]; leaf != nullptr; leaf = leaf->status.pNext) {
        for (_velkMomBase* m = leaf->status.pMomentum; m != nullptr; m = m->_pNext) feed(m, texts);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_kit = kit2d_fuzz::startKit(4096);
  g_kit.main->createPacketList(2048);
  g_kit.camera->createPacketList(2048);
  _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
  g_sheet = mkvelostra::velmTextPackWriter().entries[0];
  g_space = new vosttest::RecordingGlobalSpace;
  iVostGlobalSpace::install(g_space);
  g_server = new VelkMomServer;
  vostAttachModules(g_server);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  fuzzcheck::ByteReader in{data, size};
  const auto take = [&](size_t n) {
    const size_t k = n < size - in.at ? n : size - in.at;
    std::vector<uint8_t> out(data + in.at, data + in.at + k);
    in.at += k;
    return out;
  };
  std::vector<uint8_t> image = take(in.take(4));
  std::vector<uint8_t> table = take(in.take(4));
  std::vector<std::string> texts;
  std::string rest(reinterpret_cast<const char*>(data + in.at), size - in.at);
  for (size_t at = 0; at <= rest.size();) {
    const size_t end = rest.find('\0', at);
    texts.push_back(rest.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
    if (texts.size() >= 8) break;
  }

  velkwriter::VlrsWriter writer;
  writer.entries = {g_sheet, {table, mkvelostra::kVirtualVelmText}};
  std::vector<uint8_t> pack = writer.write().bytes;
  auto* inst = new VelkDataInst(image.empty() ? nullptr : QetChunkOf(image.data()), static_cast<uint32_t>(image.size()),
                                false);
  inst->AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0);

  const uint32_t trunks = inst->GetTrunkDataNum();
  for (uint32_t n = 0; n < trunks; ++n) {
    auto* trunk = new VelkTrunk(1.0f);
    if (trunk->Start(inst, n, nullptr, g_server, nullptr) == 1) {
      frames(trunk, 1);
      feedTrunk(trunk, texts);
      frames(trunk, kFrames - 1);
    }
    delete trunk;
    check(g_space->entries.empty());
  }
  delete inst;
  kit2d_fuzz::resetKit(g_kit);
  check(g_space->drawObjects == 0);
  g_space->drawObjects = 0;
  check(g_space->shaders.empty() && g_space->drawParams.empty() && g_space->shadows.empty());
  g_space->calls.clear();
  _sFiTFont::_nEncodingID = _sFontDef::kENCODING_UTF8;
  return 0;
}
