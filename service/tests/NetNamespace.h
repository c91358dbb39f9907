// A private network namespace for the tests of one process: the client refuses loopback
// addresses, so its peers live on 10.0.0.1 (router), 10.0.0.2 (authentication host) and
// 10.0.0.3 (billing host), all on the namespace's own lo. Nothing in it reaches the host's
// network. Tests skip with the reason when namespaces cannot be made here.
#pragma once

#include <string>

namespace servicetest {

// Enters a fresh namespace for the calling thread (and the threads it starts afterwards) and
// sets it up; false with the reason when that is not possible.
bool enterPrivateNetwork(std::string* reason);

}  // namespace servicetest

namespace servicetest {

// Adds a veth pair inside the current namespace (a's carrier follows b) and gives a the
// address; false with the reason when the kernel refuses.
bool addVethPair(const char* a, const char* b, const char* addressOfA, std::string* reason);
// Gives the namespace's lo one more address (label such as "lo:4", a /24 mask so that the
// network's broadcast address reaches lo too).
bool addLoopbackAddress(const char* label, const char* address);
// Sets an interface up or down.
bool setLinkUp(const char* name, bool up);
// Waits (at most timeoutMs) until the kernel reports the interface running or not. A carrier
// change reaches the interface's flags a moment after the change itself, so a test that
// needs the new state waits for it before it starts the code that reads the flags.
bool waitForRunning(const char* name, bool running, int timeoutMs = 5000);

}  // namespace servicetest
