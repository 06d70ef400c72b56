/*
 * By default a finished dialog drops its listener and is then deleted; a null dialog is ignored.
 */
#include "toolkit/platform/FileDialogListener.h"

#include "toolkit/platform/FileDialog.h"

namespace sorrel::toolkit {

void FileDialogListener::onDialogDone(FileDialog* dialog, std::intptr_t)
{
    if (dialog == nullptr)
        return;
    dialog->detach();
    delete dialog;
}

} // namespace sorrel::toolkit
