// The scene database without GL: the load result codes, slots and IDs, the arrays and their
// counts, user files, writing and reading back, shared-database mode, image sharing within a
// bank, the GL set-up's refusals and hooks, and release (destroy, the sweep, kill).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/database/seam/zirn_shader_seam.h"
#include "engine/tests/SceneDatabaseSupport.h"
#include "tools/mkscenedb/CourseDatabase.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

using namespace scenedb_test;
using schema_test::make;

// Adds nothing to its base beyond the suite's name. The base zeroes the system flags and
// initialises the scene before each case, and in TearDown terminates the scene and resets the
// hooks. Cases may therefore set sharing flags or hooks and leave loaded databases behind, but
// must still unlink the databases they build by hand.
class SceneDatabase : public SceneDatabaseFramework {};

// ---------------------------------------------------------------------------------------------
// Result codes

TEST_F(SceneDatabase, ResultCodesOfTheReaders) {
  // A database, a partner that exports a texture, and a user that imports it.
  _sSceneDatabase* quad = database("quad");
  // add() gives the creator's reference away, so from here the texture lives through quad alone.
  add(quad, texture("quad", "quad.dds"));
  Bytes quadBytes = image(quad);

  _sSceneDatabase* partner = database("partner");
  _sTexture* shared = texture("shared", "shared.dds");
  // After add() the pointer stays usable because partner holds the texture. user takes a reference
  // of its own below, so one texture object goes into both streams, as an export in the first and
  // as an import in the second.
  add(partner, shared);
  Bytes partnerBytes = imageWith(partner, {{shared, "shared", nullptr}});
  _sSceneDatabase* user = database("user");
  user->addTexture(shared);
  // The name "partner" must equal the name the partner's stream was written under. imageWith
  // passes the root's name to the writer, so it is the name given to database() above.
  Bytes userBytes = imageWith(user, {{shared, "shared", "partner"}});

  // A sound stream whose root is not a scene database. It reads without trouble and is refused for
  // its root's class, which gives code 5 instead of 2.
  _sTexture* lone = texture("lone", "lone.dds");
  Bytes textureRoot = schema_test::writeMemory(lone, "zfo");
  Bytes badMagic = quadBytes;
  badMagic[0] = 'Q';

  // Either bytes or path is set, and a non-null bytes selects the memory reader. A row expecting
  // code 0 or 3 has to be a memory row, since the getFileSize check below reads c.bytes.
  struct Case {
    const char* what;
    Bytes* bytes;      // memory image, or
    const char* path;  // a file
    uint32_t code;
  };
  const std::string missing = _dir.file("missing.zfo");
  // The file gets the good quad's bytes, so its extension is the one thing that can make the read
  // fail.
  const std::string unknown = _dir.file("quad.abc");
  {
    FILE* f = std::fopen(unknown.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(quadBytes.data(), 1, quadBytes.size(), f);
    std::fclose(f);
  }
  const Case cases[] = {
      {"the quad", &quadBytes, nullptr, 0},
      {"a bad magic", &badMagic, nullptr, 2},
      {"a missing file", nullptr, missing.c_str(), 2},
      {"an unknown extension", nullptr, unknown.c_str(), 2},
      {"an import of a database not loaded", &userBytes, nullptr, 3},
      {"a texture as root", &textureRoot, nullptr, 5},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh serializer because its ownership depends on the result. With a
    // database handed out it becomes the database's and goes with kill(); after a failure the
    // caller still has to delete it.
    kormelin::Serializer* serializer = new kormelin::Serializer;
    _sSceneDatabase* out = quad;  // must be overwritten
    const uint32_t code =
        c.bytes != nullptr
            ? _sSceneDatabase::deserializeFromMemory(&out, serializer, c.bytes->data(), c.bytes->size(), 1, 7)
            : _sSceneDatabase::deserializeFromFile(&out, serializer, c.path, 1, 7);
    EXPECT_EQ(code, c.code) << c.what;
    // Codes 0 and 3 both hand out a database. With 3 it has been read but an import is still open,
    // so isDependencyComplete() is false. Codes 2 and 5 set out to null.
    if (c.code == 0 || c.code == 3) {
      ASSERT_NE(out, nullptr) << c.what;
      EXPECT_EQ(out->pSerializer, serializer) << c.what;
      EXPECT_EQ(out->getID(), 7u) << c.what;
      EXPECT_EQ(out->getBankNumber(), 1u) << c.what;
      EXPECT_EQ(out->isDependencyComplete(), c.code == 0) << c.what;
      EXPECT_EQ(out->getFileSize(), c.bytes->size()) << c.what;
      // Not in the table: the reading operations choose no slot and initialise nothing.
      EXPECT_EQ(_sSceneDatabase::get(7), nullptr) << c.what;
      out->kill();  // frees the serializer and the loader's reference
    } else {
      EXPECT_EQ(out, nullptr) << c.what;
      delete serializer;  // still the caller's
    }
  }
  // The synchronous loaders give null for the failures and the wrong root.
  EXPECT_EQ(load(badMagic), nullptr);
  EXPECT_EQ(load(textureRoot), nullptr);
  EXPECT_EQ(_sSceneDatabase::createFromFile(missing.c_str(), 0, 0), nullptr);
  EXPECT_EQ(_sSceneDatabase::getEntryID(), 1u);  // nothing was left in a slot

  // The import is resolved once its partner is loaded in the same bank.
  _sSceneDatabase* waiting = load(userBytes, 1, 0);
  // ID 0 lets the loader pick a free slot. Unlike the failures above, an open import still yields
  // a database from the loader, and initialize() answers 4 until the import can be bound.
  ASSERT_NE(waiting, nullptr);
  EXPECT_FALSE(waiting->isDependencyComplete());
  EXPECT_EQ(waiting->initialize(), 4u);
  EXPECT_EQ(_sSceneDatabase::getByName("user"), nullptr);  // not registered while open
  _sSceneDatabase* otherBank = load(partnerBytes, 2, 0);
  // The partner now exists, but in bank 2, while the waiting database is in bank 1. An import is
  // looked up in the database's own bank, so the answer is still 4.
  EXPECT_EQ(waiting->initialize(), 4u);
  _sSceneDatabase* loadedPartner = load(partnerBytes, 1, 0);
  ASSERT_NE(loadedPartner, nullptr);
  EXPECT_EQ(waiting->initialize(), 0u);
  EXPECT_TRUE(waiting->isDependencyComplete());
  EXPECT_EQ(_sSceneDatabase::getByName("user"), waiting);
  ASSERT_EQ(waiting->getTextureNumber(), 1);
  // The import is bound to the very texture object of the bank 1 partner. The bank 2 copy, read
  // from the same bytes, is a different object.
  EXPECT_EQ(waiting->getTexture(0), loadedPartner->getTexture(0));
  EXPECT_NE(waiting->getTexture(0), otherBank->getTexture(0));

  // These four were built by hand and belong to the test. The loaded databases are left to the
  // scene's terminate in TearDown.
  quad->unlink();
  partner->unlink();
  user->unlink();
  lone->unlink();
}

// initialize() resolves against the database's own bank, whereas these two functions take the bank
// as an argument. The test keeps the waiting database in bank 1 and the partner in bank 3 to tell
// the two apart.
TEST_F(SceneDatabase, ResolveReferenceAndSearchDependencyTextureUseTheGivenBank) {
  _sSceneDatabase* partner = database("partner");
  _sTexture* shared = texture("shared", "shared.dds");
  add(partner, shared);
  Bytes partnerBytes = imageWith(partner, {{shared, "shared", nullptr}});
  _sSceneDatabase* user = database("user");
  user->addTexture(shared);
  Bytes userBytes = imageWith(user, {{shared, "shared", "partner"}});

  _sSceneDatabase* waiting = load(userBytes, 1, 0);
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(_sSceneDatabase::resolveReference(waiting, 3), 4u);
  ASSERT_NE(load(partnerBytes, 3, 0), nullptr);
  // The partner is loaded by now, but in bank 3. Asking in bank 1 fails even though that is the
  // waiting database's own bank.
  EXPECT_EQ(_sSceneDatabase::resolveReference(waiting, 1), 4u);
  EXPECT_EQ(_sSceneDatabase::resolveReference(waiting, 3), 0u);
  EXPECT_TRUE(waiting->isDependencyComplete());
  EXPECT_EQ(_sSceneDatabase::resolveReference(waiting, 1), 0u);  // complete: nothing to do

  // A caller's own serializer, read elsewhere, resolved against bank 3.
  kormelin::Serializer foreign;
  // Null here means that the import is open, not that the bytes are lost. The serializer keeps
  // what it has read, and the searches below finish the job from there.
  EXPECT_EQ(foreign.deserializeFromMemory(userBytes.data(), userBytes.size(), kormelin::Serializer::kBUFFER_TYPE_AUTO),
            nullptr);
  EXPECT_EQ(_sSceneDatabase::searchDependencyTexture(&foreign, 1), nullptr);
  _sSceneDatabase* found = _sSceneDatabase::searchDependencyTexture(&foreign, 3);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->getName(), "user");
  // The search gave this database out with a reference for the caller, which has to be released
  // here. foreign itself lives on the stack and goes at the end of the test.
  found->unlink();
  partner->unlink();
  user->unlink();
}

// ---------------------------------------------------------------------------------------------
// Slots

TEST_F(SceneDatabase, SlotsAndIDs) {
  _sSceneDatabase* src = database("slots");
  Bytes bytes = image(src);
  src->unlink();

  // With slots 1 and 2 taken, a load with ID 0 must land in slot 3, the lowest free one.
  occupy({1, 2});
  _sSceneDatabase* third = load(bytes, 1, 0);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->getID(), 3u);
  EXPECT_EQ(third->getBankNumber(), 1u);
  EXPECT_EQ(_sSceneDatabase::get(3), third);

  // IDs of 512 and more are refused everywhere.
  EXPECT_EQ(load(bytes, 0, 512), nullptr);
  EXPECT_EQ(_sSceneDatabase::get(512), nullptr);
  // Entering and erasing with an ID beyond the table must do nothing. The valid IDs end at 511,
  // and the check below shows that the last slot stayed empty.
  _sSceneDatabase::entrySceneDatabase(600, third);
  _sSceneDatabase::eraseSceneDatabase(600);
  EXPECT_EQ(_sScene::pSceneDatabaseList[511], nullptr);

  // An occupied explicit slot: the load keeps its ID, the occupant keeps the slot, and
  // destroying the newcomer leaves the occupant's slot alone.
  _sSceneDatabase* intruder = load(bytes, 0, 2);
  ASSERT_NE(intruder, nullptr);
  EXPECT_EQ(intruder->getID(), 2u);
  EXPECT_EQ(_sSceneDatabase::get(2), _standIns[1]);
  intruder->destroy();
  EXPECT_EQ(_sSceneDatabase::get(2), _standIns[1]);

  // No free slot: null before anything is read.
  for (uint32_t id = 4; id < 512; ++id) occupy({id});
  EXPECT_EQ(_sSceneDatabase::getEntryID(), 0u);
  EXPECT_EQ(load(bytes, 0, 0), nullptr);
  third->destroy();
  // No destroy count was set on third, so destroy() emptied its slot at once and 3 is the one free
  // slot.
  EXPECT_EQ(_sSceneDatabase::getEntryID(), 3u);
}

// The size is a member of the stream as well. A memory load replaces it with the length of the
// image it was given, while a file load keeps the stored value, here 12345.
TEST_F(SceneDatabase, FileSizeIsSetByMemoryLoadsOnly) {
  _sSceneDatabase* src = database("sized");
  src->setFileSize(12345);
  Bytes bytes = image(src);
  const std::string path = _dir.file("sized.zfo");
  ASSERT_TRUE(_sSceneDatabase::write(src, path.c_str()));
  src->unlink();

  _sSceneDatabase* fromMemory = load(bytes);
  _sSceneDatabase* fromFile = _sSceneDatabase::createFromFile(path.c_str(), 0, 0);
  ASSERT_NE(fromMemory, nullptr);
  ASSERT_NE(fromFile, nullptr);
  EXPECT_EQ(fromMemory->getFileSize(), bytes.size());
  EXPECT_EQ(fromFile->getFileSize(), 12345u);
}

// ---------------------------------------------------------------------------------------------
// Arrays

TEST_F(SceneDatabase, CountsAreSixteenBitsWhileLookupsSearchEveryElement) {
  _sSceneDatabase* db = database("many");
  db->createTexture(40000);
  for (int32_t i = 0; i < 40000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "t%d", i);
    db->getTexture(i)->setName(name);
  }
  // 40000 does not fit a signed 16-bit count and wraps to 40000 - 65536 = -25536. A loop bounded
  // by this getter would not run at all, so code that may meet large arrays must not rely on it.
  EXPECT_EQ(db->getTextureNumber(), -25536);
  // The last element is found although the count is negative, because the search runs over the
  // array's real size.
  EXPECT_EQ(db->getTextureByName("t39999"), db->getTexture(39999));
  EXPECT_EQ(db->getTextureByName("missing"), nullptr);

  // Null slots are passed over; a null name matches the first empty name.
  db->setTextureNumber(3);
  // After setTextureNumber(3) the three slots are null. Looking for an empty name therefore finds
  // nothing, where a search that followed null elements would crash.
  EXPECT_EQ(db->getTextureNumber(), 3);
  EXPECT_EQ(db->getTextureByName(""), nullptr);
  _sTexture* unnamed = make<_sTexture>();
  _sTexture* named = texture("n", "n.dds");
  // set() on the array takes a reference, so the test's own are released at the end. The unnamed
  // texture goes into the last slot on purpose: a search for a null name must pass the null slot 0
  // and the named slot 1 before it matches.
  db->texture.set(2, unnamed);
  db->texture.set(1, named);
  EXPECT_EQ(db->getTextureByName(nullptr), unnamed);
  EXPECT_EQ(db->getTextureByName("n"), named);
  named->setFullName("full/n");
  EXPECT_EQ(db->getTextureByFullName("full/n"), named);
  unnamed->unlink();
  named->unlink();
  db->unlink();
}

TEST_F(SceneDatabase, ResizingKeepsAndReleasesReferences) {
  _sSceneDatabase* db = database("resize");
  // createTextureImage fills the array with new images. The link() below gives each a second
  // reference, the test's, so that an image dropped by the array can still be inspected.
  db->createTextureImage(3);
  _sTextureImage* kept[3];
  for (int i = 0; i < 3; ++i) {
    kept[i] = db->getTextureImage(i);
    ASSERT_NE(kept[i], nullptr);
    kept[i]->link();
  }
  db->changeTextureImageNumber(2);
  EXPECT_EQ(db->getTextureImageNumber(), 2);
  EXPECT_EQ(db->getTextureImage(0), kept[0]);
  EXPECT_EQ(kept[0]->getRefCount(), 2);
  EXPECT_EQ(kept[2]->getRefCount(), 1);  // released by the array
  // Growing keeps the elements at their indices and leaves the new slots null. Unlike
  // createTextureImage it makes no objects, so callers have to fill or check slots 2 to 4.
  db->changeTextureImageNumber(5);
  EXPECT_EQ(db->getTextureImageNumber(), 5);
  EXPECT_EQ(db->getTextureImage(1), kept[1]);
  for (int i = 2; i < 5; ++i) EXPECT_EQ(db->getTextureImage(i), nullptr);
  // Shrinking to 0 releases the remaining references and frees the storage too, hence the null
  // _pData.
  db->changeTextureImageNumber(0);
  EXPECT_EQ(db->getTextureImageNumber(), 0);
  EXPECT_EQ(db->textureImage._pData, nullptr);
  for (_sTextureImage* i : kept) {
    EXPECT_EQ(i->getRefCount(), 1);
    i->unlink();
  }

  // setX stores without reference changes; addX appends with one.
  _sTexture* t = texture("t", "t.dds");
  db->addTexture(t);
  // A null texture is ignored: the count stays at 1 and no empty slot is appended.
  db->addTexture(nullptr);
  EXPECT_EQ(db->getTextureNumber(), 1);
  EXPECT_EQ(t->getRefCount(), 2);
  _sTexture* u = texture("u", "u.dds");
  db->addTexture(u);
  EXPECT_EQ(db->getTexture(0), t);
  EXPECT_EQ(db->getTexture(1), u);
  EXPECT_EQ(t->getRefCount(), 2);
  EXPECT_EQ(u->getRefCount(), 2);
  // Slot 1 now points at t without a reference of its own, while the reference taken for u is
  // still outstanding.
  db->setTexture(1, t);
  EXPECT_EQ(u->getRefCount(), 2);
  // u has to go back before the database is released. The array releases one reference for each
  // slot, so with t in both slots t would lose two and u none.
  db->setTexture(1, u);
  t->unlink();
  u->unlink();
  db->unlink();
}

TEST_F(SceneDatabase, UserFiles) {
  _sSceneDatabase* db = database("files");
  // Files and names are two parallel arrays, and createUserFile sizes both. New names read as
  // empty text, not as null.
  db->createUserFile(2);
  EXPECT_EQ(db->getUserFileNumber(), 2);
  EXPECT_STREQ(db->getUserFileName(1), "");
  db->setUserFileName(0, "table.bin");
  const unsigned char bytes[] = {1, 2, 3, 4, 5};
  // Filling the file from memory must leave the name set for its slot untouched, as the name is
  // kept in the other array.
  ASSERT_TRUE(db->getUserFile(0)->readFileFromMemory(bytes, sizeof bytes));
  EXPECT_STREQ(db->getUserFileName(0), "table.bin");
  db->setUserFileName(0, nullptr);
  EXPECT_STREQ(db->getUserFileName(0), "");
  // Creating zero files clears both arrays. The name array's _size is checked directly because
  // getUserFileNumber() need not reveal names left over.
  db->createUserFile(0);
  EXPECT_EQ(db->getUserFileNumber(), 0);
  EXPECT_EQ(db->userFileName._size, 0);
  db->unlink();
}

// Written as .zfo and .zfz and read back through createFromFile, every member.
TEST_F(SceneDatabase, WrittenAndReadBackMemberByMember) {
  // The path's extension picks the stream format for writing and for reading back. Both passes use
  // the same values and expectations.
  for (const char* extension : {"zfo", "zfz"}) {
    _sSceneDatabase* db = database("written");
    db->setFullName("scene/written");
    db->setMagic(0x5A46);
    db->setFileSize(4096);
    db->setVersion(0x04112904);
    db->setConverterVersion("conv 1.2");
    db->setPlatform(2);
    // The six sizes are plain stored values here, not computed from the contents. Each is
    // different, so two members swapped in writing or reading would show up.
    db->setTextureSize(11);
    db->setTextureImageSize(12);
    db->setShapeHeaderSize(13);
    db->setGeometrySize(14);
    db->setDisplayListSize(15);
    db->setSkeletonSize(16);
    add(db, texture("t0", "a.dds"));
    add(db, texture("t1", "b.dds"));
    add(db, image("a.dds"));
    db->createUserFile(2);
    // User file 0 gets a name but no contents and file 1 gets both. The checks after reading show
    // that an empty file keeps its place and does not shift the next one.
    db->setUserFileName(0, "first");
    db->setUserFileName(1, "second");
    const unsigned char blob[] = {9, 8, 7};
    db->getUserFile(1)->readFileFromMemory(blob, sizeof blob);
    const std::string path = _dir.file(std::string("written.") + extension);
    ASSERT_TRUE(_sSceneDatabase::write(db, path.c_str())) << extension;
    db->unlink();

    _sSceneDatabase* back = _sSceneDatabase::createFromFile(path.c_str(), 0, 0);
    ASSERT_NE(back, nullptr) << extension;
    EXPECT_STREQ(back->getName(), "written");
    EXPECT_STREQ(back->getFullName(), "scene/written");
    EXPECT_EQ(back->getMagic(), 0x5A46u);
    EXPECT_EQ(back->getFileSize(), 4096u);
    EXPECT_EQ(back->getVersion(), 0x04112904u);
    EXPECT_STREQ(back->getConverterVersion(), "conv 1.2");
    EXPECT_EQ(back->getPlatform(), 2u);
    EXPECT_EQ(back->getTextureSize(), 11u);
    EXPECT_EQ(back->getTextureImageSize(), 12u);
    EXPECT_EQ(back->getShapeHeaderSize(), 13u);
    EXPECT_EQ(back->getGeometrySize(), 14u);
    EXPECT_EQ(back->getDisplayListSize(), 15u);
    EXPECT_EQ(back->getSkeletonSize(), 16u);
    ASSERT_EQ(back->getTextureNumber(), 2);
    EXPECT_STREQ(back->getTexture(1)->fileName.getText(), "b.dds");
    ASSERT_EQ(back->getTextureImageNumber(), 1);
    // The lookup by name works because image() gives the object its file name as its name too.
    EXPECT_STREQ(back->getTextureImageByName("a.dds")->getFileName(), "a.dds");
    ASSERT_EQ(back->getUserFileNumber(), 2);
    EXPECT_STREQ(back->getUserFileName(1), "second");
    ASSERT_EQ(back->getUserFile(1)->getFileSize(), 3u);
    EXPECT_EQ(std::memcmp(back->getUserFile(1)->getBuffer(), blob, 3), 0);
    EXPECT_EQ(back->getUserFile(0)->getFileSize(), 0u);
    back->destroy();
  }
}

// ---------------------------------------------------------------------------------------------
// Shared databases and images

TEST_F(SceneDatabase, SharedModeReturnsTheLoadedDatabase) {
  _sSceneDatabase* src = database("common");
  const std::string path = _dir.file("common.zfo");
  ASSERT_TRUE(_sSceneDatabase::write(src, path.c_str()));
  const std::string other = _dir.file("other.zfo");
  // The second file differs in file name and in database name, and it is never loaded. It serves
  // as the counter-example for the existence check.
  src->setName("other");
  ASSERT_TRUE(_sSceneDatabase::write(src, other.c_str()));
  src->unlink();

  EXPECT_EQ(_sSceneDatabase::existCheckFromFile(path.c_str()), nullptr);
  _sSceneDatabase* first = _sSceneDatabase::createFromFile(path.c_str(), 1, 0);
  ASSERT_NE(first, nullptr);
  // One reference belongs to the stream in the database's serializer and one to the loader. A
  // database loaded once and not shared has these two.
  EXPECT_EQ(first->getRefCount(), 2);
  EXPECT_EQ(_sSceneDatabase::existCheckFromFile(path.c_str()), first);
  EXPECT_EQ(_sSceneDatabase::existCheckFromFile(other.c_str()), nullptr);

  // Without the mode a second, separate database is read.
  _sSceneDatabase* separate = _sSceneDatabase::createFromFile(path.c_str(), 1, 0);
  ASSERT_NE(separate, nullptr);
  // The separate copy was initialised last and so took over the entry for "common" in the name
  // map. Destroying it removes that entry although first is still loaded, which is why first has
  // to be registered again below.
  EXPECT_NE(separate, first);
  separate->destroy();
  EXPECT_EQ(_sSceneDatabase::getByName("common"), nullptr);  // destroy took the name away
  EXPECT_EQ(first->initialize(), 0u);  // not updated (platform 2): registers it again
  EXPECT_EQ(_sSceneDatabase::getByName("common"), first);

  _sSystem::ulFlags |= _sSystem::kFLAG_SHARE_SCENE_DATABASES;
  _sSceneDatabase* again = _sSceneDatabase::createFromFile(path.c_str(), 5, 9);
  // When the database is found already loaded, the bank 5 and the ID 9 of the call are ignored.
  // first keeps slot 1 and bank 1 and gains one reference for the new caller.
  EXPECT_EQ(again, first);
  EXPECT_EQ(first->getRefCount(), 3);
  EXPECT_EQ(first->getID(), 1u);
  EXPECT_EQ(first->getBankNumber(), 1u);
  Bytes bytes;
  {
    FILE* f = std::fopen(path.c_str(), "rb");
    unsigned char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
  }
  EXPECT_EQ(_sSceneDatabase::existCheckFromMemory(bytes.data(), bytes.size()), first);
  EXPECT_EQ(load(bytes, 0, 0), first);
  EXPECT_EQ(first->getRefCount(), 4);

  // Three references and more: destroy drops one and keeps it registered and in its slot.
  first->destroy();
  // The count goes from 4 to 3 with the first call and to 2 with this one. Each destroy() gives
  // back one sharer's reference.
  first->destroy();
  EXPECT_EQ(first->getRefCount(), 2);
  EXPECT_EQ(_sSceneDatabase::getByName("common"), first);
  EXPECT_EQ(_sSceneDatabase::get(1), first);
  // With two references left, the stream's and the loader's, this call really releases the
  // database. first must not be used afterwards, so the checks go through the slot and the name.
  first->destroy();
  EXPECT_EQ(_sSceneDatabase::get(1), nullptr);
  EXPECT_EQ(_sSceneDatabase::getByName("common"), nullptr);
}

TEST_F(SceneDatabase, ImagesAreSharedWithinABankFromTheLowestSlot) {
  _sSystem::ulFlags |= _sSystem::kFLAG_SHARE_TEXTURE_IMAGES;
  // Suppliers in slots 1 and 2 of bank 1 and slot 3 of bank 0 hold "a.dds"; slot 2 also "b.dds".
  auto supplier = [](const char* name, std::vector<const char*> files) {
    _sSceneDatabase* db = database(name);
    // image() is overloaded: with a file name it makes a texture image, with a database it returns
    // the stream's bytes.
    for (const char* f : files) add(db, image(f));
    Bytes bytes = image(db);
    db->unlink();
    return bytes;
  };
  Bytes s1 = supplier("s1", {"a.dds"});
  Bytes s2 = supplier("s2", {"a.dds", "b.dds"});
  Bytes s3 = supplier("s3", {"a.dds"});

  auto user = [](const char* name) {
    _sSceneDatabase* db = database(name);
    _sTextureImage* a = image("a.dds");
    _sTextureImage* b = image("b.dds");
    _sTexture* ta = texture("ta", "a.dds");
    _sTexture* tb = texture("tb", "b.dds");
    // No image and no supplier exist for "c.dds", so this texture must come out of the load
    // without an image.
    _sTexture* tc = texture("tc", "c.dds");
    ta->setTextureImage(a);
    tb->setTextureImage(b);
    add(db, ta);
    add(db, tb);
    add(db, tc);
    add(db, a);
    add(db, b);
    Bytes bytes = image(db);
    db->unlink();
    return bytes;
  };
  Bytes u1 = user("u1");
  Bytes u0 = user("u0");

  // The slots are given explicitly because the choice among several suppliers depends on slot
  // order. d1 and d2 both offer "a.dds" in bank 1, and "b.dds" is found in d2 alone.
  _sSceneDatabase* d1 = load(s1, 1, 1);
  _sSceneDatabase* d2 = load(s2, 1, 2);
  _sSceneDatabase* d3 = load(s3, 0, 3);
  ASSERT_NE(d1, nullptr);
  ASSERT_NE(d2, nullptr);
  ASSERT_NE(d3, nullptr);

  _sSceneDatabase* shared = load(u1, 1, 0);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->getTexture(0)->getTextureImage(), d1->getTextureImage(0));  // the lowest slot
  EXPECT_EQ(shared->getTexture(1)->getTextureImage(), d2->getTextureImage(1));
  EXPECT_EQ(shared->getTexture(2)->getTextureImage(), nullptr);
  // The database holds what its textures use.
  EXPECT_EQ(shared->getTextureImage(0), d1->getTextureImage(0));
  EXPECT_EQ(shared->getTextureImage(1), d2->getTextureImage(1));
  // The sharer adds a single reference, although both its texture and its image array point at the
  // image.
  EXPECT_EQ(d1->getTextureImage(0)->getRefCount(), 3);  // its stream, d1 and the sharer

  // Bank 0 never shares.
  _sSceneDatabase* alone = load(u0, 0, 0);
  ASSERT_NE(alone, nullptr);
  // d3 is in bank 0 as well and holds an image of the same file name, yet the new database keeps
  // its own. Bank 0 is thus excluded even among its own databases.
  EXPECT_NE(alone->getTexture(0)->getTextureImage(), d3->getTextureImage(0));
  EXPECT_EQ(alone->getTexture(0)->getTextureImage(), alone->getTextureImage(0));
}

// ---------------------------------------------------------------------------------------------
// GL set-up refusals and hooks (nothing reaches GL here)

std::vector<std::string> g_calls;
// The hooks are plain function pointers and cannot carry a test's state, so all three write to one
// global list. Its order is what the test compares, and it has to be cleared before each case.
void preCreate(_sSceneDatabase* db) { g_calls.push_back(std::string("pre ") + db->getName()); }
void postCreate(_sSceneDatabase* db) { g_calls.push_back(std::string("post ") + db->getName()); }
void preDestroy(_sSceneDatabase* db) { g_calls.push_back(std::string("destroy ") + db->getName()); }

TEST_F(SceneDatabase, UpdateDatabaseRefusalsAndHooks) {
  _sSceneDatabase::_fpPreCreate = preCreate;
  _sSceneDatabase::_fpPostCreate = postCreate;
  _sSceneDatabase::_fpPreDestroy = preDestroy;
  struct Case {
    const char* name;
    unsigned long version;
    unsigned long platform;
    bool textureWithoutImage;
    bool updated;
    std::vector<std::string> calls;
  };
  // A refusal for version or platform comes before any hook: 0x04112905 is one above the newest
  // accepted version, 0x04112904. A texture without an image is noticed after the pre-create hook,
  // so "pre" is logged without "post". Older versions are accepted.
  const Case cases[] = {
      {"newer", 0x04112905, 1, false, false, {}},
      {"otherPlatform", 0x04112904, 2, false, false, {}},
      {"noImage", 0x04112904, 1, true, false, {"pre noImage"}},
      {"empty", 0x04112904, 1, false, true, {"pre empty", "post empty"}},
      {"older", 0x01000000, 1, false, true, {"pre older", "post older"}},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    _sSceneDatabase* src = database(c.name, c.platform);
    src->setVersion(c.version);
    if (c.textureWithoutImage) add(src, texture("bare", "bare.dds"));
    Bytes bytes = image(src);
    src->unlink();
    _sSceneDatabase* db = load(bytes);
    // A refused set-up is no load failure. The database is returned and registered, and what tells
    // the difference is the missing kSTATUS_UPDATED bit.
    ASSERT_NE(db, nullptr) << c.name;
    EXPECT_EQ(_sSceneDatabase::getByName(c.name), db) << c.name;  // registered either way
    EXPECT_EQ((db->ulStatus & _sSceneDatabase::kSTATUS_UPDATED) != 0, c.updated) << c.name;
    EXPECT_EQ(g_calls, c.calls) << c.name;
    // An updated database's initialize does nothing more.
    const size_t before = g_calls.size();
    EXPECT_EQ(db->initialize(), 0u);
    // A refused database is not marked as updated, so initialize() may try again and log more
    // calls. The count is therefore compared for updated ones only, and the list is cleared again
    // before destroy().
    if (c.updated) {
      EXPECT_EQ(g_calls.size(), before) << c.name;
    }
    g_calls.clear();
    db->destroy();
    // The pre-destroy hook runs for refused databases too. A hook must not take it that a
    // post-create call came before.
    EXPECT_EQ(g_calls, std::vector<std::string>{std::string("destroy ") + c.name});
  }
}

// Shaders are asked for by name, then by description, then for a replacement.
struct ShaderLog {
  // The seam holds plain functions without a context argument, so the log and the answers have to
  // be static. They outlive a test, and a test has to set and clear them first.
  static inline std::vector<std::string> calls;
  static inline _sShader* byName = nullptr;
  static inline _sShader* byDesc = nullptr;
  static inline _sShader* replacement = nullptr;
  // Logs each request, also one with an empty name, and knows a single name. A null answer makes
  // the caller go on to the description.
  static _sShader* name(_sShaderManagerBase*, const char* n) {
    calls.push_back(std::string("name ") + n);
    return std::strcmp(n, "known") == 0 ? byName : nullptr;
  }
  static _sShader* desc(_sShaderManagerBase*, unsigned long d) {
    calls.push_back("desc " + std::to_string(d));
    return d == 0x10002 ? byDesc : nullptr;
  }
  static _sShader* replace(_sShaderManagerBase*, unsigned long d) {
    calls.push_back("replace " + std::to_string(d));
    return replacement;
  }
};

TEST_F(SceneDatabase, AttachShaderAsksByNameThenDescriptionThenReplacement) {
  // Three distinct addresses stand for shaders. They are compared and never read through, so the
  // bytes behind them mean nothing.
  alignas(8) static unsigned char shaders[3][8];
  ShaderLog::byName = reinterpret_cast<_sShader*>(shaders[0]);
  ShaderLog::byDesc = reinterpret_cast<_sShader*>(shaders[1]);
  ShaderLog::replacement = reinterpret_cast<_sShader*>(shaders[2]);
  ShaderLog::calls.clear();
  const _sShaderSeam fake = {ShaderLog::name, ShaderLog::desc, ShaderLog::replace};
  const _sShaderSeam* previous = sShaderSeam_install(&fake);

  _sSceneDatabase* src = database("shaded", 1);
  src->setVersion(0x04112904);
  // One state for each way to an answer: the first is found by name, the second has no name but a
  // known description, and the third has an unknown description and ends with the replacement.
  src->createState(3);
  src->getState(0)->shaderName.set("known");
  src->getState(1)->shaderDesc = 0x10002;
  src->getState(2)->shaderDesc = 0x21;
  Bytes bytes = image(src);
  src->unlink();
  _sSceneDatabase* db = load(bytes);
  ASSERT_NE(db, nullptr);
  EXPECT_NE(db->ulStatus & _sSceneDatabase::kSTATUS_UPDATED, 0u);
  EXPECT_EQ(db->getState(0)->shader, ShaderLog::byName);
  EXPECT_EQ(db->getState(1)->shader, ShaderLog::byDesc);
  EXPECT_EQ(db->getState(2)->shader, ShaderLog::replacement);
  // States are handled in index order, and each stops at its first answer. State 0 needs one call.
  // State 1 asks for an empty name, then for 0x10002 = 65538. State 2 fails on both the name and
  // 0x21 = 33 and asks for a replacement with the same 33.
  const std::vector<std::string> expected = {"name known", "name ", "desc 65538", "name ", "desc 33", "replace 33"};
  EXPECT_EQ(ShaderLog::calls, expected);

  // A seam without entries, or none at all, binds nothing.
  const _sShaderSeam empty = {nullptr, nullptr, nullptr};
  sShaderSeam_install(&empty);
  EXPECT_TRUE(db->attachShader());
  // State 0 was bound by the load. Null here shows that attachShader() clears an old binding when
  // nothing answers, and it still returns true.
  EXPECT_EQ(db->getState(0)->shader, nullptr);
  sShaderSeam_install(&fake);
  // Binding again first makes the next check meaningful, since the shaders would otherwise be null
  // already from the empty seam.
  db->attachShader();
  sShaderSeam_install(nullptr);
  db->attachShader();
  EXPECT_EQ(db->getState(2)->shader, nullptr);
  // The seam is global, so the one found at the start goes back for the tests that follow.
  sShaderSeam_install(previous);
}

TEST_F(SceneDatabase, StreamClassAndFieldsInOrder) {
  const kormelin::ClassObject* c = _sSceneDatabase::getClassObject();
  EXPECT_STREQ(c->_pName, "_sSerial::_sSceneDatabase");
  std::vector<std::string> names, types, elements;
  for (const kormelin::FieldObject* f : schema_test::fieldsOf(c)) {
    names.push_back(f->_pFieldName);
    types.push_back(schema_test::text(f->_pTypeName));
    EXPECT_EQ(f->getFieldRequirement(), 0) << f->_pFieldName;
  }
  const std::vector<std::string> expected = {
      "magic",         "fileSize",     "version",         "converterVersion", "platform",
      "shapeHeader",   "state",        "geometry",        "displayList",      "texture",
      "skeleton",      "textureImage", "textureSize",     "textureImageSize", "shapeHeaderSize",
      "geometrySize",  "displayListSize", "skeletonSize", "userFile",         "userFileName"};
  // The comparison covers order as well as names. A member added or moved in the class has to be
  // added or moved in this list too, and the indices into types below shift with it.
  EXPECT_EQ(names, expected);
  EXPECT_EQ(types[0], "u32");
  EXPECT_EQ(types[3], "String");
  EXPECT_EQ(types[5], "ObjectVector");
  EXPECT_EQ(types[19], "Vector");
  EXPECT_NE(byName("_sSerial::userFileNameField"), nullptr);
  // A second registration changes nothing.
  _sSceneDatabase::registerClass();
  EXPECT_EQ(_sSceneDatabase::getClassObject(), c);
  // Registering twice must neither replace the class object nor append the fields again, which
  // would give 40 instead of 20.
  EXPECT_EQ(schema_test::fieldsOf(c).size(), 20u);
}

TEST_F(SceneDatabase, BonesAcrossSkeletons) {
  _sSceneDatabase* db = database("bones");
  db->createSkeleton(2);
  db->getSkeleton(0)->createBone(1);
  db->getSkeleton(1)->createBone(2);
  db->getSkeleton(0)->getBone(0)->setName("root");
  // Both skeletons have a "root". The search goes through the skeletons in index order and returns
  // the first match, so the second one cannot be reached by name through the database.
  db->getSkeleton(1)->getBone(0)->setName("root");
  db->getSkeleton(1)->getBone(1)->setName("hand");
  db->getSkeleton(1)->getBone(1)->setFullName("arm/hand");
  EXPECT_EQ(db->getBoneByName("root"), db->getSkeleton(0)->getBone(0));
  EXPECT_EQ(db->getBoneByName("hand"), db->getSkeleton(1)->getBone(1));
  EXPECT_EQ(db->getBoneByFullName("arm/hand"), db->getSkeleton(1)->getBone(1));
  EXPECT_EQ(db->getBoneByName("foot"), nullptr);
  db->unlink();
}

// A deep copy has its own elements, each array cloned on its own: a state's (weak) texture
// list still points into the source; a shallow copy shares the elements.
TEST_F(SceneDatabase, ShallowAndDeepCopies) {
  _sSceneDatabase* src = database("copied");
  for (const char* n : {"a", "b", "c"}) add(src, texture(n, "x.dds"));
  src->createState(1);
  src->getState(0)->texture.setArraySize(1);
  // A state's texture list takes no reference. The texture is kept alive by the database's own
  // array, not by the state.
  src->getState(0)->texture.set(0, src->getTexture(1));
  src->createUserFile(1);
  const unsigned char bytes[] = {1, 2};
  src->getUserFile(0)->readFileFromMemory(bytes, 2);

  auto* shallow = static_cast<_sSceneDatabase*>(kormelin::ClassObject::clone(src, false));
  auto* deep = static_cast<_sSceneDatabase*>(kormelin::ClassObject::clone(src, true));
  ASSERT_NE(shallow, nullptr);
  ASSERT_NE(deep, nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(shallow->getTexture(i), src->getTexture(i));
    EXPECT_NE(deep->getTexture(i), src->getTexture(i));
    EXPECT_STREQ(deep->getTexture(i)->getName(), src->getTexture(i)->getName());
  }
  // One reference from the source's array and one from the shallow copy's. The deep copy has its
  // own texture and adds none.
  EXPECT_EQ(src->getTexture(0)->getRefCount(), 2);
  EXPECT_NE(deep->getState(0), src->getState(0));
  EXPECT_EQ(deep->getState(0)->getTexture(0), src->getTexture(1));  // the weak link into the source
  // Writing through the deep copy's buffer and finding the source's first byte still 1 shows that
  // the contents were duplicated and not just the file object.
  static_cast<unsigned char*>(deep->getUserFile(0)->getBuffer())[0] = 9;
  EXPECT_EQ(static_cast<unsigned char*>(src->getUserFile(0)->getBuffer())[0], 1);

  _sTexture* a = src->getTexture(0);
  a->link();
  // Before this call the texture has three references: the source's, the shallow copy's and the
  // test's. Texture "b", which the deep copy's state still points at, survives through the shallow
  // copy.
  src->unlink();
  EXPECT_EQ(a->getRefCount(), 2);  // ours and the shallow copy's
  EXPECT_EQ(shallow->getTexture(0), a);
  a->unlink();
  // This frees texture "b" as well, so the deep copy's state now holds a stale pointer. From here
  // deep may be released but its state's textures must not be read.
  shallow->unlink();
  deep->unlink();
}

// ---------------------------------------------------------------------------------------------
// Release

TEST_F(SceneDatabase, DestroyCountDefersTheSweep) {
  _sSceneDatabase* src = database("later");
  Bytes bytes = image(src);
  src->unlink();

  _sSceneDatabase* db = load(bytes);
  ASSERT_NE(db, nullptr);
  // Without this third reference the last sweep would free the object, and the checks after it
  // would read released memory.
  db->link();  // a holder of our own, to watch it
  db->setDestroyCount(2);
  db->destroy();
  // A destroy() with a count set marks the database as dead and takes its name out of the map at
  // once. Slot, serializer and references stay until the sweeps have used up the count.
  EXPECT_TRUE(db->isDeath());
  EXPECT_EQ(_sSceneDatabase::getByName("later"), nullptr);
  for (int sweep = 1; sweep <= 2; ++sweep) {
    // Each sweep that finds a count above 0 lowers it by one: 2 becomes 1, then 0. The release
    // comes with the sweep that finds 0, so a count of 2 takes three sweeps.
    _sSceneDatabase::checkKill();
    EXPECT_EQ(_sSceneDatabase::get(db->getID()), db) << sweep;
    EXPECT_NE(db->pSerializer, nullptr) << sweep;
  }
  _sSceneDatabase::checkKill();
  EXPECT_EQ(_sSceneDatabase::get(db->getID()), nullptr);
  EXPECT_EQ(db->pSerializer, nullptr);
  EXPECT_EQ(db->getRefCount(), 1);  // ours: the stream's and the loader's are gone
  // A second destroy of a freed database releases nothing.
  db->destroy();
  EXPECT_EQ(db->getRefCount(), 1);
  db->unlink();

  // killAll frees at once whatever the count; the engine's frame sweeps through checkKill.
  _sSceneDatabase* soon = load(bytes);
  _sSceneDatabase* alive = load(bytes);
  ASSERT_NE(soon, nullptr);
  soon->setDestroyCount(200);
  soon->destroy();
  _sSceneDatabase::checkKill();
  EXPECT_EQ(soon->getDestroyCount(), 199);
  // The ID is read beforehand because killAll() frees soon, which has no reference held by the
  // test.
  const uint32_t id = soon->getID();
  _sSceneDatabase::killAll();
  EXPECT_EQ(_sSceneDatabase::get(id), nullptr);
  // killAll() takes the databases already marked as dead. One that was not destroyed keeps its
  // slot.
  EXPECT_EQ(_sSceneDatabase::get(alive->getID()), alive);

  // decDestroyCount stops at 0.
  alive->setDestroyCount(1);
  alive->decDestroyCount();
  alive->decDestroyCount();
  EXPECT_EQ(alive->getDestroyCount(), 0);
}

TEST_F(SceneDatabase, KillDestroyAndTheNameMap) {
  _sSceneDatabase* src = database("twin");
  Bytes bytes = image(src);
  src->unlink();

  // Two databases of one name: the map holds the one initialised last.
  _sSceneDatabase* older = load(bytes);
  _sSceneDatabase* newer = load(bytes);
  EXPECT_EQ(_sSceneDatabase::getByName("twin"), newer);
  // kill removes the entry only when it is its own.
  older->kill();
  EXPECT_EQ(_sSceneDatabase::getByName("twin"), newer);
  newer->kill();
  EXPECT_EQ(_sSceneDatabase::getByName("twin"), nullptr);

  // destroy removes the entry whatever it maps to.
  older = load(bytes);
  newer = load(bytes);
  older->destroy();
  EXPECT_EQ(_sSceneDatabase::getByName("twin"), nullptr);
  // newer has lost its name entry through the other's destroy() but is still loaded and can be
  // reached by its ID.
  EXPECT_EQ(_sSceneDatabase::get(newer->getID()), newer);

  // A caller's serializer stays the caller's.
  kormelin::Serializer* own = new kormelin::Serializer;
  _sSceneDatabase* db = nullptr;
  ASSERT_EQ(_sSceneDatabase::deserializeFromMemory(&db, own, bytes.data(), bytes.size(), 0, 0), 0u);
  // This has to be set before destroy(), which would otherwise free own together with the
  // database, and the delete below would free it twice. The ID and initialize() are done by hand
  // because the reading operations leave both to the caller.
  db->setUserSerializer(own);
  db->setID(_sSceneDatabase::getEntryID());
  db->initialize();
  db->destroy();
  EXPECT_EQ(own->getDatabase()->getNumObjects(), 1);  // still holds what it read
  // The serializer's stream still holds the database, so deleting it here gives that up. db must
  // not be used after this.
  delete own;
}

TEST_F(SceneDatabase, DeletingTheCpuCopies) {
  _sSceneDatabase* db = mkscenedb::makeQuad(false);
  // Replaces the quad's geometry by two new ones without vertex arrays. Slot 0 then gets a full
  // geometry from a second quad, while slot 1 stays bare and must be passed over by
  // deleteVertexArray().
  db->createGeometry(2);  // a geometry without a vertex array beside one with
  _sSceneDatabase* quad = mkscenedb::makeQuad(false);
  db->geometry.set(0, quad->getGeometry(0));  // with a reference, unlike setGeometry
  ASSERT_EQ(db->getGeometry(0)->vertexArray->getVertexNumber(), 4u);
  ASSERT_GT(db->getTextureImage(0)->getFileSize(), 0u);
  db->deleteVertexArray();
  // The vertex array object stays and its buffer goes. As geometry 0 is shared with quad, quad's
  // vertices are gone as well.
  EXPECT_EQ(db->getGeometry(0)->vertexArray->getVertexNumber(), 0u);
  EXPECT_EQ(db->getGeometry(0)->vertexArray->getBuffer(), nullptr);
  EXPECT_EQ(db->getGeometry(1)->vertexArray, nullptr);
  // Drops the file contents and keeps the image with its file name.
  db->deleteTextureFile();
  EXPECT_EQ(db->getTextureImage(0)->getFileSize(), 0u);
  EXPECT_EQ(db->getTextureImage(0)->getTexFile(), nullptr);
  EXPECT_STREQ(db->getTextureImage(0)->getFileName(), "quad.dds");
  quad->unlink();
  db->unlink();
}

TEST_F(SceneDatabase, SceneTerminateKillsEveryDatabase) {
  _sSceneDatabase* src = database("held");
  Bytes bytes = image(src);
  src->unlink();
  _sSystem::ulFlags |= _sSystem::kFLAG_SHARE_SCENE_DATABASES;
  _sSceneDatabase* db = load(bytes);
  ASSERT_NE(load(bytes), nullptr);  // a third reference
  ASSERT_NE(db, nullptr);
  _sSceneDatabase* watch = load(bytes);
  EXPECT_EQ(watch, db);
  // The first load gives two references, and the two shared loads add one each.
  EXPECT_EQ(db->getRefCount(), 4);
  // Terminating frees the database in spite of its four references, so db and watch are stale from
  // here and the checks use the table instead.
  _sScene::terminate();
  EXPECT_EQ(_sScene::pMapSceneDatabase, nullptr);
  EXPECT_EQ(_sSceneDatabase::get(1), nullptr);
  // TearDown terminates the scene once more and expects its tables to exist.
  _sScene::initialize();
}

// ---------------------------------------------------------------------------------------------
// The seed corpus of fuzz/engine_scenedb: the quad, the quad with a separate image, a database
// importing from one not loaded, a stream whose root is a texture, and the data tree's course
// pieces of both slots (skeletons whose bones carry user parameters). With
// VANTOR_WRITE_SCHEMA_CORPUS=1 the test writes them; otherwise it checks the committed seeds.

TEST_F(SceneDatabase, CorpusSeeds) {
  // The order matters: expected[] below is matched by index, so a new seed needs its code at the
  // same position there.
  std::vector<std::pair<std::string, Bytes>> seeds;
  seeds.emplace_back("quad.zfo", mkscenedb::quadFile("zfo", false));
  seeds.emplace_back("quad_separate.zfo", mkscenedb::quadFile("zfo", true));
  {
    _sSceneDatabase* user = database("user");
    _sTexture* shared = texture("shared", "shared.dds");
    add(user, shared);
    seeds.emplace_back("import.zfo", imageWith(user, {{shared, "shared", "partner"}}));
    user->unlink();
  }
  {
    _sTexture* lone = texture("lone", "lone.dds");
    seeds.emplace_back("texture_root.zfo", schema_test::writeMemory(lone, "zfo"));
    lone->unlink();
  }
  for (const auto& [lod, name] : {std::pair<int, const char*>{0, "course_model.zfo"}, {1, "course_lowest.zfo"}}) {
    const std::string path = _dir.file(name);
    ASSERT_TRUE(mkscenedb::writeCoursePieces(lod, path));
    std::ifstream in(path, std::ios::binary);
    seeds.emplace_back(name, Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
  // The import seed gives 3, as its partner is not loaded, and the texture root gives 5. The other
  // four read completely.
  const uint32_t expected[] = {0, 0, 3, 5, 0, 0};
  const std::string dir = ENGINE_CORPUS_DIR "/engine_scenedb";
  const char* write = std::getenv("VANTOR_WRITE_SCHEMA_CORPUS");
  const bool writing = write != nullptr && std::strcmp(write, "1") == 0;
  // The result is ignored because the directory usually exists already. Only the last level is
  // created, so ENGINE_CORPUS_DIR itself must be there.
  if (writing) mkdir(dir.c_str(), 0755);
  for (size_t i = 0; i < seeds.size(); ++i) {
    const auto& [name, bytes] = seeds[i];
    SCOPED_TRACE(name);
    // The reader takes a pointer to writable bytes. Working on a copy keeps the seed unchanged for
    // the writing or comparison below.
    Bytes copy = bytes;
    auto* serializer = new kormelin::Serializer;
    _sSceneDatabase* db = nullptr;
    // The code is checked in writing mode too, so a seed that reads differently than expected is
    // reported while it is being written.
    EXPECT_EQ(_sSceneDatabase::deserializeFromMemory(&db, serializer, copy.data(), copy.size(), 0, 0), expected[i]);
    if (db != nullptr) {
      db->kill();
    } else {
      delete serializer;
    }
    const std::string path = dir + "/" + name;
    if (writing) {
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    // The extra parentheses around the first iterator are needed, as the line would otherwise
    // declare a function named stored.
    const Bytes stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The comparison is byte for byte, so any change in what the writers produce fails here until
    // the seeds are written anew.
    EXPECT_EQ(stored, bytes) << "seed " << path << " is out of date";
  }
}

}  // namespace
