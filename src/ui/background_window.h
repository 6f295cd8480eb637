// The full-screen window behind the wizard: the gradient, the package's text lines and bitmaps.
#pragma once

#include <windows.h>

// Registers the window class, creates the window and shows it maximized; null when the system refuses.
HWND CreateBackgroundWindow();

// The package's text lines and bitmaps on a width x height area, as the window paints them over its
// gradient.
void PaintBackground(HDC dc, int width, int height);

// Copies the whole bitmap to (x, y), through a palette of its own colours on a palette device.
void DrawImage(HDC dc, HBITMAP bitmap, int x, int y);
