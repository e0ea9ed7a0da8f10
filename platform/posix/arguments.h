// The command line as main received it, kept for CommandTail.
#pragma once

void KeepArguments(int count, char** arguments);
