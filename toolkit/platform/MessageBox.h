// Message boxes through the platform, with the toolkit's numbers: buttons 1 = OK
// and Cancel, 2 = Yes and No, any other = OK; icon 2 information, 3 warning,
// 4 error, any other none. The result is 1 for OK or Yes and 2 otherwise.
#pragma once

namespace sorrel::toolkit {

class NativeWindow;

enum MessageButtons { kOk = 0, kOkCancel = 1, kYesNo = 2 };
enum MessageIcon { kNoIcon = 0, kIconInformation = 2, kIconWarning = 3, kIconError = 4 };

int showMessage(const char* text, const char* caption, NativeWindow* owner, int buttons, int icon);

} // namespace sorrel::toolkit
