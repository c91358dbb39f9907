// The dialog catalogues: every list ends where its count says, each record is listed once, the
// lookups answer null outside a list, and every text is one the dialogs can show whole.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/network/NetworkError.h"
#include "game/screens2d/VostNameEntry.h"
#include "game/screens2d/messages/CardMessages.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/screens2d/messages/MessageTables.h"
#include "game/sequence/aftergame/SeqScreenShot.h"
#include "game/sequence/boot/SeqErrorDisp.h"
#include "game/sequence/entry/SeqGameModeSelect.h"
#include "game/sequence/menu/SeqCreateCard.h"
#include "game/sequence/menu/SeqPrevEventResultTexts.h"
#include "game/sequence/menu/SeqStartMenu.h"

namespace {

// The texts of one record: the languages' six lines each.
struct RecordTexts {
  std::vector<const char*> japanese;
  std::vector<const char*> chinese;
};

RecordTexts textsOf(const sErrorMsg& m) {
  return {{std::begin(m.apJapanese), std::end(m.apJapanese)}, {std::begin(m.apChinese), std::end(m.apChinese)}};
}
RecordTexts textsOf(const sMsgLangSet& m) {
  return {{std::begin(m.japanese), std::end(m.japanese)}, {std::begin(m.chinese), std::end(m.chinese)}};
}
RecordTexts textsOf(const sDialogMsg& m) {
  return {{std::begin(m.japanese), std::end(m.japanese)}, {std::begin(m.chinese), std::end(m.chinese)}};
}

// A catalogue seen through its own lookups, so one table of cases checks all three.
struct Catalogue {
  const char* name;
  int32_t declared;
  std::function<int32_t()> count;
  std::function<const void*(int32_t)> at;
  std::function<const void*(int32_t)> raw;  // the list's own slot, for comparing with the lookup
  std::function<RecordTexts(int32_t)> texts;
};

template <class T>
Catalogue catalogue(const char* name, const T* const* list, int32_t declared) {
  return {name,
          declared,
          [list] { return messageCount(list); },
          [list](int32_t i) { return static_cast<const void*>(messageAt(list, i)); },
          [list](int32_t i) { return static_cast<const void*>(list[i]); },
          [list](int32_t i) { return textsOf(*list[i]); }};
}

std::vector<Catalogue> catalogues() {
  return {catalogue("error messages", tbl_sErrorMsg, kErrorMsgCount),
          catalogue("card messages", tbl_sMsgLangSet, kMsgLangSetCount),
          catalogue("dialog messages", tbl_sDialogMsg, kDialogMsgCount)};
}

// True when s is well-formed UTF-8 (no stray continuation bytes, no truncated or overlong
// sequences, no surrogates).
bool isUtf8(const char* s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  while (*p != 0) {
    const unsigned c = *p;
    int more = 0;
    unsigned cp = 0;
    if (c < 0x80) {
      ++p;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      more = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    ++p;
    for (int i = 0; i < more; ++i, ++p) {
      if ((*p & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (*p & 0x3F);
    }
    static constexpr unsigned kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  }
  return true;
}

TEST(MessageTables, EachCatalogueHoldsItsDeclaredCountThenTheEndMark) {
  for (const Catalogue& c : catalogues()) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.count(), c.declared);
    EXPECT_EQ(c.raw(c.declared), nullptr);
    for (int32_t i = 0; i < c.declared; ++i) {
      ASSERT_NE(c.at(i), nullptr) << "entry " << i;
      EXPECT_EQ(c.at(i), c.raw(i)) << "entry " << i;
    }
  }
}

TEST(MessageTables, LookupsOutsideAListAnswerNull) {
  for (const Catalogue& c : catalogues()) {
    SCOPED_TRACE(c.name);
    for (int32_t index : {-1, INT32_MIN, c.declared, c.declared + 1, c.declared + 1000, INT32_MAX}) {
      EXPECT_EQ(c.at(index), nullptr) << "index " << index;
    }
  }
  EXPECT_EQ(messageCount<sDialogMsg>(nullptr), 0);
  EXPECT_EQ(messageAt<sDialogMsg>(nullptr, 0), nullptr);
  const sDialogMsg* const empty[] = {nullptr};
  EXPECT_EQ(messageCount(empty), 0);
  EXPECT_EQ(messageAt(empty, 0), nullptr);
}

TEST(MessageTables, NoRecordIsListedTwice) {
  for (const Catalogue& c : catalogues()) {
    SCOPED_TRACE(c.name);
    std::set<const void*> seen;
    for (int32_t i = 0; i < c.declared; ++i) EXPECT_TRUE(seen.insert(c.at(i)).second) << "entry " << i;
  }
}

// The dialogs take the lines up to the last one given, so a missing line in the middle would
// drop the text below it; every language has its title; every text is whole UTF-8 and short
// enough for the message dialog's line buffers.
TEST(MessageTables, EveryRecordHasTitlesLinesWithoutGapsAndTextsTheDialogsHoldWhole) {
  for (const Catalogue& c : catalogues()) {
    SCOPED_TRACE(c.name);
    for (int32_t i = 0; i < c.declared; ++i) {
      const RecordTexts t = c.texts(i);
      for (const auto* language : {&t.japanese, &t.chinese}) {
        ASSERT_EQ(language->size(), 6u);
        ASSERT_NE((*language)[0], nullptr) << "entry " << i << " has no title";
        bool ended = false;
        for (const char* line : *language) {
          if (line == nullptr) {
            ended = true;
            continue;
          }
          EXPECT_FALSE(ended) << "entry " << i << ": a line after an empty one: " << line;
          EXPECT_TRUE(isUtf8(line)) << "entry " << i;
          EXPECT_LT(std::strlen(line), static_cast<size_t>(cVostMessageDialog::kTextBytes)) << "entry " << i;
        }
      }
    }
  }
}

TEST(MessageTables, DialogKindsAreOnesTheMessageDialogLaysOut) {
  for (int32_t i = 0; i < kDialogMsgCount; ++i) {
    const sDialogMsg& m = *tbl_sDialogMsg[i];
    EXPECT_GE(m.kind, 0) << "entry " << i;
    EXPECT_LT(m.kind, cVostMessageDialog::kKinds) << "entry " << i;
  }
}

template <class T>
bool listed(const T* const* list, const T* record) {
  for (int32_t i = 0; list[i] != nullptr; ++i) {
    if (list[i] == record) return true;
  }
  return false;
}

// Records the sequences open by name, from every group of units, are in the catalogues.
TEST(MessageTables, RecordsTheSequencesOpenAreInTheCatalogues) {
  for (const sDialogMsg* m :
       {&rscDialogMessagesUTF8::accessing_checking, &rscDialogMessagesUTF8::waiting_for_event_result,
        &rscDialogMessagesUTF8::offline_interim, &rscDialogMessagesUTF8::Initializing, &rscDialogMessagesUTF8::updatedb,
        &rscDialogMessagesUTF8::adjourn_demote, &rscDialogMessagesUTF8::continueNo,
        &rscDialogMessagesUTF8::opponent_vs_rival_gone, &rscDialogMessagesUTF8::rival_challenge,
        &rscDialogMessagesUTF8::exitshop_wide}) {
    EXPECT_TRUE(listed(tbl_sDialogMsg, m)) << m->japanese[0];
  }
  for (const sMsgLangSet* m : {&rscCardDialogUTF8::renew_setup, &rscCardDialogUTF8::recover_failed,
                               &rscCardDialogUTF8::succeed_fail_neweject_resume_2, &rscCardDialogUTF8::interim_exec}) {
    EXPECT_TRUE(listed(tbl_sMsgLangSet, m)) << m->japanese[0];
  }
  for (const sErrorMsg* m : {&rscCardErrorUTF8::verup_readcard_err2, &rscCardErrorUTF8::fail_newcard,
                             &rscCardResumeUTF8::fail_renew_eject, &rscCardResumeUTF8::succeed_fail_neweject}) {
    EXPECT_TRUE(listed(tbl_sErrorMsg, m)) << m->apJapanese[0];
  }
}

// The records the sequences and screens keep with themselves are listed from there, every
// element of their tables; so is every network error text the error dialogs show.
TEST(MessageTables, TheSequencesOwnRecordsAndTheNetworkErrorsAreInTheCatalogues) {
  std::vector<const sDialogMsg*> own = {
      &rscDialogMessagesUTF8::systemerr_jvs_com,        &rscDialogMessagesUTF8::systemerr_jvs_notfullfill,
      &rscDialogMessagesUTF8::systemerr_eth0_linkdown,  &rscDialogMessagesUTF8::systemerr_unknown,
      &rscDialogMessagesUTF8::start_menu_no_car,        &rscDialogMessagesUTF8::start_menu_shop_open,
      &rscDialogMessagesUTF8::create_card_take_out,     &rscDialogMessagesUTF8::recent_event_aborted,
      &rscDialogMessagesUTF8::sticker_selected,         &rscDialogMessagesUTF8::name_entry_ngword,
      &rscDialogMessagesUTF8::event_regulation_refused,
  };
  for (int32_t i = 0; i < rscDialogMessagesUTF8::kScreenShotErrors; ++i) {
    own.push_back(&rscDialogMessagesUTF8::screen_shot_networkerr[i]);
  }
  for (int32_t i = 0; i < rscDialogMessagesUTF8::kEventRegulations; ++i) {
    own.push_back(&rscDialogMessagesUTF8::event_regulation[i]);
  }
  for (const sDialogMsg* m : own) EXPECT_TRUE(listed(tbl_sDialogMsg, m)) << m->japanese[0];
  for (int32_t i = 0; i < kNetworkErrorRecords; ++i) {
    EXPECT_TRUE(listed(tbl_sErrorMsg, &network_error[i].msg)) << "network error " << network_error[i].code;
  }
}

}  // namespace
