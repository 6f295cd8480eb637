// What the wizard keeps while it runs: the page sequence, the windows, the user's pending choices and
// the drawing objects that the frame, the pages and the background window share. Windows and drawing
// objects are kept as void* so that the header needs no Windows headers.
#pragma once

#include <stdint.h>

// The drawing objects, made once before the first window (CreateWizardGraphics) and given back at the
// end of the run (ReleaseWizardGraphics).
struct WizardGraphics {
  int32_t dpi;           // logical pixels per inch of the screen, vertically; 96 until measured
  int32_t wedge_top;     // width of the wedge at the top of the page, pixels
  int32_t wedge_bottom;  // width at the bottom of the frame
  void* palette;         // black, the gradient, the wedge colour, the button face
  void* body_font;
  void* title_font;
  void* body_brush;
  void* header_brush;
  void* footer_brush;
  void* wedge_brush;
  void* wedge_pen;
};

struct WizardState {
  int32_t last_page;  // the page the wizard ended on; -1 when it was cancelled or failed

  WizardGraphics graphics;
  void* owner;              // the background window, or the desktop window
  void* background_window;  // null when the package has none
  void* frame;              // the wizard frame while it exists

  // The frame's navigation.
  int32_t current_page;   // -1 before the first page
  int32_t previous_page;  // the page Back returns to; -1 for none
  void* page_window;
  int32_t footer_height;  // pixels from the top of the footer line to the bottom of the frame's client area
  void* link_cursor;

  // The open page.
  int32_t open_page;     // index of the page that initialised last
  int32_t header_height; // bottom of the page's header line, page client pixels
  int32_t language_selection;  // position of the current language in the language list; -1 at start
  void* destination_edit;
  void* group_text;  // where the program group's name is typed
  void* group_list;  // the list of existing groups (the same control as group_text in the compact set)
};

extern WizardState g_wizard;

// The state a wizard starts from: no page yet, no language selected, no wizard left.
void ResetWizardState();
