#pragma once

#include <QApplication>

class Dialogs;

// The application object: an exception that escapes an event handler goes to the exception
// display, and the program goes on.
class KalvetraApplication : public QApplication {
public:
    KalvetraApplication(int& argc, char** argv);

    void SetDialogs(Dialogs* dialogs) { dialogs_ = dialogs; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    Dialogs* dialogs_ = nullptr;
};
