// The bookkeeping pages that no menu links (they work once a series adds them): billing, the
// monthly snapshot, the car types, the course choices and the story courses. Each is built as
// the linked pages (title "BOOKKEEPING n/m", rows, guide closing on decide) and fills its
// values on entry. The billing page writes a month word it had to work out back into the
// record.
#pragma once

#include "game/testmode/TclBookkeepingPage.h"

enum enmORVU_PLAYNUM_COURSESELECT : int {
  kORVU_PLAYNUM_COURSESELECT_TIME_ATTACK = 0,
  kORVU_PLAYNUM_COURSESELECT_IN_SHOP = 1,
  kORVU_PLAYNUM_COURSESELECT_OSTRAV = 2,
};

class TCL_MENU_BOOKKEEPING_OSTRAV_ORVO : public TCL_BOOKKEEPING_PAGE {
public:
  explicit TCL_MENU_BOOKKEEPING_OSTRAV_ORVO(TCL_GENERAL_CONTINUOUS_MENU* owner);

protected:
  void fill() override;
};

class TCL_MENU_BOOKKEEPING_MONTHLY_ORVO : public TCL_BOOKKEEPING_PAGE {
public:
  explicit TCL_MENU_BOOKKEEPING_MONTHLY_ORVO(TCL_GENERAL_CONTINUOUS_MENU* owner);

protected:
  void fill() override;
};

class TCL_MENU_BOOKKEEPING_PLAYNUM_CARSELECT1_ORVO : public TCL_BOOKKEEPING_PAGE {
public:
  explicit TCL_MENU_BOOKKEEPING_PLAYNUM_CARSELECT1_ORVO(TCL_GENERAL_CONTINUOUS_MENU* owner);

protected:
  void fill() override;
};

class TCL_MENU_BOOKKEEPING_PLAYNUM_CARSELECT2_ORVO : public TCL_BOOKKEEPING_PAGE {
public:
  explicit TCL_MENU_BOOKKEEPING_PLAYNUM_CARSELECT2_ORVO(TCL_GENERAL_CONTINUOUS_MENU* owner);

protected:
  void fill() override;
};

class TCL_MENU_BOOKKEEPING_PLAYNUM_COURSESELECT1_ORVO : public TCL_BOOKKEEPING_PAGE {
public:
  TCL_MENU_BOOKKEEPING_PLAYNUM_COURSESELECT1_ORVO(TCL_GENERAL_CONTINUOUS_MENU* owner,
                                                  enmORVU_PLAYNUM_COURSESELECT kind);

protected:
  void fill() override;
  enmORVU_PLAYNUM_COURSESELECT m_kind;
};

class TCL_MENU_BOOKKEEPING_PLAYNUM_COURSESELECT2_ORVO : public TCL_BOOKKEEPING_PAGE {
public:
  TCL_MENU_BOOKKEEPING_PLAYNUM_COURSESELECT2_ORVO(TCL_GENERAL_CONTINUOUS_MENU* owner,
                                                  enmORVU_PLAYNUM_COURSESELECT kind);

protected:
  void fill() override;
  enmORVU_PLAYNUM_COURSESELECT m_kind;
};

class TCL_MENU_BOOKKEEPING_PLAYNUM_KOUDOU1_ORVO : public TCL_BOOKKEEPING_PAGE {
public:
  explicit TCL_MENU_BOOKKEEPING_PLAYNUM_KOUDOU1_ORVO(TCL_GENERAL_CONTINUOUS_MENU* owner);

protected:
  void fill() override;
};

class TCL_MENU_BOOKKEEPING_PLAYNUM_KOUDOU2_ORVO : public TCL_BOOKKEEPING_PAGE {
public:
  explicit TCL_MENU_BOOKKEEPING_PLAYNUM_KOUDOU2_ORVO(TCL_GENERAL_CONTINUOUS_MENU* owner);

protected:
  void fill() override;
};
