// The normal run: is CHKDSK due today?
#pragma once

#include "platform/files.h"
#include "settings/settings_bytes.h"

// Runs CHKDSK when it is due or forced, records the day, and reports the days
// left when it ends without a check. Returns to the driver's common exit.
void NormalRun(FileHandle settingsFile, const FileContents& contents, bool override,
               bool colourEnabled);
