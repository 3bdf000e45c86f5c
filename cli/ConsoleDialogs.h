/*
 * Lets code that expects dialogs run where nobody can be asked. Messages are printed and answered
 * at once, while the prompts for a file, a colour, a printer or a text return false and leave the
 * caller's argument as it was, so a caller must test the result first.
 */
#pragma once

#include "Dialogs.h"

// Messages of the core printed on stderr; questions take their first answer.
class ConsoleDialogs : public Dialogs {
public:
    MsgAnswer MessageBox(const QString& text, const QString& caption, MsgIcon icon,
                         MsgButtons buttons) override;
    MsgAnswer ShowList(const QString& heading, const QStringList& items, const QString& caption, MsgIcon icon,
                       MsgButtons buttons) override;
    void ShowException(const QString& text) override;
    // Returns without running the dialog, so nothing has been entered in it afterwards.
    void ShowModal(QDialog&) override {}
    bool SaveFileName(QString&, const QString&) override { return false; }
    bool OpenSettingsFile(QString&) override { return false; }
    bool OpenLogFile(QString&) override { return false; }
    bool SaveSettingsFile(QString&) override { return false; }
    bool SaveExportFile(QString&, const QString&) override { return false; }
    bool ChooseColor(QColor&) override { return false; }
    bool PrinterSetup(QPrinter&) override { return false; }
    bool AskText(const QString&, const QString&, QString&) override { return false; }
};
