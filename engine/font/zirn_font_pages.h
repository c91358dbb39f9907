// The engine's form of a bitmap font's glyph pages (dastel::GlyphPageImage::Format): a plain
// scene-database stream whose texture n is page n. Each page is an embedded DDS image of
// white texels whose alpha is the glyph coverage (A8L8 with L 255 as written; A8R8G8B8 also
// read): the engine's textured programs multiply texel by vertex colour, so ink takes the
// vertex colour and an alpha-only page would sample black. The database carries the name the
// writer gives (the debug overlay tells the built-in ASCII font by it).
//
// A static installer of this unit puts the form in place before main, so every program that
// links the engine writes and reads font databases in it.
#pragma once

#include <cstdint>
#include <vector>

#include "text/GlyphPageImage.h"

namespace zirn::fontpages {

// The installed form.
extern const dastel::GlyphPageImage::Format kFormat;

// The image of count pages (one size, sides 1 to 16384), named name (null or "": no name);
// false, out untouched, for pages it cannot store.
bool encode(const dastel::GlyphPageImage::Page* pages, uint32_t count, const char* name, std::vector<uint8_t>* out);
// The page count and the one size of a sound image, read in one pass without GL: a plain
// scene-database stream whose every texture has an embedded image of its size in a form the
// pages are drawn from (A8L8 or A8R8G8B8, one level), all of one size. False otherwise.
bool measure(const void* image, uint32_t size, uint32_t* count, uint32_t* width, uint32_t* height);

// The coverage (alpha) of page index of a sound image, width x height bytes, rows from the
// top, for tools and tests that look at the pages without GL; false for a damaged image or one
// without that page.
bool readCoverage(const void* image, uint32_t size, uint32_t index, std::vector<uint8_t>* coverage, uint32_t* width,
                  uint32_t* height);

// Installs kFormat (what the static installer does); false puts the built-in form back.
void install(bool on);

}  // namespace zirn::fontpages
