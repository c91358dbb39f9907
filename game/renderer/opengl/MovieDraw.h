// The attract movie's direct GL work, kept here so that the movie sequence needs no GL header:
// one-channel textures that take a decoded plane a frame, and the full-window strip that
// carries two texture-coordinate sets (luminance on unit 0, colour difference on unit 1).
#pragma once

#include <cstdint>

namespace _sSerial {
class _sTexture;
}

namespace movie_gl {

// The GL limit of a texture's width and height (0 without a GL context).
int32_t maxTextureSize();
// A texture object owning a new one-channel GL texture (unsigned bytes, clamped in both
// directions, no mip levels) of width x height, filled from rows of `pitch` bytes; null when no
// texture could be made.
_sSerial::_sTexture* createLuminanceTexture(int32_t width, int32_t height, const uint8_t* rows, int32_t pitch);
// The whole texture replaced from the rows (sub-image upload, one byte per texel).
void updateLuminanceTexture(const _sSerial::_sTexture* texture, const uint8_t* rows, int32_t pitch);
// Deletes the GL texture and drops the object; clears the pointer.
void destroyLuminanceTexture(_sSerial::_sTexture*& texture);
// The strip over the window at depth 1: vertices (0,0), (0,h), (w,0), (w,h); unit 0 gets the
// coordinates (0,0), (0,1), (s0,0), (s0,1), unit 1 the same with s1; each set goes both to the
// fixed-function unit and to the bound vertex program's generic input of that set.
void drawTwoUnitStrip(float width, float height, float s0, float s1);

}  // namespace movie_gl
