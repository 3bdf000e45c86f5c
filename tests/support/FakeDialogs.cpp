#include "FakeDialogs.h"

#include <QDialog>

void FakeDialogs::ShowModal(QDialog& dialog) {
    ++modalShown;
    dialog.show();
    if (onModal) onModal(dialog);
    if (dialog.isVisible()) dialog.reject();
}
