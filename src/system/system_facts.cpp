#include "system/system_facts.h"

// The one shared instance, zero-filled until start-up fills it.
SystemFacts g_system;
