// The car select's driver captions: the story characters who drive each car type.
#include "game/screens2d/messages/VostMessages.h"

namespace rscMessagesUTF8::nscVostCarSelectRival {

const sMsgOne whoCar = {"%s搭乗車種 ", "%s搭乘车种 "};

namespace {
constexpr sMsgOne kNone = {"", ""};
}  // namespace

// Indexed by the 2D car index; the car types without a story driver stay empty.
const sMsgOne firstDriver[32] = {
    kNone,
    {"早瀬", "早濑"},
    {"高城", "高城"},
    {"真壁", "真壁"},
    {"神崎", "神崎"},
    {"氷室", "冰室"},
    kNone,
    {"黒木", "黑木"},
    {"三浦", "三浦"},
    {"桐生", "桐生"},
    {"東条", "东条"},
    {"白石", "白石"},
    {"藤堂", "藤堂"},
    {"水城", "水城"},
    {"葛西", "葛西"},
    {"大河", "大河"},
    {"結城", "结城"},
    {"片桐", "片桐"},
    {"若林", "若林"},
    {"柴田", "柴田"},
    kNone,
    kNone,
    kNone,
    {"鳴海", "鸣海"},
    {"久我", "久我"},
    kNone,
    {"御堂", "御堂"},
    {"篠原", "筱原"},
    {"天野", "天野"},
    kNone,
    kNone,
    {"七瀬", "七濑"},
};

const sMsgOne secondDriver[32] = {
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
    kNone, kNone, kNone, kNone, {"宮坂", "宫坂"}, kNone, kNone, kNone, kNone, kNone, kNone,
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
};

}  // namespace rscMessagesUTF8::nscVostCarSelectRival
