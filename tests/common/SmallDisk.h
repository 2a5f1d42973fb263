#pragma once
// A folder on a disk of its own, a few hundred kilobytes large, for the tests of a full disk:
// a tmpfs mounted on a temporary folder (root only), unmounted when the object goes. Filling
// it leaves a chosen number of bytes free, so that a write fails where the test wants it to.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <sys/statvfs.h>

namespace smalldisk {

class SmallDisk
{
public:
    explicit SmallDisk(qint64 bytes)
    {
        if (!dir.isValid())
            return;
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        mounted = ::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                          options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted)
            ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // False where the test may not mount a disk (not root): the test is skipped.
    bool ready() const { return mounted; }
    QString path() const { return dir.path(); }
    QString filePath(const QString& name) const { return QDir(dir.path()).filePath(name); }

    qint64 freeBytes() const
    {
        struct statvfs fs;
        if (::statvfs(QFile::encodeName(dir.path()).constData(), &fs) != 0)
            return -1;
        return qint64(fs.f_bavail) * qint64(fs.f_frsize);
    }

    // Takes space with a filler file until at most `bytes` are left (a page's worth less or more).
    void leaveFree(qint64 bytes)
    {
        QFile filler(filePath(QStringLiteral("filler")));
        filler.open(QIODevice::Append);
        const QByteArray page(4096, 'x');
        while (freeBytes() > bytes && filler.write(page) == page.size())
            filler.flush();
    }
    // Gives the filler's space back.
    void release() { QFile::remove(filePath(QStringLiteral("filler"))); }

    // Makes the whole disk read-only (also for root), or writable again.
    bool setReadOnly(bool readOnly)
    {
        return ::mount(nullptr, QFile::encodeName(dir.path()).constData(), nullptr,
                       MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
    }

private:
    QTemporaryDir dir;
    bool mounted = false;
};

} // namespace smalldisk
