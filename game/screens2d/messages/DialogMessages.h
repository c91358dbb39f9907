// The message records of the sequences' dialogs (the shared message dialog,
// cVostMessageDialog::set), one unit per group of sequences: display kind, gray-out flag, then the Japanese and the Chinese title
// and five lines, null where a line is empty. The cabinet's language picks one set when the
// dialog is filled. Blanks, ideographic spaces and the outline-font markup ("$x[..]", "$t",
// "$p") belong to the texts. tbl_sDialogMsg (MessageTables.h) lists every record.
#pragma once

#include "game/screens2d/VostMessageDialog.h"

namespace rscDialogMessagesUTF8 {

extern const sDialogMsg accessing_checking;
extern const sDialogMsg closing_nocardplay;
extern const sDialogMsg networkerr;
extern const sDialogMsg cheat_account_ban_warning;
extern const sDialogMsg cheat_account_ban_applied;
extern const sDialogMsg waiting_for_event_result;

// Card entry, issue, renewal, upgrade, carry-over and interim card.
extern const sDialogMsg waitit;
extern const sDialogMsg cannotupgrade;
extern const sDialogMsg quitupgrade;
extern const sDialogMsg offlineupgrade;
extern const sDialogMsg verup_readcard_err1;
extern const sDialogMsg verup_fail_eject;
extern const sDialogMsg succeed_fail_write;
extern const sDialogMsg cardmsg_notforget;
extern const sDialogMsg succeed_offline1;
extern const sDialogMsg cardmsg_empty0;
extern const sDialogMsg cardmsg_empty1;
extern const sDialogMsg succeed_4card_err1;
extern const sDialogMsg succeed_4card_offline;
extern const sDialogMsg succeed_5min_err;
extern const sDialogMsg succeed_again_err;
extern const sDialogMsg succeed_fail_eject;
extern const sDialogMsg homearea_info;
extern const sDialogMsg cardmsg_issueing;
extern const sDialogMsg upgrading;
extern const sDialogMsg upgradingfinish;
extern const sDialogMsg ejectnoupgradingoffline;
extern const sDialogMsg ejectnoupgrading;
extern const sDialogMsg removeit;
extern const sDialogMsg cancel;
extern const sDialogMsg carderr_empty;
extern const sDialogMsg disable_interim;
extern const sDialogMsg networkerr_interim;
extern const sDialogMsg offline_interim;

// Start-up, card-unit cleaning and data updates.
extern const sDialogMsg Initializing;
extern const sDialogMsg clean_stocker;
extern const sDialogMsg cleaning;
extern const sDialogMsg finish_clean;
extern const sDialogMsg unit_clean;
extern const sDialogMsg finish;
extern const sDialogMsg accessing_nograyout;
extern const sDialogMsg offline_write;
extern const sDialogMsg cheat_penalty_applied;
extern const sDialogMsg update_ranking;
extern const sDialogMsg updatedb;

// After the race: photos, frames, stickers, continue questions, avatar parts, class decisions.
extern const sDialogMsg prog_screen_shot;
extern const sDialogMsg get_screen_shot;
extern const sDialogMsg myframe_net;
extern const sDialogMsg myframe_normal;
extern const sDialogMsg put_event_sticker_net_member;
extern const sDialogMsg abandon_event_sticker_net_member;
extern const sDialogMsg event_ta_offline_result;
extern const sDialogMsg event_straight_win_limit;
extern const sDialogMsg get_myframe;
extern const sDialogMsg closing_continue;
extern const sDialogMsg event_cnt_networkerr;
extern const sDialogMsg event_cnt_one_chance;
extern const sDialogMsg event_cnt_event_close;
extern const sDialogMsg event_cnt_point_shortage;
extern const sDialogMsg eventContinueYes;
extern const sDialogMsg continueNo;
extern const sDialogMsg vsContinueYes;
extern const sDialogMsg netContinueYes;
extern const sDialogMsg mychara;
extern const sDialogMsg getPartsYes;
extern const sDialogMsg getPartsNo;
extern const sDialogMsg changePartsOff;
extern const sDialogMsg noChangeEXP;
extern const sDialogMsg adjourn_promote;
extern const sDialogMsg adjourn_demote;

// Matching and online battles.
extern const sDialogMsg betrieve_opponent;
extern const sDialogMsg coursefix;
extern const sDialogMsg coursefix_random;
extern const sDialogMsg disconnect;
extern const sDialogMsg disconnect_server;
extern const sDialogMsg disconnect_opponent;
extern const sDialogMsg disconnect_first_reconnect;
extern const sDialogMsg opponent_info_missing;
extern const sDialogMsg opponent_vs_rival_gone;
extern const sDialogMsg search_opponent;
extern const sDialogMsg notfound_publicbattle;
extern const sDialogMsg rival_challenge;

// Garage and tuning shop.
extern const sDialogMsg reject;
extern const sDialogMsg rejected;
extern const sDialogMsg discardreject;
extern const sDialogMsg exec_partsshop;
extern const sDialogMsg purchase_short;
extern const sDialogMsg exitshop_wide;

}  // namespace rscDialogMessagesUTF8
