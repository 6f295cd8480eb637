// The drawing objects of the wizard (g_wizard.graphics) and the wedge that the frame and the pages draw
// with them.
#pragma once

#include <stdint.h>
#include <windows.h>

// Palette layout: the system's reserved entries stay black, then the background gradient, the wedge
// colour and the button face.
const int kGradientSteps = 200;
const int kGradientEntry = 20;
const int kWedgeEntry = kGradientEntry + kGradientSteps;
const int kPaletteEntries = kWedgeEntry + 2;

// The colour a colour word stands for: the system window or button-face colour, or the COLORREF in its
// low 24 bits.
COLORREF ResolveColourWord(uint32_t colour_word);

// Measures the screen and makes the palette, the fonts, the brushes and the wedge's brush and pen. Run
// once, before the first window of the wizard.
void CreateWizardGraphics();
// The three colour brushes again, after the system colours changed.
void RecreateWizardBrushes();
void ReleaseWizardGraphics();

// Fills the polygon of four corners in the wedge colour, with the palette realized.
void DrawWedge(HDC dc, const POINT* corners);
