#pragma once

#include <QString>

class QDialog;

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

    // The application's exception display: caption "Kalvetra", stop icon, full-stop rule.
    virtual void ShowException(const QString& text) = 0;

    // Shows one of the program's own windows modally and returns when it closes.
    virtual void ShowModal(QDialog& dialog) = 0;
};
