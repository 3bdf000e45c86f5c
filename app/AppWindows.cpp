#include "AppWindows.h"

#include "ExceptionDisplay.h"

AppWindows::AppWindows(SettingsStore& settings, SerialChannel& channel, Link& link, Dialogs& dialogs) {
    zorvan_ = std::make_unique<Tzorvan>(settings, channel, link, dialogs);
    RunGuarded(dialogs, [&] { zorvan_->FormCreate(); });
    configuration_ = new Tmenu_zorvan(link, settings, dialogs, zorvan_.get());
    RunGuarded(dialogs, [&] { configuration_->FormCreate(); });
    port_ = new Tport(channel, link, settings, dialogs, zorvan_.get());
    RunGuarded(dialogs, [&] { port_->FormCreate(); });
    ident_ = new Tabout_ident(link, zorvan_.get());
    about_ = new TAboutBox(ProgramVersionStrings(), zorvan_.get());
    RunGuarded(dialogs, [&] { about_->FormCreate(); });
    recording_ = new Tform_nastaveni(dialogs, zorvan_.get());

    Tzorvan::Windows windows;
    windows.configuration = configuration_;
    windows.port = port_;
    windows.ident = ident_;
    windows.about = about_;
    windows.recording = recording_;
    zorvan_->SetWindows(windows);
}

AppWindows::~AppWindows() = default;
