#include "platform/media/Animate.h"

#include <QDir>
#include <QFile>
#include <QMovie>

namespace media {

Animate::Animate(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

Animate::~Animate()
{
    if (movie)
        movie->stop();
}

bool Animate::isActive() const
{
    return movie && movie->state() == QMovie::Running;
}

bool Animate::setActive(bool active)
{
    if (!active) {
        if (movie)
            movie->stop();
        return true;
    }
    movie.reset();
    device = std::make_unique<QFile>(QDir::current().absoluteFilePath(file));
    bool ok = device->open(QIODevice::ReadOnly);
    if (ok) {
        // The content is GIF whatever the file's extension says.
        movie = std::make_unique<QMovie>(device.get(), QByteArray("gif"));
        ok = movie->isValid();
    }
    if (!ok) {
        movie.reset();
        device.reset();
        if (fileNotFound)
            fileNotFound(file);
        return false;
    }
    connect(movie.get(), &QMovie::frameChanged, this, &Animate::frameChanged);
    setMovie(movie.get());
    movie->start();
    return true;
}

void Animate::frameChanged(int frame)
{
    if (stopFrame >= 0 && frame > stopFrame && movie)
        movie->jumpToFrame(0);
}

} // namespace media
