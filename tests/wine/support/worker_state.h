// The setup state in the shape the install worker runs in, made before a test and taken down after it,
// in three layers: each test sets up the one its code under test reads.
#pragma once
#include <string>
#include <utility>
#include <vector>

// The temporary folder (TempFolder()), the product names "Tool Deluxe" and "Tool", and an empty install
// log: what the log files are made from.
void SetUpLogState();
// Closes and deletes the rollback log, when one was made, and empties what SetUpLogState filled.
void TearDownLogState();

// The log state, the column list and a set continue event, so that the worker never waits. False when
// the column list could not be made.
bool SetUpWorkerState();
void TearDownWorkerState();

// What the install phases run in: the worker state, the error texts of the current language (index and
// text), the caption their questions carry, no errors so far, and a fresh rollback log.
void SetUpPhaseState(const char* caption, const std::vector<std::pair<int, const char*>>& error_texts);
void TearDownPhaseState();

// What reached the rollback log after its four header lines; closes the log first, so that all of it
// is on disk.
std::string ReadRollbackLogBody();
