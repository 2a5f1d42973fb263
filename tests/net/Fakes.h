#pragma once
// Scripted boxes and a recording progress sink for the update client's tests.
#include "platform/net/UpdateClient.h"

#include <QList>
#include <QStringList>
#include <functional>

class ScriptedBoxes : public net::UpdateBoxes
{
public:
    QStringList shown;   // "notice: ...", "info: ...", "confirm: ..." in order
    QList<bool> answers; // consumed by the questions in order; No when exhausted
    std::function<void()> onNotice; // runs as each notice is shown

    void notice(const QString& text) override
    {
        shown << QStringLiteral("notice: ") + text;
        if (onNotice)
            onNotice();
    }
    bool askInformation(const QString& text) override
    {
        shown << QStringLiteral("info: ") + text;
        return next();
    }
    bool askConfirmation(const QString& text) override
    {
        shown << QStringLiteral("confirm: ") + text;
        return next();
    }

private:
    bool next() { return answers.isEmpty() ? false : answers.takeFirst(); }
};

class RecordingProgress : public net::ProgressSink
{
public:
    QList<qint64> begins;
    QList<qint64> works;
    int ends = 0;
    int open = 0; // transfers begun and not yet ended

    void begin(qint64 size) override
    {
        begins << size;
        ++open;
    }
    void work(qint64 received) override { works << received; }
    void end() override
    {
        ++ends;
        --open;
    }
};
