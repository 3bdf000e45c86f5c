// Kalvetra: service tool for the ZORVAN VEDU heating regulator.
#include <QCommandLineParser>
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
#include "SettingsStore.h"
#include "StoredAddresses.h"

int main(int argc, char* argv[]) {
    KalvetraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kalvetra"));
    QApplication::setApplicationVersion(QStringLiteral(KALVETRA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("kalvetra"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kalvetra.svg")));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Servisní nástroj regulátoru ZORVAN VEDU."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("simulator"),
                      QStringLiteral("Every COM port leads to a simulated regulator started for this run.")});
    const QCommandLineOption langOption(
        QStringLiteral("lang"),
        QStringLiteral("The windows' language: cs or en (by default the stored "
                       "choice, else the system's: Czech for Czech and Slovak)."),
        QStringLiteral("cs|en"));
    parser.addOption(langOption);
    parser.process(app);
    const QString lang = parser.value(langOption);
    if (parser.isSet(langOption) && !ProgramLanguage::FromCode(lang)) {
        fprintf(stderr, "kalvetra: --lang takes cs or en, not '%s'\n", qPrintable(lang));
        return 2;
    }

    QtDialogs dialogs;
    app.SetDialogs(&dialogs);
    try {
        SettingsStore settings;
        // Before any window: each takes its texts when it is made.
        const ProgramLanguage language(
            ProgramLanguage::Choose(lang, StoredLanguage(settings), QLocale::system()), QLocale::system());
        // The simulator outlives the bus thread, and the bus thread every window's job.
        sim::ChannelSimulator simulator;
        BusThread bus;
        SerialChannel& channel = bus.Channel();
        channel.Devices().SetOverrides(settings.ReadSection(QStringLiteral("ZARIZENI")));

        if (parser.isSet(QStringLiteral("simulator"))) {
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
        return app.exec();
    } catch (const std::exception& e) {
        dialogs.ShowException(QString::fromLocal8Bit(e.what()));
        return 0;
    }
}
