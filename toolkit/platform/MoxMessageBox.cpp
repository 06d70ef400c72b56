/*
 * Translates the toolkit's button and icon numbers into the platform's enums, shows the box
 * through the installed platform, and folds its answer into 1 or 2.
 */
#include "toolkit/platform/MoxMessageBox.h"

#include "toolkit/platform/MoxPlatform.h"

int MoxShowMessage(const char* text, const char* caption, CMoxNativeWindow* owner, int buttons, int icon)
{
    const auto shown = buttons == kMoxOkCancel ? CMoxPlatform::kOkCancel
                       : buttons == kMoxYesNo  ? CMoxPlatform::kYesNo
                                               : CMoxPlatform::kOk;
    const auto symbol = icon == kMoxIconInformation ? CMoxPlatform::kInformation
                        : icon == kMoxIconWarning   ? CMoxPlatform::kWarning
                        : icon == kMoxIconError     ? CMoxPlatform::kError
                                                    : CMoxPlatform::kNoIcon;
    const CMoxPlatform::MessageAnswer answer = MoxGetPlatform().ShowMessage(owner, text, caption, shown, symbol);
    // Cancel and No both become 2; for example, buttons 2 with a No answer returns 2, and a Yes
    // returns 1.
    return answer == CMoxPlatform::kAnswerOk || answer == CMoxPlatform::kAnswerYes ? 1 : 2;
}
