// The one rule for failure shared by every platform operation: an operation
// that fails calls PlatformFailed with the platform's own nonzero error number
// instead of returning a result.
#pragma once

// Defined by the run driver as the error trap. Never returns.
[[noreturn]] void PlatformFailed(int errorCode);
