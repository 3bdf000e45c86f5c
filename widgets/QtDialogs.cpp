#include "QtDialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>

#include "ExceptionDisplay.h"

namespace {
QMessageBox::Icon ToQt(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::None:
            return QMessageBox::NoIcon;
        case MsgIcon::Error:
            return QMessageBox::Critical;
        case MsgIcon::Warning:
            return QMessageBox::Warning;
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}
}  // namespace

MsgAnswer QtDialogs::MessageBox(const QString& text, const QString& caption, MsgIcon icon,
                                MsgButtons buttons) {
    if (closed_) {
        std::fprintf(stderr, "kalvetra: %s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
        return buttons == MsgButtons::Ok      ? MsgAnswer::Ok
               : buttons == MsgButtons::YesNo ? MsgAnswer::No
                                              : MsgAnswer::Cancel;
    }
    // A box that only tells waits for the one standing open; its caller goes on meanwhile.
    if (buttons == MsgButtons::Ok) {
        messages_.Tell(new QMessageBox(ToQt(icon), caption, text, QMessageBox::Ok));
        return MsgAnswer::Ok;
    }
    // A question waits its turn as well: its caller needs the answer, so the event loop runs.
    QMessageBox box(ToQt(icon), caption, text);
    switch (buttons) {
        case MsgButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MsgButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.button(QMessageBox::Cancel)->setText(tr("Storno"));
            break;
        case MsgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.button(QMessageBox::Yes)->setText(tr("&Ano"));
            box.button(QMessageBox::No)->setText(tr("&Ne"));
            break;
    }
    messages_.Ask(box);
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Ok:
            return MsgAnswer::Ok;
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        default:
            return MsgAnswer::Cancel;
    }
}

void QtDialogs::ShowException(const QString& text) {
    if (closed_) {
        std::fprintf(stderr, "kalvetra: %s\n", qUtf8Printable(ExceptionMessage(text)));
        return;
    }
    messages_.Tell(new QMessageBox(QMessageBox::Critical, QStringLiteral("Kalvetra"), ExceptionMessage(text),
                                   QMessageBox::Ok));
}

void QtDialogs::Close() {
    closed_ = true;
    // What was still to be said is said where it can be.
    for (const QPointer<QDialog>& waiting : messages_.TakeWaiting()) {
        if (const auto* box = qobject_cast<const QMessageBox*>(waiting.data()))
            std::fprintf(stderr, "kalvetra: %s: %s\n", qUtf8Printable(box->windowTitle()),
                         qUtf8Printable(box->text()));
        delete waiting.data();
    }
}

void QtDialogs::ShowModal(QDialog& dialog) { dialog.exec(); }

bool QtDialogs::SaveFileName(QString& fileName) {
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(tr("Textový soubor [*.txt] (*.txt)"));
    dialog.setDefaultSuffix(QStringLiteral("TXT"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    if (messages_.Ask(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    fileName = dialog.selectedFiles().constFirst();
    return true;
}

bool QtDialogs::SaveExportFile(QString& fileName, const QString& filter) {
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    // The extension of the filter's first pattern, "(*.png)" giving "png".
    const QRegularExpressionMatch pattern =
        QRegularExpression(QStringLiteral("\\(\\*\\.(\\w+)")).match(filter);
    if (pattern.hasMatch()) dialog.setDefaultSuffix(pattern.captured(1));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    if (messages_.Ask(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    fileName = dialog.selectedFiles().constFirst();
    return true;
}

namespace {
bool SettingsFileDialog(OneAtATime& messages, QString& fileName, QFileDialog::AcceptMode mode) {
    QFileDialog dialog;
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QCoreApplication::translate(
        "QtDialogs", "Nastavení regulátoru [*.txt] (*.txt);;Všechny soubory (*)"));
    if (mode == QFileDialog::AcceptSave) dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    if (messages.Ask(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    fileName = dialog.selectedFiles().constFirst();
    return true;
}
}  // namespace

bool QtDialogs::OpenSettingsFile(QString& fileName) {
    return SettingsFileDialog(messages_, fileName, QFileDialog::AcceptOpen);
}

bool QtDialogs::SaveSettingsFile(QString& fileName) {
    return SettingsFileDialog(messages_, fileName, QFileDialog::AcceptSave);
}

bool QtDialogs::ChooseColor(QColor& color) {
    QColorDialog dialog(lastColor_);
    if (messages_.Ask(dialog) != QDialog::Accepted) return false;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid()) return false;
    lastColor_ = chosen;
    color = chosen;
    return true;
}

bool QtDialogs::PrinterSetup(QPrinter& printer) {
    QPrintDialog dialog(&printer);
    return messages_.Ask(dialog) == QDialog::Accepted;
}

bool QtDialogs::AskText(const QString& label, const QString& caption, QString& text) {
    QInputDialog dialog;
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(tr("Storno"));
    // Room for a long device path without scrolling.
    dialog.resize(std::max(dialog.sizeHint().width(), 480), dialog.sizeHint().height());
    if (messages_.Ask(dialog) != QDialog::Accepted) return false;
    text = dialog.textValue();
    return true;
}
