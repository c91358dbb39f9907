// The text library's code pages behind the font scaler's code-page bridge. The scaler sits
// below the text library and reaches Shift-JIS through the bridge: the Shift-JIS encoding
// runs of the TrueType reader and the names of Unicode FiT1K fonts are converted through it
// while a font is parsed. dastel::fit::Font installs the converters before it parses any font,
// and the font database library does so when it registers, so every font the program parses
// sees the full code page rather than the scaler's small stand-in.
#pragma once

namespace dastel {

// Installs dastel::CodeUtils's converters into the scaler's bridge; idempotent.
void installCodePageBridge();

}  // namespace dastel
