// The car resource checker over the tests' renderer with its car shader driver: car materials
// written as scene databases and loaded through resource storages. A material whose shader
// samples the colour and the gloss map but carries only a colour map is reported once, for
// "s2GrossMap"; a material of a shader the car driver does not know is never reported; the
// "altanative" line comes only with alternatives, naming the database that holds the same
// material.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_state.h"
#include "engine/shader/opengl/zirn_pixel_shader_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"
#include "engine/shader/zirn_shader.h"
#include "files/FileManager.h"
#include "game/devviewers/ResourceChecker.h"
#include "game/renderer/ResourceStorage.h"
#include "game/renderer/ShaderDriver.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/tests/renderer/RendererFixture.h"
#include "game/util/JobThread.h"
#include "platform/ThreadPool.h"
#include "tools/mkscenedb/CourseModelDatabases.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

bool samples(const _sShader* shader, const char* sampler) {
  const _sPixelShader* pixel = shader != nullptr ? shader->getPixelShader() : nullptr;
  const _sShaderConstantTable* table = pixel != nullptr ? pixel->getShaderConstTable() : nullptr;
  if (table == nullptr) return false;
  _sShaderConstantTable::ShaderParam p{};
  p.index = -1;
  table->getParameter(sampler, &p);
  return p.index >= 0;
}

class ResourceCheckerOnMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(pool_.initialize(1, 0));
    ASSERT_NE(gorlan::FileManager::create(&pool_, 0, nullptr), nullptr);
    cResourceStorageManager::initialize();
    jobs_ = std::make_unique<cJobThread>();
    jobs_->initialize(1);
    cJobThread::_pInstance = jobs_.get();
    cResourceChecker::setLineSink([this](const char* line) { lines_.emplace_back(line); });
  }
  void TearDown() override {
    if (!IsSkipped()) {
      cResourceChecker::setLineSink(nullptr);
      cResourceStorageManager::terminate();
      cJobThread::_pInstance = nullptr;
      jobs_.reset();
      gorlan::FileManager::destroy();
      pool_.terminate();
    }
    RendererFixture::TearDown();
  }
  // A one-material database (a white colour map, texture type 1) drawn with the shader.
  std::string write(const char* name, const char* shader) {
    const std::string path = std::string("data/") + name + ".zfo";
    EXPECT_TRUE(mkscenedb::writeDatabase(mkscenedb::makeColourSlab(name, 0xFFFFFFFFu, 1.0f, shader), path));
    return path;
  }
  // The car driver's first shader that samples the colour and the gloss map but not the second
  // colour map; null when the driver has none.
  const char* colourAndGlossShader() const {
    const iShaderDriver* car = renderer_->getShaderDriverManager()->getShaderDriverByName("car");
    if (car == nullptr) return nullptr;
    for (const _sShader* s : car->getShaders()) {
      if (samples(s, "s2ColorMap") && samples(s, "s2GrossMap") && !samples(s, "s2ColorMap2")) return s->getName();
    }
    return nullptr;
  }
  static void load(cResourceStorage& storage, cResourceList& list, const std::vector<std::string>& files) {
    list.initialize();
    for (const std::string& f : files) list.addFile(f.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
    storage.initialize(&list);
    storage.load(true);
  }

  tavlo::ThreadPool pool_;
  std::unique_ptr<cJobThread> jobs_;
  std::vector<std::string> lines_;
};

TEST_F(ResourceCheckerOnMesa, ReportsTheLackingGlossMapOnceAndOnlyForCarShaders) {
  const char* shader = colourAndGlossShader();
  ASSERT_NE(shader, nullptr) << "the car driver has a colour-and-gloss shader";
  cResourceList mainList, otherList;
  cResourceStorage main, other;
  load(main, mainList, {write("body", shader), write("ground", "bgV")});
  ASSERT_EQ(main.getSceneDatabaseNumber(), 2u);
  ASSERT_NE(main.getSceneDatabaseByIndex(0), nullptr);
  cResourceChecker::dumpWrongCarResourceStates(&main, nullptr);
  ASSERT_EQ(lines_.size(), 1u) << "one line, and none for the non-car shader";
  EXPECT_NE(lines_[0].find("lacked texture s2GrossMap"), std::string::npos) << lines_[0];
  EXPECT_NE(lines_[0].find(shader), std::string::npos);
  for (const std::string& l : lines_) EXPECT_EQ(l.find("altanative"), std::string::npos);
  // With alternatives: the database holding a material of the same name is named.
  lines_.clear();
  // (every slab's one material is named "ground": both alternatives hold it).
  load(other, otherList, {write("alt_a", "bgV"), write("alt_b", shader)});
  cResourceChecker::dumpWrongCarResourceStates(&main, &other);
  ASSERT_EQ(lines_.size(), 3u);
  EXPECT_EQ(lines_[1].rfind("\taltanative", 0), 0u) << lines_[1];
  EXPECT_NE(lines_[1].find("(0)"), std::string::npos) << lines_[1];
  EXPECT_NE(lines_[2].find("(1)"), std::string::npos) << lines_[2];
}

}  // namespace
