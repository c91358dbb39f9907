// The network code's debug switch for key material. Private exponents, session keys and the
// other secrets of the game-server and match connections never reach an output unless this is
// on: the debug prints of VLONG and AES::printKEY print nothing while it is off.
//
// Off by default. The environment variable VANTOR_NETWORK_PRINT_KEYS set to "1" turns it on
// for a debugging session; setKeyPrintAllowed overrides that (tests switch it both ways).
#pragma once

namespace network {

bool isKeyPrintAllowed();
void setKeyPrintAllowed(bool allowed);

}  // namespace network
