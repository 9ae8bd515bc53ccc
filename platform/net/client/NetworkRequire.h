#pragma once

// The network client's misuse check: false, with a logged line naming the refused operation
// and how to fix the call, when `condition` does not hold.
bool NetworkRequire(bool condition, const char* operation, const char* fix);
