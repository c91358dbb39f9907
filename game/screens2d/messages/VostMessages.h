// The bilingual texts of the entry and selection screens: {Japanese, Chinese} pairs in UTF-8,
// one namespace per screen (one unit each), the member chosen by the cabinet's language at the
// moment of use (sMsgOne::pick).
#pragma once

#include "game/screens2d/VostMsg.h"

namespace rscMessagesUTF8 {

namespace nsCommon {
extern const sMsgOne rainy;
extern const sMsgOne sunny;
extern const sMsgOne night;
extern const sMsgOne noon;
// Transmissions.
extern const sMsgOne MT;
extern const sMsgOne AT;
}  // namespace nsCommon

namespace nscVostCardEntry {
extern const sMsgOne free;
extern const sMsgOne issue;  // printf form: the coins in its "%2ld" field
}  // namespace nscVostCardEntry

namespace nscVostPrivacyPolicy {
extern const sMsgOne policy;
}  // namespace nscVostPrivacyPolicy

namespace nscVostColorSelect {
extern const sMsgOne sizeChange;  // printf form: the colour name in its "%s" field
}  // namespace nscVostColorSelect

}  // namespace rscMessagesUTF8

namespace rscMessagesUTF8::nscVostGameMode {
extern const sMsgOne net;
extern const sMsgOne vs;
extern const sMsgOne event;
extern const sMsgOne eventScore;
extern const sMsgOne eventBest;
extern const sMsgOne border;
extern const sMsgOne sticker;
extern const sMsgOne sticker3;
extern const sMsgOne note0;
extern const sMsgOne note1;
}  // namespace rscMessagesUTF8::nscVostGameMode

namespace rscMessagesUTF8::nscVostCourseRecord {
extern const sMsgOne world;
extern const sMsgOne store;
}  // namespace rscMessagesUTF8::nscVostCourseRecord

namespace rscMessagesUTF8::nscVostCarSelectRival {
extern const sMsgOne whoCar;  // printf form: the driver's name in its "%s" field
// The drivers of the car types: the first driver of each 2D car index (32 entries, empty
// where none drives it) and the second driver where there is one.
extern const sMsgOne firstDriver[32];
extern const sMsgOne secondDriver[32];
}  // namespace rscMessagesUTF8::nscVostCarSelectRival

namespace rscMessagesUTF8::nscVostTuneShop {
extern const sMsgOne cate_mission;
extern const sMsgOne cate_color;
extern const sMsgOne top_maker;
extern const sMsgOne top_parts;
extern const sMsgOne step;
extern const sMsgOne sizeChange;
extern const sMsgOne missionChange;
extern const sMsgOne otherChange;
extern const sMsgOne buyParts;
extern const sMsgOne stockerIn;
// The maker name long enough to need the smaller type.
extern const sMsgOne longMaker;
}  // namespace rscMessagesUTF8::nscVostTuneShop
