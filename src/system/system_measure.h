#pragma once

// Measures the browser, the database engine, administrator membership and the operating-system level
// into the setup state, and DirectX only when asked: probing it loads a dozen libraries, which only a
// package that demands a DirectX release should pay for.
void MeasureSystem(bool directx);
