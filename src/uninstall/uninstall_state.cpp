/*
 * Defines the single uninstall state shared by the uninstall code.
 */
#include "uninstall/uninstall_state.h"

UninstallState g_uninstall;
