// The records panel's headings.
#include "game/screens2d/messages/VostMessages.h"

namespace rscMessagesUTF8::nscVostCourseRecord {
const sMsgOne world = {"全国記録 ", "全国记录 "};
const sMsgOne store = {"店内記録 ", "店内记录 "};
}  // namespace rscMessagesUTF8::nscVostCourseRecord
