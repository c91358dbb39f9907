// The camera resource class and its library.
#include "kit2d/VelostraCameraResource.h"

const char __rcsid_VelostraZuvo_Zuvo_VelostraCameraResource[] = "$Id: VelostraCameraResource.cpp $";

namespace velostra_zuvo {

const char* Libvelostra_zuvo::getLibraryName() const { return "velostra_zuvo"; }

int Libvelostra_zuvo::getVersion() const { return kVersion; }

// 1000 to 1002, as one unsigned comparison (a negative version wraps far above).
bool Libvelostra_zuvo::testVersion(int version) const { return static_cast<unsigned>(version) - 1000u <= 2u; }

Libvelostra_zuvo::~Libvelostra_zuvo() = default;

static Libvelostra_zuvoRegister __gLibvelostra_zuvoRegister;

VelostraCameraResource::~VelostraCameraResource() = default;

}  // namespace velostra_zuvo

KORMELIN_DEFINE_CLASS(velostra_zuvo, VelostraCameraResource, velostra_zuvo::Libvelostra_zuvo)
