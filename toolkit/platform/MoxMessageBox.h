// Message boxes through the platform, with the toolkit's numbers: buttons 1 = OK
// and Cancel, 2 = Yes and No, any other = OK; icon 2 information, 3 warning,
// 4 error, any other none. The result is 1 for OK or Yes and 2 otherwise.
#pragma once

class CMoxNativeWindow;

enum MoxMessageButtons { kMoxOk = 0, kMoxOkCancel = 1, kMoxYesNo = 2 };
enum MoxMessageIcon { kMoxNoIcon = 0, kMoxIconInformation = 2, kMoxIconWarning = 3, kMoxIconError = 4 };

int MoxShowMessage(const char* text, const char* caption, CMoxNativeWindow* owner, int buttons, int icon);
