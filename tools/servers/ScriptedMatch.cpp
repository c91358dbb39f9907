/*
 * Plays the server and peer roles a cabinet meets in an online match, following a script and a few
 * settings instead of real match logic. The TCP side sends the block, reads the answer, then runs
 * its steps in order, logging each command under a mutex so that a test thread can wait for one.
 * The UDP side and the peer answer datagrams from their endpoints' callbacks and keep counters and
 * last-seen ids in atomics. Their replies go to the address and port given to start(), not to the
 * datagram's sender.
 */
#include "tools/servers/ScriptedMatch.h"

#include <arpa/inet.h>
#include <poll.h>
#include <unistd.h>
#include <sys/socket.h>

#include <chrono>

#include "game/network/UDPClient.h"
#include "game/network/UDPWatcher.h"
#include "game/util/LittleEndian.h"
#include "tools/servers/MatchServer.h"

namespace servers {

// The length must be at least 4, since the type and length words are written into the buffer
// without a check.
std::vector<uint8_t> message(int16_t type, int length) {
  std::vector<uint8_t> m(static_cast<size_t>(length), 0);
  le::put16(m.data(), static_cast<uint16_t>(type));
  le::put16(m.data() + 2, static_cast<uint32_t>(length));
  return m;
}

void ScriptedMatchServer::setSteps(std::vector<MatchStep> steps) {
  std::lock_guard<std::mutex> lock(mutex_);
  steps_ = std::move(steps);
}

std::vector<Command> ScriptedMatchServer::commands() {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

// Looks through all commands recorded so far, over all connections, so one that came before the
// call satisfies it at once.
bool ScriptedMatchServer::waitForCommand(int16_t type, int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    for (const Command& c : commands_)
      if (static_cast<int16_t>(le::get16(c.plain.data())) == type) return true;
    return false;
  });
}

bool ScriptedMatchServer::readCommand(int fd, const std::vector<uint8_t>& key, int16_t* type) {
  Command c;
  if (!readMatchCommand(fd, key, 15000, &c.plain, &c.wireBytes)) return false;
  *type = static_cast<int16_t>(le::get16(c.plain.data()));
  // The lock is taken only after the read, so waiting for the cabinet does not block commands() or
  // waitForCommand().
  std::lock_guard<std::mutex> lock(mutex_);
  commands_.push_back(std::move(c));
  changed_.notify_all();
  return true;
}

void ScriptedMatchServer::serve(int fd, const servers::ConnectionScript& script, servers::ConnectionRecord* record) {
  if (script.closeAt == servers::ConnectionScript::kBeforeBlock) return;
  if (!sendBlock(fd, script, record, 72)) return;
  uint8_t answer[48];
  if (!readExactly(fd, answer, sizeof answer)) return;
  record->answerPlain = servers::aesEcb(record->key, answer, sizeof answer, false);
  std::vector<MatchStep> steps;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Plays from a copy, so the mutex is free during waits and sends, and setSteps() affects only
    // connections that reach this point later.
    steps = steps_;
  }
  for (const MatchStep& step : steps) {
    if (step.awaitCommand >= 0) {
      int16_t type = -1;
      // Commands of other types are recorded and passed over: a step awaiting type 5 that gets 3
      // and then 5 logs both and goes on after the 5.
      while (type != step.awaitCommand)
        if (!readCommand(fd, record->key, &type)) return;
    }
    if (step.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(step.delayMs));
    if (step.raw) {
      std::vector<uint8_t> segment;
      for (const std::vector<uint8_t>& m : step.messages) segment.insert(segment.end(), m.begin(), m.end());
      if (!segment.empty() && !sendAll(fd, segment.data(), segment.size())) return;
    } else if (!sendMatchMessages(fd, record->key, step.messages)) {
      return;
    }
    // A scripted close leaves the record's completed flag unset, as a failed read or send does.
    if (step.close) return;
  }
  int16_t type = -1;
  // After the last step, commands are still recorded until a read fails; only then does the
  // connection count as completed.
  while (readCommand(fd, record->key, &type)) {
  }
  record->completed = true;
}

bool MatchUdpServer::start(const char* address, uint16_t sendPort, uint16_t recvPort, const char* cabinet,
                               uint16_t cabinetPort) {
  // The reply address is set before the endpoints start, because a datagram may be handled as soon
  // as one is open.
  cabinet_ = cabinet;
  cabinetPort_ = cabinetPort;
  return send_.start(address, sendPort, [this](const std::vector<uint8_t>& d, const sockaddr_in&) { handle(d, false); }) &&
         recv_.start(address, recvPort, [this](const std::vector<uint8_t>& d, const sockaddr_in&) { handle(d, true); });
}

void MatchUdpServer::stop() {
  send_.stop();
  recv_.stop();
}

void MatchUdpServer::handle(const std::vector<uint8_t>& d, bool receivePort) {
  if (d.size() < 16) return;
  const uint16_t tag = le::get16(d.data());
  if (tag == cUDPClient::kTAG_KEEPALIVE) ++keepAlives;
  if (tag == cUDPClient::kTAG_PING) ++firstPackets;
  // Keep-alives and first packets have been counted above and get no reply; only a registration of
  // the exact size goes further.
  if (tag != sUDPRegistration::kTag || d.size() != static_cast<size_t>(sUDPRegistration::kSize)) return;
  sUDPRegistration r;
  r.read(d.data());
  if (receivePort) {
    ++punchRequests;
    lastPunchId = r.ulIdA;
  } else {
    lastRegistrationId = r.ulIdA;
    if (r.usKind == sUDPRegistration::kKIND_SEND) {
      ++kind1;
      sendSeen_ = true;
    } else if (r.usKind == sUDPRegistration::kKIND_RECV) {
      ++kind2;
      recvSeen_ = true;
    }
  }
  // With answer off, the counters and seen flags above still change; only the reply is held back.
  if (!answer) return;
  // Loaded once, so the test and the value used agree. With no fixed flags, a kind 1 alone gives 1
  // and both kinds give 3; the seen flags are never cleared here, so later replies on either port
  // keep them.
  const int fixed = answerFlags.load();
  r.usFlags = static_cast<uint16_t>(fixed >= 0 ? fixed : (sendSeen_ ? 1 : 0) | (recvSeen_ ? 2 : 0));
  std::vector<uint8_t> reply(sUDPRegistration::kSize);
  r.write(reply.data());
  (receivePort ? recv_ : send_).sendTo(reply, cabinet_.c_str(), cabinetPort_);
}

bool PeerCabinet::start(const char* address, uint16_t port, const char* cabinet, uint16_t cabinetPort) {
  cabinet_ = cabinet;
  cabinetPort_ = cabinetPort;
  return socket_.start(address, port, [this](const std::vector<uint8_t>& d, const sockaddr_in&) { handle(d); });
}

void PeerCabinet::stop() { socket_.stop(); }

void PeerCabinet::handle(const std::vector<uint8_t>& d) {
  if (d.size() < 16) return;
  const uint16_t tag = le::get16(d.data());
  if (tag == sUDPTracePacket::kTag && d.size() == sUDPTracePacket::kSize) {
    sUDPTracePacket request;
    request.read(d.data());
    // Only requests are answered and counted; a trace that is itself an answer is dropped, so
    // answers do not set off further answers.
    if (!request.isRequest()) return;
    ++traces;
    if (!answerTraces) return;
    sUDPTracePacket answer = request;
    answer.ulAnswerStamp = request.ulStamp;
    answer.ulAnswerTime = request.ulOriginTime;
    // The two ids change places, because the answer is written from the peer's side; the request's
    // stamp and time go back in the answer fields.
    answer.ulIdA = request.ulIdB;
    answer.ulIdB = request.ulIdA;
    std::vector<uint8_t> out(sUDPTracePacket::kSize);
    answer.write(out.data());
    socket_.sendTo(out, cabinet_.c_str(), cabinetPort_);
    return;
  }
  if (tag == 0x5047 && d.size() == 32) {
    // The count rises even with answerPings off, so a ping that comes then can use up the special
    // first reply.
    const int n = ++pings;
    pingIdA = le::get32(d.data() + 8);
    pingIdB = le::get32(d.data() + 12);
    if (!answerPings) return;
    std::vector<uint8_t> reply = d;
    // The subtraction is unsigned and wraps. With a lead of 1234, a send time of 10000 gives the
    // stamp 8766, and 1000 gives 4294967062.
    const uint32_t sent = le::get32(d.data() + 16);
    // With holdFirstMs at 0 the first ping is answered like the later ones, with lead and no
    // delay.
    if (n == 1 && holdFirstMs > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(holdFirstMs.load()));
      le::put32(reply.data() + 4, sent - firstLead);
    } else {
      le::put32(reply.data() + 4, sent - lead);
    }
    socket_.sendTo(reply, cabinet_.c_str(), cabinetPort_);
  }
}

}  // namespace servers
