// The event server client behind the event jobs' seam: what it forwards to the game-server
// client (its mutex, buffers, socket and received length, held within the buffer), its answers
// while there is no client, the values of the online-service wrapper, and one current-event job
// through the real client against the fake game server in the test's private network.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "game/app/EventDB.h"
#include "game/app/EventInfo.h"
#include "game/network/EventServerClient.h"
#include "game/network/OstravWrapper.h"
#include "game/network/VyntNetClient.h"
#include "game/playerdata/PlayerServices.h"
#include "game/tests/fakes/EventFakes.h"
#include "tools/servers/ScriptedServers.h"
#include "game/util/JobThread.h"
#include "game/util/LittleEndian.h"
#include "service/tests/NetNamespace.h"

namespace {

using Client = Vynt_Net_Client_Base;

TEST(EventServerClientTest, InstalledForTheProgram) {
  EXPECT_NE(dynamic_cast<cEventServerClient*>(iEventServerClient::get()), nullptr);
  EXPECT_NE(dynamic_cast<cOstravOnlineValues*>(iOnlineValues::get()), nullptr);
}

TEST(EventServerClientTest, ForwardsToTheClientInItsSlot) {
  Client* slot = nullptr;
  cEventServerClient adapter(&slot);
  // Without a client: requests fail, nothing is received.
  adapter.lock();
  adapter.unlock();
  EXPECT_EQ(adapter.getRequestBuffer(), nullptr);
  EXPECT_EQ(adapter.getRequestCapacity(), 0u);
  EXPECT_EQ(adapter.getReplyBuffer(), nullptr);
  EXPECT_EQ(adapter.getReceivedLength(), 0u);
  adapter.Start_Command();
  const int32_t status = adapter.exe();
  EXPECT_NE(status, iEventServerClient::kEXE_DONE);
  EXPECT_NE(status, iEventServerClient::kEXE_BUSY);
  adapter.closeSocket();

  Client client;
  slot = &client;
  EXPECT_EQ(adapter.getRequestBuffer(), client.sendBuffer);
  EXPECT_EQ(adapter.getRequestCapacity(), sizeof client.sendBuffer);
  EXPECT_EQ(adapter.getReplyBuffer(), client.recvBuffer);
  struct Received {
    int16_t count;
    size_t length;
  };
  for (const Received& r : {Received{-3, 0}, Received{0, 0}, Received{52, 52}, Received{8196, 8196},
                            Received{30000, 8196}}) {
    client.nReceived = r.count;
    EXPECT_EQ(adapter.getReceivedLength(), r.length) << r.count;
  }
  le::put16(client.recvBuffer, 6);
  EXPECT_EQ(adapter.get_com_type(client.recvBuffer), 6);

  adapter.lock();
  std::thread other([&client] { EXPECT_NE(pthread_mutex_trylock(&client.mutex), 0) << "held by the job"; });
  other.join();
  slot = nullptr;  // the mutex taken is the one given back
  adapter.unlock();
  EXPECT_EQ(pthread_mutex_trylock(&client.mutex), 0);
  pthread_mutex_unlock(&client.mutex);
}

TEST(EventServerClientTest, OnlineValuesOfTheWrapper) {
  cOstravOnlineValues values;
  EXPECT_EQ(values.getRegionNumber(), 53);
  EXPECT_EQ(values.getPlaceId(), cOstravWrapper::kNoPlace);
  EXPECT_EQ(values.getTimeZone(), 9);
  auto wrapper = std::make_unique<cOstravWrapper>();
  wrapper->_nPrefCode = 27;
  wrapper->_nPlaceId = 0x4321;
  wrapper->_nTimeZone = -5;
  cOstravWrapper::_pInstance = wrapper.get();
  EXPECT_EQ(values.getRegionNumber(), 27);
  EXPECT_EQ(values.getPlaceId(), 0x4321u);
  EXPECT_EQ(values.getTimeZone(), -5);
  cOstravWrapper::_pInstance = nullptr;
}

// What the player record reads of the store (its name, place id, area code and whether the
// cabinet is logged in) comes from the wrapper's fields through the program's online values;
// a cabinet without a wrapper reads as the offline store.
TEST(EventServerClientTest, PlayerRecordReadsTheWrappersStore) {
  cOstravOnlineValues values;
  event_fakes::Install<iOnlineValues> installValues(&values);
  EXPECT_STREQ(player_services::storeName(), "");
  EXPECT_EQ(player_services::placeId(), player_services::kOfflinePlace);
  EXPECT_EQ(player_services::areaCode(), player_services::kOfflineArea);
  EXPECT_FALSE(player_services::isLoggedIn());

  auto wrapper = std::make_unique<cOstravWrapper>();
  std::snprintf(wrapper->_szStoreName, sizeof wrapper->_szStoreName, "%s", "\x83\x58\x83\x5E Store 7");
  wrapper->_nPlaceId = 0x1A2B;
  wrapper->_nPrefCode = 12;
  wrapper->_bAuthorized = true;
  cOstravWrapper::_pInstance = wrapper.get();
  EXPECT_STREQ(player_services::storeName(), "\x83\x58\x83\x5E Store 7");
  EXPECT_EQ(player_services::placeId(), 0x1A2Bu);
  EXPECT_EQ(player_services::areaCode(), 12);
  EXPECT_TRUE(player_services::isLoggedIn());
  wrapper->_bAuthorized = false;
  EXPECT_FALSE(player_services::isLoggedIn());
  cOstravWrapper::_pInstance = nullptr;
  EXPECT_STREQ(player_services::storeName(), "");
}

TEST(EventServerClientTest, CurrentEventJobThroughTheRealClient) {
  std::string reason;
  if (!servicetest::enterPrivateNetwork(&reason)) GTEST_SKIP() << reason;
  servers::installTestKeyTable();
  servers::ScriptedGameServer server;
  ASSERT_TRUE(server.start());
  servers::ConnectionScript script;
  script.replyType = 4;
  script.replyLength = 1276;
  script.commandWireBytes = 16;
  server.setScripts({script});

  Client client;
  client.nKind = Client::kKIND_EVENT;
  ASSERT_EQ(client.sock._peer.determine("127.0.0.1", server.port()), 0);
  Client* slot = &client;
  cEventServerClient adapter(&slot);
  event_fakes::Install<iEventServerClient> installClient(&adapter);
  event_fakes::FakeOnlineValues values;
  event_fakes::Install<iOnlineValues> installValues(&values);
  event_fakes::FakePrefectures prefectures;
  event_fakes::Install<iPrefectureTable> installPrefectures(&prefectures);

  auto pool = std::make_unique<cJobThread>();
  cJobThread::_pInstance = pool.get();
  pool->initialize(1);
  cEventDB_C db;
  cEventInfo info;
  cJobDesc job;
  db.get(&job, &info);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (job.getState() != cJobDesc::kSTATE_DONE && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  pool.reset();
  cJobThread::_pInstance = nullptr;
  servers::installTestKeyTable(false);

  ASSERT_EQ(job.getState(), cJobDesc::kSTATE_DONE);
  EXPECT_EQ(job.slResult, 0);
  EXPECT_EQ(client.sock._nDescriptor, -1);
  ASSERT_TRUE(server.waitForConnections(1));
  const std::vector<servers::ConnectionRecord> records = server.records();
  ASSERT_EQ(records.size(), 1u);
  const std::vector<uint8_t>& command = records[0].commandPlain;
  ASSERT_GE(command.size(), 8u);
  EXPECT_EQ(le::get16(command.data()), 3);
  EXPECT_EQ(command[2], 13);
  EXPECT_EQ(command[3], 2);
  // The fake's reply bytes are i * 7 + 3: event number (31, 38), sub 45, flags 52 (by
  // prefecture), and region record 0's reference at 120.
  EXPECT_EQ(info.ulEventID, 0x261Fu);
  EXPECT_EQ(info.usSubID, 45);
  EXPECT_EQ(info.usFlags, 52);
  const std::vector<uint8_t> plain = servers::replyPlain(4, 1276);
  EXPECT_EQ(info.region[0].slRef, static_cast<int32_t>(le::get32(plain.data() + 120)));
  EXPECT_EQ(info.region[53].slBorder1, static_cast<int32_t>(le::get32(plain.data() + 120 + 20 * 53 + 8)));
}

}  // namespace
