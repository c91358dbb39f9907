/*
 * Maps the panel's actions to list numbers and leaves the module writes to the shared classpanel
 * functions. The gauge and the pride display each have an opening and a closing list on the same
 * branch and group, so starting one replaces the other. The setters don't show the panel; that
 * takes openGauge or openPride.
 */
#include "game/race_screens/VostClassNormal.h"

#include "game/race_screens/VostClassPanel.h"

cVostClassNormal::cVostClassNormal() {
  bVisible = false;
  bUpdating = false;
}

cVostClassNormal::~cVostClassNormal() = default;

void cVostClassNormal::openGauge() { classpanel::open(*this, 0); }

void cVostClassNormal::openPride() { classpanel::open(*this, 2); }

void cVostClassNormal::blinkGauge() { classpanel::swap(*this, 1); }

// The closing lists are 9 and 10 here, where cVostClassChangeMain uses 1 and 3.
void cVostClassNormal::closeGauge() { classpanel::swap(*this, 9); }

void cVostClassNormal::closePride() { classpanel::swap(*this, 10); }

// Takes a float, so fractions of a point reach the scale, unlike the whole points of
// cVostClassChangeMain.
void cVostClassNormal::setGauge(float points) { classpanel::setGauge(*this, points); }

void cVostClassNormal::setPride(long points) { classpanel::setPride(*this, points); }

void cVostClassNormal::setClass(long level) { classpanel::setClass(*this, level); }

void cVostClassNormal::setGaugeColor(long level) { classpanel::setGaugeColor(*this, level); }

void cVostClassNormal::setNowClass(long level) { classpanel::setNowClass(*this, level); }

void cVostClassNormal::setCenterClassUp(long level) { classpanel::setCenterClassUp(*this, level); }

void cVostClassNormal::setCenterClassDown(long level) { classpanel::setCenterClassDown(*this, level); }

void cVostClassNormal::setAvatar(_sSerial::_sTexture* texture) { classpanel::setAvatar(*this, texture); }

void cVostClassNormal::setDriverName(const char* sjis) { classpanel::setDriverName(*this, sjis); }

void cVostClassNormal::setTeamName(const char* sjis) { classpanel::setTeamName(*this, sjis); }

void cVostClassNormal::skip() { classpanel::skip(*this); }
