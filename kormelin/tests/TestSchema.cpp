// The units of the test schema: the records are made here, during static initialisation, in
// this order (the chain's classes deliberately not parent first).
#include "kormelin/tests/TestSchema.h"

namespace TestSchema {
static kormelin::LibraryRegister<LibTest> __gLibTestRegister;
}

KORMELIN_DEFINE_CLASS(TestSchema, cChainC, TestSchema::LibTest)
KORMELIN_DEFINE_CLASS(TestSchema, cItem, TestSchema::LibTest)
KORMELIN_DEFINE_CLASS(TestSchema, cChainA, TestSchema::LibTest)
KORMELIN_DEFINE_CLASS(TestSchema, cHolder, TestSchema::LibTest)
KORMELIN_DEFINE_ABSTRACT_CLASS(TestSchema, cShape, TestSchema::LibTest)
KORMELIN_DEFINE_CLASS(TestSchema, cAllKinds, TestSchema::LibTest)
KORMELIN_DEFINE_CLASS(TestSchema, cChainB, TestSchema::LibTest)
KORMELIN_DEFINE_CLASS(TestSchema, cLabelA, TestSchema::LibTest)
KORMELIN_DEFINE_CLASS(TestSchema, cLabelB, TestSchema::LibTest)
KORMELIN_DEFINE_CLASS(TestSchema, cNode, TestSchema::LibTest)
