// Installing the text library's converters into the scaler's code-page bridge.
#include "text/CodePageBridge.h"

#include "fontscaler/fgCodePage.h"
#include "text/CodeUtils.h"

namespace dastel {

namespace {

const tagSfCodePageBridge kBridge = {&CodeUtils::convertStrSJIStoUCS2, &CodeUtils::convertStrUCS2toSJIS};

}  // namespace

void installCodePageBridge() {
  // A function-local static runs once, also when two threads load fonts at the same time.
  static const bool installed = (PISetCodePageBridge(&kBridge), true);
  (void)installed;
}

}  // namespace dastel
