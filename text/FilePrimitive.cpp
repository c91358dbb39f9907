// The embedded-file field kind, compiled once here for the whole program.
#include "text/FilePrimitive.h"

template class kormelin::PrimitiveField<dastel::FilePrimitive>;
template class kormelin::PrimitiveFieldClass<dastel::FilePrimitive>;
