// dastel::Glyph: one character of a bitmap font database: its UCS-2 code, its advances for
// horizontal and vertical writing, the page that holds its image and the image's box on that
// page, and the image's offset from the pen.
//
// The box corners are texels of the page: the image covers columns box_x1 to box_x2 - 1 and
// rows box_y1 to box_y2 - 1 (top row first). origin_x is the image's left edge right of the
// pen, origin_y its top edge above the baseline, in pixels. A glyph without an image (a space)
// has page kNoPage and an empty box.
#pragma once

#include "kormelin/Reflection.h"
#include "text/Libdastel.h"

namespace dastel {

class Glyph : public kormelin::Object {
  KORMELIN_CLASS(Glyph, kormelin::Object)

public:
  static constexpr kormelin::u16 kNoPage = 0xFFFF;

  kormelin::u16 code = 0;
  kormelin::u16 cell_inc_x = 0;
  kormelin::u16 cell_inc_y = 0;
  kormelin::u16 page = kNoPage;
  kormelin::s16 origin_x = 0;
  kormelin::s16 origin_y = 0;
  kormelin::u16 box_x1 = 0;
  kormelin::u16 box_y1 = 0;
  kormelin::u16 box_x2 = 0;
  kormelin::u16 box_y2 = 0;

  bool hasImage() const { return page != kNoPage; }

  KORMELIN_FIELDS((VALUE, code, "u16", 1), (VALUE, cell_inc_x, "u16", 0), (VALUE, cell_inc_y, "u16", 0),
                  (VALUE, page, "u16", 0, kNoPage), (VALUE, origin_x, "s16", 0), (VALUE, origin_y, "s16", 0),
                  (VALUE, box_x1, "u16", 0), (VALUE, box_y1, "u16", 0), (VALUE, box_x2, "u16", 0),
                  (VALUE, box_y2, "u16", 0))
};

}  // namespace dastel
