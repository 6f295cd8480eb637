// The decorations of the full-screen background window.
#pragma once

struct BackgroundBitmap {
  void* bitmap;             // null when the package's BMP could not be made into one
  const void* info_header;  // inside the settings buffer
  const char* placement;    // "horizontal anchor,vertical anchor,x,y", inside the settings buffer
};

void ReleaseBackgroundBitmaps();
