// The bytes a registry record writes, built from the text of its data column by value type.
#pragma once

#include <stdint.h>

// The value type a record names (empty or 0 meaning a string), or 0 when the record writes nothing.
uint32_t ReadRegistryType(const char* column);

// New heap buffer with the data for a type ReadRegistryType gave, its byte count in *size; null when
// the heap is exhausted. Binary text is hexadecimal digit pairs up to the first other character; a
// multi-string separates its strings with "|".
uint8_t* BuildRegistryData(uint32_t type, const char* text, uint32_t* size);
