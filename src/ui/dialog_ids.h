// Template ids and control ids of the program's dialogs. Only the user interface uses them; the
// package's page texts reach a page through these ids (entry i of a page goes to control 1000 + i).
#pragma once

#include <stdint.h>

// Templates of the standard set; the compact set is the same template id plus kCompactSet.
const uint16_t kCompactSet = 20;
const uint16_t kLanguageTemplate = 129;
const uint16_t kWelcomeTemplate = 130;
const uint16_t kLicenceTemplate = 131;
const uint16_t kReadmeTemplate = 132;
const uint16_t kDestinationTemplate = 135;
const uint16_t kShortcutsTemplate = 137;
const uint16_t kReadyTemplate = 138;
const uint16_t kInstallingTemplate = 139;
const uint16_t kFinishTemplate = 140;
const uint16_t kUninstallTemplate = 141;
const uint16_t kWizardFrame = 142;
const uint16_t kQuestionDialog = 200;

// A static that nothing addresses.
const uint16_t kNoControlId = 0xFFFF;

// The wizard frame.
const uint16_t kBrandingText = 1001;
const uint16_t kFooterLineLeft = 1002;
const uint16_t kFooterLine = 1003;  // its top is the top of the footer
const uint16_t kBackButton = 1010;
const uint16_t kNextButton = 1011;
const uint16_t kCancelButton = 1012;

// Every page.
const uint16_t kPageTitle = 1001;
const uint16_t kPageText = 1002;
const uint16_t kHeaderLine = 1027;  // its bottom ends the header band

// Language page.
const uint16_t kLanguageLabel = 1003;
const uint16_t kLanguageCombo = 1021;

// Welcome page: its texts after the first.
const uint16_t kWelcomeAdvice = 1003;
const uint16_t kWelcomeCloseHint = 1004;
const uint16_t kWelcomeNotice = 1005;
const uint16_t kWelcomeClickNext = 1006;

// Licence and readme pages.
const uint16_t kLicenceQuestion = 1003;
const uint16_t kDocumentView = 1017;

// Destination page.
const uint16_t kDestinationGroup = 1003;
const uint16_t kRequiredLabel = 1005;
const uint16_t kAvailableLabel = 1006;
const uint16_t kRequiredSize = 1007;
const uint16_t kAvailableSize = 1008;
const uint16_t kBrowseButton = 1013;
const uint16_t kDestinationEdit = 1018;

// Shortcuts page.
const uint16_t kGroupCheck = 1003;
const uint16_t kDesktopCheck = 1004;
const uint16_t kQuickLaunchCheck = 1005;
const uint16_t kGroupEdit = 1018;   // standard set
const uint16_t kGroupList = 1019;   // standard set
const uint16_t kGroupCombo = 1021;  // compact set: edit field and list in one

// Ready and installing pages.
const uint16_t kPageHint = 1003;
const uint16_t kStatusLine = 1004;
const uint16_t kCurrentItem = 1005;
const uint16_t kProgress = 1023;

// Finish page.
const uint16_t kClickFinishText = 1003;
const uint16_t kLaunchCheck = 1004;
const uint16_t kReadmeCheck = 1005;
const uint16_t kRestartCheck = 1006;
const uint16_t kErrorsWarning = 1007;
const uint16_t kRestartNote = 1008;

// Uninstall page: a top-level box of its own, with its own footer and buttons.
const uint16_t kUninstallStatus = 1003;
const uint16_t kUninstallItem = 1004;
const uint16_t kUninstallBranding = 1005;
const uint16_t kUninstallFooterLine = 1006;
const uint16_t kLeftoverText = 1007;  // compact set only
const uint16_t kSelectAllButton = 1010;
const uint16_t kDeleteButton = 1011;
const uint16_t kCloseButton = 1012;  // reads Cancel, then Finish
const uint16_t kLeftoverTree = 1026;

// Question dialog: Yes, Yes To All, No.
const uint16_t kYesButton = 1;
const uint16_t kNoButton = 2;
const uint16_t kYesToAllButton = 1011;
const uint16_t kQuestionText = 1001;
const uint16_t kQuestionIcon = 1002;
