// The colour chips' name form: unchanged in Japanese, sized and placed for the Chinese font.
#include "game/screens2d/messages/VostMessages.h"

namespace rscMessagesUTF8::nscVostColorSelect {
const sMsgOne sizeChange = {"%s", "$x[13]$y[11]$b[1]%s$b$y$x"};
}  // namespace rscMessagesUTF8::nscVostColorSelect
