/*
 * Builds a menu of two checkable languages; choosing one writes its code to the settings, syncs
 * them and tells the user how it went. StoredLanguage reads the value back through the same
 * section and key.
 */
#include "LanguageMenu.h"

#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "Dialogs.h"
#include "SettingsStore.h"

namespace {
const QString kSection = QStringLiteral("DESKTOP");
const QString kKey = QStringLiteral("jazyk");
}  // namespace

QString StoredLanguage(const SettingsStore& settings) { return settings.ReadText(kSection, kKey); }

QMenu* AddLanguageMenu(QMainWindow& window, SettingsStore& settings, Dialogs& dialogs,
                       ProgramLanguage::Language current) {
    QMenuBar* bar = window.menuBar();
    auto* menu = new QMenu(QStringLiteral("&Jazyk / Language"), bar);
    menu->setObjectName(QStringLiteral("mn_jazyk"));
    const QList<QAction*> menus = bar->actions();
    // In a bar of File, Tools and Help the menu lands between Tools and Help; an empty bar gives
    // nullptr, which makes Qt append it.
    bar->insertMenu(menus.isEmpty() ? nullptr : menus.last(), menu);

    // An action group is exclusive by default, so checking one language unchecks the other.
    auto* group = new QActionGroup(menu);
    const struct {
        ProgramLanguage::Language language;
        const char* name;
        QString text;  // each language by its own name
    } choices[] = {{ProgramLanguage::Language::Czech, "mn_cestina", QStringLiteral("&Čeština")},
                   {ProgramLanguage::Language::English, "mn_english", QStringLiteral("&English")}};
    for (const auto& choice : choices) {
        QAction* action = menu->addAction(choice.text);
        action->setObjectName(QLatin1String(choice.name));
        action->setCheckable(true);
        action->setChecked(choice.language == current);
        group->addAction(action);
        // Copied because choice refers into an array that is gone when the menu is used; settings
        // and dialogs are captured by reference and must outlive the menu.
        const ProgramLanguage::Language language = choice.language;
        QObject::connect(action, &QAction::triggered, menu, [&settings, &dialogs, language, current] {
            settings.WriteText(kSection, kKey, LanguageChoice::Code(language));
            if (!settings.Sync()) {
                dialogs.MessageBox(QStringLiteral("Volbu jazyka nelze uložit do %1: %2.\n"
                                                  "The choice of language cannot be saved in %1: %2.")
                                       .arg(settings.FileName(), settings.SyncError()),
                                   QStringLiteral("Jazyk / Language"), MsgIcon::Error);
                return;
            }
            // Skipped only after the write: choosing English and then Czech again in a Czech run
            // must still overwrite the stored English, but needs no notice.
            if (language == current) return;
            dialogs.MessageBox(QStringLiteral("Jazyk se změní při příštím spuštění programu.\n"
                                              "The language changes when the program is started next."),
                               QStringLiteral("Jazyk / Language"), MsgIcon::Information);
        });
    }
    return menu;
}
