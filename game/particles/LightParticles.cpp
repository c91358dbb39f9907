// Light trails: their loci, seeds and cuts, and the one strip of all their ribs.
#include "game/particles/LightParticles.h"

#include <algorithm>
#include <cstring>

#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_vertex.h"
#include "game/renderer/ShaderPreset.h"
#include "game/util/Strip.h"

namespace {

constexpr unsigned long kVertexFormat = 41;  // position, colour, texture

}  // namespace

void cLightParticles::initialize(uint32_t capacity, _sSerial::_sTexture* texture, const _sCamera* camera,
                                 bool night) {
  (void)camera;
  (void)night;
  ulCapacity = capacity;
  pLoci = std::make_unique<cLightLocus[]>(capacity);
  for (uint32_t i = 0; i < capacity; ++i) pLoci[i].initialize(kDynamicPoints, kStaticPoints, 0.0f, kUEnd);
  pSeeds = std::make_unique<sSeed[]>(capacity);
  // Needs the capacity, loci and seeds set above, since it walks all of them.
  clear();
  // make_unique zeroes the array, so no cut is pending at the start.
  pCutRequests = std::make_unique<uint8_t[]>(capacity);
  // A full locus takes 100 vertices: 16 + 32 ribs of two, plus two joins of two. The very first
  // part written needs no join, hence the 2 less. The sum is signed because capacity 0 gives -2,
  // which is passed on as 0.
  const int64_t room = static_cast<int64_t>(kVerticesPerLocus) * capacity - 2;
  setAdditiveScreen(setUpDrawing(cShaderPreset::kSHADER_ID_EF_GG_BLEND, kVertexFormat, texture,
                                 room > 0 ? static_cast<unsigned long>(room) : 0ul));
  // A join's second vertex takes only a position: the rest of it is what the buffer held,
  // which starts cleared so that every strip is the same from run to run.
  if (pStrip != nullptr) {
    _sSerial::_sVertexArray* vertices = pStrip->getVertexArray();
    std::memset(vertices->getBuffer(), 0, sizeof(_sSerial::_sVertexPCT) * vertices->getVertexNumber());
  }
  ulValidVertexNumber = 0;
}

void cLightParticles::destroy() {
  pCutRequests.reset();
  pSeeds.reset();
  pLoci.reset();
  iParticles::destroy();
}

void cLightParticles::clear() {
  // The null test lets this run while the loci do not exist, whatever the capacity says.
  for (uint32_t i = 0; i < ulCapacity && pLoci != nullptr; ++i) pLoci[i].clearPoints();
  if (pSeeds != nullptr) std::fill_n(pSeeds.get(), ulCapacity, sSeed{});
  iParticles::clear();
}

bool cLightParticles::store(uint32_t locus, const _sSerial::_sVector3d& position, uint32_t color, float halfWidth,
                            float depthBlend, float threshold) {
  // The locus number is not checked here; stream reduces it modulo the capacity when it uses the
  // seed.
  if (ulSeedNumber >= ulCapacity) return false;
  pSeeds[ulSeedNumber++] = {locus, position, color, halfWidth, depthBlend, threshold};
  return true;
}

void cLightParticles::cutLightShaft(uint32_t i) {
  if (ulCapacity == 0) return;
  // Only a flag is set, so several requests before the next stream make a single cut.
  pCutRequests[i % ulCapacity] = 1;
}

uint32_t cLightParticles::getPointNumber(uint32_t i) const {
  if (ulCapacity == 0) return 0;
  const cLightLocus& locus = pLoci[i % ulCapacity];
  return locus.getDynamicPoints()->getPointNumber() + locus.getStaticPoints()->getPointNumber();
}

uint32_t cLightParticles::getMaxPointNumber(uint32_t i) const {
  if (ulCapacity == 0) return 0;
  const cLightLocus& locus = pLoci[i % ulCapacity];
  return locus.getDynamicPoints()->getMaxPointNumber() + locus.getStaticPoints()->getMaxPointNumber();
}

bool cLightParticles::stream(const _sScreenCoord& viewport, const _sSerial::_sMatrix44& viewProj,
                             const _sSerial::_sMatrix44& projection, float aspect) {
  if (ulCapacity == 0) return false;
  // Cuts go before the seeds: a lamp that is cut and seeded in the same call then starts a new
  // trail in the emptied ring, and its new rib is not lost with the old ones.
  for (uint32_t i = 0; i < ulCapacity; ++i) {
    if (pCutRequests[i] == 0) continue;
    pLoci[i].cut(aspect);
    pCutRequests[i] = 0;
  }
  for (uint32_t k = 0; k < ulSeedNumber; ++k) {
    const sSeed& s = pSeeds[k];
    // With capacity 8, a seed for locus 9 goes to locus 1. Seeds that meet in one locus are added
    // in the order they were stored.
    pLoci[s.ulLocus % ulCapacity].addPoint(s.vPosition, s.ulColor, s.fHalfWidth, s.fDepthBlend, s.fThreshold,
                                           viewProj, projection, aspect, viewport);
  }
  return true;
}

void cLightParticles::update(const cForceField* field) {
  (void)field;
  for (uint32_t i = 0; i < ulCapacity; ++i) pLoci[i].update();
}

void cLightParticles::chain(const _sCamera& camera, const _sSerial::_sVector3d& light,
                            const _sScreenCoord& viewport, bool cut) {
  (void)camera;
  (void)light;
  (void)viewport;
  (void)cut;
  if (pStrip == nullptr) {
    ulValidVertexNumber = 0;
    return;
  }
  auto* strip = static_cast<_sSerial::_sVertexPCT*>(pStrip->getVertexArray()->getBuffer());
  const uint64_t room = pStrip->getVertexArray()->getVertexNumber();
  uint32_t count = 0;
  // One part of a locus (its ring or its runs): the join from what was written before, then
  // two vertices a rib. The join's second vertex takes only the position of the part's first
  // A; its triangles are degenerate.
  const auto part = [&](uint32_t n, const auto& ribAt) {
    // An empty part must leave before the join, which reads rib 0 and would otherwise bridge to
    // nothing.
    if (n == 0) return;
    const uint64_t join = count != 0 ? 2 : 0;
    // A part that does not fit is left out whole and count stays as it was, so a shorter part
    // after it may still be written.
    if (count + join + 2ull * n > room) return;
    if (join != 0) {
      // The last B repeated, then the next part's first A, which the loop below writes again. Two
      // extra vertices keep every part starting at an even index, so the winding does not flip: a
      // ring of 3 ribs fills 0 to 5, the join 6 and 7, and the runs start at 8.
      strip[count] = strip[count - 1];
      const _sSerial::_sVector3d& a = ribAt(0).vA;
      strip[count + 1].position = {a.x, a.y, a.z};
      count += 2;
    }
    for (uint32_t i = 0; i < n; ++i) {
      const auto& p = ribAt(i);
      strip[count++] = {{p.vA.x, p.vA.y, p.vA.z}, p.ulColor, {p.fU, 0.0f}};
      strip[count++] = {{p.vB.x, p.vB.y, p.vB.z}, p.ulColor, {p.fU, kVEnd}};
    }
  };
  for (uint32_t l = 0; l < ulCapacity; ++l) {
    const cLightLocus::cDynamicPoints& ring = *pLoci[l].getDynamicPoints();
    const cLightLocus::cStaticPoints& runs = *pLoci[l].getStaticPoints();
    part(ring.getPointNumber(), [&](uint32_t i) -> const auto& { return ring.getPoint(i); });
    // Joints are written like any other rib, with colour 0; their two ends carry the strip from
    // one run to the next, so the whole list needs only one join in front.
    part(runs.getPointNumber(), [&](uint32_t i) -> const auto& { return runs.getPoint(i); });
  }
  // Vertices beyond this count may still hold an earlier, longer strip; 0 means that no locus had
  // a rib to write.
  ulValidVertexNumber = count;
}

void cLightParticles::drawRib() const {
  for (uint32_t i = 0; i < ulCapacity; ++i) pLoci[i].drawRib();
}
