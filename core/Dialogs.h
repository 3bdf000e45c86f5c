#pragma once

#include <QString>
#include <QStringList>

class QColor;
class QDialog;
class QPrinter;
class QWidget;

// Every message box and common dialog of the program goes through this interface, so that
// protocol code never touches widgets and tests answer dialogs without a modal loop.
enum class MsgIcon { None, Error, Warning, Information, Question };
enum class MsgButtons { Ok, OkCancel, YesNo };
enum class MsgAnswer { Ok, Cancel, Yes, No };

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // An application message box with no owner window.
    virtual MsgAnswer MessageBox(const QString& text, const QString& caption, MsgIcon icon,
                                 MsgButtons buttons = MsgButtons::Ok) = 0;

    // A list of any length in a box that fits the screen: the heading over the items, which
    // scroll when there are more than the screen holds, the count in the title ("Porovnat s
    // regulátorem (85)"); buttons and answers as a message box's.
    virtual MsgAnswer ShowList(const QString& heading, const QStringList& items, const QString& caption,
                               MsgIcon icon, MsgButtons buttons = MsgButtons::Ok) = 0;

    // The application's exception display: caption "Kalvetra", stop icon, full-stop rule.
    virtual void ShowException(const QString& text) = 0;

    // Shows one of the program's own windows modally and returns when it closes.
    virtual void ShowModal(QDialog& dialog) = 0;

    // The log's save dialog, titled caption: opens with fileName filled in, offers "Textový soubor
    // [*.txt]", appends ".TXT" to a name typed without extension and asks before overwriting.
    // False when cancelled, fileName then unchanged.
    virtual bool SaveFileName(QString& fileName, const QString& caption) = 0;

    // The open dialog of a measurement log, for the trend: offers "Záznam měření [*.txt]" and all
    // files. False when cancelled, fileName then unchanged.
    virtual bool OpenLogFile(QString& fileName) = 0;

    // The regulator settings file dialogs: they offer "Nastavení regulátoru [*.txt]" and all
    // files; the save dialog appends ".txt" to a name typed without extension and asks before
    // overwriting. False when cancelled, fileName then unchanged.
    virtual bool OpenSettingsFile(QString& fileName) = 0;
    virtual bool SaveSettingsFile(QString& fileName) = 0;

    // The colour dialog, opening on its own last choice. False when cancelled.
    virtual bool ChooseColor(QColor& color) = 0;

    // The printer set-up dialog for printer. False when cancelled.
    virtual bool PrinterSetup(QPrinter& printer) = 0;

    // The save dialog of an export: offers filter (e.g. "Obrázek PNG [*.png] (*.png)"), appends
    // its extension to a name typed without one and asks before overwriting. False when
    // cancelled, fileName then unchanged.
    virtual bool SaveExportFile(QString& fileName, const QString& filter) = 0;

    // One line of text asked of the user, the entry opening with text. False when cancelled,
    // text then unchanged.
    virtual bool AskText(const QString& label, const QString& caption, QString& text) = 0;
};
