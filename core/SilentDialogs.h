/*
 * Each request is answered at once with a fixed refusal or nothing at all, so the caller goes on
 * as if a user had declined; both message forms share one mapping from buttons to answer.
 */
#pragma once

#include "Dialogs.h"

// Shows nothing and cancels every question: for code that runs the link without a user.
class SilentDialogs : public Dialogs {
public:
    // YesNo gives No and OkCancel gives Cancel; whatever else is passed falls through to Ok, so a
    // set with another way to decline needs its own branch.
    MsgAnswer MessageBox(const QString&, const QString&, MsgIcon, MsgButtons buttons) override {
        return buttons == MsgButtons::YesNo      ? MsgAnswer::No
               : buttons == MsgButtons::OkCancel ? MsgAnswer::Cancel
                                                 : MsgAnswer::Ok;
    }
    MsgAnswer ShowList(const QString& heading, const QStringList&, const QString& caption, MsgIcon icon,
                       MsgButtons buttons) override {
        return MessageBox(heading, caption, icon, buttons);
    }
    void ShowException(const QString&) override {}
    void ShowModal(QDialog&) override {}
    // False leaves the caller's argument as it was passed in.
    bool SaveFileName(QString&, const QString&) override { return false; }
    bool OpenSettingsFile(QString&) override { return false; }
    bool OpenLogFile(QString&) override { return false; }
    bool SaveSettingsFile(QString&) override { return false; }
    bool SaveExportFile(QString&, const QString&) override { return false; }
    bool ChooseColor(QColor&) override { return false; }
    bool PrinterSetup(QPrinter&) override { return false; }
    bool AskText(const QString&, const QString&, QString&) override { return false; }
};
