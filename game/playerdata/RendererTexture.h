// Textures the game fills from the processor: made through the texture class and the
// renderer seam (iAppRenderer, the game renderer's createTexture and destroyTexture), and
// released the same way.
#pragma once

namespace _sSerial {
class _sTexture;
}

// A new texture object with an image of the size in format 1 (RGBA8), or null when the object
// system cannot make one.
_sSerial::_sTexture* makeRendererTexture(unsigned long width, unsigned long height);
// Releases the image and the reference; clears the pointer.
void releaseRendererTexture(_sSerial::_sTexture*& texture);
