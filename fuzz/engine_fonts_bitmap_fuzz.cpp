// Fuzz target: a bitmap font image through the font database reader with the engine's page
// form installed (a database that passes answers look-ups over its code range and its pages
// measure as its page count says), or text bytes through the text box's markup expansion and
// row or column layout on a font without images (fuzz/engine_fonts_bitmap_fuzz.h).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/font/zirn_font_database.h"
#include "engine/font/zirn_font_manager.h"
#include "engine/font/zirn_font_pages.h"
#include "engine/font/zirn_font_textbox.h"
#include "fuzz/engine_fonts_bitmap_fuzz.h"
#include "kormelin/System.h"
#include "platform/Platform.h"
#include "text/Database.h"
#include "text/Glyph.h"

namespace {

constexpr size_t kMaxInput = 4 << 20;

void quiet(zuvo::ErrorLevel, const char*) {}

_sFontDatabase g_font;
_sFontManager g_manager;
std::vector<_sFontDef::Variant> g_variables;

void fontInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> image(data, data + size);
  dastel::Database* db = dastel::Database::createFromMemory(image.data(), image.size());
  if (db == nullptr) return;
  for (uint32_t code = db->getCodeMin(); code <= db->getCodeMax(); ++code) {
    const dastel::Glyph* g = db->getGlyphByUNICODE(static_cast<unsigned short>(code));
    if (g != nullptr && g->code != code) std::abort();
  }
  if (db->page_count > 0) {
    const dastel::FilePrimitive& pages = db->texture[0]->file;
    uint32_t count = 0, width = 0, height = 0;
    if (!zirn::fontpages::measure(pages.data, pages.size, &count, &width, &height) || count != db->page_count) {
      std::abort();
    }
  }
  db->destroy();
}

void textInput(const uint8_t* data, size_t size) {
  if (size < 2) return;
  const uint8_t options = data[0], align = data[1];
  std::vector<char> text(data + 2, data + size);
  text.push_back(0);
  _sFont::_idEncoding = (options & 3) == 3 ? 0 : options & 3;
  _sFontTextBox::_escapeCh = (align & 0x80) != 0 ? '#' : '$';
  g_manager.ulMatrixMode = (options & 8) != 0 ? 0 : 1;
  _sFontTextBox box;
  box.pManager = &g_manager;
  box.bVertical = (options & 4) != 0;
  box.ulFlags = options >> 4;
  box.slAlign = (align & 0x7F) % 9;
  box.fBoxWidth = 120;
  box.fBoxHeight = 90;
  box.fSpacingX = 1;
  box.pVariable = g_variables.data();
  box.ulVariableNum = static_cast<uint32_t>(g_variables.size());
  box.putText(text.data());
  if (!box.underlines.empty()) std::abort();  // every layout hands its underlines on
  g_manager.draw();
  if (g_manager.ulCharacterNumber != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kormelin::System::initializeSystem(0, nullptr);
  zuvo::Platform::setDiagnosisHandler(quiet);
  std::vector<uint8_t> image;
  if (!fonts_fuzz::metricsFont().writeToMemory(false, &image)) std::abort();
  g_font.pDatabase = dastel::Database::createFromMemory(image.data(), image.size());
  if (g_font.pDatabase == nullptr) std::abort();
  g_manager.initialize(1, 512);
  g_manager.setDatabase(0, &g_font, nullptr);
  g_variables = fonts_fuzz::variables();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > kMaxInput) return 0;
  if (data[0] == fonts_fuzz::kFontInput) {
    fontInput(data + 1, size - 1);
  } else {
    textInput(data, size);
  }
  return 0;
}
