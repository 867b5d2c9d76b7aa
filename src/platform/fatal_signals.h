#pragma once

// Makes a crash leave a line on stderr: a fault, an abort or a termination signal writes the
// signal's name and the stack of calls, then takes its course as before (the handler that was
// there, a core file, the exit status of the signal). A write to a closed pipe fails with EPIPE
// instead of ending the program without a word. Installed once, first thing in the program.
void reportFatalSignals();
