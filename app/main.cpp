// Kalvetra: service tool for the ZORVAN VEDU heating regulator.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "AppWindows.h"
#include "BusThread.h"
#include "ChannelSimulator.h"
#include "ExceptionDisplay.h"
#include "KalvetraApplication.h"
#include "LanguageMenu.h"
#include "Link.h"
#include "ProgramLanguage.h"
#include "QtDialogs.h"
#include "SerialChannel.h"
#include "SettingsStore.h"
#include "StopSignals.h"
#include "StoredAddresses.h"

namespace {

const char* const kSimulator = "simulator";
const char* const kLang = "lang";

void AddOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral("Servisní nástroj regulátoru ZORVAN VEDU."));
    // No --help-all: Qt's own options are not the program's to explain.
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Displays this help.")});
    parser.addVersionOption();
    parser.addOption({QString::fromLatin1(kSimulator),
                      QStringLiteral("Every COM port leads to a simulated regulator started for this run.")});
    parser.addOption({QString::fromLatin1(kLang),
                      QStringLiteral("The windows' language: cs or en (by default the stored "
                                     "choice, else the system's: Czech for Czech and Slovak)."),
                      QStringLiteral("cs|en")});
}

// The options the windows' application object takes for itself (-platform, -style, ...), known
// here so that they are not taken for unknown ones before it has taken them away.
void AddWindowSystemOptions(QCommandLineParser& parser) {
    const char* const withValue[] = {"platform",
                                     "platformpluginpath",
                                     "platformtheme",
                                     "plugin",
                                     "qwindowgeometry",
                                     "qwindowicon",
                                     "qwindowtitle",
                                     "session",
                                     "display",
                                     "geometry",
                                     "name",
                                     "title",
                                     "visual",
                                     "style",
                                     "stylesheet",
                                     "qmljsdebugger"};
    const char* const flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    for (const char* name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// --help, --version and a wrong option answered without the windows' application object, which
// needs a display. The exit status, or -1 for the program to start.
int AnswerWithoutWindows(int argc, char* argv[]) {
    QCoreApplication early(argc, argv);
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    AddOptions(parser);
    AddWindowSystemOptions(parser);
    if (!parser.parse(QCoreApplication::arguments())) {
        const QString problem =
            parser.unknownOptionNames().isEmpty()
                ? parser.errorText()
                : QStringLiteral("unknown option '%1'").arg(parser.unknownOptionNames().constFirst());
        std::fprintf(stderr, "kalvetra: %s\nTry 'kalvetra --help'.\n", qUtf8Printable(problem));
        return 2;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "kalvetra: unexpected argument '%s'\nTry 'kalvetra --help'.\n",
                     qUtf8Printable(parser.positionalArguments().constFirst()));
        return 2;
    }
    const QString lang = parser.value(QString::fromLatin1(kLang));
    if (parser.isSet(QString::fromLatin1(kLang)) && !LanguageChoice::FromCode(lang)) {
        std::fprintf(stderr, "kalvetra: --lang takes cs or en, not '%s'\nTry 'kalvetra --help'.\n",
                     qUtf8Printable(lang));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        // The usage line names the program, not the path it was started by.
        const QString help = parser.helpText().replace(QRegularExpression(QStringLiteral("^Usage: \\S+")),
                                                       QStringLiteral("Usage: kalvetra"));
        std::fputs(qUtf8Printable(help), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("kalvetra %s\n", KALVETRA_VERSION);
        return 0;
    }
    return -1;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const int answered = AnswerWithoutWindows(argc, argv); answered >= 0) return answered;

    KalvetraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kalvetra"));
    QApplication::setApplicationVersion(QStringLiteral(KALVETRA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("kalvetra"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kalvetra.svg")));

    // The application object has taken its own options away; the rest were checked above.
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    AddOptions(parser);
    parser.parse(QCoreApplication::arguments());
    const QString lang = parser.value(QString::fromLatin1(kLang));

    QtDialogs dialogs;
    app.SetDialogs(&dialogs);
    try {
        SettingsStore settings;
        // Before any window: each takes its texts when it is made.
        const ProgramLanguage language(
            LanguageChoice::Choose(lang, StoredLanguage(settings), QLocale::system()), QLocale::system());
        // The simulator outlives the bus thread, and the bus thread every window's job.
        sim::ChannelSimulator simulator;
        BusThread bus;
        SerialChannel& channel = bus.Channel();
        channel.Devices().SetOverrides(settings.ReadSection(QStringLiteral("ZARIZENI")));

        if (parser.isSet(QString::fromLatin1(kSimulator))) {
            // The simulated station answers at the stored regulator address.
            const int da = StoredDeviceAddress(settings);
            std::string problem;
            if (!simulator.Start(channel, da == Link::kBroadcast ? 0 : da, &problem))
                dialogs.ShowException(
                    QCoreApplication::translate("main", "Simulovaný regulátor nelze spustit: %1")
                        .arg(QString::fromStdString(problem)));
        }

        bus.Start();

        AppWindows windows(settings, bus, dialogs);
        AddLanguageMenu(windows.mainWindow(), settings, dialogs, language.Current());
        windows.mainWindow().show();
        // What the settings store cleaned up after another run, once the windows speak their language.
        if (const QStringList notes = settings.TakeNotes(); !notes.isEmpty())
            dialogs.MessageBox(notes.join(QLatin1Char('\n')), QStringLiteral("Kalvetra"), MsgIcon::Warning,
                               MsgButtons::Ok);
        // SIGINT, SIGTERM and SIGHUP end the program as its own end does, not in the middle of
        // a write.
        const StopSignals stopSignals;
        QTimer signalWatch;
        QObject::connect(&signalWatch, &QTimer::timeout, &app, [&windows] {
            if (!StopSignals::Requested()) return;
            windows.mainWindow().SaveSettings();
            QCoreApplication::exit(0);
        });
        signalWatch.start(200);
        const int status = app.exec();
        // A write under way ends its table and is recorded; what it says goes to stderr.
        dialogs.Close();
        bus.Finish();
        return status;
    } catch (const std::exception& e) {
        dialogs.ShowException(QString::fromLocal8Bit(e.what()));
        return 0;
    }
}
