// The demo viewer's cut list: only archive paths holding ".dcc" at 35 to 38 give an item, named
// by the 16 characters from 19; at most 4096 names; the selected item's name is the cut to load;
// the tab's controls as built; without an archive the list stays empty and the name is "".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/devviewers/DemoViewerController.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UITextBox.h"

namespace {

// "<folder><pack>/" is the 19-character prefix, then a 16-character cut name and ".dcc".
std::string cutPath(const char* cut) { return std::string("data/DEMO/DC/CIR01/") + cut + ".dcc"; }

TEST(DemoViewerController, OnlyCutPathsOfTheRightShapeAreListed) {
  cDemoViewerController controller;
  EXPECT_EQ(controller.getNameCount(), 0u) << "no archive";
  char name[cDemoViewerController::kNameSize] = "x";
  controller.getCutName(name, sizeof name);
  EXPECT_STREQ(name, "");

  const std::vector<std::string> paths = {
      cutPath("CIR01_AB_C_D_001"),            // listed
      "data/DEMO/DC/CIR01/short.dcc",         // too short for ".dcc" at 35
      cutPath("CIR01_AB_C_D_002") + "x",       // ".dcc" still at 35: listed
      "data/DEMO/DC/CIR01/CIR01_AB_C_D_003.txt",
      "",
      cutPath("TAT00_AB_C_D_004"),             // listed
  };
  std::vector<const char*> raw;
  for (const std::string& p : paths) raw.push_back(p.c_str());
  raw.push_back(nullptr);
  controller.fill(raw.data(), static_cast<uint32_t>(raw.size()));
  ASSERT_EQ(controller.getNameCount(), 3u);
  ASSERT_EQ(controller.getList()->getItemNumber(), 3u);
  cListBoxUI::sItem item;
  controller.getList()->getItem(1, item);
  EXPECT_EQ(item.strText, "CIR01_AB_C_D_002");
  EXPECT_EQ(item.ulParam, 2u) << "the archive index";
  controller.getCutName(name, sizeof name);
  EXPECT_STREQ(name, "CIR01_AB_C_D_001") << "the first item is selected";
  controller.getList()->setSelectedItemByIndex(2);
  controller.getCutName(name, sizeof name);
  EXPECT_STREQ(name, "TAT00_AB_C_D_004");
  char small[6];
  controller.getCutName(small, sizeof small);
  EXPECT_STREQ(small, "TAT00");
}

TEST(DemoViewerController, TheNameTableStopsAt4096) {
  cDemoViewerController controller;
  const std::string path = cutPath("CIR01_AB_C_D_001");
  const std::vector<const char*> raw(cDemoViewerController::kNameMax + 5, path.c_str());
  controller.fill(raw.data(), static_cast<uint32_t>(raw.size()));
  EXPECT_EQ(controller.getNameCount(), cDemoViewerController::kNameMax);
}

TEST(DemoViewerController, TheTabHoldsTheListLoadAndCourseButtons) {
  cDemoViewerController controller;
  ASSERT_NE(controller.getTab(), nullptr);
  EXPECT_EQ(controller.getTab()->getName(), "demo");
  EXPECT_EQ(controller.getTab()->getPosition().x, 10.0f);
  EXPECT_EQ(controller.getTab()->getPosition().y, 120.0f);
  EXPECT_EQ(controller.getLoadButton()->getText(), "LOAD");
  EXPECT_EQ(controller.getCourseButton()->getText(), "COURSE OFF");
  EXPECT_FALSE(controller.isOnButtonLoad());
  EXPECT_FALSE(controller.isOnButtonCourse()) << "not released";
  EXPECT_EQ(controller.getCourseButton()->getText(), "COURSE OFF");
  controller.destroy();
  EXPECT_EQ(controller.getTab(), nullptr);
  EXPECT_FALSE(controller.isOnButtonCourse());
}

}  // namespace
