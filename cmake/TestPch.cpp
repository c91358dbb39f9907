// The program of vantor_test_pch (cmake/Vantor.cmake), the target that compiles the test
// programs' precompiled header; it is never run.
int main() { return 0; }
