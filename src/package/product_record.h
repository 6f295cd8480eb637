// The product record: names, flags, look and the programs to open after the installation.
#pragma once

#include "package/settings_records.h"

void LoadProductRecord(const RecordFields& fields);
