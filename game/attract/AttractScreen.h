// What the attract's single screens share: the signal mask of the screens that end early on
// their parent's signals, the view-change lamp, clearing the 2D layer's font caches, and a 2D
// resource loaded through a resource storage.
#pragma once

#include <cstdint>
#include <memory>

class cResourceStorage;
class VelkDataInst;

namespace attract {

// The relayed signals: 1 start, 4 coin, 5 a linked cabinet's live cast, 6 view change.
constexpr long kSignalStart = 1;
constexpr long kSignalCoin = 4;
constexpr long kSignalLive = 5;
constexpr long kSignalView = 6;
// Mask bits: 0 coin, 1 start, 2 live cast, 3 view change (and the view-change lamp).
constexpr uint32_t kMaskCoin = 1u << 0;
constexpr uint32_t kMaskStart = 1u << 1;
constexpr uint32_t kMaskLive = 1u << 2;
constexpr uint32_t kMaskView = 1u << 3;
constexpr uint32_t kLampView = 0x40;
constexpr uint32_t kLampStart = 0x80;
constexpr unsigned long kLoadBudgetMs = 10;

// Whether the mask selects the signal.
bool maskSelects(uint32_t mask, long signal);
// The view-change lamp into (out of) the slow blink pattern; restart the pattern with it.
void blinkViewLamp(bool on, bool restart);
void clearFontCaches();
// A storage holding the one 2D resource, its load started (and finished when block is set).
std::unique_ptr<cResourceStorage> loadVostResource(const char* path, bool block);
// The loaded resource's data instance; null when it did not load.
VelkDataInst* vostDataOf(const cResourceStorage* storage, const char* path);
// Signed difference of two game times.
inline int32_t since(int32_t now, int32_t then) { return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then)); }

}  // namespace attract
