/*
 * Stands in for modal and colour dialogs without an event loop of its own, rejecting windows still
 * visible afterwards.
 */
#include "FakeDialogs.h"

#include <QDialog>

void FakeDialogs::ShowModal(QDialog& dialog) {
    ++modalShown;
    dialog.show();
    if (onModal) onModal(dialog);
    if (dialog.isVisible()) dialog.reject();
}

bool FakeDialogs::ChooseColor(QColor& color) {
    ++colorDialogs;
    if (colors.isEmpty()) return false;
    color = colors.takeFirst();
    return true;
}
