// mkscenedb: writes the test scene database "quad" or "quad_lit", or a credit sheet (.zfo, .zfs or
// .zfz). The command line is
// described in SceneDatabaseMaker.h.
#include <cstdio>
#include <string>
#include <vector>

#include "kormelin/System.h"
#include "tools/mkscenedb/CarDatabase.h"
#include "tools/mkscenedb/CreditSheet.h"
#include "tools/mkscenedb/CourseDatabase.h"
#include "tools/mkscenedb/CourseModelDatabases.h"
#include "tools/mkscenedb/CubeDatabase.h"
#include "tools/mkscenedb/PlateDatabase.h"
#include "tools/mkscenedb/RendererDatabases.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkscenedb/SceneryDatabases.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // mkscenedb --cars DATA_CAR REFERENCE_CODE SECOND_CODE: the data tree's two cars and the
  // shared light models (tools/mkscenedb/CarDatabase.h).
  if (!args.empty() && args[0] == "--cars") {
    if (args.size() != 4) {
      std::fprintf(stderr, "mkscenedb: --cars needs the car folder and two car codes\n");
      return 1;
    }
    kormelin::System::initializeSystem(0, nullptr);
    const bool cars = mkscenedb::writeCarTree(args[1], args[2], args[3]);
    kormelin::System::terminateSystem();
    if (!cars) std::fprintf(stderr, "mkscenedb: cannot write the cars below %s\n", args[1].c_str());
    return cars ? 0 : 3;
  }
  // mkscenedb --plates CAR_DIRECTORY: the number plate's and the sticker's files.
  if (args.size() == 2 && args[0] == "--plates") {
    kormelin::System::initializeSystem(0, nullptr);
    const bool plates = mkscenedb::writePlateFiles(args[1]);
    kormelin::System::terminateSystem();
    if (!plates) std::fprintf(stderr, "mkscenedb: cannot write the plate files under %s\n", args[1].c_str());
    return plates ? 0 : 3;
  }
  mkscenedb::Options options;
  std::string error;
  if (!mkscenedb::parseArguments(args, &options, &error)) {
    std::fprintf(stderr, "mkscenedb: %s\n%s", error.c_str(), mkscenedb::usage().c_str());
    return 1;
  }
  kormelin::System::initializeSystem(0, nullptr);
  bool written = false;
  if (!options.renderer.empty()) {
    if (mkscenedb::rendererTexels(options.renderer).empty()) {
      std::fprintf(stderr, "mkscenedb: no renderer database %s\n", options.renderer.c_str());
      kormelin::System::terminateSystem();
      return 1;
    }
    written = mkscenedb::writeRendererDatabase(options.renderer, options.output);
  } else if (options.navimap) {
    written = mkscenedb::writeColourSlab(options.output, "navi", mkscenedb::kNaviMapColour, 150.0f, "bgV");
  } else if (options.naviIcon) {
    written = mkscenedb::writeNaviIcon(options.output);
  } else if (options.select) {
    written = mkscenedb::writeSelectModel(options.output);
  } else if (!options.courseExtra.empty()) {
    written = mkscenedb::writeCourseExtra(options.courseExtra, options.output);
  } else if (options.course >= 0) {
    written = mkscenedb::writeCoursePieces(options.course, options.output);
  } else if (options.trees) {
    written = mkscenedb::writeTreeDatabase(options.output);
  } else if (options.gallery) {
    written = mkscenedb::writeGalleryDatabase(options.output);
  } else if (options.cube) {
    written = mkscenedb::writeCube(options.output);
  } else if (options.credit || options.creditChinese) {
    written = mkscenedb::writeCreditSheet(options.output, options.creditChinese);
  } else if (options.lit) {
    written = mkscenedb::writeQuadLit(options.output);
  } else {
    written = mkscenedb::writeQuad(options.output, options.separate);
  }
  kormelin::System::terminateSystem();
  if (!written) {
    std::fprintf(stderr, "mkscenedb: cannot write %s\n", options.output.c_str());
    return 3;
  }
  return 0;
}
