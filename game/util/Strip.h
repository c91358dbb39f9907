// cStrip: a reusable triangle strip whose vertices the owner writes into a vertex array (of
// format 3 position and normal, 11 with a colour, or 41 position, colour and u, v). Each frame
// flush copies the vertices into the frame's work buffer; the strip is then queued on a scene
// manager (draw) or drawn at once inside a draw callback (drawOnCallback), whose renderer
// calls go through the application's renderer seam.
#pragma once

#include <cstdint>

class _sAttribute;
class _sPrimitive;
namespace _sSerial {
class _sTexture;
class _sVertexArray;
}  // namespace _sSerial

class cStrip {
public:
  cStrip() = default;
  virtual ~cStrip();
  cStrip(const cStrip&) = delete;
  cStrip& operator=(const cStrip&) = delete;

  // Sets the strip up for count vertices of format; false (and no array) for another format.
  virtual bool intialize(unsigned long format, _sSerial::_sTexture* texture, unsigned long count);
  // Deletes the primitive and releases the vertex array.
  virtual void destroy();
  // Queues the flushed strip on scene manager n while that manager collects its list.
  virtual void draw(unsigned long n);
  virtual _sSerial::_sVertexArray* getVertexArray();
  // Copies count vertices (no more than the array holds) into the frame's work buffer.
  virtual void flush(unsigned long count);
  // Draws the flushed strip now, with the attribute's shader state or its plain settings.
  virtual void drawOnCallback();

  // The draw attribute of the strip's primitive (null before intialize).
  _sAttribute* getAttribute();

  _sSerial::_sVertexArray* pVertexArray = nullptr;
  uint32_t ulFormat = 0;
  uint32_t ulStride = 0;
  _sPrimitive* pPrimitive = nullptr;
  uint32_t ulCount = 0;
};
