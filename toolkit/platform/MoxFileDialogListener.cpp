#include "platform/MoxFileDialogListener.h"

#include "platform/MoxFileDialog.h"

void CMoxFileDialogListener::OnDialogDone(CMoxFileDialog* dialog, std::intptr_t)
{
    if (dialog == nullptr)
        return;
    dialog->Detach();
    delete dialog;
}
