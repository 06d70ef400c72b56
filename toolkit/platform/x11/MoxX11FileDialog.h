// Open and save dialogs through zenity, else kdialog, run as a child process
// while the UI thread goes on painting, else the toolkit's own dialog. The
// chosen path is offered to the request's item filter before it is accepted.
#pragma once

#include "toolkit/platform/MoxFileDialogTypes.h"

class CMoxX11Connection;
class CMoxX11Window;

// Failed (with the reason) when the program cannot run, or without a connection
// when neither program is installed.
MoxFileDialogAnswer MoxX11RunFileDialog(CMoxX11Connection* connection, CMoxX11Window* owner,
                                        const MoxFileDialogRequest& request);
