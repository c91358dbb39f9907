// cVostEventResult_Graph: the event distribution graph panel ("RSL020_event_result_graph_m_R8"):
// a generated picture of all participants' results (the distribution curve drawn as vertical
// bars over the template "graph_tex.bin"), markers and values at the prize border, the
// rank-in border and the player, a comment chosen by the player's position and the date of
// the data. The event result panel owns one; the loading screen uses one by itself.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

class cEventDistData;
class cEventDistGraph;
class cEventInfo;
class cVostEffect;
namespace _sSerial {
class _sTexture;
}

namespace cVostEventResult_Type {
enum Type : int32_t { kNONE = 0, kSCORE = 1, kTIME = 2 };
}

// The bar fill of the graph picture: for each column below min(width, 1000) the curve sampled
// at 1 + 0.016 x column gives a bar height; rows 30 and down to the bar are transparent white,
// the bar the template's colour (its alpha made opaque). pixels is width x height texels of the
// engine's RGBA8 format and the template width x height words, both little-endian 0xAARRGGBB
// (bytes B, G, R, A). False, and nothing
// written, when either buffer is shorter than the size says.
bool vostFillGraphBars(const uint8_t* tmpl, size_t tmplBytes, uint8_t* pixels, size_t pixelBytes, uint32_t width,
                       uint32_t height, const cEventDistData& curve);
// The bar height of a curve value: 0 below 0 (or not a number), 97 above 16.
int32_t vostGraphBarHeight(float value);

class cVostEventResult_Graph {
public:
  using Type = cVostEventResult_Type::Type;
  static constexpr int32_t kColumns = 1000;
  static constexpr int32_t kFirstRow = 30;
  static constexpr int32_t kPictureKey = 5;
  static int32_t _snMessageNum;

  cVostEventResult_Graph();
  virtual ~cVostEventResult_Graph();
  cVostEventResult_Graph(const cVostEventResult_Graph&) = delete;
  cVostEventResult_Graph& operator=(const cVostEventResult_Graph&) = delete;

  void setBorder(int32_t own, int32_t top, int32_t rankInBorder, int32_t prizeBorder, int32_t bottom);
  void setGraphType(bool firstDay, const cEventInfo* info, bool allZero);
  void createTexture(cEventDistGraph* graph);
  void destroyTexture();
  static int32_t getBottomTime(uint32_t courseWord);
  static bool isErrorValue(Type type, int32_t value, int32_t limit);

  // Shows the panel for the type as the owners do (type, flags, the lists, the headings).
  void show(Type type);
  cVostEffect* getEffect() const { return pEffect; }
  _sSerial::_sTexture* getTexture() const { return pTexture; }
  // Axis positions of the last layout (0 to 1).
  float fRankInPos = 0.0f, fPrizePos = 0.0f, fOwnPos = 0.0f;

  cVostEffect* pEffect = nullptr;
  Type slType = cVostEventResult_Type::kNONE;
  int32_t slTop = 0;
  int32_t slRankInBorder = 0;
  int32_t slPrizeBorder = 0;
  int32_t slOwn = 0;
  int32_t slBottom = 0;
  int32_t slKind = -1;
  int32_t slMode = -1;
  int32_t slDate = 0;
  _sSerial::_sTexture* pTexture = nullptr;
  _sSerial::_sTexture* pAuthored = nullptr;
  // The comment entry and variant of the last layout (-1: none).
  int32_t slCommentEntry = -1;
  int32_t slCommentVariant = -1;

private:
  void writeHeadings();
  void writeValues(bool valid);
  void writeMarkers();
  int32_t commentEntry(uint16_t flags, bool valid) const;
};
