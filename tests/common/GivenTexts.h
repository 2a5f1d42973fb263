#pragma once
// The texts given for the program (tests/common/GivenTexts.json): the messages its boxes show,
// and the captions of its windows and documents. A test checks a box it meets against
// giventexts::given("name", values...), never against the function that makes the box.
#include "tests/common/ProgramData.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

namespace giventexts {

enum class Kind { Window, Template };

struct Texts
{
    Kind kind;
    QStringList where;  // the window's name, or the templates' files in the repository
    QStringList whole;
    QStringList within;
    QStringList own;    // shown texts whose wording is the program's own (none is given)
};

struct Message
{
    QString name;
    QStringList windows;  // the windows that show it
    QString box;          // notice, warning, question, information, error, input, input caption
    QString text;         // %1, %2... stand for the values the program puts in
    bool own = false;     // the program's own wording: none is given
};

namespace detail {

inline QStringList strings(const QJsonValue& v)
{
    QStringList out;
    if (v.isString())
        out << v.toString();
    for (const QJsonValue& s : v.toArray())
        out << s.toString();
    return out;
}

struct Data
{
    std::vector<Texts> texts;
    std::vector<Message> messages;
};

inline const Data& data()
{
    static const Data d = [] {
        const QString path = testdata::sourceDir() + QStringLiteral("/tests/common/GivenTexts.json");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        QJsonParseError error;
        const QJsonObject root = QJsonDocument::fromJson(file.readAll(), &error).object();
        if (error.error != QJsonParseError::NoError)
            qFatal("%s, at %d: %s", qPrintable(path), error.offset, qPrintable(error.errorString()));
        Data out;
        for (const QJsonValue& v : root.value(u"windows").toArray()) {
            const QJsonObject o = v.toObject();
            out.texts.push_back({Kind::Window, strings(o.value(u"window")), strings(o.value(u"whole")), {},
                                 strings(o.value(u"own"))});
        }
        for (const QJsonValue& v : root.value(u"templates").toArray()) {
            const QJsonObject o = v.toObject();
            out.texts.push_back({Kind::Template, strings(o.value(u"files")), strings(o.value(u"whole")),
                                 strings(o.value(u"within")), strings(o.value(u"own"))});
        }
        for (const auto& [list, own] : {std::pair{u"messages", false}, std::pair{u"ownMessages", true}})
            for (const QJsonValue& v : root.value(list).toArray()) {
                const QJsonObject o = v.toObject();
                out.messages.push_back({o.value(u"name").toString(), strings(o.value(u"windows")),
                                        o.value(u"box").toString(), o.value(u"text").toString(), own});
            }
        return out;
    }();
    return d;
}

} // namespace detail

inline const std::vector<Texts>& all()
{
    return detail::data().texts;
}

inline const std::vector<Message>& messages()
{
    return detail::data().messages;
}

// The message of that name; an unknown name ends the test program.
inline const Message& find(const QString& name)
{
    for (const Message& m : messages())
        if (m.name == name)
            return m;
    qFatal("no message named %s in GivenTexts.json", qPrintable(name));
}

// %1, %2... of `text` replaced at once by `values` (a value's own % signs stay as they are).
inline QString fill(const QString& text, const QStringList& values)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int n = i + 1 < text.size() ? text[i + 1].digitValue() : -1;
        if (text[i] == u'%' && n >= 1 && n <= values.size()) {
            out += values[n - 1];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The message as the program shows it, its values put in: given(u"otherCategory"_s, food).
template <typename... Values>
QString given(const QString& name, const Values&... values)
{
    return fill(find(name).text, QStringList{QString(values)...});
}

// The Latin words of a text the program shows, once the paths it names (from a "/" to the next
// blank), the names of its files ("Ledgora.mdb-journal", "settings.ini") and the program's own
// names (its programs, the commands and settings it names) are taken out: none when it speaks in the program's words, never in the system's or
// the engine's English.
inline QStringList latinWords(QString said)
{
    static const QRegularExpression path(QStringLiteral("/[^\\s]*"));
    static const QRegularExpression fileName(QStringLiteral("[\\w.-]*\\.(mdb|ini|lock)[\\w-]*"));
    said.remove(path);
    said.remove(fileName);
    for (const char* own : {"Archive", "Qasrel", "Arshivo", "qasrel-dbbuilder", "lslocks", "cat", "Password", "Database"})
        said.remove(QString::fromLatin1(own));
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
    QStringList words;
    for (auto it = latinWord.globalMatch(said); it.hasNext();)
        words << it.next().captured();
    return words;
}

} // namespace giventexts
