/*
 * Delivers events directly until dialogs are set and through RunGuarded from then on; an event
 * whose handler throws counts as unhandled, since handled stays false.
 */
#include "KalvetraApplication.h"

#include "AccessibleCombo.h"
#include "ExceptionDisplay.h"

KalvetraApplication::KalvetraApplication(int& argc, char** argv) : QApplication(argc, argv) {
    AccessibleCombo::Install();
}

bool KalvetraApplication::notify(QObject* receiver, QEvent* event) {
    if (!dialogs_) return QApplication::notify(receiver, event);
    bool handled = false;
    RunGuarded(*dialogs_, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
