/*
 * Guards two ways of writing against symbolic links: replacing a file whole, where the path is
 * judged before and after the temporary file is made, and changing one in place, where a shared
 * folder calls for a descriptor opened without following links.
 */
#include "WrittenFile.h"

#include <QDir>
#include <QFileInfo>

#include "NoFollowOpen.h"
#include "SharedFolder.h"

bool WrittenFile::open(OpenMode mode) {
    QString refusal = Refusal(fileName());
    if (refusal.isEmpty()) {
        if (!QSaveFile::open(mode)) return false;
        refusal = Refusal(fileName());
        if (refusal.isEmpty()) return true;
        // Cancelling first makes commit() discard the data and leave the target alone; the refusal
        // is set afterwards, since cancelling sets an error text of its own.
        cancelWriting();
        QSaveFile::commit();  // removes the file beside the target
    }
    setErrorString(refusal);
    return false;
}

QString WrittenFile::Refusal(const QString& path) {
    const QFileInfo file(path);
    if (!file.isSymLink()) return {};
    if (OthersMayWrite(file.absolutePath()))
        return tr("it is a symbolic link in a folder others may write (%1)")
            .arg(QDir::toNativeSeparators(file.absolutePath()));
    // exists() follows the link, so it is false here when the target is missing.
    if (!file.exists())
        return tr("it is a symbolic link to %1, which does not exist")
            .arg(QDir::toNativeSeparators(file.symLinkTarget()));
    return {};
}

bool WrittenFile::OpenInPlace(QFile& file, OpenMode mode, QString& reason) {
    const QFileInfo info(file.fileName());
    if (!OthersMayWrite(info.absolutePath())) {
        if (file.open(mode)) return true;
        reason = file.errorString();
        return false;
    }
    if (info.isSymLink()) {
        reason = tr("it is a symbolic link in a folder others may write (%1)")
                     .arg(QDir::toNativeSeparators(info.absolutePath()));
        return false;
    }
    // The look above and the opening are two steps: the opening itself refuses a link.
    const int fd = OpenNoFollow(file.fileName(), reason);
    if (fd < 0) return false;
    // With AutoCloseHandle the descriptor belongs to file, whose close() closes it.
    if (file.open(fd, mode, QFileDevice::AutoCloseHandle)) return true;
    reason = file.errorString();
    return false;
}
