#pragma once

#include <QColor>
#include <QCoreApplication>

#include "Dialogs.h"
#include "OneAtATime.h"

// The dialog seam on Qt's own message boxes and dialogs.
class QtDialogs : public Dialogs {
    Q_DECLARE_TR_FUNCTIONS(QtDialogs)

public:
    MsgAnswer MessageBox(const QString& text, const QString& caption, MsgIcon icon,
                         MsgButtons buttons) override;
    MsgAnswer ShowList(const QString& heading, const QStringList& items, const QString& caption, MsgIcon icon,
                       MsgButtons buttons) override;
    void ShowException(const QString& text) override;
    void ShowModal(QDialog& dialog) override;
    bool SaveFileName(QString& fileName, const QString& caption) override;
    bool OpenSettingsFile(QString& fileName) override;
    bool OpenLogFile(QString& fileName) override;
    bool SaveSettingsFile(QString& fileName) override;
    bool SaveExportFile(QString& fileName, const QString& filter) override;
    bool ChooseColor(QColor& color) override;
    bool PrinterSetup(QPrinter& printer) override;
    bool AskText(const QString& label, const QString& caption, QString& text) override;

    // The program is ending: messages, those still waiting among them, go to stderr and questions
    // are answered no, since no window is left to show them.
    void Close();

private:
    OneAtATime messages_;          // every box and dialog, one after another
    QColor lastColor_{Qt::black};  // the colour dialog opens on its own last choice
    bool closed_ = false;
};
