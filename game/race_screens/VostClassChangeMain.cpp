/*
 * Drives one panel effect by passing each call on to the shared classpanel functions with this
 * panel's own list numbers. The constructor leaves it hidden and not updating, and openGauge or
 * openPride turns both on while starting a list. The closing calls only swap the list, so the
 * panel stays drawn and can play its way out.
 */
#include "game/race_screens/VostClassChangeMain.h"

#include "game/race_screens/VostClassPanel.h"

cVostClassChangeMain::cVostClassChangeMain() {
  bVisible = false;
  bUpdating = false;
}

cVostClassChangeMain::~cVostClassChangeMain() = default;

void cVostClassChangeMain::openGauge() { classpanel::open(*this, 0); }

// List 1 closes the gauge here, while in cVostClassNormal the same number is the blink, so list
// numbers don't carry over between the two panels.
void cVostClassChangeMain::closeGauge() { classpanel::swap(*this, 1); }

void cVostClassChangeMain::openPride() { classpanel::open(*this, 2); }

void cVostClassChangeMain::closePride() { classpanel::swap(*this, 3); }

void cVostClassChangeMain::closeAll() { classpanel::swap(*this, 9); }

// The points become a float for the scale; whole numbers convert exactly up to 16,777,216.
void cVostClassChangeMain::setGauge(long points) { classpanel::setGauge(*this, static_cast<float>(points)); }

void cVostClassChangeMain::setPride(long points) { classpanel::setPride(*this, points); }

void cVostClassChangeMain::setClass(long level) { classpanel::setClass(*this, level); }

void cVostClassChangeMain::setGaugeColor(long level) { classpanel::setGaugeColor(*this, level); }

void cVostClassChangeMain::setNowClass(long level) { classpanel::setNowClass(*this, level); }

void cVostClassChangeMain::setCenterClassUp(long level) { classpanel::setCenterClassUp(*this, level); }

void cVostClassChangeMain::setCenterClassDown(long level) { classpanel::setCenterClassDown(*this, level); }

void cVostClassChangeMain::setAvatar(_sSerial::_sTexture* texture) { classpanel::setAvatar(*this, texture); }

void cVostClassChangeMain::setDriverName(const char* sjis) { classpanel::setDriverName(*this, sjis); }

void cVostClassChangeMain::setTeamName(const char* sjis) { classpanel::setTeamName(*this, sjis); }

void cVostClassChangeMain::skip() { classpanel::skip(*this); }
