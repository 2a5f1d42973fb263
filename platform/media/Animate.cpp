#include "platform/media/Animate.h"

#include <QDir>
#include <QFileInfo>
#include <QMovie>

namespace media {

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
    const QString path = QDir::current().absoluteFilePath(file);
    bool ok = !file.isEmpty() && QFileInfo(path).isFile();
    if (ok) {
        // The content is GIF whatever the file's extension says.
        clip = std::make_unique<QMovie>(path, QByteArray("gif"));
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
