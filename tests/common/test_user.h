#pragma once

namespace testenv {

// The user the set-up makes for the tests that need permissions to stop them (scripts/setup).
inline constexpr const char *kTestUser = "pramo-test";

// Permissions do not stop root. Run as root, this runs the calling GoogleTest case again in a
// child process as kTestUser and fails the case when that run fails or can't be made; it returns
// true, and the caller returns at once. Run as anyone else it returns false: the case goes on.
bool rerunAsTestUser();

} // namespace testenv
