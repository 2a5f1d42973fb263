#pragma once
// Animation control: plays one of the program's own animation files (GIF content under the
// names the windows use, such as "vemta.avi"), opened by bare name from the current
// directory, looping from the first frame to the stop frame.
#include <QBuffer>
#include <QLabel>
#include <QPointer>
#include <functional>
#include <memory>

class QMovie;

namespace media {

class Animate : public QLabel
{
    Q_OBJECT

public:
    explicit Animate(QWidget* parent = nullptr);
    ~Animate() override;

    void setFileName(const QString& name) { file = name; }
    const QString& fileName() const { return file; }
    // Last frame played before looping back to the first; -1 plays every frame.
    void setStopFrame(int frame) { stopFrame = frame; }

    // Opens the file and starts it. A missing or unreadable file calls fileNotFound with
    // the file's name and returns false. The file is read whole through the check every file
    // from outside passes (sys::readFile): anything but a regular file of an animation's size
    // (a fifo, a folder, a huge file) is told once in the run (sys::warn), naming it and the
    // cause, and returns false.
    bool setActive(bool active);
    bool isActive() const;
    std::function<void(const QString& fileName)> fileNotFound;

private:
    void frameChanged(int frame);

    QString file;
    int stopFrame = -1;
    QBuffer content; // the file's bytes, which the clip reads
    std::unique_ptr<QMovie> clip;
};

} // namespace media
