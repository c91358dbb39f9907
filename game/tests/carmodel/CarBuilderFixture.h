// What the car builder's and the stand-alone car's tests share: the render objects' display-
// less fixture with the car shaders' names, the loading services, a car database of one car
// ("TESTCAR", id 0x0000) whose parts and sets the test lists, and part models from the car
// writer of tools/mkscenedb, written into the car's folder and loaded into a storage.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "game/carmodel/CarBuilder.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/RenderNode.h"
#include "game/renderer/ResourceStorage.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/tests/renderer/RenderObjectSupport.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/Serializer.h"
#include "platform/tests/TempDir.h"
#include "tools/mkscenedb/CarDatabase.h"

namespace carmodel_test {

// A car database the test fills: one maker, one car.
class TestCarDB : public cCarDB {
public:
  int32_t prepare() override { return 0; }
};

class CarBuilderFixture : public renderer_test::RenderObjectFixture {
protected:
  std::vector<std::string> knownShaders() const override {
    return {"carDSC1GF", "carDF", "glass", "lamp", "carAddV", "lightCone", "shadowMap"};
  }
  void SetUp() override {
    RenderObjectFixture::SetUp();
    ASSERT_TRUE(dir_.made());
    ASSERT_TRUE(services_.start());
    services_.startJobs(1);
    db_.strRoot = dir_.path();
    db_.nMakerCount = 1;
    db_.carCounts = {1};
    db_.carLists.emplace_back(new cCarData[1]);
    car().pszCode = tablevalue::copyText("TESTCAR");
    car().pDefaultSpec->nCarID = 0x0000;
    // The first record is no set: the car has no standard parts, the display list is the spec's.
    addPart(0x7FFE, 0, "");
    db_.publish();
  }
  void TearDown() override {
    storage_.destroy();
    db_.unpublish();
    services_.stop();
    RenderObjectFixture::TearDown();
  }

  cCarData& car() { return db_.carLists[0][0]; }
  std::string carDir() const { return dir_.path() + "/TESTCAR"; }

  void addPart(uint16_t id, uint32_t attribute, const char* name) {
    auto p = std::make_unique<cCarParts>();
    p->ulID = id;
    p->ulAttribute = attribute;
    std::snprintf(p->szName, sizeof p->szName, "%s", name);
    car().parts.push_back(std::move(p));
  }
  void addSet(uint16_t id, const std::vector<uint16_t>& members) {
    auto p = std::make_unique<cCarParts>();
    p->ulID = id;
    p->ulAttribute = 0;
    p->nMemberCount = static_cast<uint16_t>(members.size());
    for (size_t i = 0; i < members.size() && i < cCarParts::kMembersMax; ++i) p->tail.aMembers[i] = members[i];
    if (members.size() < cCarParts::kMembersMax) p->tail.aMembers[members.size()] = 0xFF00;
    car().partsSets.push_back(std::move(p));
  }

  // A part of boxes named after its headers: one box per header.
  static mkscenedb::CarPart part(uint16_t id, uint32_t attribute, const std::string& name,
                                 const std::vector<mkscenedb::CarLocator>& locators = {},
                                 const std::vector<std::string>& headers = {}) {
    mkscenedb::CarPart p{id, attribute, name, {}, locators, false};
    for (const std::string& h : headers.empty() ? std::vector<std::string>{name} : headers) {
      p.headers.push_back({h, {{h + "_Shape", h + "_mat", "carDF", 0, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, 0xFF808080u, "", 0}}});
    }
    return p;
  }
  // Writes the part's model into the car's folder as name.zfo (a tyre: name_FL.zfo) and lists it.
  void writePart(const mkscenedb::CarPart& p, const std::string& file = "") {
    _sSerial::_sSceneDatabase* db = mkscenedb::makeCarPart(p, 1.0f);
    const std::string path = carDir() + "/" + (file.empty() ? p.name + ".zfo" : file);
    writeDatabase(db, path);
    db->unlink();
  }
  void writeDatabase(_sSerial::_sSceneDatabase* db, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    kormelin::MemoryStream sink;
    sink.initializeWriteBuffer(0);
    kormelin::Serializer writer;
    ASSERT_TRUE(writer.serialize(db, path.c_str(), db->getName(), &sink));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(sink.getWriteData()), static_cast<std::streamsize>(sink.getWriteSize()));
    list_.addFile(path.c_str(), cResourceList::kTYPE_UNKNOWN);
  }
  void writeText(const std::string& file, const std::string& text) {
    std::filesystem::create_directories(carDir());
    std::ofstream(carDir() + "/" + file) << text;
  }
  void loadStorage() {
    storage_.initialize(&list_);
    storage_.load(true);
    ASSERT_TRUE(storage_.isCompletedLoad());
  }

  static cCarSpec spec(const std::vector<uint16_t>& parts) {
    cCarSpec s;
    s.nCarID = 0x0000;
    size_t i = 0;
    for (; i < parts.size() && i + 1 < cCarSpec::kPartsMax; ++i) s.partsInfo[i] = parts[i];
    s.partsInfo[i] = 0xFF00;
    return s;
  }

  // The subtree as text: name(children...), null nodes marked with '*'.
  static std::string tree(const iRenderNode* node) {
    std::string out = node->getName();
    if (node->getType() == iRenderNode::kTYPE_ID_RENDER_NULL) out += "*";
    if (node->getChildNumber() == 0) return out;
    out += "(";
    for (int i = 0; i < node->getChildNumber(); ++i) {
      if (i != 0) out += " ";
      out += tree(node->getChild(static_cast<unsigned long>(i)));
    }
    return out + ")";
  }
  static iRenderNode* find(iRenderNode* root, const char* name) {
    for (iRenderNode* n = root; n != nullptr; n = n->getNext()) {
      if (std::string(n->getName()) == name) return n;
    }
    return nullptr;
  }
  static uint32_t param(const iRenderNode* node, const char* name) {
    const uint32_t* v = node->getUserParam(name);
    return v != nullptr ? *v : 0xDEADBEEFu;
  }

  vantortest::TempDir dir_{"carbuilder"};
  renderer_test::LoadingServices services_;
  TestCarDB db_;
  cResourceList list_;
  cResourceStorage storage_;
};

}  // namespace carmodel_test
