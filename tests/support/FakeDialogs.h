#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "Dialogs.h"

// Records every dialog the code under test opens and answers from a prepared list.
class FakeDialogs : public Dialogs {
public:
    struct Message {
        QString text;
        QString caption;
        MsgIcon icon;
        MsgButtons buttons;
    };

    QList<Message> messages;
    QList<QString> exceptions;
    QList<MsgAnswer> answers;  // taken in order; Ok when empty

    MsgAnswer MessageBox(const QString& text, const QString& caption, MsgIcon icon,
                         MsgButtons buttons) override {
        messages.append({text, caption, icon, buttons});
        return answers.isEmpty() ? MsgAnswer::Ok : answers.takeFirst();
    }

    // The long lists shown, each with its heading and items; answered from answers as well.
    struct List {
        QString heading;
        QStringList items;
        QString caption;
        MsgIcon icon;
        MsgButtons buttons;
    };
    QList<List> lists;
    MsgAnswer ShowList(const QString& heading, const QStringList& items, const QString& caption, MsgIcon icon,
                       MsgButtons buttons) override {
        lists.append({heading, items, caption, icon, buttons});
        return answers.isEmpty() ? MsgAnswer::Ok : answers.takeFirst();
    }

    // Runs while the exception display stands open: the display is modal, and timers go on.
    std::function<void()> whileExceptionShown;
    void ShowException(const QString& text) override {
        exceptions.append(text);
        if (whileExceptionShown) whileExceptionShown();
    }

    // Stands in for the modal loop: the window is shown, onModal runs while it is open (the
    // test acts there as the user would), then the window is closed.
    std::function<void(QDialog&)> onModal;
    int modalShown = 0;
    void ShowModal(QDialog& dialog) override;

    // Prepared answers of the common dialogs, taken in order; an empty list cancels.
    QList<QString> saveNames;
    QList<QString> saveDialogOpenedWith;  // the name each save dialog opened with
    QList<QColor> colors;
    int colorDialogs = 0;
    QList<bool> printerAnswers;
    int printerDialogs = 0;
    std::function<void(QPrinter&)> onPrinter;  // the user's choices in a confirmed set-up

    // Prepared answers of the text entry, taken in order; an empty list cancels.
    QList<QString> texts;
    QList<QString> textLabels;             // the label of each text entry asked
    std::function<void()> whileTextAsked;  // runs while the entry stands open
    bool AskText(const QString& label, const QString&, QString& text) override {
        textLabels.append(label);
        if (whileTextAsked) whileTextAsked();
        if (texts.isEmpty()) return false;
        text = texts.takeFirst();
        return true;
    }

    QList<QString> saveDialogCaptions;
    bool SaveFileName(QString& fileName, const QString& caption) override {
        saveDialogOpenedWith.append(fileName);
        saveDialogCaptions.append(caption);
        if (saveNames.isEmpty()) return false;
        fileName = saveNames.takeFirst();
        return true;
    }
    // The export dialogs: names to answer with, taken in order (an empty list cancels), and the
    // filter each offered.
    QList<QString> exportNames;
    QList<QString> exportFilters;
    bool SaveExportFile(QString& fileName, const QString& filter) override {
        exportFilters.append(filter);
        if (exportNames.isEmpty()) return false;
        fileName = exportNames.takeFirst();
        return true;
    }
    // The settings file dialogs: names to answer with, taken in order; an empty list cancels.
    QList<QString> openSettingsNames;
    QList<QString> saveSettingsNames;
    int settingsDialogs = 0;
    bool OpenSettingsFile(QString& fileName) override { return Answer(openSettingsNames, fileName); }
    // The log's open dialog: names to answer with, taken in order; an empty list cancels.
    QList<QString> openLogNames;
    int logDialogs = 0;
    bool OpenLogFile(QString& fileName) override {
        ++logDialogs;
        if (openLogNames.isEmpty()) return false;
        fileName = openLogNames.takeFirst();
        return true;
    }
    bool SaveSettingsFile(QString& fileName) override { return Answer(saveSettingsNames, fileName); }
    bool ChooseColor(QColor& color) override;
    bool PrinterSetup(QPrinter& printer) override {
        ++printerDialogs;
        const bool confirmed = !printerAnswers.isEmpty() && printerAnswers.takeFirst();
        if (confirmed && onPrinter) onPrinter(printer);
        return confirmed;
    }

private:
    bool Answer(QList<QString>& names, QString& fileName) {
        ++settingsDialogs;
        if (names.isEmpty()) return false;
        fileName = names.takeFirst();
        return true;
    }
};
