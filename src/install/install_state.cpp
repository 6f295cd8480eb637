/*
 * Defines the one install-run state that the phases and the worker share.
 */
#include "install/install_state.h"

InstallState g_install;
