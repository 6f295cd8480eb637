#pragma once

// Start-up step 0: measures the browser, DirectX, database engine, administrator membership and the
// operating-system level, in this order, into the setup state.
void MeasureSystem();
