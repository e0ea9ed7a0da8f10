// The frame of every run: start-up, dispatch, common exit and error trap.
#pragma once

// The program's entry, called by the platform's start-up code.
[[noreturn]] void RunTavrin();
