// The file conditions of the package's components, tested when the installation starts.
#pragma once

// Deselects every component with a condition line that does not hold. Only "File,m,path|path..."
// lines count: one holds when some path exists and m is not 0, or is missing and m is 0. Variables in
// a line are expanded first; the column list is overwritten.
void EvaluateComponentConditions();
