// The loading service on the tests' Mesa with the renderer set up: scene databases written for
// this platform, so installing one makes its GL textures; the file manager's pass once per
// frame; one worker in the job pool, which a gate job can hold so a deserialisation stays
// queued, or which is held inside a deserialisation so that it is known to run. Textures are checked by GL state and by reading pixels back.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_state.h"
#include "files/FileManager.h"
#include "game/renderer/AsyncResource.h"
#include "game/renderer/Render.h"
#include "game/renderer/ResourceDuplicator.h"
#include "game/renderer/ResourceStorage.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/seam/VelkDataInstSeam.h"
#include "game/tests/renderer/HeldDeserialisation.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/tests/renderer/RendererFixture.h"
#include "game/util/JobDesc.h"
#include "game/util/JobThread.h"
#include "platform/ThreadPool.h"
#include "tools/mkscenedb/CarDatabase.h"

using _sSerial::_sSceneDatabase;

namespace {

// The first texel of a GL texture as 0xAARRGGBB.
uint32_t firstTexel(unsigned int name) {
  std::vector<unsigned char> texels(4 * 64 * 64, 0);
  glBindTexture(GL_TEXTURE_2D, name);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return uint32_t{texels[0]} | uint32_t{texels[1]} << 8 | uint32_t{texels[2]} << 16 | uint32_t{texels[3]} << 24;
}

// A job that holds the pool's one worker until opened.
struct Gate {
  std::atomic<bool> open{false};
  std::atomic<bool> holding{false};
  cJobDesc job;
  static int32_t run(cJobDesc* j) {
    auto* gate = static_cast<Gate*>(j->pArg);
    gate->holding = true;
    while (!gate->open) usleep(200);
    return 0;
  }
  void hold(cJobThread& pool) {
    job.pJobFunc = &Gate::run;
    job.pArg = this;
    pool.addJob(&job);
    for (int i = 0; i < 20000 && !holding; ++i) usleep(200);
    ASSERT_TRUE(holding.load());
  }
  void release() {
    open = true;
    for (int i = 0; i < 20000 && !job.isFinished(); ++i) usleep(200);
  }
};

class LoadingOnMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(_services.start());
    _services.startJobs(1);
    _quad = temp_.file("quad.zfo");
    ASSERT_TRUE(mkscenedb::writeQuad(_quad, false));
  }
  void TearDown() override {
    _services.stop();
    RendererFixture::TearDown();
  }
  // Frames of 10 ms until the storage completes.
  static void run(cResourceStorage& storage) {
    for (int i = 0; i < 20000 && !storage.isCompletedLoad(); ++i) {
      gorlan::FileManager::_pInstance->execute();
      storage.updateLoadingState(10);
      if (!storage.isCompletedLoad()) usleep(50);
    }
    ASSERT_TRUE(storage.isCompletedLoad());
  }
  // Steps the resource until its deserialisation is queued.
  static void untilQueued(cAsyncSceneDatabase& resource) {
    for (int i = 0; i < 20000 && resource.getPhase() < cAsyncSceneDatabase::kPHASE_QUEUED; ++i) {
      gorlan::FileManager::_pInstance->execute();
      resource.updateLoadingState();
      usleep(50);
    }
    ASSERT_GE(resource.getPhase(), static_cast<uint32_t>(cAsyncSceneDatabase::kPHASE_QUEUED));
  }

  renderer_test::LoadingServices _services;
  std::string _quad;
};

TEST_F(LoadingOnMesa, StorageRunsTheStatesAndInstallsTheTexture) {
  const std::string missing = temp_.file("missing.zfo");
  cResourceList list;
  list.addFile(_quad.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
  list.addFile(missing.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
  cResourceStorage storage;
  storage.initialize(&list);
  ASSERT_EQ(storage.getResources().size(), 2u);
  auto* resource = static_cast<cAsyncSceneDatabase*>(storage.getResources()[0]);

  // The worker is held, so the placeholder can be seen while the job is queued.
  Gate gate;
  gate.hold(*_services.jobs());
  std::vector<cAsyncResource::STATE> seen = {resource->getState()};
  bool placeholderSeen = false;
  for (int i = 0; i < 20000 && !storage.isCompletedLoad(); ++i) {
    gorlan::FileManager::_pInstance->execute();
    storage.updateLoadingState(10);
    if (resource->getState() != seen.back()) seen.push_back(resource->getState());
    if (!placeholderSeen && resource->getPhase() == cAsyncSceneDatabase::kPHASE_QUEUED) {
      _sSceneDatabase* slot = _sSceneDatabase::get(resource->getSlot());
      ASSERT_NE(slot, nullptr);
      EXPECT_STREQ(slot->getName(), "dummySDB");
      EXPECT_NE(slot->ulStatus & 0x8u, 0u);
      placeholderSeen = true;
      gate.release();
    }
    usleep(50);
  }
  gate.release();
  ASSERT_TRUE(storage.isCompletedLoad());
  EXPECT_TRUE(placeholderSeen);
  EXPECT_EQ(seen, (std::vector<cAsyncResource::STATE>{cAsyncResource::kSTATE_INITIALIZED, cAsyncResource::kSTATE_READING,
                                                      cAsyncResource::kSTATE_POSTPROCESS, cAsyncResource::kSTATE_COMPLETE}));
  EXPECT_EQ(storage.getResources()[1]->getState(), cAsyncResource::kSTATE_FAILED_TO_READ);
  EXPECT_EQ(storage.getSceneDatabase(missing.c_str()), nullptr);

  // The real database replaced the placeholder, and its texture is on the GPU.
  _sSceneDatabase* db = storage.getSceneDatabase(_quad.c_str());
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(_sSceneDatabase::get(resource->getSlot()), db);
  EXPECT_EQ(db->ulStatus & 0x8u, 0u);
  ASSERT_GT(db->getTextureNumber(), 0);
  const unsigned int name = db->getTexture(0)->getGLTexture();
  ASSERT_NE(name, 0u);
  EXPECT_TRUE(glIsTexture(name));
  EXPECT_EQ(firstTexel(name), mkscenedb::kQuadTexel);
  storage.destroy();
  _sSceneDatabase::checkKill();
  EXPECT_FALSE(glIsTexture(name));

  // The same through a blocking load.
  cResourceStorage blocking;
  blocking.initialize(&list);
  blocking.load(true);
  ASSERT_TRUE(blocking.isCompletedLoad());
  db = blocking.getSceneDatabase(_quad.c_str());
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(firstTexel(db->getTexture(0)->getGLTexture()), mkscenedb::kQuadTexel);
  blocking.destroy();
  _sSceneDatabase::checkKill();
}

TEST_F(LoadingOnMesa, AnImportWaitsForItsPartnerAndKeepsItsTextureBytes) {
  using namespace scenedb_test;
  const mkscenedb::Bytes dds = mkscenedb::quadDds();
  _sSceneDatabase* partner = database("partner", 1);
  _sSerial::_sTextureImage* partnerImage = mkscenedb::addTextureImage(partner, "shared.dds", &dds);
  _sSerial::_sTexture* shared = mkscenedb::addTexture(partner, "shared", partnerImage, 4, 4, true);
  const std::string partnerFile = temp_.write("partner.zfo", imageWith(partner, {{shared, "shared", nullptr}}));
  _sSceneDatabase* user = database("user", 1);
  _sSerial::_sTextureImage* ownImage = mkscenedb::addTextureImage(user, "own.dds", &dds);
  mkscenedb::addTexture(user, "own", ownImage, 4, 4, true);
  user->addTexture(shared);
  const std::string userFile = temp_.write("user.zfo", imageWith(user, {{shared, "shared", "partner"}}));
  user->unlink();
  partner->unlink();

  // The user is listed (and loaded) first: installed with its import open, bytes kept.
  cResourceList userList;
  userList.addFile(userFile.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
  cResourceStorage users;
  users.initialize(&userList);
  run(users);
  _sSceneDatabase* a = users.getSceneDatabase(userFile.c_str());
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->isDependencyComplete());
  EXPECT_FALSE(users.completeDependency());
  _sSerial::_sTextureImage* kept = a->getTextureImage(0);
  ASSERT_NE(kept, nullptr);
  EXPECT_NE(kept->getTexFile(), nullptr);

  cResourceList partnerList;
  partnerList.addFile(partnerFile.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
  cResourceStorage partners;
  partners.initialize(&partnerList);
  run(partners);
  ASSERT_NE(partners.getSceneDatabase(partnerFile.c_str()), nullptr);
  EXPECT_NE(kept->getTexFile(), nullptr);  // nothing freed before the dependency is asked for
  EXPECT_TRUE(users.completeDependency());
  EXPECT_TRUE(a->isDependencyComplete());
  EXPECT_EQ(kept->getTexFile(), nullptr);
  // Uploaded before its bytes went.
  ASSERT_NE(a->getTexture(0), nullptr);
  EXPECT_TRUE(glIsTexture(a->getTexture(0)->getGLTexture()));
  users.destroy();
  partners.destroy();
  _sSceneDatabase::checkKill();
}

TEST_F(LoadingOnMesa, DestroyWhileQueuedRunningOrComplete) {
  enum When { kQueued, kRunning, kComplete };
  for (const When when : {kQueued, kRunning, kComplete}) {
    SCOPED_TRACE(static_cast<int>(when));
    Gate gate;
    if (when == kQueued) gate.hold(*_services.jobs());
    // Running: the worker is held inside the deserialisation.
    std::optional<renderer_test::HeldDeserialisation> held;
    if (when == kRunning) held.emplace();
    cAsyncSceneDatabase resource;
    resource.initialize(_quad.c_str());
    ASSERT_TRUE(resource.load(false));
    untilQueued(resource);
    const uint32_t slot = resource.getSlot();
    ASSERT_NE(slot, 0u);
    unsigned int name = 0;
    if (when == kComplete) {
      for (int i = 0; i < 20000 && resource.getState() != cAsyncResource::kSTATE_COMPLETE; ++i) {
        resource.updateLoadingState();
        usleep(50);
      }
      ASSERT_NE(resource.getSceneDatabase(), nullptr);
      name = resource.getSceneDatabase()->getTexture(0)->getGLTexture();
      EXPECT_TRUE(glIsTexture(name));
    }
    // Queued: cancelled at once. Running: destroy waits until the job has ended (the gate
    // opens a little after destroy began) and destroys the database it made. Either way the
    // slot is free and no database is left behind.
    std::thread opener;
    if (held) {
      ASSERT_TRUE(held->waitEntered());
      opener = std::thread([&] {
        usleep(20000);
        held->open = true;
      });
    }
    resource.destroy();
    if (held) {
      const bool jobEnded = held->left;
      opener.join();
      EXPECT_TRUE(jobEnded) << "destroy returned under a running job";
      ASSERT_NE(held->made, nullptr);
      ASSERT_EQ(held->destroyed.size(), 1u);
      EXPECT_EQ(held->destroyed[0], held->made);
    }
    EXPECT_EQ(resource.getState(), cAsyncResource::kSTATE_UNKNOWN);
    EXPECT_EQ(_sSceneDatabase::get(slot), nullptr);
    EXPECT_EQ(_services.jobs()->getQueuedCount(), 0);
    gate.release();
    _sSceneDatabase::checkKill();
    if (name != 0) {
      EXPECT_FALSE(glIsTexture(name));
    }
  }
}

// A kit instance of two resources: the quad's textures, and a model database whose materials
// get their shader names.
struct PostLoadKit {
  static inline _sSceneDatabase* textures = nullptr;
  static inline _sSceneDatabase* model = nullptr;
  static inline uint32_t firstKind = cAsyncVelkDataInst::kKindTexture;
  static VelkDataInst* create(void*, int32_t, bool, const char*) { return nullptr; }
  static void attach(VelkDataInst*, void*, int32_t, int32_t, const char*) {}
  static bool hasLoad(VelkDataInst*) { return false; }
  static bool isFinished(VelkDataInst*) { return true; }
  static void regist(VelkDataInst*) {}
  static int32_t count(VelkDataInst*) { return 3; }
  static uint32_t kind(VelkDataInst*, int32_t i) {
    return i == 0 ? firstKind : i == 1 ? cAsyncVelkDataInst::kKindModel : 0x12345678u;
  }
  static _sSceneDatabase* database(VelkDataInst*, int32_t i) { return i == 0 ? textures : i == 1 ? model : nullptr; }
  static void remove(VelkDataInst*) {}
};

TEST_F(LoadingOnMesa, KitPostLoadCachesTexturesAndNamesTheShaders) {
  _sSceneDatabase* textures = _sSceneDatabase::createFromFile(_quad.c_str(), 0, 0);
  _sSceneDatabase* model = _sSceneDatabase::createFromFile(_quad.c_str(), 0, 0);
  ASSERT_NE(textures, nullptr);
  ASSERT_NE(model, nullptr);
  ASSERT_GT(model->getStateNumber(), 0);
  _sSerial::_sState* material = model->getState(0);
  material->shaderDesc = 0x400;
  const int32_t materialTextures = material->getTextureNumber();
  PostLoadKit::textures = textures;
  PostLoadKit::model = model;
  const sVelkDataInstTable installed = g_VelkDataInstTable;
  g_VelkDataInstTable = {PostLoadKit::create,  PostLoadKit::attach, PostLoadKit::hasLoad,
                         PostLoadKit::isFinished, PostLoadKit::regist, PostLoadKit::count,
                         PostLoadKit::kind,    PostLoadKit::database, PostLoadKit::remove};

  // Caching draws each texture into the window's alpha over a viewport of the top-left
  // quarter: the alpha cleared to 0 there comes back as the texture's, the rest stays 0.
  cRender::setRenderTarget(nullptr, true);
  GLint alphaBits = 0;
  glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  int instance = 0;  // opaque to the service
  // The same database under another kind tag is not cached.
  PostLoadKit::firstKind = 0x12345678u;
  cAsyncVelkDataInst::postLoad(reinterpret_cast<VelkDataInst*>(&instance));
  const mesa_test::Rgba before = mesa_test::readPixel(2, windowHeight() - 2);
  PostLoadKit::firstKind = cAsyncVelkDataInst::kKindTexture;
  cAsyncVelkDataInst::postLoad(reinterpret_cast<VelkDataInst*>(&instance));
  const mesa_test::Rgba after = mesa_test::readPixel(2, windowHeight() - 2);
  ASSERT_GT(alphaBits, 0);
  EXPECT_EQ(before.a, 0);
  EXPECT_EQ(after.a, static_cast<int>(mkscenedb::kQuadTexel >> 24));
  EXPECT_EQ(mesa_test::readPixel(windowWidth() / 2, windowHeight() / 2).a, 0);
  EXPECT_STREQ(material->shaderName.getText(), materialTextures > 0 ? "cstmPCT_A" : "cstmPC_A");
  // Only model resources have their materials named.
  const char* untouched = textures->getState(0)->shaderName.getText();
  EXPECT_STRNE(untouched != nullptr ? untouched : "", "cstmPCT_A");
  EXPECT_STRNE(untouched != nullptr ? untouched : "", "cstmPC_A");

  g_VelkDataInstTable = installed;
  PostLoadKit::textures = nullptr;
  PostLoadKit::model = nullptr;
  renderer_->getShaderDriverManager()->detachShaderDriver(model);
  textures->destroy();
  model->destroy();
  _sSceneDatabase::checkKill();
}

TEST_F(LoadingOnMesa, DuplicatorPreparesHeadersWithThePaddingInEmptySlots) {
  ASSERT_NE(renderer_->pPaddingTexture, nullptr);
  EXPECT_STREQ(renderer_->pPaddingTexture->getName(), "_user_padding");
  _sSceneDatabase* db = _sSceneDatabase::createFromFile(_quad.c_str(), 0, 0);
  ASSERT_NE(db, nullptr);
  ASSERT_GT(db->getShapeHeaderNumber(), 0);
  _sSerial::_sShapeHeader* header = db->getShapeHeader(0);
  _sSerial::_sShape* shape = header->getShape(0);
  ASSERT_NE(shape, nullptr);
  ASSERT_NE(shape->state, nullptr);
  // An empty second slot beside the quad's texture.
  _sSerial::_sTexture* texture = shape->state->texture[0];
  shape->state->texture.setArraySize(2);
  shape->state->texture.set(0, texture);
  shape->state->texture.set(1, nullptr);

  cResourceDuplicator duplicator;
  duplicator.initialize(db);
  _sSerial::_sShapeHeader* copy = duplicator.getDuplicatedShapeHeader(header);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, header);
  _sSerial::_sState* material = copy->getShape(0)->state;
  ASSERT_NE(material, nullptr);
  EXPECT_NE(material, shape->state);
  EXPECT_EQ(duplicator.getExistingDuplicatedMaterial(shape->state), material);
  // The padding stood in only while the copy was prepared.
  ASSERT_EQ(material->texture.getSize(), 2);
  EXPECT_EQ(material->texture[0], texture);
  EXPECT_EQ(material->texture[1], nullptr);
  EXPECT_EQ(duplicator.getDuplicatedShapeHeader(header), copy);
  duplicator.destroy();
  db->destroy();
  _sSceneDatabase::checkKill();
}

}  // namespace

// Two cars of the data tree's writer loaded at once, each in a storage of its own, as the car
// model cache holds them: each body's imported specular texture is the one of its own car's
// texture database, so freeing one car leaves the other drawing from its own textures (a body
// bound to the other car's texture read that car's freed texture image).
TEST_F(LoadingOnMesa, TwoCarsLoadedAtOnceEachImportTheirOwnCarsSpecular) {
  struct Car {
    std::string texture, body;
    cResourceList list;
    cResourceStorage storage;
  };
  Car cars[2];
  const char* const codes[] = {"CAR_ONE", "CAR_TWO"};
  for (int i = 0; i < 2; ++i) {
    const std::string folder = temp_.file(codes[i]);
    ASSERT_TRUE(mkscenedb::writeCar(folder, 1.0f));
    cars[i].texture = folder + "/texture.zfo";
    cars[i].body = folder + "/body.zfo";
    cars[i].list.addFile(cars[i].texture.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
    cars[i].list.addFile(cars[i].body.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
  }
  for (Car& car : cars) {
    car.storage.initialize(&car.list);
    car.storage.load(false);
    run(car.storage);
    ASSERT_TRUE(car.storage.completeDependency());
  }
  auto holds = [](const _sSceneDatabase* db, const _sSerial::_sTexture* texture) {
    for (int32_t t = 0; t < db->texture._size; ++t) {
      if (db->texture[t] == texture) return true;
    }
    return false;
  };
  const _sSerial::_sTexture* own[2] = {};
  for (int i = 0; i < 2; ++i) {
    const _sSceneDatabase* textures = cars[i].storage.getSceneDatabase(cars[i].texture.c_str());
    const _sSceneDatabase* body = cars[i].storage.getSceneDatabase(cars[i].body.c_str());
    ASSERT_NE(textures, nullptr);
    ASSERT_NE(body, nullptr);
    own[i] = textures->getTexture(0);
    ASSERT_NE(own[i], nullptr);
  }
  for (int i = 0; i < 2; ++i) {
    const _sSceneDatabase* body = cars[i].storage.getSceneDatabase(cars[i].body.c_str());
    EXPECT_TRUE(holds(body, own[i])) << codes[i] << "'s body does not draw with its own specular";
    EXPECT_FALSE(holds(body, own[1 - i])) << codes[i] << "'s body draws with the other car's specular";
  }
  // The first car goes; the second one's specular keeps its image.
  cars[0].storage.destroy();
  _sSceneDatabase::checkKill();
  const _sSceneDatabase* textures = cars[1].storage.getSceneDatabase(cars[1].texture.c_str());
  ASSERT_NE(textures, nullptr);
  EXPECT_EQ(own[1]->textureImage, textures->getTextureImage(0));
  cars[1].storage.destroy();
  _sSceneDatabase::checkKill();
}
