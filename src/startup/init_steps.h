#pragma once

// Performs one start-up step (0 to 7). False means the step failed and has shown its message.
bool InitStep(int step);
