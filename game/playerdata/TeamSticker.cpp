// cUserTeamSticker: the sticker's texture from its description.
#include "game/playerdata/TeamSticker.h"

#include "engine/database/opengl/zirn_texture_gl.h"
#include "game/playerdata/RendererTexture.h"
#include "game/playerdata/StickerRender.h"

#include <memory>
#include <string>

const char* const cUserTeamSticker::stickerFontFiles[6] = {
    "./data/FONT/FiT_FONT/sticker_light.fit",   "./data/FONT/FiT_FONT/sticker_display1.fit",
    "./data/FONT/FiT_FONT/sticker_display2.fit", "./data/FONT/FiT_FONT/sticker_display3.fit",
    "./data/FONT/FiT_FONT/sticker_square.fit",  "./data/FONT/FiT_FONT/sticker_round.fit",
};

namespace {

std::string g_folder;
// Backing store for the pointers fontPath returns: one string per font, so asking for one font
// leaves the paths of the others valid.
std::string g_paths[6];

// Release the description's texture through the renderer; the pointer is cleared.
void releaseTexture(cUserTeamStickerData* data) {
  if (data == nullptr || data->pTexture == nullptr) return;
  releaseRendererTexture(data->pTexture);
}

}  // namespace

void cUserTeamSticker::setFontFolder(const char* folder) { g_folder = folder != nullptr ? folder : ""; }

// Returns null outside 0 to 5. With a folder set, the result points into g_paths and holds until
// the same index is asked for again.
const char* cUserTeamSticker::fontPath(int index) {
  if (index < 0 || index >= 6) return nullptr;
  if (g_folder.empty()) return stickerFontFiles[index];
  const std::string name = stickerFontFiles[index];
  // Keeps only the file name and joins it without a separator, so the folder must end in '/':
  // "fonts/" and index 0 give "fonts/sticker_light.fit".
  g_paths[index] = g_folder + name.substr(name.rfind('/') + 1);
  return g_paths[index].c_str();
}

void cUserTeamSticker::setup(cUserTeamStickerData* data) {
  if (data == nullptr) return;
  // A texture still held would be lost by the replacement.
  releaseTexture(data);
  int w = 0, h = 0;
  cStickerRender::getStickerSize(w, h);
  _sSerial::_sTexture* texture = makeRendererTexture(static_cast<unsigned long>(w), static_cast<unsigned long>(h));
  if (texture != nullptr) {
    texture->wrapU = 2;
    texture->wrapV = 2;
    texture->minFilter = 1;
    texture->magFilter = 1;
    texture->textureType = 1;
    texture->parameterChanged = true;
  }
  sStickerConfig cfg;
  data->get(cfg);
  // Held on the heap because the object carries ten path buffers of 4096 bytes, about 40 KB.
  std::unique_ptr<cStickerRender> render(new cStickerRender);
  for (int i = 0; i < 6; ++i) render->setFontFile(i, fontPath(i));
  render->render(cfg);
  if (texture != nullptr) {
    auto* texels = static_cast<uint32_t*>(texture->lockImage(nullptr, 0));
    if (texels != nullptr && texture->width >= w && texture->height >= h) {
      const uint8_t* image = render->getImage();
      const uint32_t* lut = render->getColorTable();
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const uint8_t v = image[y * w + x];
          uint32_t out = 0;
          if (v != 0) {
            // Index 0 stays fully transparent. Other texels take the upper 24 bits of the colour
            // entry, moved down to make room for alpha: 0x80 on the outermost pixel frame, 0xFF
            // inside. An entry 0x11223344 becomes 0xFF112233, or 0x80112233 on the frame.
            const bool frame = x == 0 || x == w - 1 || y == 0 || y == h - 1;
            out = (lut[v] >> 8) | (frame ? 0x80000000u : 0xFF000000u);
          }
          // The image advances by w per row but the texture by its own width, which may be larger.
          texels[y * texture->width + x] = out;
        }
      }
      texture->unlockImage(0);
    }
  }
  data->pTexture = texture;
  // The description is remembered, not copied, so it must still exist when destroy releases the
  // texture through it.
  _pData = data;
}

void cUserTeamSticker::destroy() {
  releaseTexture(_pData);
  _pData = nullptr;
}
