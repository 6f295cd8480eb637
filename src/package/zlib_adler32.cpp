// The stub's zlib takes its Adler-32 from here instead of from zlib's adler32.c.
#include <zlib.h>

#include "package/adler32.h"

uLong ZEXPORT adler32(uLong adler, const Bytef* buf, uInt len) {
  return UpdateAdler32((uint32_t)adler, buf, len);
}
