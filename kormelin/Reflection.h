// Everything a serialisable class needs in its header and unit: the registration pattern
// (KORMELIN_CLASS, KORMELIN_DEFINE_CLASS), the member fields (KORMELIN_FIELDS) and the shape
// of a schema library (SchemaLibrary<L>).
#pragma once

#include "kormelin/ClassObjectOf.h"
#include "kormelin/Image.h"
#include "kormelin/MemberField.h"
#include "kormelin/SchemaLibrary.h"
#include "kormelin/String.h"
#include "kormelin/Types.h"
