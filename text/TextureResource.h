// dastel::TextureResource: an embedded file of a font database. For a bitmap font the first
// resource holds the glyph pages (text/GlyphPageImage.h): page n of that image is the page
// that the glyphs' page number n names.
#pragma once

#include "kormelin/Reflection.h"
#include "text/FilePrimitive.h"
#include "text/Libdastel.h"

namespace dastel {

class TextureResource : public kormelin::Object {
  KORMELIN_CLASS(TextureResource, kormelin::Object)

public:
  FilePrimitive file;

  KORMELIN_FIELDS((VALUE, file, "dastel::FilePrimitive", 0))
};

}  // namespace dastel
