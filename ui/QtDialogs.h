#pragma once

#include "Dialogs.h"

// The dialog seam on Qt's own message boxes and dialogs.
class QtDialogs : public Dialogs {
public:
    MsgAnswer MessageBox(const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons) override;
    void ShowException(const QString& text) override;
    void ShowModal(QDialog& dialog) override;
};
