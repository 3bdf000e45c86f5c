// Kalvetra: service tool for the ZORVAN VEDU heating regulator.
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "AppWindows.h"
#include "BusThread.h"
#include "ChannelSimulator.h"
#include "ExceptionDisplay.h"
#include "KalvetraApplication.h"
#include "Link.h"
#include "QtDialogs.h"
#include "SettingsStore.h"
#include "StoredAddresses.h"

int main(int argc, char* argv[]) {
    KalvetraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kalvetra"));
    QApplication::setApplicationVersion(QStringLiteral(KALVETRA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("kalvetra"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kalvetra.svg")));

    // Qt's own dialogs (file, colour, printer) in the user's language when Qt has it.
    QTranslator qtTexts;
    // When no translation loads, nothing is installed and Qt keeps its built-in texts.
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Servisní nástroj regulátoru ZORVAN VEDU."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("simulator"),
                      QStringLiteral("Every COM port leads to a simulated regulator started for this run.")});
    // For the help and version options or an unknown option this call ends the process itself, so
    // settings and ports are not touched.
    parser.process(app);

    QtDialogs dialogs;
    app.SetDialogs(&dialogs);
    try {
        SettingsStore settings;
        // The simulator outlives the bus thread, and the bus thread every window's job.
        sim::ChannelSimulator simulator;
        BusThread bus;
        SerialChannel& channel = bus.Channel();
        // The overrides must be in place before AppWindows is built, because its constructor opens
        // the stored port.
        channel.Devices().SetOverrides(settings.ReadSection(QStringLiteral("ZARIZENI")));

        if (parser.isSet(QStringLiteral("simulator"))) {
            // The simulated station answers at the stored regulator address.
            const int da = StoredDeviceAddress(settings);
            std::string problem;
            // The broadcast address is no single station's own, so the simulator takes 0 instead.
            // A failed start is shown and the program continues without the simulated regulator.
            if (!simulator.Start(channel, da == Link::kBroadcast ? 0 : da, &problem))
                dialogs.ShowException(QStringLiteral("Simulovaný regulátor nelze spustit: ") +
                                      QString::fromStdString(problem));
        }

        // Starts after the channel is set up and before the windows, which are given the bus and
        // use it while being built.
        bus.Start();

        AppWindows windows(settings, bus, dialogs);
        windows.mainWindow().show();
        return app.exec();
    } catch (const std::exception& e) {
        dialogs.ShowException(QString::fromLocal8Bit(e.what()));
        return 0;
    }
}
