#include "OneAtATime.h"

#include <QEventLoop>
#include <utility>

void OneAtATime::Tell(QDialog* box) {
    QObject::connect(box, &QDialog::finished, box, &QObject::deleteLater);
    if (Open()) {
        waiting_.emplace_back(box);
        return;
    }
    Stand(box);
    box->exec();
}

int OneAtATime::Ask(QDialog& dialog) {
    if (!Open()) {
        Stand(&dialog);
        return dialog.exec();
    }
    // Shown by Next() in its turn, wherever the event loop is then: a wait further down the stack
    // never holds it up.
    waiting_.emplace_back(&dialog);
    int result = QDialog::Rejected;
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, [&](int r) {
        result = r;
        loop.quit();
    });
    loop.exec(QEventLoop::DialogExec);
    return result;
}

std::deque<QPointer<QDialog>> OneAtATime::TakeWaiting() { return std::exchange(waiting_, {}); }

void OneAtATime::Stand(QDialog* dialog) {
    standing_ = dialog;
    QObject::connect(
        dialog, &QDialog::finished, dialog,
        [this, dialog] {
            if (standing_ == dialog) standing_ = nullptr;
            Next();
        },
        Qt::SingleShotConnection);
    // One taken away unanswered lets the next come all the same.
    QObject::connect(dialog, &QObject::destroyed, [this](QObject* gone) {
        if (standing_.data() == gone) standing_ = nullptr;
        Next();
    });
}

void OneAtATime::Next() {
    while (!standing_ && !waiting_.empty()) {
        QPointer<QDialog> next = waiting_.front();
        waiting_.pop_front();
        if (!next) continue;
        Stand(next);
        next->setWindowModality(Qt::ApplicationModal);
        next->show();
    }
}
