#include "RegulatorWindow.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPageSize>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <utility>

#include "BusThread.h"
#include "ChangeHistory.h"
#include "ConnectionFailure.h"
#include "Dialogs.h"
#include "ExceptionDisplay.h"
#include "FieldValues.h"
#include "ParameterPages.h"
#include "Progress.h"
#include "ScreenFit.h"
#include "ServiceReport.h"
#include "SettingsFields.h"
#include "SettingsStore.h"
#include "WeekProgramme.h"
#include "WrittenFile.h"

namespace {
const QPoint kDesignedPlace(237, 111);
constexpr qint64 kLargestFile = 1 << 20;  // a settings file is a few kilobytes
constexpr int kReadStep = 100 / 15;       // the bar's advance per table of a file

// Translated where they are shown: the translators are installed after static initialisation.
constexpr const char* kFileCaption = QT_TRANSLATE_NOOP("RegulatorWindow", "Soubor nastavení");
constexpr const char* kCompareCaption = QT_TRANSLATE_NOOP("RegulatorWindow", "Porovnat s regulátorem");
constexpr const char* kLineCaption = QT_TRANSLATE_NOOP("RegulatorWindow", "Komunikace");

// The whole file, or false with the reason.
bool ReadWhole(const QString& path, QByteArray& bytes, QString& error) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        error = QCoreApplication::translate("RegulatorWindow", "není to soubor");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    bytes = file.read(kLargestFile + 1);
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    if (bytes.size() > kLargestFile) {
        error = QCoreApplication::translate("RegulatorWindow", "soubor je příliš velký");
        return false;
    }
    return true;
}
}  // namespace

RegulatorWindow::RegulatorWindow(BusThread& bus, SettingsStore& settings, Dialogs& dialogs,
                                 const Catalog& catalog, QWidget* parent)
    : QDialog(parent), settings_(settings), dialogs_(dialogs), catalog_(catalog), entry_(dialogs) {
    setObjectName(QStringLiteral("menu_zorvan"));
    setWindowTitle(tr("ZORVAN VEDU"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    bar_load = new QProgressBar(this);
    bar_load->setObjectName(QStringLiteral("bar_load"));
    bar_load->setRange(0, 100);
    bar_load->setTextVisible(false);
    bar_load->setAccessibleName(tr("Postup"));
    bar_load->setAccessibleDescription(tr("kolik z právě čtených nebo zapisovaných tabulek je hotovo"));
    bar_load->hide();

    job_ = new WindowJob(bus, *bar_load, catalog_, this);
    pages_ = new ParameterPages(image_, held_, *job_, dialogs, entry_, *bar_load, recorder_, catalog_, this);
    week_ = new WeekProgramme(image_, held_, *job_, dialogs, entry_, *bar_load, recorder_, catalog_, this);
    history_ = new ChangeHistory(this);

    tl_eeprom = new QPushButton(tr("Zápis do &EEPROM"), this);
    tl_eeprom->setObjectName(QStringLiteral("tl_eeprom"));
    tl_eeprom->setToolTip(tr("Zápis RAM do EEPROM po nastavení regulátoru"));
    tl_cancel = new QPushButton(tr("Zpě&t"), this);
    tl_cancel->setObjectName(QStringLiteral("tl_cancel"));
    tl_do_souboru = new QPushButton(tr("&Uložit do souboru…"), this);
    tl_do_souboru->setShortcut(QKeySequence::Save);
    tl_do_souboru->setObjectName(QStringLiteral("tl_do_souboru"));
    tl_ze_souboru = new QPushButton(tr("Načíst ze &souboru…"), this);
    tl_ze_souboru->setShortcut(QKeySequence::Open);
    tl_ze_souboru->setObjectName(QStringLiteral("tl_ze_souboru"));
    tl_porovnat = new QPushButton(tr("P&orovnat s regulátorem"), this);
    tl_porovnat->setObjectName(QStringLiteral("tl_porovnat"));
    tl_protokol = new QPushButton(tr("P&rotokol"), this);
    tl_protokol->setShortcut(QKeySequence::Print);
    tl_protokol->setObjectName(QStringLiteral("tl_protokol"));
    tl_protokol->setToolTip(tr("Servisní protokol s nastavením regulátoru"));
    tl_historie = new QPushButton(tr("&Historie změn"), this);
    tl_historie->setObjectName(QStringLiteral("tl_historie"));
    tl_historie->setToolTip(tr("Co a kdy bylo do regulátorů zapsáno a jaké byly původní hodnoty"));
    // Enter in a field must not start work on the line: no button is the default.
    for (QPushButton* b :
         {tl_eeprom, tl_cancel, tl_do_souboru, tl_ze_souboru, tl_porovnat, tl_protokol, tl_historie})
        b->setAutoDefault(false);
    for (QPushButton* b : {tl_eeprom, tl_do_souboru, tl_ze_souboru, tl_porovnat, tl_protokol})
        job_->AddButton(b);
    bar_load->setAccessibleName(tr("Průběh komunikace"));
    // The bar comes and goes without moving the buttons beside it.
    QSizePolicy barPolicy = bar_load->sizePolicy();
    barPolicy.setRetainSizeWhenHidden(true);
    bar_load->setSizePolicy(barPolicy);
    // What the window is doing and how its last piece of work ended.
    lb_stav = new QLabel(this);
    lb_stav->setObjectName(QStringLiteral("lb_stav"));
    lb_stav->setTextFormat(Qt::PlainText);
    lb_stav->setWordWrap(true);
    lb_stav->setMinimumHeight(2 * fontMetrics().lineSpacing());
    lb_stav->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lb_stav->setAccessibleName(tr("Stav"));

    // The two editors side by side; the command rows and the status line under them always in
    // sight, whatever room the editors get.
    auto* editors = new QHBoxLayout;
    editors->addWidget(pages_, 1);
    editors->addSpacing(fontMetrics().averageCharWidth() * 2);
    editors->addWidget(week_);
    auto* commands = new QHBoxLayout;
    commands->addWidget(tl_eeprom);
    commands->addWidget(tl_cancel);
    commands->addSpacing(fontMetrics().averageCharWidth() * 2);
    commands->addWidget(bar_load, 1);
    auto* files = new QHBoxLayout;
    for (QPushButton* b : {tl_do_souboru, tl_ze_souboru, tl_porovnat, tl_protokol, tl_historie})
        files->addWidget(b);
    files->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(editors, 1);
    outer->addLayout(commands);
    outer->addLayout(files);
    outer->addWidget(lb_stav);

    connect(job_, &WindowJob::said, this, [this](const QString& text) {
        state_ = text;
        ShowState();
    });

    // Polling, the next check and the next start find the regulator where it moved to.
    connect(pages_, &ParameterPages::BusAddressWritten, this, [this](int address) {
        held_.address = address;
        settings_.WriteInteger(QStringLiteral("ADRESA"), QStringLiteral("DA"), address);
        settings_.Sync();
    });
    connect(tl_eeprom, &QPushButton::clicked, this, [this] { Guarded([this] { tl_eepromClick(); }); });
    connect(tl_cancel, &QPushButton::clicked, this, [this] { Guarded([this] { tl_cancelClick(); }); });
    connect(tl_do_souboru, &QPushButton::clicked, this,
            [this] { Guarded([this] { tl_do_souboruClick(); }); });
    connect(tl_ze_souboru, &QPushButton::clicked, this,
            [this] { Guarded([this] { tl_ze_souboruClick(); }); });
    connect(tl_porovnat, &QPushButton::clicked, this, [this] { Guarded([this] { tl_porovnatClick(); }); });
    connect(tl_protokol, &QPushButton::clicked, this, [this] { Guarded([this] { tl_protokolClick(); }); });
    connect(tl_historie, &QPushButton::clicked, this, [this] { Guarded([this] { tl_historieClick(); }); });
    connect(history_, &ChangeHistory::putBack, this, [this](const JournalRecord& r) { PutBack(r); });
    // A close asked for during a write comes once the write has ended.
    connect(job_, &WindowJob::ended, this, [this] {
        if (!std::exchange(closeAfterWrite_, false)) return;
        ShowState();
        done(QDialog::Rejected);
    });

    // One-shot, armed from creation: the first check runs as soon as the message loop does,
    // with the window still hidden.
    checkTimer_.setSingleShot(true);
    checkTimer_.setInterval(10);
    connect(&checkTimer_, &QTimer::timeout, this, [this] { Guarded([this] { CheckLine(); }); });
    checkTimer_.start();
}

// The handlers of the buttons and of the check timer run through here, so RunGuarded has the
// window's dialogs at hand for each of them.
template <typename Handler>
void RegulatorWindow::Guarded(Handler&& handler) {
    RunGuarded(dialogs_, std::forward<Handler>(handler));
}

void RegulatorWindow::SetDefaultChoices() { pages_->SetDefaultChoices(); }

// A restore from minimised is no new opening: what the user typed stays. The window opens at its
// designed place, first as large as its contents ask, and never beyond the screen it lands on.
void RegulatorWindow::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        PlaceOnScreen(this, placed_ ? pos() : kDesignedPlace, placed_ ? size() : sizeHint());
        placed_ = true;
    }
    QDialog::showEvent(event);
    if (!event->spontaneous()) StartLineCheck();
}

// Enter presses the button that has the focus; in a field it does nothing, so that no work on
// the line starts unasked.
void RegulatorWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget()); button && button->isEnabled())
            button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RegulatorWindow::ShowState() {
    QString text = state_;
    if (closeAfterWrite_) {
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += tr("Okno se zavře po dokončení zápisu.");
    }
    lb_stav->setText(text);
}

// Starting a timer that already runs only restarts it, so a window shown right after its creation
// gets one check, not two.
void RegulatorWindow::StartLineCheck() { checkTimer_.start(); }

// A new showing starts afresh: a check still under way from the last one gives way.
void RegulatorWindow::CheckLine() {
    checkTimer_.stop();
    if (!job_->Stop()) return;
    // What was read from another device or address is not this regulator's.
    BusThread& bus = job_->Bus();
    if (!held_.tables.isEmpty() && !held_.From(bus.State().devicePath, bus.State().destAddress)) {
        held_.Forget();
        pages_->Revert();
        week_->Revert();
    }
    job_->ProbeDevice([this](const ProbeAnswer& r) {
        if (!r.ok) {
            dialogs_.MessageBox(DescribeNoConnection(job_->Bus()), tr(kLineCaption), MsgIcon::Error);
            return;
        }
        pages_->tl_cistClick([this] { week_->tl_cistClick(); });
    });
}

// The store is asked first: it replaces what the regulator keeps over a power cut. A failed one
// would lose the settings at the next power cut: it is reported, with why.
void RegulatorWindow::tl_eepromClick() {
    // From the main window's toolbar the window may be hidden and still at its first check.
    if (Busy()) {
        dialogs_.MessageBox(tr("Regulátor se právě čte nebo zapisuje; do EEPROM ukládejte, až to skončí."),
                            tr("Zápis do EEPROM"), MsgIcon::Information);
        return;
    }
    if (dialogs_.MessageBox(tr("Uložit nastavení z RAM regulátoru do jeho EEPROM? Zůstane i po výpadku "
                               "napájení."),
                            tr("Zápis do EEPROM"), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    ShowProgress(*bar_load, 100);
    job_->StoreEeprom([this](const EepromStored& r) {
        EndProgress(*bar_load);
        if (r.ok) return;
        const QString why = r.ackStatus != 0 ? tr("Regulátor uložení odmítl (kód %1).").arg(r.ackStatus)
                                             : tr("Regulátor neodpověděl.");
        dialogs_.MessageBox(tr("Zápis do EEPROM se nezdařil. %1\nZapsané nastavení je jen v RAM "
                               "regulátoru a při příštím výpadku napájení se ztratí, dokud se do EEPROM "
                               "neuloží.")
                                .arg(why),
                            tr(kLineCaption), MsgIcon::Error);
    });
}

// What the pages show, after their own number checks: a rejected field saves nothing. The
// regulator's texts only name it in the file's first lines, so a file is saved without them.
void RegulatorWindow::tl_do_souboruClick() {
    if (pages_->CollectForFile() != 0 || week_->CollectShownDay() != 0) return;
    QString path;
    if (!dialogs_.SaveSettingsFile(path)) return;
    const RegulatorImage shown = image_;
    const QStringList notHeld = NotHeld(catalog_.FileTables());
    ShowProgress(*bar_load, 50);
    job_->ReadIdent(25, [this, path, shown, notHeld](const IdentRead& r) {
        EndProgress(*bar_load);
        BackupFile::Origin origin;
        origin.program =
            QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion();
        origin.time = QDateTime::currentDateTime();
        origin.address = job_->Bus().State().destAddress;
        origin.notHeld = notHeld;
        if (r.typeRead) {
            origin.typeText = BackupFile::IdentText(r.typeText);
            recorder_.SetTypeText(*origin.typeText);
        }
        if (r.versionRead) origin.versionText = BackupFile::IdentText(r.versionText);
        const QByteArray text = BackupFile::Text(shown, origin, catalog_);
        WrittenFile file(path);
        // commit() alone does not report a failing final flush.
        const bool written = file.open(QIODevice::WriteOnly) && file.write(text) == text.size() &&
                             file.flush() && file.error() == QFileDevice::NoError && file.commit();
        if (!written) {
            dialogs_.MessageBox(tr("Soubor %1 nelze uložit: %2").arg(path, file.errorString()),
                                tr(kFileCaption), MsgIcon::Error);
        }
    });
}

bool RegulatorWindow::OpenFile(BackupFile& file, QString& path) {
    if (!dialogs_.OpenSettingsFile(path)) return false;
    QByteArray bytes;
    QString error;
    if (!ReadWhole(path, bytes, error)) {
        dialogs_.MessageBox(tr("Soubor %1 nelze číst: %2").arg(path, error), tr(kFileCaption),
                            MsgIcon::Error);
        return false;
    }
    if (!file.Parse(bytes, error)) {
        dialogs_.MessageBox(tr("Soubor %1 je poškozený, nic se nezměnilo:\n%2").arg(path, error),
                            tr(kFileCaption), MsgIcon::Error);
        return false;
    }
    return true;
}

// Only the pages and the week change: the regulator gets the values with the next write.
void RegulatorWindow::tl_ze_souboruClick() {
    BackupFile file(catalog_);
    QString path;
    if (!OpenFile(file, path)) return;
    file.Apply(image_);
    pages_->FillControls(file.tables());
    pages_->UpdateMarks();
    week_->ShowDayProgram(week_->ShownDay());
    week_->UpdateMarks();
    // What the file gave may be written without a read.
    QList<int> days;
    for (int table : file.tables())
        if (table >= 8 && table <= 14) days << table - 8;
    pages_->Entered(file.tables());
    week_->Entered(days);
    job_->Say(tr("Načteno ze souboru %1; do regulátoru až po „Zápis“.").arg(QFileInfo(path).fileName()));
}

// The pages stay as they are: the regulator's values only go into the list.
void RegulatorWindow::tl_porovnatClick() {
    auto file = std::make_shared<BackupFile>(catalog_);
    QString path;
    if (!OpenFile(*file, path)) return;
    StartProgress(*bar_load);
    job_->Read(file->tables(), kReadStep, [this, file](const TablesRead& r) {
        EndProgress(*bar_load);
        if (!r.ok) {
            dialogs_.MessageBox(tr("Chyba při čtení dat z regulátoru"), tr(kLineCaption), MsgIcon::Error);
            return;
        }
        RegulatorImage inFile = r.image;
        file->Apply(inFile);
        const QList<FieldDifference> differences = Differences(file->tables(), inFile, r.image, catalog_);
        if (differences.isEmpty()) {
            dialogs_.MessageBox(tr("Žádné rozdíly: regulátor má nastaveno totéž co soubor."),
                                tr(kCompareCaption), MsgIcon::Information);
            return;
        }
        // However many there are: a list that scrolls, in a box that fits the screen.
        QStringList lines;
        for (const FieldDifference& d : differences) {
            lines << tr("%1 – %2: soubor %3, regulátor %4")
                         .arg(d.first.page, d.first.label, d.first.value, d.second);
        }
        dialogs_.ShowList(tr("Rozdíly mezi souborem a regulátorem (%1):").arg(differences.size()), lines,
                          tr(kCompareCaption), MsgIcon::Information);
    });
}

// The values as the pages show them, after their own number checks; the regulator's texts are
// read for the report's head.
void RegulatorWindow::tl_protokolClick() {
    if (pages_->CollectForFile() != 0 || week_->CollectShownDay() != 0) return;
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    if (!dialogs_.PrinterSetup(*printer)) return;
    const RegulatorImage shown = image_;
    QList<int> reported = catalog_.FileTables();
    reported << kClockTable;
    const QStringList notHeld = NotHeld(reported);
    ShowProgress(*bar_load, 50);
    job_->ReadIdent(25, [this, printer, shown, notHeld](const IdentRead& r) {
        auto header = std::make_shared<ReportHeader>();
        header->typeText = r.typeRead ? BackupFile::IdentText(r.typeText) : tr("neidentifikováno");
        header->versionText = r.versionRead ? BackupFile::IdentText(r.versionText) : tr("neidentifikováno");
        header->address = job_->Bus().State().destAddress;
        header->notHeld = notHeld;
        if (r.typeRead) recorder_.SetTypeText(header->typeText);
        // The regulator's clock read now, set against the computer's at its answer.
        job_->Read({15}, 25, [this, printer, shown, header](const TablesRead& clock) {
            EndProgress(*bar_load);
            header->time = QDateTime::currentDateTime();
            if (clock.ok) {
                header->regulatorClock = clock.image.Clock;
                header->clockReadAt = header->time;
            }
            QString error;
            if (!PrintReport(*printer, ReportSections(*header, shown, catalog_), error))
                dialogs_.MessageBox(tr("Protokol nelze vytisknout: %1").arg(error), tr(kFileCaption),
                                    MsgIcon::Error);
        });
    });
}

// A close put off by a write ends as Rejected, even when it began here as Accepted.
void RegulatorWindow::tl_cancelClick() { done(QDialog::Accepted); }

// "Zpět", the close box and Esc alike: a read stops between two transactions, a write runs to
// its end and the window closes after it; changes not written are dropped only when the user
// says so.
void RegulatorWindow::done(int result) {
    if (job_->Writing()) {
        closeAfterWrite_ = true;
        ShowState();
        return;
    }
    if (isVisible() && HasUnsentChanges() &&
        dialogs_.MessageBox(tr("Změny na kartách nebo v týdenním režimu nebyly zapsány do regulátoru.\n"
                               "Zahodit je a zavřít okno?"),
                            tr("ZORVAN VEDU"), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    checkTimer_.stop();
    job_->Stop();
    // Nothing dropped comes back: the next showing starts from what the regulator holds.
    pages_->Revert();
    week_->Revert();
    QDialog::done(result);
}

bool RegulatorWindow::HasUnsentChanges() const {
    return !pages_->ChangedControls().isEmpty() || week_->HasChanges();
}

// Lists, as "table 8 Name", the fields whose value in image_ is not confirmed by the regulator. A
// table never learned lists its fields whole; a known one lists only those that differ. Callers
// collect the controls first, otherwise the list would describe older values than the user sees.
QStringList RegulatorWindow::NotHeld(const QList<int>& tables) const {
    QStringList fields;
    for (int table : tables) {
        for (const FieldDesc& field : TableFields(static_cast<unsigned>(table))) {
            // The seconds of the clock are never the regulator's.
            if (table == 15 && QLatin1String(field.name) == QLatin1String("Second")) continue;
            // Knows() has to come first: for a table that was not learned, held_.image has nothing
            // to compare with, and a chance match would hide the field.
            if (held_.Knows(table) && SameValue(field, image_, held_.image)) continue;
            fields << QStringLiteral("table %1 %2").arg(table).arg(QLatin1String(field.name));
        }
    }
    return fields;
}

void RegulatorWindow::tl_historieClick() {
    QString error;
    QList<DamagedLine> damaged;
    const QList<JournalRecord> records = recorder_.Journal().Read(&error, &damaged);
    if (!error.isEmpty())
        dialogs_.MessageBox(tr("Historii změn nelze přečíst: %1").arg(error), tr("Historie změn"),
                            MsgIcon::Error);
    history_->SetRecords(records, static_cast<int>(damaged.size()));
    dialogs_.ShowModal(*history_);
}

bool RegulatorWindow::PutBack(const JournalRecord& record) {
    const FieldDesc* field = FindField(static_cast<unsigned>(record.table), record.field);
    if (!field || !record.oldValue.isDouble() || record.table == 15) return false;
    const QString value = ChangeJournal::ValueText(record.oldValue);
    if (record.table >= 8 && record.table <= 14) {
        if (week_->CollectShownDay() != 0) return false;
        if (!SetField(image_, *field, value)) return false;
        week_->Tabs()->setCurrentIndex(record.table - 8);
        week_->ShowDayProgram(week_->ShownDay());
        week_->Entered(record.table - 8, record.field);
        return true;
    }
    if (pages_->CollectForFile() != 0) return false;
    if (!SetField(image_, *field, value)) return false;
    pages_->FillControls();
    pages_->Entered(record.table, record.field);
    const ShownField shown = ShowField(record.table, *field, image_, catalog_);
    for (int page = 0; page < pages_->PageList()->count(); ++page)
        if (pages_->PageList()->item(page)->text() == shown.page) pages_->Pages()->setCurrentIndex(page);
    return true;
}
