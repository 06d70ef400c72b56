// Open and save dialogs through zenity, else kdialog, run as a child process
// while the UI thread goes on painting, else the toolkit's own dialog. The
// chosen path is offered to the request's item filter before it is accepted.
#pragma once

#include "toolkit/platform/FileDialogTypes.h"


// Failed (with the reason) when the program cannot run, or without a connection
// when neither program is installed.

namespace sorrel::toolkit::x11 {

class Connection;
class NativeWindow;

FileDialogAnswer x11RunFileDialog(Connection* connection, NativeWindow* owner,
                                        const FileDialogRequest& request);

} // namespace sorrel::toolkit::x11
