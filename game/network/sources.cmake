# game/network: the game-server clients: the big integer VLONG, the RSA key set RSA512 and the
# AES block cipher, the certification with its key table and the session cipher, the transport
# and the photo upload, with the network code's replaceable clocks and sleep and its debug
# switch for printing key material; the servers' alive check, MD5 and the network error texts;
# the socket layer, the network settings, the online-service wrapper with its local watches
# and the small HTTP GET, and the event server client and online values behind the event jobs'
# seams; the peer-to-peer UDP client with its watchers; the live-cast race description; the
# in-store match service and its client, the status datagram and the two store monitors; the
# network status monitor and the settings-file download; the online match protocol.
list(APPEND GAME_SOURCES
  network/AES.cpp
  network/ConfigDownload.cpp
  network/EventServerClient.cpp
  network/HostStatus.cpp
  network/HttpHelper.cpp
  network/NetStatHost.cpp
  network/NetStatMonitor.cpp
  network/NetworkClock.cpp
  network/AppModule_network.cpp
  network/NetworkDebug.cpp
  network/NetworkSettings.cpp
  network/OnlineSeam.cpp
  network/OstravWrapper.cpp
  network/OstravWrapper_watch.cpp
  network/RouterHops.cpp
  network/RSA512.cpp
  network/Socket.cpp
  network/StoreMatchClient.cpp
  network/StoreMatchServer.cpp
  network/StoreMonitor.cpp
  network/StoreMonitorHost.cpp
  network/StorePairLinkMonitor.cpp
  network/StoreServerMonitor.cpp
  network/LiveRaceInfo.cpp
  network/MatchInterface.cpp
  network/MatchInterfaceStoreNet.cpp
  network/MatchInterfaceOstrav.cpp
  network/StoreAbortPacket.cpp
  network/MD5.cpp
  network/NetworkError.cpp
  network/SVAliveChecker.cpp
  network/UDPClient.cpp
  network/UDPWatcher.cpp
  network/VLONG.cpp
  network/VyntCrypt.cpp
  network/VyntKeyTable.cpp
  network/VyntNetClient.cpp
  network/VyntScreenShot.cpp
  network/VyntMatch.cpp
)
