#include "platform/media/Animate.h"

#include "platform/sys/Files.h"
#include "platform/text/Error.h"

#include <QDir>
#include <QFile>
#include <QMovie>
#include <QSet>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace media {

namespace {
// The program's animations are small pictures: a file larger than this is none of them.
constexpr qint64 kAnimationMaxBytes = 16 * 1024 * 1024;
} // namespace

Animate::Animate(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

Animate::~Animate()
{
    if (clip)
        clip->stop();
}

bool Animate::isActive() const
{
    return clip && clip->state() == QMovie::Running;
}

bool Animate::setActive(bool active)
{
    if (!active) {
        if (clip)
            clip->stop();
        return true;
    }
    clip.reset();
    content.close();
    const QString path = QDir::current().absoluteFilePath(file);
    struct stat st;
    bool ok = !file.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0;
    if (ok) {
        // Read as every file from outside is: anything but a regular file of an animation's
        // size (a fifo, a folder, a huge file) is told once in the run, naming it and the cause,
        // and nothing is shown.
        try {
            content.setData(sys::readFile(path, kAnimationMaxBytes));
        } catch (const text::Error& e) {
            static QSet<QString> told;
            if (!told.contains(path)) {
                told.insert(path);
                sys::warn(u"لا تعرض الصورة المتحركة %1: "_s.arg(QDir::toNativeSeparators(path)) + e.message());
            }
            return false;
        }
        content.open(QIODevice::ReadOnly);
        // The content is GIF whatever the file's extension says.
        clip = std::make_unique<QMovie>(&content, QByteArray("gif"));
        ok = clip->isValid();
    }
    if (!ok) {
        clip.reset();
        if (fileNotFound)
            fileNotFound(file);
        return false;
    }
    connect(clip.get(), &QMovie::frameChanged, this, &Animate::frameChanged);
    setMovie(clip.get());
    clip->start();
    return true;
}

void Animate::frameChanged(int frame)
{
    if (stopFrame >= 0 && frame > stopFrame && clip)
        clip->jumpToFrame(0);
}

} // namespace media
