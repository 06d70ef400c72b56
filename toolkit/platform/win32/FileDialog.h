// The Explorer open and save dialogs (GetOpenFileNameW, GetSaveFileNameW). Their hook
// offers every file the dialog is about to list to the request's item filter
// (CDN_INCLUDEITEM), and the chosen file passes the filter once more before it is
// accepted, as on the other platforms.
#pragma once

#include "toolkit/platform/FileDialogTypes.h"

#include <windows.h>

namespace sorrel::toolkit::win32 {

FileDialogAnswer runFileDialog(HWND owner, const FileDialogRequest& request);

} // namespace sorrel::toolkit::win32
