/*
 * Builds descriptions of every dialog template the program uses: the standard set of wizard pages,
 * the uninstall dialog and the wizard frame; a compact set of the same dialogs with smaller
 * geometry; and one question dialog. The three builders return fresh vectors. AllDialogs joins
 * them in that order, and DialogDescriptions builds the joined list once, on its first call, and
 * hands out the same list afterwards. Each set repeats one control layout per page, so both sets
 * draw their texts from the shared constants below. DialogTemplateFont returns the face name and
 * size that go with these templates.
 */
#include "ui/dialog_descriptions.h"

#include "ui/dialog_ids.h"

// Geometry of the two sets. Standard: page 331 x 185 under a two-line title, header line at y 34,
// the text column kept left of the wedge that the page paints along its right edge. Compact: page
// 266 x 117 under a one-line title, header line at y 20, no wedge. A page lies at the frame's origin
// and ends where the frame's footer begins; the frame's buttons sit in the footer.
//
// The texts are English placeholders that the package's page texts replace; both sets share them, so
// zlib stores each once.

namespace {

// Shown both in the frame's footer and in the uninstall dialog's footer, in both sets, in a static
// 54 wide that ends at x 61, where the footer's etched line starts.
const char* const kBranding = "Tolvane Installer";
const char* const kLanguageTitle = "Select language";
const char* const kLanguageIntro = "Choose the language in which Setup talks to you.";
const char* const kLanguageLabelText = "&Language:";
// Like several texts below, this one carries a %PRODUCT% marker, and kAvailableText carries
// %DISK%; the code here keeps the markers as written.
const char* const kWelcomeTitle = "Welcome to the %PRODUCT% setup";
const char* const kWelcomeIntro = "This program installs %PRODUCT% on your computer.";
const char* const kWelcomeAdviceText = "Close all other programs before you go on.";
const char* const kWelcomeCloseText = "To close them now, click Cancel; Setup can be run again later.";
const char* const kWelcomeNoticeText = "%PRODUCT% is protected by copyright law.";
const char* const kWelcomeNextText = "Click Next to continue, or Cancel to exit Setup.";
const char* const kLicenceTitle = "License agreement";
const char* const kLicenceIntro = "Read the license agreement below. Scroll down to see all of it.";
const char* const kLicenceQuestionText =
    "Do you accept every term of the agreement? If you choose No, Setup ends.";
const char* const kReadmeTitle = "Readme information";
const char* const kReadmeIntro = "Read the notes below before you go on.";
const char* const kDestinationTitle = "Destination folder";
const char* const kDestinationIntro =
    "Setup installs %PRODUCT% into the folder below. To choose another folder, click Browse.";
const char* const kDestinationGroupText = "Destination &folder";
const char* const kBrowseText = "&Browse...";
const char* const kRequiredText = "Required free space:";
const char* const kAvailableText = "Available free space on disc %DISK%:";
// The first text of both size statics on the destination page, in each set; the statics are
// right-aligned, so a longer size grows to the left from the same right edge.
const char* const kNoSpace = "0 Kb";
const char* const kShortcutsTitle = "Program group and shortcuts";
const char* const kShortcutsIntro = "Choose where Setup puts the shortcuts of %PRODUCT%.";
const char* const kGroupCheckText = "Create the program &group";
const char* const kDesktopCheckText = "Create shortcuts on the &Desktop";
const char* const kQuickLaunchCheckText = "Create shortcuts on the &Quick Launch panel";
const char* const kReadyTitle = "Ready to install";
const char* const kReadyIntro = "Setup has all it needs to install %PRODUCT%.";
const char* const kReadyHint = "Click Install to begin, or Back to change a choice.";
const char* const kInstallingTitle = "Installing";
const char* const kInstallingIntro = "Setup is installing %PRODUCT%. This can take a few minutes.";
const char* const kFinishTitle = "Setup complete";
const char* const kFinishIntro = "%PRODUCT% is installed on your computer.";
const char* const kFinishClick = "Click Finish to close Setup.";
const char* const kLaunchText = "&Start %PRODUCT% now";
const char* const kReadmeCheckText = "Show the &readme file";
const char* const kRestartText = "&Restart the computer now";
const char* const kErrorsText = "Some items could not be installed.";
const char* const kRestartNoteText = "%PRODUCT% can be used once the computer has restarted.";
const char* const kUninstallTitle = "Uninstall";
const char* const kUninstallIntro = "%PRODUCT% is being removed from your computer.";
const char* const kLeftoverIntro = "These folders still hold files. Tick what should be deleted.";
const char* const kSelectAllText = "Select &all";
const char* const kDeleteText = "&Delete";
// Back, Next and Cancel appear only on the wizard frame; the pages themselves have no buttons.
// kCancelText also labels the uninstall dialog's close button.
const char* const kBackText = "< &Back";
const char* const kNextText = "&Next >";
const char* const kCancelText = "Cancel";
const char* const kSetupCaption = "Setup";

// Each dialog is {template id, kind, width, height, caption, controls}, and each control is
// {class, id, x, y, width, height, text, optional flags}. Page templates have an empty caption
// because they sit inside the frame. In the standard set the text column runs from x 10 to 230,
// which leaves 101 of the 331 units for the wedge. The title runs from 10 to 260.
std::vector<DialogDescription> StandardSet() {
  // On the finish page, kReadmeCheck and kRestartCheck share y 102, and kLaunchCheck (y 116)
  // overlaps kRestartNote (y 118). All of them start hidden, so showing both controls of one pair
  // puts one over the other.
  return {
      {kLanguageTemplate, kPageDialog, 331, 185, "", {
          {kStaticLeft, kPageTitle, 10, 5, 250, 26, kLanguageTitle},
          {kEtchedLine, kHeaderLine, 0, 34, 331, 1, ""},
          {kStaticLeft, kPageText, 10, 44, 220, 24, kLanguageIntro},
          {kStaticLeft, kLanguageLabel, 10, 76, 220, 8, kLanguageLabelText},
          {kComboDropDownList, kLanguageCombo, 10, 87, 150, 100, "", kSorted},
      }},
      {kWelcomeTemplate, kPageDialog, 331, 185, "", {
          {kStaticLeft, kPageTitle, 10, 5, 250, 26, kWelcomeTitle},
          {kEtchedLine, kHeaderLine, 0, 34, 331, 1, ""},
          {kStaticLeft, kPageText, 10, 44, 220, 16, kWelcomeIntro},
          {kStaticLeft, kWelcomeAdvice, 10, 66, 220, 16, kWelcomeAdviceText},
          {kStaticLeft, kWelcomeCloseHint, 10, 88, 220, 16, kWelcomeCloseText},
          {kStaticLeft, kWelcomeNotice, 10, 110, 220, 16, kWelcomeNoticeText},
          {kStaticLeft, kWelcomeClickNext, 10, 164, 220, 16, kWelcomeNextText},
      }},
      {kLicenceTemplate, kPageDialog, 331, 185, "", {
          {kStaticLeft, kPageTitle, 10, 5, 250, 26, kLicenceTitle},
          {kEtchedLine, kHeaderLine, 0, 34, 331, 1, ""},
          {kStaticLeft, kPageText, 10, 42, 220, 16, kLicenceIntro},
          {kRichEdit, kDocumentView, 10, 60, 220, 88, ""},
          {kStaticLeft, kLicenceQuestion, 10, 151, 220, 24, kLicenceQuestionText},
      }},
      {kReadmeTemplate, kPageDialog, 331, 185, "", {
          {kStaticLeft, kPageTitle, 10, 5, 250, 26, kReadmeTitle},
          {kEtchedLine, kHeaderLine, 0, 34, 331, 1, ""},
          {kStaticLeft, kPageText, 10, 42, 220, 16, kReadmeIntro},
          {kRichEdit, kDocumentView, 10, 60, 220, 116, ""},
      }},
      {kDestinationTemplate, kPageDialog, 331, 185, "", {
          {kStaticLeft, kPageTitle, 10, 5, 250, 26, kDestinationTitle},
          {kEtchedLine, kHeaderLine, 0, 34, 331, 1, ""},
          {kStaticLeft, kPageText, 10, 44, 220, 24, kDestinationIntro},
          {kGroupBox, kDestinationGroup, 10, 80, 220, 34, kDestinationGroupText},
          {kEdit, kDestinationEdit, 18, 94, 150, 13, ""},
          {kPushButton, kBrowseButton, 172, 93, 50, 14, kBrowseText},
          {kStaticLeft, kRequiredLabel, 10, 126, 150, 8, kRequiredText},
          {kStaticRight, kRequiredSize, 160, 126, 70, 8, kNoSpace},
          {kStaticLeft, kAvailableLabel, 10, 138, 150, 8, kAvailableText},
          {kStaticRight, kAvailableSize, 160, 138, 70, 8, kNoSpace},
      }},
      {kShortcutsTemplate, kPageDialog, 331, 185, "", {
          {kStaticLeft, kPageTitle, 10, 5, 250, 26, kShortcutsTitle},
          {kEtchedLine, kHeaderLine, 0, 34, 331, 1, ""},
          {kStaticLeft, kPageText, 10, 42, 220, 24, kShortcutsIntro},
          {kCheckBox, kGroupCheck, 10, 68, 220, 10, kGroupCheckText, kDisabled},
          {kEdit, kGroupEdit, 22, 81, 208, 13, "", kDisabled},
          {kListBox, kGroupList, 22, 97, 208, 50, "", kDisabled | kSorted},
          {kCheckBox, kDesktopCheck, 10, 152, 220, 10, kDesktopCheckText, kDisabled},
          {kCheckBox, kQuickLaunchCheck, 10, 165, 220, 10, kQuickLaunchCheckText, kDisabled},
      }},
      {kReadyTemplate, kPageDialog, 331, 185, "", {
          {kStaticLeft, kPageTitle, 10, 5, 250, 26, kReadyTitle},
          {kEtchedLine, kHeaderLine, 0, 34, 331, 1, ""},
          {kStaticLeft, kPageText, 10, 44, 220, 24, kReadyIntro},
          {kStaticLeft, kPageHint, 10, 72, 220, 24, kReadyHint},
      }},
      {kInstallingTemplate, kPageDialog, 331, 185, "", {
          {kStaticLeft, kPageTitle, 10, 5, 250, 26, kInstallingTitle},
          {kEtchedLine, kHeaderLine, 0, 34, 331, 1, ""},
          {kStaticLeft, kPageText, 10, 44, 220, 24, kInstallingIntro},
          {kStaticLeft, kPageHint, 10, 70, 220, 16, ""},
          {kStaticLeft, kStatusLine, 10, 100, 220, 8, ""},
          {kStaticNoWrap, kCurrentItem, 10, 112, 220, 8, "", kNoPrefix},
          {kProgressBar, kProgress, 10, 126, 220, 10, ""},
      }},
      {kFinishTemplate, kPageDialog, 331, 185, "", {
          {kStaticLeft, kPageTitle, 10, 5, 250, 26, kFinishTitle},
          {kEtchedLine, kHeaderLine, 0, 34, 331, 1, ""},
          {kStaticLeft, kPageText, 10, 44, 220, 24, kFinishIntro},
          {kStaticLeft, kClickFinishText, 10, 72, 220, 24, kFinishClick},
          {kCheckBox, kReadmeCheck, 10, 102, 220, 10, kReadmeCheckText, kHidden},
          {kCheckBox, kLaunchCheck, 10, 116, 220, 10, kLaunchText, kHidden},
          {kCheckBox, kRestartCheck, 10, 102, 220, 10, kRestartText, kHidden},
          {kStaticLeft, kRestartNote, 10, 118, 220, 16, kRestartNoteText, kHidden},
          {kStaticLeft, kErrorsWarning, 10, 160, 220, 16, kErrorsText, kHidden},
      }},
      {kUninstallTemplate, kModalDialog, 329, 215, kUninstallTitle, {
          {kStaticLeft, kPageTitle, 10, 5, 250, 26, kUninstallTitle},
          {kEtchedLine, kHeaderLine, 0, 34, 329, 1, ""},
          {kStaticLeft, kPageText, 10, 42, 220, 16, kUninstallIntro},
          {kStaticLeft, kUninstallStatus, 10, 64, 220, 8, ""},
          {kStaticNoWrap, kUninstallItem, 10, 76, 220, 8, "", kNoPrefix},
          {kProgressBar, kProgress, 10, 90, 220, 10, ""},
          {kTreeView, kLeftoverTree, 10, 106, 309, 70, "", kHidden},
          {kStaticNoWrap, kUninstallBranding, 7, 181, 54, 8, kBranding, kNoPrefix},
          {kEtchedLine, kUninstallFooterLine, 61, 185, 268, 1, ""},
          {kPushButton, kSelectAllButton, 160, 194, 54, 14, kSelectAllText, kHidden},
          {kPushButton, kDeleteButton, 216, 194, 50, 14, kDeleteText, kHidden | kDisabled},
          {kDefaultButton, kCloseButton, 272, 194, 50, 14, kCancelText},
      }},
      {kWizardFrame, kFrameDialog, 329, 215, kSetupCaption, {
          {kPushButton, kBackButton, 166, 194, 50, 14, kBackText, kHidden},
          {kPushButton, kNextButton, 216, 194, 50, 14, kNextText},
          {kPushButton, kCancelButton, 272, 194, 50, 14, kCancelText},
          {kStaticNoWrap, kBrandingText, 7, 181, 54, 8, kBranding, kNoPrefix},
          {kEtchedLine, kFooterLineLeft, 0, 185, 7, 1, ""},
          {kEtchedLine, kFooterLine, 61, 185, 268, 1, ""},
      }},
  };
}

// The template ids here are the standard ids plus kCompactSet, while each control keeps its
// standard id. Most pages can therefore be handled by the same control ids in either set. On the
// shortcuts page the ids differ: the standard kGroupEdit plus kGroupList become a single
// kComboDropDown, kGroupCombo. Text runs from x 7 to 259, which leaves the same 7-unit margin on
// the right of the 266-wide page.
std::vector<DialogDescription> CompactSet() {
  // Picking a set is then only adding s to a standard template id or not.
  const uint16_t s = kCompactSet;
  // In the compact uninstall dialog, kLeftoverText sits exactly on kPageText (7, 26), and
  // kLeftoverTree (y 45 to 108) covers the status line, the item line and the progress bar (y 48
  // to 82). Showing the tree without hiding those controls stacks them. The standard uninstall
  // dialog places its tree at y 106, below the progress bar, which ends at y 100.
  return {
      {s + kLanguageTemplate, kPageDialog, 266, 117, "", {
          {kStaticLeft, kPageTitle, 7, 5, 252, 11, kLanguageTitle},
          {kEtchedLine, kHeaderLine, 0, 20, 266, 1, ""},
          {kStaticLeft, kPageText, 7, 27, 252, 16, kLanguageIntro},
          {kStaticLeft, kLanguageLabel, 7, 50, 252, 8, kLanguageLabelText},
          {kComboDropDownList, kLanguageCombo, 7, 61, 150, 100, "", kSorted},
      }},
      {s + kWelcomeTemplate, kPageDialog, 266, 117, "", {
          {kStaticLeft, kPageTitle, 7, 5, 252, 11, kWelcomeTitle},
          {kEtchedLine, kHeaderLine, 0, 20, 266, 1, ""},
          {kStaticLeft, kPageText, 7, 26, 252, 16, kWelcomeIntro},
          {kStaticLeft, kWelcomeAdvice, 7, 44, 252, 16, kWelcomeAdviceText},
          {kStaticLeft, kWelcomeCloseHint, 7, 62, 252, 16, kWelcomeCloseText},
          {kStaticLeft, kWelcomeNotice, 7, 80, 252, 16, kWelcomeNoticeText},
          {kStaticLeft, kWelcomeClickNext, 7, 98, 252, 16, kWelcomeNextText},
      }},
      {s + kLicenceTemplate, kPageDialog, 266, 117, "", {
          {kStaticLeft, kPageTitle, 7, 5, 252, 11, kLicenceTitle},
          {kEtchedLine, kHeaderLine, 0, 20, 266, 1, ""},
          {kStaticLeft, kPageText, 7, 25, 252, 8, kLicenceIntro},
          {kRichEdit, kDocumentView, 7, 36, 252, 48, ""},
          {kStaticLeft, kLicenceQuestion, 7, 87, 252, 24, kLicenceQuestionText},
      }},
      {s + kReadmeTemplate, kPageDialog, 266, 117, "", {
          {kStaticLeft, kPageTitle, 7, 5, 252, 11, kReadmeTitle},
          {kEtchedLine, kHeaderLine, 0, 20, 266, 1, ""},
          {kStaticLeft, kPageText, 7, 25, 252, 8, kReadmeIntro},
          {kRichEdit, kDocumentView, 7, 36, 252, 76, ""},
      }},
      {s + kDestinationTemplate, kPageDialog, 266, 117, "", {
          {kStaticLeft, kPageTitle, 7, 5, 252, 11, kDestinationTitle},
          {kEtchedLine, kHeaderLine, 0, 20, 266, 1, ""},
          {kStaticLeft, kPageText, 7, 25, 252, 16, kDestinationIntro},
          {kGroupBox, kDestinationGroup, 7, 46, 252, 32, kDestinationGroupText},
          {kEdit, kDestinationEdit, 14, 59, 184, 13, ""},
          {kPushButton, kBrowseButton, 202, 58, 50, 14, kBrowseText},
          {kStaticLeft, kRequiredLabel, 7, 86, 150, 8, kRequiredText},
          {kStaticRight, kRequiredSize, 160, 86, 99, 8, kNoSpace},
          {kStaticLeft, kAvailableLabel, 7, 98, 150, 8, kAvailableText},
          {kStaticRight, kAvailableSize, 160, 98, 99, 8, kNoSpace},
      }},
      {s + kShortcutsTemplate, kPageDialog, 266, 117, "", {
          {kStaticLeft, kPageTitle, 7, 5, 252, 11, kShortcutsTitle},
          {kEtchedLine, kHeaderLine, 0, 20, 266, 1, ""},
          {kStaticLeft, kPageText, 7, 25, 252, 24, kShortcutsIntro},
          {kCheckBox, kGroupCheck, 7, 51, 252, 10, kGroupCheckText, kDisabled},
          {kComboDropDown, kGroupCombo, 19, 63, 240, 80, "", kDisabled},
          {kCheckBox, kDesktopCheck, 7, 82, 252, 10, kDesktopCheckText, kDisabled},
          {kCheckBox, kQuickLaunchCheck, 7, 94, 252, 10, kQuickLaunchCheckText, kDisabled},
      }},
      {s + kReadyTemplate, kPageDialog, 266, 117, "", {
          {kStaticLeft, kPageTitle, 7, 5, 252, 11, kReadyTitle},
          {kEtchedLine, kHeaderLine, 0, 20, 266, 1, ""},
          {kStaticLeft, kPageText, 7, 27, 252, 16, kReadyIntro},
          {kStaticLeft, kPageHint, 7, 48, 252, 16, kReadyHint},
      }},
      {s + kInstallingTemplate, kPageDialog, 266, 117, "", {
          {kStaticLeft, kPageTitle, 7, 5, 252, 11, kInstallingTitle},
          {kEtchedLine, kHeaderLine, 0, 20, 266, 1, ""},
          {kStaticLeft, kPageText, 7, 27, 252, 16, kInstallingIntro},
          {kStaticLeft, kPageHint, 7, 48, 252, 8, ""},
          {kStaticLeft, kStatusLine, 7, 66, 252, 8, ""},
          {kStaticNoWrap, kCurrentItem, 7, 78, 252, 8, "", kNoPrefix},
          {kProgressBar, kProgress, 7, 92, 252, 10, ""},
      }},
      {s + kFinishTemplate, kPageDialog, 266, 117, "", {
          {kStaticLeft, kPageTitle, 7, 5, 252, 11, kFinishTitle},
          {kEtchedLine, kHeaderLine, 0, 20, 266, 1, ""},
          {kStaticLeft, kPageText, 7, 27, 252, 16, kFinishIntro},
          {kStaticLeft, kClickFinishText, 7, 46, 252, 16, kFinishClick},
          {kCheckBox, kReadmeCheck, 7, 66, 252, 10, kReadmeCheckText, kHidden},
          {kCheckBox, kLaunchCheck, 7, 79, 252, 10, kLaunchText, kHidden},
          {kCheckBox, kRestartCheck, 7, 66, 252, 10, kRestartText, kHidden},
          {kStaticLeft, kRestartNote, 7, 80, 252, 16, kRestartNoteText, kHidden},
          {kStaticLeft, kErrorsWarning, 7, 100, 252, 8, kErrorsText, kHidden},
      }},
      {s + kUninstallTemplate, kModalDialog, 264, 140, kUninstallTitle, {
          {kStaticLeft, kPageTitle, 7, 5, 250, 11, kUninstallTitle},
          {kEtchedLine, kHeaderLine, 0, 20, 264, 1, ""},
          {kStaticLeft, kPageText, 7, 26, 250, 16, kUninstallIntro},
          {kStaticLeft, kLeftoverText, 7, 26, 250, 16, kLeftoverIntro, kHidden},
          {kStaticLeft, kUninstallStatus, 7, 48, 250, 8, ""},
          {kStaticNoWrap, kUninstallItem, 7, 60, 250, 8, "", kNoPrefix},
          {kProgressBar, kProgress, 7, 72, 250, 10, ""},
          {kTreeView, kLeftoverTree, 7, 45, 250, 63, "", kHidden},
          {kStaticNoWrap, kUninstallBranding, 7, 113, 54, 8, kBranding, kNoPrefix},
          {kEtchedLine, kUninstallFooterLine, 61, 117, 203, 1, ""},
          {kPushButton, kSelectAllButton, 95, 122, 54, 14, kSelectAllText, kHidden},
          {kPushButton, kDeleteButton, 152, 122, 50, 14, kDeleteText, kHidden | kDisabled},
          {kDefaultButton, kCloseButton, 207, 122, 50, 14, kCancelText},
      }},
      {s + kWizardFrame, kFrameDialog, 264, 140, kSetupCaption, {
          {kPushButton, kBackButton, 102, 122, 50, 14, kBackText, kHidden},
          {kPushButton, kNextButton, 152, 122, 50, 14, kNextText},
          {kPushButton, kCancelButton, 207, 122, 50, 14, kCancelText},
          {kStaticNoWrap, kBrandingText, 7, 113, 54, 8, kBranding, kNoPrefix},
          {kEtchedLine, kFooterLineLeft, 0, 117, 7, 1, ""},
          {kEtchedLine, kFooterLine, 61, 117, 204, 1, ""},
      }},
  };
}

// Its caption and question come with each use; the icon static receives the system's question icon.
DialogDescription QuestionDialog() {
  // Yes runs from 67 to 122, Yes To All from 126 to 181 and No from 184 to 239. That leaves 67
  // units on the left and 68 on the right of the 307-wide box. Yes is the default button, so Enter
  // answers Yes. The text starts at x 48, right of the 20-wide icon at x 14.
  return {kQuestionDialog, kModalDialog, 307, 110, "Question", {
      {kDefaultButton, kYesButton, 67, 89, 55, 14, "&Yes"},
      {kPushButton, kYesToAllButton, 126, 89, 55, 14, "Yes To &All"},
      {kPushButton, kNoButton, 184, 89, 55, 14, "&No"},
      {kStaticLeft, kQuestionText, 48, 8, 245, 73, "", kNoPrefix},
      {kIcon, kQuestionIcon, 14, 8, 20, 20, ""},
  }};
}

// The resulting order is every standard dialog, then every compact dialog, then the question
// dialog. Each template is found by its id, so the order does not change which dialog an id names.
std::vector<DialogDescription> AllDialogs() {
  std::vector<DialogDescription> all = StandardSet();
  // The range-for keeps the vector returned by CompactSet alive for the whole loop, and each
  // description is copied into all.
  for (DialogDescription& dialog : CompactSet()) all.push_back(dialog);
  all.push_back(QuestionDialog());
  return all;
}

}  // namespace

// A single font for every template description built here: size 8, face MS Sans Serif.
DialogFont DialogTemplateFont() { return {8, "MS Sans Serif"}; }

// The reference stays valid until the program ends; callers must not keep copies of element
// pointers past a change of the vector, and nothing here changes it.
const std::vector<DialogDescription>& DialogDescriptions() {
  // A function-local static is built on the first call only. Since C++11 that construction runs
  // once even when two threads make the first call together; later calls skip it and return the
  // same vector.
  static const std::vector<DialogDescription> dialogs = AllDialogs();
  return dialogs;
}
