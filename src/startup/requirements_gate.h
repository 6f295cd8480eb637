// Whether the machine meets the package's demands: a minimum Windows release (or any NT-family
// system), administrator rights on NT-family systems, and minimum browser, DirectX and database engine
// releases. Compares the levels measured at start-up with the requirement keywords of the settings.
#pragma once

const int kRequirementsMet = 0;
const int kAdministratorMissing = 1;
const int kNtPlatformMissing = 2;
const int kWindowsTooOld = 3;
const int kBrowserTooOld = 4;
const int kDirectXTooOld = 5;
const int kAccessTooOld = 6;

// The first unmet demand, in the order of the codes above except that the Windows release is checked
// before administrator rights. For the four "too old" results g_missing_release holds the full name of
// the demanded release, as the user is told it.
int CheckRequirements();

extern char g_missing_release[48];
