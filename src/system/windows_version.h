#pragma once

// Windows 95 itself (4.0 on the Windows 9x kernel), which lacks the access-check functions.
bool IsWindows95();
