/*
 * Turns the program's messages and questions into Qt dialogs and their results back into plain
 * answers. An Ok box or list is handed to messages_.Tell(), which sees to its deletion, while a
 * question belongs to its caller's scope and Ask() blocks there until it is answered. A text too
 * tall for the screen goes from MessageBox() to ShowList(). Once Close() has set closed_, both
 * write to stderr and give a refusing answer to questions. The file, colour and text dialogs
 * change the caller's variable only on acceptance.
 */
#include "QtDialogs.h"

#include <QApplication>
#include <QBoxLayout>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cstdio>
#include <memory>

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

// MsgIcon::None would fall to the information picture here, so ListBox() tests for it before
// asking for one.
QStyle::StandardPixmap IconPixmap(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Error:
            return QStyle::SP_MessageBoxCritical;
        case MsgIcon::Warning:
            return QStyle::SP_MessageBoxWarning;
        case MsgIcon::Question:
            return QStyle::SP_MessageBoxQuestion;
        default:
            return QStyle::SP_MessageBoxInformation;
    }
}

// The room a box may take: the screen the program's window is on, less a margin for the frame
// and the desktop's own bars.
QRect Room() {
    const QWidget* active = QApplication::activeWindow();
    const QScreen* screen = active ? active->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    // A twentieth of the width goes on either side and a twelfth of the height above and below:
    // 1920 by 1080 loses 96 and 90 each time and leaves 1728 by 900.
    return available.marginsRemoved(QMargins(available.width() / 20, available.height() / 12,
                                             available.width() / 20, available.height() / 12));
}

// The box of a long list: the heading, the items in a list that scrolls, the buttons; as large as
// the items ask and never larger than the room on the screen. Accepted is Ok or Yes.
QDialog* ListBox(const QString& heading, const QStringList& items, const QString& caption, MsgIcon icon,
                 MsgButtons buttons) {
    // Made without a parent, so its user must see to its deletion: Tell() does it for an Ok box, a
    // unique_ptr in ShowList() for a question.
    auto* box = new QDialog;
    box->setObjectName(QStringLiteral("dlg_seznam"));
    box->setWindowTitle(QStringLiteral("%1 (%2)").arg(caption).arg(items.size()));
    auto* top = new QHBoxLayout;
    if (icon != MsgIcon::None) {
        auto* picture = new QLabel(box);
        const int side = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
        picture->setPixmap(box->style()->standardIcon(IconPixmap(icon), nullptr, box).pixmap(side, side));
        picture->setAlignment(Qt::AlignTop);
        top->addWidget(picture);
    }
    auto* text = new QLabel(heading, box);
    text->setObjectName(QStringLiteral("lb_nadpis"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setVisible(!heading.isEmpty());
    top->addWidget(text, 1);
    auto* list = new QListWidget(box);
    list->setObjectName(QStringLiteral("lst_polozky"));
    list->addItems(items);
    list->setAccessibleName(heading.isEmpty() ? caption : heading);
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* bar = new QDialogButtonBox(box);
    switch (buttons) {
        case MsgButtons::Ok:
            bar->addButton(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
            break;
        case MsgButtons::OkCancel:
            bar->addButton(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
            bar->addButton(QDialogButtonBox::Cancel)->setText(QtDialogs::tr("Storno"));
            break;
        case MsgButtons::YesNo:
            bar->addButton(QDialogButtonBox::Yes)->setText(QtDialogs::tr("&Ano"));
            bar->addButton(QDialogButtonBox::No)->setText(QtDialogs::tr("&Ne"));
            break;
    }
    // Ok and Yes carry an accepting role, Cancel and No a rejecting one, so two connections serve
    // every button set.
    QObject::connect(bar, &QDialogButtonBox::accepted, box, &QDialog::accept);
    QObject::connect(bar, &QDialogButtonBox::rejected, box, &QDialog::reject);
    auto* column = new QVBoxLayout(box);
    column->addLayout(top);
    column->addWidget(list, 1);
    column->addWidget(bar);

    // Every item in sight when the screen has room for them; else the list scrolls.
    const QRect room = Room();
    const int frame = 2 * list->frameWidth();
    // sizeHintForRow() gives -1 for a row that does not exist, so an empty list is counted as zero
    // height instead.
    const int rows = list->count() > 0 ? list->sizeHintForRow(0) * list->count() : 0;
    // The widest item plus frame and scroll bar, whose width is kept free even when it does not
    // show; at least 50 average characters, so short items do not make a narrow box.
    const int wanted =
        std::max(list->sizeHintForColumn(0) + frame + list->verticalScrollBar()->sizeHint().width(),
                 box->fontMetrics().averageCharWidth() * 50);
    // What the layout needs around the list: heading, picture, buttons and spacing. The list's own
    // hint is taken off because its measured size replaces it.
    const QSize others = box->sizeHint() - list->sizeHint();
    const int width = std::min(wanted + others.width(), room.width());
    const int height = std::min(rows + frame + others.height() + text->heightForWidth(width), room.height());
    box->setMaximumSize(room.size());
    box->resize(width, height);
    list->setCurrentRow(0);
    list->setFocus();
    return box;
}
}  // namespace

MsgAnswer QtDialogs::MessageBox(const QString& text, const QString& caption, MsgIcon icon,
                                MsgButtons buttons) {
    // No user is waited for here: YesNo yields No and OkCancel yields Cancel, so an unattended
    // question never agrees to anything.
    if (closed_) {
        std::fprintf(stderr, "kalvetra: %s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
        return buttons == MsgButtons::Ok      ? MsgAnswer::Ok
               : buttons == MsgButtons::YesNo ? MsgAnswer::No
                                              : MsgAnswer::Cancel;
    }
    // A text taller than the screen, a long list of lines with the box's bars, scrolls.
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Four lines are added for the rest of the box. With a line spacing of 16 and 900 of room, 52
    // lines make 896 and stay a message box, 53 make 912 and become a list. Only line breaks
    // count, not wrapping.
    if ((lines.size() + 4) * QFontMetrics(QApplication::font()).lineSpacing() > Room().height())
        return ShowList(QString(), lines, caption, icon, buttons);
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
    // Ask()'s result is not used: the clicked button decides. A box that ended with no button
    // clicked gives NoButton and so Cancel.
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

MsgAnswer QtDialogs::ShowList(const QString& heading, const QStringList& items, const QString& caption,
                              MsgIcon icon, MsgButtons buttons) {
    // No endless round: MessageBox() tests closed_ before it could send a long text back here.
    if (closed_)
        return MessageBox((QStringList{heading} + items).join(QLatin1Char('\n')), caption, icon, buttons);
    QDialog* box = ListBox(heading, items, caption, icon, buttons);
    if (buttons == MsgButtons::Ok) {
        messages_.Tell(box);
        return MsgAnswer::Ok;
    }
    // Ask() does not take the box over, so it is deleted here on return; the Ok box above must not
    // be, as Tell() may return while it still waits.
    const std::unique_ptr<QDialog> owned(box);
    const bool accepted = messages_.Ask(*box) == QDialog::Accepted;
    if (buttons == MsgButtons::YesNo) return accepted ? MsgAnswer::Yes : MsgAnswer::No;
    return accepted ? MsgAnswer::Ok : MsgAnswer::Cancel;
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
    // Set before the queue is emptied, so that MessageBox(), ShowList() and ShowException() write
    // to stderr from here on and add nothing to it.
    closed_ = true;
    // What was still to be said is said where it can be.
    for (const QPointer<QDialog>& waiting : messages_.TakeWaiting()) {
        if (const auto* box = qobject_cast<const QMessageBox*>(waiting.data()))
            std::fprintf(stderr, "kalvetra: %s: %s\n", qUtf8Printable(box->windowTitle()),
                         qUtf8Printable(box->text()));
        delete waiting.data();
    }
}

// Runs outside messages_, so a message raised while the dialog is open can appear over it; queued
// there, the message would wait until the dialog closes.
void QtDialogs::ShowModal(QDialog& dialog) { dialog.exec(); }

// fileName goes in as the suggested name and comes out as the chosen one; on a cancel it keeps its
// old value.
bool QtDialogs::SaveFileName(QString& fileName, const QString& caption) {
    QFileDialog dialog;
    if (!caption.isEmpty()) dialog.setWindowTitle(caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(tr("Textový soubor [*.txt] (*.txt)"));
    // Added only to a name typed without an extension: "data" becomes "data.TXT", "data.csv"
    // stays.
    dialog.setDefaultSuffix(QStringLiteral("TXT"));
    // The option is a negative: false leaves the dialog's question before overwriting a file
    // switched on.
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
    // Only a pattern of letters, digits or underscores counts: "(*.jpg *.jpeg)" gives "jpg", while
    // "(*.*)" and "(*)" match nothing and no suffix is set.
    if (pattern.hasMatch()) dialog.setDefaultSuffix(pattern.captured(1));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    if (messages_.Ask(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    fileName = dialog.selectedFiles().constFirst();
    return true;
}

namespace {
// Serves both opening and saving settings. As a free function it has no tr() of its own, so it
// names the QtDialogs translation context itself and is passed the queue.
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

bool QtDialogs::OpenLogFile(QString& fileName) {
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setWindowTitle(QCoreApplication::translate("QtDialogs", "Otevřít záznam měření"));
    dialog.setNameFilter(
        QCoreApplication::translate("QtDialogs", "Záznam měření [*.txt] (*.txt *.TXT);;Všechny soubory (*)"));
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    fileName = dialog.selectedFiles().constFirst();
    return true;
}

bool QtDialogs::SaveSettingsFile(QString& fileName) {
    return SettingsFileDialog(messages_, fileName, QFileDialog::AcceptSave);
}

// Opens on lastColor_ and not on the colour passed in, which is only written to. Both change
// together and only for a valid choice, so a cancel leaves the last choice standing.
bool QtDialogs::ChooseColor(QColor& color) {
    QColorDialog dialog(lastColor_);
    if (messages_.Ask(dialog) != QDialog::Accepted) return false;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid()) return false;
    lastColor_ = chosen;
    color = chosen;
    return true;
}

// The dialog puts the user's settings into the caller's printer; false means cancelled, not
// failed.
bool QtDialogs::PrinterSetup(QPrinter& printer) {
    QPrintDialog dialog(&printer);
    return messages_.Ask(dialog) == QDialog::Accepted;
}

// text is the starting value and the result. True with an empty text is possible, since an
// accepted empty field is not refused here.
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
