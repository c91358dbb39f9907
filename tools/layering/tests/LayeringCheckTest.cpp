// The layering check against a planted tree (tests/planted) that breaks each rule in known
// places, next to uses that are allowed, and against the project itself.
#include "tools/layering/LayeringCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Expected {
  const char* file;
  int line;
  std::string message;
};

// The finding for an include of a simulator or stand-in by the game.
std::string noStandIn(const char* header) {
  return std::string("includes \"") + header +
         "\": the game never includes a simulator or stand-in of the cabinet's boards; cabinet/ hands it the "
         "serial port, the JVS transport and the cabinet's controls";
}

std::vector<std::string> formatted(const std::vector<layering::Violation>& violations) {
  std::vector<std::string> out;
  for (const layering::Violation& v : violations) out.push_back(layering::format(v));
  return out;
}

}  // namespace

TEST(LayeringCheck, ThePlantedTreeFailsWithFileAndLineOfEachBrokenRule) {
  const Expected expected[] = {
      {"physics/", 0, "a folder of sources without a place in the layering table"},
      {"cabinet/Manager.cpp", 3, "includes \"game/app/Application.h\": game/ is above cabinet/ in the layering"},
      {"engine/scene/opengl/Render.cpp", 3, "includes <X11/Xlib.h>: only engine/window includes Xlib"},
      {"engine/system/Input.cpp", 3,
       "includes <GL/gl.h>: only the window and GL folders (engine/window, engine/scene/GL, engine/scene/opengl, "
       "engine/shader/opengl, engine/database/opengl, engine/font/fit/opengl, game/renderer/opengl, "
       "game/course/opengl, game/effect/opengl) include GL or GLX headers"},
      {"engine/system/Input.cpp", 6, "includes \"nowhere/Thing.h\": nowhere/ is no folder of the layering table"},
      {"files/Archive.cpp", 3,
       "includes \"fontscaler/Font.h\": fontscaler/ and files/ are peers of one level, which use neither each other"},
      {"game/app/Default.cpp", 3,
       "includes <GL/gl.h>: only the window and GL folders (engine/window, engine/scene/GL, engine/scene/opengl, "
       "engine/shader/opengl, engine/database/opengl, engine/font/fit/opengl, game/renderer/opengl, "
       "game/course/opengl, game/effect/opengl) include GL or GLX headers"},
      {"game/input/Wheel.cpp", 3, noStandIn("cabinet/wheel/WheelBoardSimulator.h")},
      {"game/input/Wheel.cpp", 5, noStandIn("cabinet/jvs/InProcessTransport.h")},
      {"game/input/Wheel.cpp", 6, noStandIn("cabinet/jvs/SimulatedNode.h")},
      {"game/input/Wheel.cpp", 9, noStandIn("cabinet/board/BaseBoard.h")},
      {"platform/Clock.h", 4, "includes \"kormelin/NonCopyable.h\": kormelin/ is above platform/ in the layering"},
      {"platform/media/Player.cpp", 3, "includes \"files/File.h\": files/ is above platform/ in the layering"},
      {"text/Glyph.cpp", 3, "includes \"engine/scene/Scene.h\": engine/ is above text/ in the layering"},
  };
  std::vector<std::string> want;
  for (const Expected& e : expected) {
    want.push_back(layering::format(layering::Violation{e.file, e.line, e.message}));
  }

  const layering::Report report = layering::checkTree(LAYERING_PLANTED_TREE);
  EXPECT_TRUE(report.errors.empty());
  // Everything else of the tree is allowed: the thread header's exception, the cabinet's
  // controls and transports in the game, the window and GL folders' system headers, key
  // symbols, includes beside the includer, commented-out includes, tests, files that are not
  // sources, and the folders that hold no library.
  EXPECT_EQ(formatted(report.violations), want);
  // physics/ is reported as a folder, not read; tests/, tools/ and bench/ are not read.
  EXPECT_EQ(report.files, 16);
  EXPECT_EQ(report.includes, 36);
}

TEST(LayeringCheck, TheProjectKeepsItsLayering) {
  const layering::Report report = layering::checkTree(LAYERING_PROJECT_ROOT);
  EXPECT_TRUE(report.errors.empty());
  EXPECT_EQ(formatted(report.violations), std::vector<std::string>());
  // A root that held no sources would pass for the wrong reason.
  EXPECT_GT(report.files, 300);
  EXPECT_GT(report.includes, 1000);
}

TEST(LayeringCheck, AMissingRootIsNoPass) {
  const layering::Report report = layering::checkTree(std::string(LAYERING_PLANTED_TREE) + "/no-such-folder");
  EXPECT_EQ(report.files, 0);
  EXPECT_FALSE(report.errors.empty());
}
