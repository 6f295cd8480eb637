// The end of every run.
#pragma once

// Frees everything the run made: lists, texts, handles, libraries and, last, the private heap. Safe
// after any failed start-up step.
void ReleaseSetupState();
