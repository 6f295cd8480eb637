#include "system_measure.h"

// Placeholder until detection arrives: every level stays 0.
void MeasureSystem() {}
