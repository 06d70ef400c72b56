// The Explorer open and save dialogs (GetOpenFileNameW, GetSaveFileNameW). Their hook
// offers every file the dialog is about to list to the request's item filter
// (CDN_INCLUDEITEM), and the name a user chose or typed passes the filter too before
// the dialog closes (CDN_FILEOK): a refused one gets a message and the dialog stays.
#pragma once

#include "toolkit/platform/FileDialogTypes.h"

#include <windows.h>

namespace sorrel::toolkit::win32 {

FileDialogAnswer runFileDialog(HWND owner, const FileDialogRequest& request);

} // namespace sorrel::toolkit::win32
