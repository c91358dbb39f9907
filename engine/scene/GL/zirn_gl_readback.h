// zirn::gl_readback: a texture's image read back from GL into a buffer that GL's own size of
// the image sizes. glGetTexImage writes the whole level as the driver holds it, whatever the
// engine's record of the texture says, and lays it out by the pack state: a buffer sized from
// the record or read under another caller's row length or skips would be written past its end,
// by the driver, where no checker of the program's own code sees it.
#pragma once

#include <cstdint>
#include <vector>

namespace zirn {

// An image as GL gave it: width x height texels of bytesPerTexel bytes, rows bottom first and
// packed without gaps.
struct gl_image {
  int32_t width = 0;
  int32_t height = 0;
  uint32_t bytesPerTexel = 0;
  std::vector<uint8_t> bytes;
};

// Level `level` of texture `name` on `target` (GL_TEXTURE_2D or GL_TEXTURE_RECTANGLE) read as
// `format` and `type`, whose texels take bytesPerTexel (1 to 16) bytes each. The size is the
// level's own, asked of GL; the read packs tight (alignment 1, no row length, image height or
// skips, no pixel pack buffer) and the pack state, the pack buffer and the target's binding on
// the active unit are put back afterwards. False, and out empty, for another target, a name of
// 0, a level without texels or one beyond 16384 texels a side.
bool read_texture_level(uint32_t target, uint32_t name, int32_t level, uint32_t format, uint32_t type,
                        uint32_t bytesPerTexel, gl_image& out);

// The image's texels inside width x height copied to destination, a block of width x height
// texels of bytesPerTexel bytes laid out as the image is (rows bottom first); the destination's
// texels beyond the image, and all of them for an empty image or one of another texel size, are
// zero.
void copy_overlap(const gl_image& image, uint32_t bytesPerTexel, void* destination, uint32_t width, uint32_t height);

}  // namespace zirn
