#pragma once

#include "ProgramLanguage.h"

class Dialogs;
class QMainWindow;
class QMenu;
class SettingsStore;

// "Jazyk / Language" before the window's last menu: the language chosen is stored and spoken
// from the next start. Its texts are in both languages, for a user who reads only one.
QMenu* AddLanguageMenu(QMainWindow& window, SettingsStore& settings, Dialogs& dialogs,
                       ProgramLanguage::Language current);

// Where the choice is kept: "DESKTOP", "jazyk" = "cs" or "en".
QString StoredLanguage(const SettingsStore& settings);
