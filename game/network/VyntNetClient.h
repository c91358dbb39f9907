// Vynt_Net_Client_Base: the client of one game server (player database, event server,
// screenshot server) that carries one request at a time. Each request is a new TCP connection:
// connect, the certification exchange that sets the AES session key, one command whose length
// its 16-bit type fixes, one reply of likewise fixed length, close. A plain mode without
// certification or cipher serves the in-store server box.
//
// The caller (a job on the job pool) holds the request mutex for the whole request, writes the
// command into the send buffer, calls Start_Command and then exe (or exe_local) every 5 ms while
// it returns kSTATUS_BUSY; runRequest does that loop.
#pragma once

#include <pthread.h>

#include <cstdint>

#include "game/network/Socket.h"
#include "game/network/VyntCrypt.h"

class cJobDesc;

// The type-to-size tables: the fixed length of a message of the type, head included; 0 for an
// unknown or negative type.
int16_t getCommandSize_DB(int16_t type);
int16_t getCommandSize_Event(int16_t type);
int16_t getCommandSize_SST(int16_t type);

class Vynt_Net_Client_Base {
public:
  static constexpr int32_t kBufferSize = 8196;
  static constexpr uint32_t kDefaultTimeLimitMs = 30000;
  static constexpr uint32_t kRetryPauseMs = 500;
  static constexpr int16_t kRetries = 2;

  enum KIND : int32_t {
    kKIND_DB = 0,
    kKIND_EVENT = 1,
    kKIND_SST = 2,
  };
  enum STATUS : int32_t {
    kSTATUS_DONE = 0,
    kSTATUS_TIMEOUT = 1,     // time limit, or no certification and no retry left
    kSTATUS_CONNECT = 2,     // the connection failed
    kSTATUS_NO_REPLY = 4,    // the reply was not received and no retry is left
    kSTATUS_BUSY = 5,        // call again
  };

  Vynt_Net_Client_Base();
  virtual ~Vynt_Net_Client_Base();
  Vynt_Net_Client_Base(const Vynt_Net_Client_Base&) = delete;
  Vynt_Net_Client_Base& operator=(const Vynt_Net_Client_Base&) = delete;

  // Begins a request: step 0, the start time now, two retries.
  void Start_Command();
  // One step of an encrypted request; a status code.
  virtual int32_t exe();
  // One step of a plain request.
  int32_t exe_local();
  // The 16-bit signed type at the start of a message.
  static int16_t get_com_type(const uint8_t* message);
  // The length of a message of the type for this client's kind; 0 when unknown.
  int16_t get_com_size(int16_t type) const;
  // Opens and connects the socket: step 2 and 0, or the socket closed and 2.
  int32_t Connect_sv();
  // Loads key set 2 of the key table.
  void get_RSA();

  // Closes the connection (a job that is stopped mid-request calls it).
  void closeSocket();
  // Steps 3 and 4 of the calling order: Start_Command, then exe (or exe_local) every 5 ms while
  // it is busy; a job asked to stop closes the socket and gives up (kSTATUS_TIMEOUT). The
  // caller holds the request mutex and has written the command.
  int32_t runRequest(cJobDesc* job, bool local = false);

  int32_t nKind;
  cTCPSocket sock;
  pthread_mutex_t mutex;
  uint32_t uTimeLimit;
  uint32_t uStep;
  uint32_t uStartTime;
  int16_t nRetry;
  int16_t nReceived;
  Vynt_Crypt crypt;
  Vynt_AES aes;
  uint8_t recvBuffer[kBufferSize];
  uint8_t sendBuffer[kBufferSize];
  int16_t nSendType;
  int16_t nSendSize;
  int16_t nRecvType;
  int16_t nRecvSize;

protected:
  // Time limit passed (elapsed unsigned time, so the clock's wrap does not matter).
  bool timedOut() const;
  // The retry rule: the code when no retry is left; else one retry, step 0, the pause, busy.
  int32_t retry(int32_t code);
  // Step 0/1 of both modes: connect, reset the receive count and the staging area.
  int32_t stepConnect();
  // Step 3: the command of the send buffer, encrypted with the given state's cipher output area.
  int32_t stepSendEncrypted(Vynt_Crypt& state);
  // The encrypted reply step with the given state's receive: done, busy or the retry rule.
  int32_t stepReceiveEncrypted(Vynt_Crypt& state);
  // Whether the reply in the receive buffer is complete (and its type and size noted).
  bool replyComplete();
};

// The application's game-server clients, made after the card interface and before the store
// monitors and kept until shutdown.
class Vynt_ScreenShot_Client;
extern Vynt_Net_Client_Base* pVynt_db_client;        // player database, encrypted
extern Vynt_Net_Client_Base* pVynt_db_local_client;  // the in-store server box, plain
extern Vynt_Net_Client_Base* pVynt_ev_client;        // event server
extern Vynt_ScreenShot_Client* pVynt_sst_client;     // screenshot server

// The module entry: reads the key table once, then makes the four clients with their kinds and
// time limits. Making them twice does nothing; destroy deletes them and clears the pointers.
void createGameServerClients();
void destroyGameServerClients();
