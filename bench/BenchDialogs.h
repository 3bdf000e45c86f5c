/*
 * Answers the Dialogs interface at once with fixed replies, so that the calling code never waits
 * for a person. Message boxes get the refusing button where the set has one, and the choosers
 * return false with their reference arguments untouched. Only the log's file name can be accepted.
 */
#pragma once

#include <QString>
#include <utility>

#include "Dialogs.h"

// Says nothing and cancels every question; a log, when given a name, starts in that file of the
// run's folder.
class BenchDialogs : public Dialogs {
public:
    BenchDialogs() = default;
    explicit BenchDialogs(QString name) : name_(std::move(name)) {}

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
    // An empty name, as the default constructor leaves it, counts as cancelled. Otherwise the
    // given name replaces the caller's suggestion on every call, which lets MeasurementLog::New go
    // on and write its heading.
    bool SaveFileName(QString& fileName, const QString&) override {
        if (name_.isEmpty()) return false;
        fileName = name_;
        return true;
    }
    bool OpenSettingsFile(QString&) override { return false; }
    bool OpenLogFile(QString&) override { return false; }
    bool SaveSettingsFile(QString&) override { return false; }
    bool SaveExportFile(QString&, const QString&) override { return false; }
    bool ChooseColor(QColor&) override { return false; }
    bool PrinterSetup(QPrinter&) override { return false; }
    bool AskText(const QString&, const QString&, QString&) override { return false; }

private:
    QString name_;
};
