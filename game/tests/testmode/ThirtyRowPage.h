// A test page of thirty entries of every kind the pages use (title, value lists, integers,
// signed steps, output bits, text lines, a closing time, a link, a plain row and the guide),
// all members of the page, for the allocation check and the benchmark. lines() gives the
// texts the cabinet's drawer queues for it, as a plain loop would format them.
#pragma once

#include "game/testmode/TclGeneralIntegerItem.h"
#include "game/testmode/TclGeneralOutputItem.h"
#include "game/testmode/tcl/TclCloseTimeSettingItem.h"
#include "game/testmode/tcl/TclGuideItem.h"
#include "game/testmode/tcl/TclIntegerItem.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/testmode/tcl/TclMenu.h"
#include "game/testmode/tcl/TclStringItem.h"
#include "game/testmode/tcl/TclTitleItem.h"
#include "game/testmode/tcl/TclToggleItem.h"

#include <cstdio>

namespace testmode_test {

// The items are given addresses of the page's own arrays and the menu those of the items, so a
// page has to stay at the address where it was constructed.
class ThirtyRowPage : public TCL_MENU {
public:
  // These counts size the value arrays and the item arrays alike. 8 + 6 + 4 + 4 + 3 make 25 items;
  // the title, closing time, blank row, link and guide bring them to 30, and the results of
  // AddItem are not checked, so the total must stay within TCL_MENU::kMaxItems.
  static constexpr int kToggles = 8;
  static constexpr int kIntegers = 6;
  static constexpr int kSteps = 4;
  static constexpr int kOutputs = 4;
  static constexpr int kStrings = 3;

  ThirtyRowPage()
      : title_("THIRTY ROWS"),
        toggles_{{"SETTING A                    ", &values_[0], kNames},
                 {"SETTING B                    ", &values_[1], kNames},
                 {"SETTING C                    ", &values_[2], kNames},
                 {"SETTING D                    ", &values_[3], kNames},
                 {"SETTING E                    ", &values_[4], kNames},
                 {"SETTING F                    ", &values_[5], kNames},
                 {"SETTING G                    ", &values_[6], kNames},
                 {"SETTING H                    ", &values_[7], kNames}},
        integers_{{"LEVEL 1   %3d", &levels_[0], 0, 99}, {"LEVEL 2   %3d", &levels_[1], 0, 99},
                  {"LEVEL 3   %3d", &levels_[2], 0, 99}, {"LEVEL 4   %3d", &levels_[3], 0, 99},
                  {"LEVEL 5   %3d", &levels_[4], 0, 99}, {"LEVEL 6   %3d", &levels_[5], 0, 99}},
        steps_{{"OFFSET 1 = %3d", &offsets_[0], -40, 40, 1},
               {"OFFSET 2 = %3d", &offsets_[1], -40, 40, -1},
               {"OFFSET 3 = %3d", &offsets_[2], -40, 40, 5},
               {"OFFSET 4 = %3d", &offsets_[3], -40, 40, -5}},
        outputs_{{"START BUTTON", 7, "%-20s   %3s"},
                 {"VIEW CHANGE BUTTON", 6, "%-20s   %3s"},
                 {"RIGHT BUTTON", 14, "%-20s   %3s"},
                 {"LEFT BUTTON", 15, "%-20s   %3s"}},
        strings_{{"COUNT 1        ", text_[0]}, {"COUNT 2        ", text_[1]}, {"COUNT 3        ", text_[2]}},
        close_("MON    ", 23, 45, 19, 0, 30, 45, 15),
        exit_("EXIT", nullptr),
        blank_(" "),
        guide_("SELECT WITH SERVICE BUTTON\n          AND\n     PRESS TEST BUTTON", 0) {
    // The string items were given these buffers while they were still empty. To match lines() they
    // have to read them when drawn, as 1000, 2000 and 3000.
    for (int i = 0; i < kStrings; ++i) std::snprintf(text_[i], sizeof text_[i], "%d", 1000 * (i + 1));
    AddItem(&title_);
    for (TCL_TOGGLE_ITEM& t : toggles_) AddItem(&t);
    for (TCL_INTEGER_ITEM& t : integers_) AddItem(&t);
    for (TCL_GENERAL_INTEGER_ITEM& t : steps_) AddItem(&t);
    for (TCL_GENERAL_OUTPUT_ITEM& t : outputs_) {
      // All four output items share the same three bytes.
      t.SetGeneralOutPointer(outputBytes_);
      AddItem(&t);
    }
    for (TCL_STRING_ITEM& t : strings_) AddItem(&t);
    close_.SetCloseTimePointer(&time_);
    AddItem(&close_);
    // The order of the AddItem calls sets the rows, not the order of the members: the blank row
    // comes before the link.
    AddItem(&blank_);
    AddItem(&exit_);
    AddItem(&guide_);
    // Selects the last available item, the link, which is why lines() gives it the arrow and the
    // other selectable rows two spaces.
    SetCursor(-1);
  }

  // The lines the drawer queues for the page, each a formatted text, as a plain loop makes them
  // from the same values; the count.
  template <class Sink>
  int lines(Sink sink) const {
    char line[64];
    int n = 0;
    // Passes the running line number, from 0, with the text. Formatted texts share one buffer that
    // the next line overwrites, so a sink that keeps a text must copy it.
    auto put = [&](const char* text) { sink(n++, text); };
    put("THIRTY ROWS");
    const char* letters = "ABCDEFGH";
    for (int i = 0; i < kToggles; ++i) {
      // A value must be 0 to 2 here: index 3 is the null that ends kNames, which must not reach
      // %s.
      std::snprintf(line, sizeof line, "  SETTING %c                    %s", letters[i], kNames[values_[i]]);
      put(line);
    }
    for (int i = 0; i < kIntegers; ++i) {
      std::snprintf(line, sizeof line, "  LEVEL %d   %3d", i + 1, levels_[i]);
      put(line);
    }
    for (int i = 0; i < kSteps; ++i) {
      std::snprintf(line, sizeof line, "  OFFSET %d = %3d", i + 1, offsets_[i]);
      put(line);
    }
    const char* lamps[kOutputs] = {"START BUTTON", "VIEW CHANGE BUTTON", "RIGHT BUTTON", "LEFT BUTTON"};
    for (const char* lamp : lamps) {
      // Width 18 after two spaces matches the items' %-20s, which counts the cursor prefix in its
      // 20 characters. OFF is fixed text and fits only while outputBytes_ keeps its initial zeros.
      std::snprintf(line, sizeof line, "  %-18s   %3s", lamp, "OFF");
      put(line);
    }
    for (int i = 0; i < kStrings; ++i) {
      std::snprintf(line, sizeof line, "COUNT %d        %s", i + 1, text_[i]);
      put(line);
    }
    std::snprintf(line, sizeof line, "  MON     %2d:%02d", time_.m_hour, time_.m_minute);
    put(line);
    put(" ");
    put("->EXIT");
    // The guide is one item with two line breaks, so it counts as three lines and the total is 32
    // for 30 items.
    put("SELECT WITH SERVICE BUTTON");
    put("          AND");
    put("     PRESS TEST BUTTON");
    return n;
  }

private:
  // The toggle items get no length, so the null marks the end of the names.
  static constexpr const char* kNames[] = {"OFF", "ON", "AUTO", nullptr};

  // Members are initialised in declaration order; with the data first, it has its values before an
  // item constructor receives its address.
  uint8_t values_[kToggles] = {0, 1, 2, 0, 1, 2, 0, 1};
  uint8_t levels_[kIntegers] = {1, 22, 33, 4, 55, 66};
  int8_t offsets_[kSteps] = {-3, 0, 12, -40};
  uint8_t outputBytes_[3] = {};
  char text_[kStrings][16] = {};
  TCL_CLOSE_TIME time_;
  TCL_TITLE_ITEM title_;
  TCL_TOGGLE_ITEM toggles_[kToggles];
  TCL_INTEGER_ITEM integers_[kIntegers];
  TCL_GENERAL_INTEGER_ITEM steps_[kSteps];
  TCL_GENERAL_OUTPUT_ITEM outputs_[kOutputs];
  TCL_STRING_ITEM strings_[kStrings];
  TCL_CLOSE_TIME_SETTING_ITEM close_;
  TCL_LINK_ITEM exit_;
  TCL_ITEM blank_;
  TCL_GUIDE_ITEM guide_;
};

}  // namespace testmode_test
