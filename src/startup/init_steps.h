#pragma once

// The start-up steps that RunSetup takes.
enum InitStepId {
  kProcessStep = 0,        // the heap, the libraries, the events and lists, the folder macros
  kLanguageNamesStep = 2,  // the English names of the languages
  kModulePathStep = 3,
  kModuleFolderStep = 4,
  kTempFolderStep = 5,
  kOwnFileStep = 6,        // the program file, opened for reading
  kCommandLineStep = 7,
};

// Performs one start-up step. False means the step failed and has shown its message.
bool InitStep(InitStepId step);
