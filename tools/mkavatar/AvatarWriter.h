// The avatar files of the data tree: for each body type an avatar file with an item of our
// own for every catalogue entry (simple shapes and colours per layer), a default body and
// colour records, and the frame file with a few frames of back and front images. The game's
// tests and fuzz seeds use the same encoders.
//
//   mkavatar DATA   writes DATA/AVATAR/man_256_fix_bis_full.avt, wmn_256_fix_bis_full.avt,
//                   DATA/MYFRAME/myfout.dat and the frame calendars
//                   DATA/MYFRAME/myfout_2009.txt, _2010.txt and _2011.txt
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkavatar {

struct Chunk {
  uint8_t plane = 0;  // as stored: 15 stands for plane 1
  uint16_t x = 0, y = 0, width = 0, height = 0;
  std::vector<uint32_t> pixels;  // R << 24 | G << 16 | B << 8 | A
};

struct Item {
  int id = 0;
  int layer = 1;
  int variant = 0;
  std::vector<Chunk> chunks;
  uint8_t placement[24] = {};
};

struct ColourRecord {
  int layer = 0;
  int variant = 0;
  uint8_t data[26] = {};
};

// An avatar file: the default body (when given), the items, the colour records, then 0xF0.
std::vector<uint8_t> encodeAvatarFile(bool size256, const Item* defaultBody, const std::vector<Item>& items,
                                      const std::vector<ColourRecord>& colours);

struct Frame {
  int32_t id = 0;
  std::vector<uint32_t> back;   // 256 x 256 pixels, or empty for none
  std::vector<uint32_t> front;
};
std::vector<uint8_t> encodeFrameFile(const std::vector<Frame>& frames);

// The data tree's files.
std::vector<uint8_t> makeAvatarFile(int bodyType);
std::vector<uint8_t> makeFrameFile();
// The frame calendar of a year (2009 to 2011): "//" comments, then one line of 17 Shift-JIS
// comma fields per frame of the frame file (id, kinds 0 to 3, January to December); every kind
// has candidates in every month but one month of the year, which has none.
std::string makeFrameCalendar(int year);
// The month (1 to 12) that a year's calendar leaves empty.
int emptyCalendarMonth(int year);
bool writeTree(const std::string& dataDir, std::string* error);

}  // namespace mkavatar
