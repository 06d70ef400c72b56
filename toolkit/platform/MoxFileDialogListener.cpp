/*
 * Default handling of a closed dialog: detach its listener, then delete it.
 */
#include "toolkit/platform/MoxFileDialogListener.h"

#include "toolkit/platform/MoxFileDialog.h"

void CMoxFileDialogListener::OnDialogDone(CMoxFileDialog* dialog, std::intptr_t)
{
    if (dialog == nullptr)
        return;
    dialog->Detach();
    delete dialog;
}
