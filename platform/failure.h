// The one rule for failure shared by every platform operation: an operation
// that fails calls PlatformFailed with the platform's own error number instead
// of returning a result.
#pragma once

// Defined by the run driver as the error trap. Never returns, except while the
// error trap itself is writing: then the failure is ignored and the failed
// operation returns as if it had done nothing.
void PlatformFailed(int errorCode);
