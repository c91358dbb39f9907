// The recording GL table.
#include "engine/tests/RecordingGL.h"

#include <cstdint>
#include <cstdio>

#include "engine/scene/opengl/zirn_render_gl.h"

namespace recgl {

// One line per GL call in the order made: the function name, then its arguments separated by
// spaces. Enums and bit masks are in hex, while object names, sizes and coordinates are decimal,
// and tests compare these strings literally.
std::vector<std::string> g_calls;

namespace {

// Decides whether recorded calls also reach the real GL. While it is false the system table is not
// touched, so the recorder works without a GL context.
bool g_forward = false;
// Asks for the system table and not the one given to setGL, because during recording that is
// kRecording itself and forwarding to it would recurse without end.
const _sRenderGL& real() { return _sRender::getSystemGL(); }

std::string hex(uint32_t v) {
  // "0x", eight digits and the terminator need 11 bytes, so any 32-bit value fits.
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", v);
  return text;
}
std::string num(double v) {
  char text[32];
  // %g keeps six significant digits and drops trailing zeros, so 1.0 is logged as "1" and 0.25 as
  // "0.25". A negative zero becomes "-0", which is a different string from "0", and values that
  // differ only beyond the sixth digit look alike.
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}
std::string b(bool v) { return v ? "1" : "0"; }
void log(const std::string& line) { g_calls.push_back(line); }

// The entries are matched to the members of _sRenderGL by position, so a new member needs its
// entry at the same place. Two neighbours with the same signature, such as enable and disable,
// could be swapped without a compile error. The lambdas capture nothing, which is why the log and
// the forward switch live at namespace scope.
const _sRenderGL kRecording = {
    [](uint32_t c) { log("enable " + hex(c)); if (g_forward) real().enable(c); },
    [](uint32_t c) { log("disable " + hex(c)); if (g_forward) real().disable(c); },
    [](uint32_t m) { log("blendEquation " + hex(m)); if (g_forward) real().blendEquation(m); },
    [](uint32_t c, uint32_t a) {
      log("blendEquationSeparate " + hex(c) + " " + hex(a));
      if (g_forward) real().blendEquationSeparate(c, a);
    },
    [](uint32_t s, uint32_t d) { log("blendFunc " + hex(s) + " " + hex(d)); if (g_forward) real().blendFunc(s, d); },
    [](uint32_t s, uint32_t d, uint32_t sa, uint32_t da) {
      log("blendFuncSeparate " + hex(s) + " " + hex(d) + " " + hex(sa) + " " + hex(da));
      if (g_forward) real().blendFuncSeparate(s, d, sa, da);
    },
    [](float r, float g, float bl, float a) {
      log("blendColor " + num(r) + " " + num(g) + " " + num(bl) + " " + num(a));
      if (g_forward) real().blendColor(r, g, bl, a);
    },
    [](uint32_t f, float r) { log("alphaFunc " + hex(f) + " " + num(r)); if (g_forward) real().alphaFunc(f, r); },
    [](uint32_t f) { log("cullFace " + hex(f)); if (g_forward) real().cullFace(f); },
    [](uint32_t m) { log("frontFace " + hex(m)); if (g_forward) real().frontFace(m); },
    [](uint32_t f) { log("depthFunc " + hex(f)); if (g_forward) real().depthFunc(f); },
    [](bool w) { log("depthMask " + b(w)); if (g_forward) real().depthMask(w); },
    [](float f, float u) { log("polygonOffset " + num(f) + " " + num(u)); if (g_forward) real().polygonOffset(f, u); },
    [](uint32_t f, uint32_t m) { log("polygonMode " + hex(f) + " " + hex(m)); if (g_forward) real().polygonMode(f, m); },
    [](bool r, bool g, bool bl, bool a) {
      // The four switches are written as one group without spaces: red, green and blue on with
      // alpha off gives "colorMask 1110".
      log("colorMask " + b(r) + b(g) + b(bl) + b(a));
      if (g_forward) real().colorMask(r, g, bl, a);
    },
    [](uint32_t f, int32_t r, uint32_t m) {
      // The reference value is signed and stays decimal, while the function and the mask are in
      // hex.
      log("stencilFunc " + hex(f) + " " + std::to_string(r) + " " + hex(m));
      if (g_forward) real().stencilFunc(f, r, m);
    },
    [](uint32_t m) { log("stencilMask " + hex(m)); if (g_forward) real().stencilMask(m); },
    [](uint32_t f, uint32_t z, uint32_t p) {
      log("stencilOp " + hex(f) + " " + hex(z) + " " + hex(p));
      if (g_forward) real().stencilOp(f, z, p);
    },
    [](double d) { log("clearDepth " + num(d)); if (g_forward) real().clearDepth(d); },
    [](int32_t v) { log("clearStencil " + std::to_string(v)); if (g_forward) real().clearStencil(v); },
    [](float r, float g, float bl, float a) {
      log("clearColor " + num(r) + " " + num(g) + " " + num(bl) + " " + num(a));
      if (g_forward) real().clearColor(r, g, bl, a);
    },
    [](uint32_t m) { log("clear " + hex(m)); if (g_forward) real().clear(m); },
    [](int32_t x, int32_t y, int32_t w, int32_t h) {
      log("viewport " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h));
      if (g_forward) real().viewport(x, y, w, h);
    },
    [](int32_t x, int32_t y, int32_t w, int32_t h) {
      log("scissor " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h));
      if (g_forward) real().scissor(x, y, w, h);
    },
    [](uint32_t p) { log("useProgramObject " + std::to_string(p)); if (g_forward) real().useProgramObject(p); },
    [](uint32_t t, uint32_t f) {
      log("bindFramebuffer " + hex(t) + " " + std::to_string(f));
      if (g_forward) real().bindFramebuffer(t, f);
    },
    [](uint32_t t, uint32_t a, uint32_t tt, uint32_t tex, int32_t l) {
      // The framebuffer target is passed on but left out of the line, so the first value logged is
      // the attachment.
      log("framebufferTexture2D " + hex(a) + " " + hex(tt) + " " + std::to_string(tex) + " " + std::to_string(l));
      if (g_forward) real().framebufferTexture2D(t, a, tt, tex, l);
    },
    [](uint32_t t, uint32_t a, uint32_t rt, uint32_t r) {
      // Logs the attachment and the renderbuffer name; both targets are only forwarded.
      log("framebufferRenderbuffer " + hex(a) + " " + std::to_string(r));
      if (g_forward) real().framebufferRenderbuffer(t, a, rt, r);
    },
    [](uint32_t u) { log("activeTexture " + hex(u)); if (g_forward) real().activeTexture(u); },
    [](uint32_t t, uint32_t tex) {
      log("bindTexture " + hex(t) + " " + std::to_string(tex));
      if (g_forward) real().bindTexture(t, tex);
    },
    [](uint32_t n, int32_t* v) {
      // Without forwarding nothing is written to v, so the caller reads back whatever it stored
      // there before. The same holds for the float and bool queries below.
      log("getIntegerv " + hex(n));
      if (g_forward) real().getIntegerv(n, v);
    },
    [](uint32_t n, float* v) {
      log("getFloatv " + hex(n));
      if (g_forward) real().getFloatv(n, v);
    },
    [](uint32_t n, bool* v) {
      log("getBooleanv " + hex(n));
      if (g_forward) real().getBooleanv(n, v);
    },
    [](uint32_t n, int32_t v) { log("fogi " + hex(n) + " " + hex(static_cast<uint32_t>(v))); if (g_forward) real().fogi(n, v); },
    [](uint32_t n, float v) { log("fogf " + hex(n) + " " + num(v)); if (g_forward) real().fogf(n, v); },
    [](uint32_t n, const float* v) {
      // All four floats are read for the log whatever n is, so v must point to at least four
      // values even for a parameter that uses fewer.
      log("fogfv " + hex(n) + " " + num(v[0]) + " " + num(v[1]) + " " + num(v[2]) + " " + num(v[3]));
      if (g_forward) real().fogfv(n, v);
    },
    [](uint32_t t, uint32_t n, int32_t v) {
      // The cast makes a negative value printable as hex: -1 is logged as 0xffffffff.
      log("texParameteri " + hex(t) + " " + hex(n) + " " + hex(static_cast<uint32_t>(v)));
      if (g_forward) real().texParameteri(t, n, v);
    },
    [](uint32_t t, uint32_t n, float v) {
      log("texParameterf " + hex(t) + " " + hex(n) + " " + num(v));
      if (g_forward) real().texParameterf(t, n, v);
    },
    [](uint32_t t, uint32_t buf) {
      log("bindBuffer " + hex(t) + " " + std::to_string(buf));
      if (g_forward) real().bindBuffer(t, buf);
    },
    [](uint32_t i) { log("enableVertexAttribArray " + std::to_string(i)); if (g_forward) real().enableVertexAttribArray(i); },
    [](uint32_t i) { log("disableVertexAttribArray " + std::to_string(i)); if (g_forward) real().disableVertexAttribArray(i); },
    [](uint32_t i, int32_t size, uint32_t type, bool norm, int32_t stride, const void* ptr) {
      // The pointer is logged as a decimal number. With a vertex buffer bound it is a byte offset,
      // so an attribute 12 bytes into the vertex ends its line with "12".
      log("vertexAttribPointer " + std::to_string(i) + " " + std::to_string(size) + " " + hex(type) + " " + b(norm) +
          " " + std::to_string(stride) + " " + std::to_string(reinterpret_cast<uintptr_t>(ptr)));
      if (g_forward) real().vertexAttribPointer(i, size, type, norm, stride, ptr);
    },
    [](uint32_t mode, uint32_t start, uint32_t end, int32_t count, uint32_t type, const void* idx) {
      // The index pointer is treated in the same way and shows the byte offset when an index
      // buffer is bound.
      log("drawRangeElements " + hex(mode) + " " + std::to_string(start) + " " + std::to_string(end) + " " +
          std::to_string(count) + " " + hex(type) + " " + std::to_string(reinterpret_cast<uintptr_t>(idx)));
      if (g_forward) real().drawRangeElements(mode, start, end, count, type, idx);
    },
    [](uint32_t m) { log("pushClientAttrib " + hex(m)); if (g_forward) real().pushClientAttrib(m); },
    []() { log("popClientAttrib"); if (g_forward) real().popClientAttrib(); },
};

}  // namespace

// The switch is set and the old log dropped before the table goes live, so no call is recorded
// under the previous settings.
void install(bool forward) {
  g_forward = forward;
  g_calls.clear();
  _sRender::setGL(&kRecording);
}

// The log is left as it is, so the calls can still be examined after recording has stopped.
void uninstall() {
  _sRender::setGL(nullptr);
  g_forward = false;
}

std::vector<std::string> callsTo(const std::string& name) {
  std::vector<std::string> out;
  for (const std::string& line : g_calls) {
    // The space after the name is part of the comparison, so "clear" finds "clear 0x4000" but not
    // "clearColor" or "clearDepth" lines. A call logged without arguments, such as
    // popClientAttrib, has no space and is not matched.
    if (line.compare(0, name.size() + 1, name + " ") == 0) out.push_back(line);
  }
  return out;
}

}  // namespace recgl
