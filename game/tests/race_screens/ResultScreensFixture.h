// What the result screens' tests share: the 2D layer over the data tree's screen resources
// (the layout tables write them into the run folder), a cabinet system whose language flags the
// tests set, and readers of the modules the screens write.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/screens2d/VostModuleIds.h"
#include "game/tests/screens2d/VostLayerFixture.h"
#include "game/util/System.h"
#include "game/vostmodules/velm_fit_draw2.h"
#include "game/vostmodules/velm_primitive_draw.h"

namespace resultscreens_test {

inline std::u16string units(const unsigned short* u) {
  std::u16string s;
  while (u != nullptr && *u != 0) s.push_back(static_cast<char16_t>(*u++));
  return s;
}
inline std::u16string u16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

class ResultScreensFixture : public vostlayer_test::VostLayerFixture {
protected:
  void SetUp() override {
    withFonts_ = true;
    VostLayerFixture::SetUp();
    cSystem::_pInstance = &system_;
    system_.Config.bChinese = false;
    system_.Config.nLanguage = 0;
  }
  void TearDown() override {
    cSystem::_pInstance = nullptr;
    VostLayerFixture::TearDown();
  }

  // The text the FiT text module of the key shows (UCS-2).
  static std::u16string text(const cVostEffect& e, int32_t key) { return units(e.getFitText2(key)); }
  static const sVostFitLine* line(const cVostEffect& e, int32_t key) {
    const auto* m = e.findAs<_velmFiTDraw2>(key);
    return m != nullptr ? &m->line : nullptr;
  }
  // Entry `entry` of the layer module (version 2): its pattern, or -1.
  static int32_t layerPattern(const cVostEffect& e, int32_t key, int32_t entry) {
    const cVostBlock r = e.findEntry(key, vostmom::kLayerDraw2, 56, entry, 52);
    return r ? r.s32(0) : -1;
  }
  // The texture the screen gave the primitive module (version 2) of the key.
  static _sSerial::_sTexture* userTexture(const cVostEffect& e, int32_t key) {
    const auto* m = e.findAs<_velmPrimitiveDraw2>(key);
    return m != nullptr ? m->pUserTexture : nullptr;
  }
  static int32_t layerColorId(const cVostEffect& e, int32_t key, int32_t entry) {
    const cVostBlock r = e.findEntry(key, vostmom::kLayerDraw2, 56, entry, 52);
    return r ? r.s32(8) : -1;
  }

  cSystem system_;
};

}  // namespace resultscreens_test
