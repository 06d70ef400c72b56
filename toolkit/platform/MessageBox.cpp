/*
 * Translates the toolkit's button and icon numbers to the platform's, and the platform's answer
 * back.
 */
#include "toolkit/platform/MessageBox.h"

#include "toolkit/platform/Platform.h"

namespace sorrel::toolkit {

int showMessage(const char* text, const char* caption, NativeWindow* owner, int buttons, int icon)
{
    // An unknown button number falls back to OK alone, and an unknown icon to none.
    const auto shown = buttons == kOkCancel ? Platform::kOkCancel
                       : buttons == kYesNo  ? Platform::kYesNo
                                               : Platform::kOk;
    const auto symbol = icon == kIconInformation ? Platform::kInformation
                        : icon == kIconWarning   ? Platform::kWarning
                        : icon == kIconError     ? Platform::kError
                                                    : Platform::kNoIcon;
    const Platform::MessageAnswer answer = getPlatform().showMessage(owner, text, caption, shown, symbol);
    // Any other answer, such as Cancel or No, gives 2.
    return answer == Platform::kAnswerOk || answer == Platform::kAnswerYes ? 1 : 2;
}

} // namespace sorrel::toolkit
