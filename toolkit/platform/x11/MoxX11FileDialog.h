// Open and save dialogs through zenity, else kdialog, run as a child process
// while the UI thread goes on painting. The chosen path is offered to the
// request's item filter before it is accepted.
#pragma once

#include "platform/MoxFileDialogTypes.h"

class CMoxX11Connection;

// Failed (with the reason) when neither program is installed or it cannot run.
MoxFileDialogAnswer MoxX11RunFileDialog(CMoxX11Connection* connection, const MoxFileDialogRequest& request);
