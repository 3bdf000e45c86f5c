#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

class SettingsStore;

// A connection used before: the port (by number, or by path beside its number), the baud rate,
// the device address and the user's note on the site ("Kotelna Na Příkopě").
struct RecentConnection {
    int portIndex = 1;
    QString portPath;
    int baudRate = 9600;
    int deviceAddress = 0;
    QString note;

    // The same line to the same regulator, whatever the note says.
    [[nodiscard]] bool SameLink(const RecentConnection& other) const {
        return portIndex == other.portIndex && portPath == other.portPath && baudRate == other.baudRate &&
               deviceAddress == other.deviceAddress;
    }
};

// The connections used last, newest first, kept in the settings' section "NEDAVNA" (keys
// "1\COM", "1\CESTA", "1\BAUDRATE", "1\DA", "1\POZNAMKA", then "2\…"). An entry that holds no
// usable port, rate or address is skipped when read.
class RecentConnections {
    Q_DECLARE_TR_FUNCTIONS(RecentConnections)

public:
    static constexpr int kKept = 8;

    explicit RecentConnections(SettingsStore& settings);

    void Load();
    [[nodiscard]] const QList<RecentConnection>& List() const { return list_; }
    // Puts the connection first, with its note, and stores the list: an older entry of the same
    // link goes; the oldest beyond kKept are dropped.
    void Use(RecentConnection connection);
    // The note of the entry of that link, empty when there is none.
    [[nodiscard]] QString NoteOf(const RecentConnection& connection) const;
    // Each entry as the menus show it: "COM1 · 9600 Bd · adresa 0 · Kotelna Na Příkopě".
    [[nodiscard]] QStringList Texts() const;
    [[nodiscard]] static QString Text(const RecentConnection& connection);

private:
    void Save();

    SettingsStore& settings_;
    QList<RecentConnection> list_;
};
