// cBSPTree: the partition of colour space that gives a GIF picture its palette. A node's
// samples are split at the middle of its widest channel until the limit of leaves is reached
// or no node spreads by more than 1; every leaf's colour is the mean of its samples.
#include <map>

#include "game/util/GIFImage.h"

namespace {

// The sum of squared differences from the mean of one channel (shift 0, 8 or 16), exact in
// integers up to the last division.
float channelSpread(const std::vector<uint32_t>& samples, uint32_t shift) {
  if (samples.empty()) return 0.0f;
  uint64_t sum = 0;
  uint64_t squares = 0;
  for (uint32_t c : samples) {
    const uint64_t v = c >> shift & 0xFF;
    sum += v;
    squares += v * v;
  }
  const double n = static_cast<double>(samples.size());
  const double spread = static_cast<double>(squares) - static_cast<double>(sum) * static_cast<double>(sum) / n;
  return spread > 0.0 ? static_cast<float>(spread) : 0.0f;
}

}  // namespace

cBSPTree::cBSPTree()
    : pLower(nullptr), pUpper(nullptr), pSamples(nullptr), ulSplitPlane(0), ulColor(0xFFFFFFFFu), ulIndex(0),
      bSplittable(true) {}

cBSPTree::~cBSPTree() { destroy(); }

void cBSPTree::destroy() {
  delete pLower;
  delete pUpper;
  delete pSamples;
  pLower = nullptr;
  pUpper = nullptr;
  pSamples = nullptr;
}

void cBSPTree::initialize(uint32_t index) {
  destroy();
  ulSplitPlane = 0;
  ulColor = 0xFFFFFFFFu;
  ulIndex = index;
  pSamples = new std::vector<uint32_t>();
  bSplittable = true;
}

void cBSPTree::addSample(uint32_t color) {
  if (pSamples != nullptr) pSamples->push_back(color);
}

float cBSPTree::calcVariance(const std::vector<uint32_t>* samples) {
  if (samples == nullptr || samples->empty()) return 0.0f;
  float largest = channelSpread(*samples, 0);
  for (uint32_t shift : {8u, 16u}) {
    const float s = channelSpread(*samples, shift);
    if (s > largest) largest = s;
  }
  return largest;
}

bool cBSPTree::isUpper(uint32_t plane, uint32_t color) {
  int64_t s = 0;
  for (uint32_t shift = 0; shift < 24; shift += 8) {
    const int64_t e = plane >> shift & 0xFF;
    const int64_t p = color >> shift & 0xFF;
    s += e * (p - e);
  }
  return s >= 0;
}

const cBSPTree* cBSPTree::getSpace(uint32_t color) const {
  const cBSPTree* node = this;
  while (node->pLower != nullptr && node->pUpper != nullptr) {
    node = isUpper(node->ulSplitPlane, color) ? node->pUpper : node->pLower;
  }
  return node;
}

void cBSPTree::split(uint32_t limit) {
  if (pSamples == nullptr) return;
  // Spread to node; of equal spreads the one entered last sits last.
  std::multimap<float, cBSPTree*> spreads;
  spreads.emplace(calcVariance(pSamples), this);
  uint32_t splits = 0;
  if (limit != 1) {
    while (splits + 1 < limit) {
      if (spreads.empty() || spreads.rbegin()->first <= 1.0f) break;
      auto chosen = spreads.end();
      for (auto it = spreads.end(); it != spreads.begin();) {
        --it;
        if (it->second->bSplittable) {
          chosen = it;
          break;
        }
      }
      if (chosen == spreads.end()) break;
      cBSPTree* node = chosen->second;
      const std::vector<uint32_t>& samples = *node->pSamples;

      uint32_t shift = 16;
      float widest = channelSpread(samples, 16);
      const float second = channelSpread(samples, 8);
      if (second > widest) {
        shift = 8;
        widest = second;
      }
      if (channelSpread(samples, 0) > widest) shift = 0;

      // The channel's values in order: a count of each byte value gives the minimum, the
      // maximum and the smallest value above their middle.
      uint32_t histogram[256] = {};
      for (uint32_t c : samples) ++histogram[c >> shift & 0xFF];
      uint32_t low = 0;
      while (histogram[low] == 0) ++low;
      uint32_t high = 255;
      while (histogram[high] == 0) --high;
      if (low == high) {
        node->bSplittable = false;
        ++splits;
        continue;
      }
      const uint32_t mid = (low + high) / 2;
      uint32_t threshold = mid + 1;
      while (histogram[threshold] == 0) ++threshold;

      node->ulSplitPlane = threshold << shift;
      node->pLower = new cBSPTree();
      node->pLower->initialize(node->ulIndex);
      ++splits;
      node->pUpper = new cBSPTree();
      node->pUpper->initialize(splits);
      for (uint32_t c : samples) {
        (isUpper(node->ulSplitPlane, c) ? node->pUpper : node->pLower)->pSamples->push_back(c);
      }
      delete node->pSamples;
      node->pSamples = nullptr;
      spreads.erase(chosen);
      spreads.emplace(calcVariance(node->pLower->pSamples), node->pLower);
      spreads.emplace(calcVariance(node->pUpper->pSamples), node->pUpper);
    }
  }

  // Colours of the leaves: the mean of each channel, rounded.
  std::vector<cBSPTree*> stack{this};
  while (!stack.empty()) {
    cBSPTree* node = stack.back();
    stack.pop_back();
    if (node->pLower != nullptr) stack.push_back(node->pLower);
    if (node->pUpper != nullptr) stack.push_back(node->pUpper);
    if (node->pSamples == nullptr) continue;
    uint32_t color = 0;
    const std::vector<uint32_t>& samples = *node->pSamples;
    if (!samples.empty()) {
      for (uint32_t shift = 0; shift < 24; shift += 8) {
        uint64_t sum = 0;
        for (uint32_t c : samples) sum += c >> shift & 0xFF;
        const double mean = static_cast<double>(sum) / static_cast<double>(samples.size()) + 0.5;
        uint32_t v = static_cast<uint32_t>(mean);
        if (v > 255) v = 255;
        color |= v << shift;
      }
    }
    node->ulColor = color;
    delete node->pSamples;
    node->pSamples = nullptr;
  }
}
