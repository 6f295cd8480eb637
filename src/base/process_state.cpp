/*
 * Defines the single process-wide state record, zero-filled at start-up.
 */
#include "base/process_state.h"

ProcessState g_process;
