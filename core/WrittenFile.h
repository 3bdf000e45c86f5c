#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QString>

// A file this program writes whole: QSaveFile, which puts the bytes into a file beside the
// target and renames it over the target only once they are all there, kept from following a
// link someone else planted. QSaveFile itself writes to wherever a symbolic link at the name
// leads; here such a link is refused where another user may have made it (a folder others may
// write, as /tmp), and a link that leads nowhere is refused everywhere, so that writing never
// creates a file at a place a link chose. A link of the user's own, in the user's own folder, to
// a file that exists, is followed as before.
class WrittenFile : public QSaveFile {
    Q_DECLARE_TR_FUNCTIONS(WrittenFile)

public:
    explicit WrittenFile(const QString& path) : QSaveFile(path) {}

    // QSaveFile's open, after the check above (again once the file beside it is made, since a
    // link may appear meanwhile); a refusal is in errorString().
    bool open(OpenMode mode) override;

    // Why path may not be written through QSaveFile, or empty when it may.
    static QString Refusal(const QString& path);

    // Opens file, which exists, to be changed in place (read, appended to, cut back). In a folder
    // others may write, never through a symbolic link at its name; false with the reason in
    // file.errorString() or reason.
    static bool OpenInPlace(QFile& file, OpenMode mode, QString& reason);
};
