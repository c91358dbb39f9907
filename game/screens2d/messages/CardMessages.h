// The records of the card dialog (cVostCardDialog::set: six Japanese and six Chinese lines,
// title first) and of the error dialog (cVostErrorDialog::set: an English label that the dialog
// does not show, then six and six lines) that the card sequences open: renewal, recovery,
// upgrade, carry-over and interim cards. "未定義 " stands where a language was never written;
// a line of one blank keeps the lines below it in place. tbl_sMsgLangSet and tbl_sErrorMsg
// (MessageTables.h) list every record.
#pragma once

#include "game/playerdata/CardError.h"
#include "game/screens2d/VostErrorDialog.h"

namespace rscCardDialogUTF8 {
extern const sMsgLangSet interim_cancel;
extern const sMsgLangSet interim_done;
extern const sMsgLangSet interim_expire;
extern const sMsgLangSet interim_inprog;
extern const sMsgLangSet interim_needappli;
extern const sMsgLangSet interim_offline;
extern const sMsgLangSet interim_reissue;
extern const sMsgLangSet recover_exec;
extern const sMsgLangSet recover_failed;
extern const sMsgLangSet recover_offline;
extern const sMsgLangSet recover_start;
extern const sMsgLangSet recover_success;
extern const sMsgLangSet renew_done;
extern const sMsgLangSet renew_resume_load;
extern const sMsgLangSet renew_setup;
extern const sMsgLangSet renew_write;
extern const sMsgLangSet succeed_fail_neweject_resume_2;
extern const sMsgLangSet interim_inform;
extern const sMsgLangSet interim_exec;
}  // namespace rscCardDialogUTF8

// Card faults the player or the staff clears.
namespace rscCardErrorUTF8 {
extern const sErrorMsg error_verup;
extern const sErrorMsg fail_verup;
extern const sErrorMsg retry_verup;
extern const sErrorMsg succeed_4card_err2;
extern const sErrorMsg succeed_fail_createdb;
extern const sErrorMsg succeed_fail_newread;
extern const sErrorMsg succeed_fail_newwrite;
extern const sErrorMsg succeed_fail_retrywrite;
extern const sErrorMsg verup_fail_retrywrite;
extern const sErrorMsg verup_readcard_err2;
extern const sErrorMsg fail_write;
extern const sErrorMsg printerr_exceptthermal;
extern const sErrorMsg fail_newcard;
}  // namespace rscCardErrorUTF8

// Faults that stop a card exchange half-way and the resume steps the staff runs through.
namespace rscCardResumeUTF8 {
extern const sErrorMsg fail_renew_eject_resume;
extern const sErrorMsg fail_renew_eject;
extern const sErrorMsg fail_renew_feed_resume_1;
extern const sErrorMsg fail_renew_feed;
extern const sErrorMsg fail_renew_jam;
extern const sErrorMsg fail_renew_notnew;
extern const sErrorMsg fail_renew_read;
extern const sErrorMsg fail_renew_shutter;
extern const sErrorMsg fail_renew_to_test;
extern const sErrorMsg fail_renew_write;
extern const sErrorMsg succeed_fail_eject_shutter;
extern const sErrorMsg succeed_fail_neweject2;
extern const sErrorMsg succeed_fail_neweject_resume_1;
extern const sErrorMsg succeed_fail_neweject_resume_fail;
extern const sErrorMsg succeed_fail_neweject;
}  // namespace rscCardResumeUTF8
