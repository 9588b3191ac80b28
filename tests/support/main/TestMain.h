#pragma once
// How every test program ends: its tests run as GoogleTest runs them; a program whose every test
// skipped (the shared server's tests without a server) exits 77, which ctest reports as "Skipped"
// (SKIP_RETURN_CODE), not as passed.

namespace testsupport {

inline constexpr int kAllSkipped = 77;

// InitGoogleTest done: runs the tests and gives the program's exit status.
int runAllTests();

} // namespace testsupport
