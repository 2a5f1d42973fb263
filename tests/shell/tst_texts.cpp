// The texts of the stock search, situation, corrections, annual accounts and minutes windows,
// and of the stock documents, the treasury statement, the daily cash report, the corrections
// lists, the year-end expenditure pages, the minutes and the transfer requests, compared with
// the texts given for them both ways, byte for byte: every given text is shown, and every text
// a window shows (every caption of a template that holds an elongation mark) is a given one, so
// a caption that lost an elongation mark or a blank is found here.
// Every message of the boxes, given or the program's own, is written in the program as it
// stands in tests/common/GivenTexts.json, and every text the program hands a box itself, or
// throws for the error box, is one of them: a message that lost or gained a character anywhere
// is found here. The tests of the windows check the boxes they meet against the same texts.
#include "Fixture.h"

#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/db/Value.h"
#include "platform/media/Sounds.h"
#include "platform/report/Render.h"
#include "platform/sys/Files.h"
#include "platform/text/Currency.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"
#include "platform/ui/DataControls.h"
#include "platform/report/Template.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Form.h"

#include "tests/common/GivenTexts.h"
#include "tests/common/ProgramData.h"
#include "tests/common/ModalWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Every text a window shows in its controls.
QSet<QString> shownTexts(QWidget* window)
{
    QSet<QString> out{window->windowTitle()};
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets << window;
    for (QWidget* w : widgets) {
        // A date picker shows a date and its calendar's month and year, not a caption.
        bool inPicker = false;
        for (QWidget* p = w; p && !inPicker; p = p->parentWidget())
            inPicker = qobject_cast<QDateTimeEdit*>(p);
        if (inPicker)
            continue;
        if (!w->toolTip().isEmpty())
            out << w->toolTip();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            out << b->text();
        if (auto* l = qobject_cast<QLabel*>(w))
            out << l->text();
        if (auto* g = qobject_cast<QGroupBox*>(w))
            out << g->title();
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            out << c->placeholderText();
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
        }
        if (auto* grid = qobject_cast<ui::DBGrid*>(w))
            for (int i = 0; i < grid->columnCount(); ++i)
                out << grid->column(i).title;
    }
    out.remove(QString());
    return out;
}

// Every text of a template's objects, table cells included, and its bands' filters.
void templateTexts(const std::vector<report::Object>& objects, QStringList& out)
{
    for (const report::Object& o : objects) {
        if (!o.text.isEmpty())
            out << o.text;
        templateTexts(o.cells, out);
    }
}

void templateTexts(const std::vector<report::Band>& bands, QStringList& out)
{
    for (const report::Band& band : bands) {
        if (!band.filter.isEmpty())
            out << band.filter;
        templateTexts(band.objects, out);
        templateTexts(band.children, out);
    }
}

QStringList templateTexts(const QString& file)
{
    const report::Template t = report::readTemplate(testdata::sourceDir() + u'/' + file);
    QStringList out;
    for (const report::Page& page : t.pages)
        templateTexts(page.bands, out);
    return out;
}

// The program's sources, read as C++ tokens: string and character literals (adjacent string
// literals joined, escapes read), names and punctuation; comments dropped.
struct Token
{
    enum Kind { Literal, Name, Punct } kind;
    QString text;
};

QString unescape(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const QChar c = s[++i];
        const auto hex = [&](int digits) {
            const QString h = s.mid(i + 1, digits);
            i += digits;
            return h.toUInt(nullptr, 16);
        };
        if (c == u'n')
            out += u'\n';
        else if (c == u'r')
            out += u'\r';
        else if (c == u't')
            out += u'\t';
        else if (c == u'u')
            out += QChar(char16_t(hex(4)));
        else if (c == u'U') {
            const char32_t u = hex(8);
            out += QString::fromUcs4(&u, 1);
        } else
            out += c;
    }
    return out;
}

std::vector<Token> sourceTokens(const QString& src)
{
    std::vector<Token> out;
    const qsizetype n = src.size();
    const auto skipQuoted = [&](qsizetype i, QChar quote) {  // from the opening quote; returns past the closing one
        for (++i; i < n && src[i] != quote; ++i)
            if (src[i] == u'\\')
                ++i;
        return i + 1;
    };
    bool joinable = false;  // the last token is a literal with only blanks since
    for (qsizetype i = 0; i < n;) {
        const QChar c = src[i];
        if (c.isSpace()) {
            ++i;
            continue;  // literals with only blanks between are one
        } else if (src.mid(i, 2) == u"//") {
            i = src.indexOf(u'\n', i);
            if (i < 0)
                i = n;
        } else if (src.mid(i, 2) == u"/*") {
            i = src.indexOf(u"*/", i) + 2;
            if (i < 2)
                i = n;
        } else if (c == u'"') {
            const qsizetype end = skipQuoted(i, u'"');
            const QString text = unescape(src.mid(i + 1, end - i - 2));
            if (joinable)
                out.back().text += text;
            else
                out.push_back({Token::Literal, text});
            i = end;
            while (i < n && (src[i].isLetterOrNumber() || src[i] == u'_'))  // a suffix: _s
                ++i;
            joinable = true;
            continue;
        } else if (c == u'\'') {  // a character: a literal of its own (u'"' closes a message)
            const qsizetype end = skipQuoted(i, u'\'');
            out.push_back({Token::Literal, unescape(src.mid(i + 1, end - i - 2))});
            i = end;
        } else if (c.isLetter() || c == u'_') {
            qsizetype end = i;
            while (end < n && (src[end].isLetterOrNumber() || src[end] == u'_'))
                ++end;
            const QString name = src.mid(i, end - i);
            i = end;
            if (i < n && (src[i] == u'"' || src[i] == u'\'') &&
                (name == u"u" || name == u"u8" || name == u"U" || name == u"L"))
                continue;  // a literal's prefix
            out.push_back({Token::Name, name});
        } else if (c.isDigit()) {
            while (i < n && (src[i].isLetterOrNumber() || src[i] == u'.' || src[i] == u'\''))
                ++i;
            out.push_back({Token::Punct, u"0"_s});
        } else {
            out.push_back({Token::Punct, QString(c)});
            ++i;
        }
        joinable = false;
    }
    return out;
}

// The program's source files (the tests, tools and benchmarks left out).
QStringList programSources()
{
    QStringList out;
    for (const QString& folder : {u"accounting"_s, u"annual"_s, u"app"_s, u"archive"_s, u"budget"_s, u"core"_s,
                                  u"payroll"_s, u"platform"_s, u"shell"_s, u"stock"_s}) {
        QDirIterator it(testdata::sourceDir() + u'/' + folder, {u"*.cpp"_s, u"*.h"_s}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
    }
    out.sort();
    return out;
}

bool hasLetter(const QString& s)
{
    return std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.isLetter(); });
}

// The texts that the program hands a box itself: the literals given to a box call (inside
// QStringLiteral or QString::fromUtf8 at most), and those of a function that makes a message
// (a name ending in Message, Notice, Question, Warning or Refusal; help texts are captions).
// The texts it throws are shown in the error box too (ui::guarded shows any error's text): the
// literals of a throw's argument, of a call to a function of the same file that never returns
// (it throws what it is given), of the function or lambda of the same file that makes the
// error thrown, and of a function of the same file called for the text. Values put in with
// .arg() are not part of a text.
struct BoxLiteral
{
    QString file;
    QString where;
    QString text;
};

bool is(const std::vector<Token>& t, size_t i, Token::Kind kind, const QString& text)
{
    return i < t.size() && t[i].kind == kind && t[i].text == text;
}

// The index of the bracket that closes the one at `open` (t.size() when none does).
size_t closing(const std::vector<Token>& t, size_t open)
{
    static const QString opens = u"([{"_s, closes = u")]}"_s;
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i].kind != Token::Punct)
            continue;
        depth += opens.contains(t[i].text) - closes.contains(t[i].text);
        if (depth == 0)
            return i;
    }
    return t.size();
}

// Past a name, qualified or not (a::b::c), from its first part at `i`.
size_t pastName(const std::vector<Token>& t, size_t i)
{
    while (is(t, i + 1, Token::Punct, u":"_s) && is(t, i + 2, Token::Punct, u":"_s) && i + 3 < t.size() &&
           t[i + 3].kind == Token::Name)
        i += 3;
    return i + 1;
}

// The literals of the arguments from the bracket at `open` to its closing one, that reach the
// call as text: every call around them up to this one is QStringLiteral or fromUtf8 (grouping
// parentheses and braces are no call). `called` gets the functions called at that level.
void argumentLiterals(const std::vector<Token>& t, size_t open, QStringList& literals, QStringList* called = nullptr)
{
    std::vector<bool> plain;
    for (size_t j = open; j < t.size(); ++j) {
        if (is(t, j, Token::Punct, u"("_s) || is(t, j, Token::Punct, u"{"_s)) {
            const bool call = j > open && t[j - 1].kind == Token::Name && is(t, j, Token::Punct, u"("_s);
            const bool text = !call || is(t, j - 1, Token::Name, u"QStringLiteral"_s) ||
                              is(t, j - 1, Token::Name, u"fromUtf8"_s);
            if (call && !text && plain.back() && called)
                *called << t[j - 1].text;
            plain.push_back(plain.empty() || (plain.back() && text));
        } else if (is(t, j, Token::Punct, u")"_s) || is(t, j, Token::Punct, u"}"_s)) {
            plain.pop_back();
            if (plain.empty())
                return;
        } else if (t[j].kind == Token::Literal && plain.back()) {
            literals << t[j].text;
        }
    }
}

// The functions and lambdas of a file that make a text or an error (returning QString, or
// Error or ConversionError of any namespace), by name, with the literals of their bodies; and
// the names of the functions that never return.
struct FileFunctions
{
    QHash<QString, QStringList> texts;
    QSet<QString> throwers;
};

FileFunctions fileFunctions(const std::vector<Token>& t)
{
    FileFunctions out;
    static const QStringList returned = {u"QString"_s, u"Error"_s, u"ConversionError"_s};
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i].kind != Token::Name || t[i + 1].kind != Token::Name)
            continue;
        size_t body = t.size();
        size_t end = pastName(t, i + 1);
        const QString name = t[end - 1].text;
        if (is(t, i, Token::Name, u"void"_s) && i >= 3 && is(t, i - 1, Token::Punct, u"]"_s) &&
            is(t, i - 3, Token::Name, u"noreturn"_s)) {
            out.throwers << name;
        } else if (returned.contains(t[i].text) && is(t, end, Token::Punct, u"("_s)) {
            // Type [Class::]name(...) [const] [noexcept] { body }
            end = closing(t, end) + 1;
            while (is(t, end, Token::Name, u"const"_s) || is(t, end, Token::Name, u"noexcept"_s))
                ++end;
            body = end;
        } else if (t[i].text == u"auto" && is(t, i + 2, Token::Punct, u"="_s) && is(t, i + 3, Token::Punct, u"["_s)) {
            // auto name = [captures] [(...)] { body }
            end = closing(t, i + 3) + 1;
            if (is(t, end, Token::Punct, u"("_s))
                end = closing(t, end) + 1;
            body = end;
        }
        if (!is(t, body, Token::Punct, u"{"_s))
            continue;
        QStringList& texts = out.texts[name];
        for (size_t m = body, last = closing(t, body); m < last; ++m)
            if (t[m].kind == Token::Literal)
                texts << t[m].text;
    }
    return out;
}

void boxLiterals(const QString& file, const std::vector<Token>& t, QList<BoxLiteral>& out)
{
    static const QStringList calls = {u"showMessage"_s,    u"showWarning"_s,    u"askYesNo"_s,    u"askDestructive"_s,
                                      u"askInformation"_s, u"inputBox"_s,       u"showErrorBox"_s};
    static const QRegularExpression maker(u"^(?!help).*(Message|Notice|Question|Warning|Refusal)$"_s);
    const FileFunctions functions = fileFunctions(t);
    const auto add = [&](const QString& where, const QStringList& texts) {
        for (const QString& text : texts)
            out.push_back({file, where, text});
    };
    // A thrown text: the argument from `open`, the function making the error (`maker`, when it is
    // one of this file), and the functions of this file it calls for the text.
    const auto thrown = [&](const QString& where, size_t open, const QString& makerName) {
        QStringList literals, called;
        argumentLiterals(t, open, literals, &called);
        add(where, literals);
        add(where, functions.texts.value(makerName));
        for (const QString& name : std::as_const(called))
            add(where + u" "_s + name, functions.texts.value(name));
    };
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i].kind != Token::Name)
            continue;
        if (calls.contains(t[i].text) && is(t, i + 1, Token::Punct, u"("_s) && i >= 3 && is(t, i - 3, Token::Name, u"ui"_s)) {
            QStringList literals;
            argumentLiterals(t, i + 1, literals);
            add(t[i].text, literals);
        } else if (t[i].text == u"throw" && t[i + 1].kind == Token::Name) {
            // throw [ns::]Type(...) or Type{...} or maker(...)
            const size_t open = pastName(t, i + 1);
            if (is(t, open, Token::Punct, u"("_s) || is(t, open, Token::Punct, u"{"_s))
                thrown(u"throw "_s + t[open - 1].text, open, t[open - 1].text);
        } else if (functions.throwers.contains(t[i].text) && is(t, i + 1, Token::Punct, u"("_s) &&
                   !(i >= 1 && is(t, i - 1, Token::Name, u"void"_s))) {
            thrown(t[i].text, i + 1, QString());
        } else if (t[i].text == u"QString" && t[i + 1].kind == Token::Name) {
            // QString [Class::]name(...) [const] { body }
            size_t j = i + 1;
            while (is(t, j + 1, Token::Punct, u":"_s) && is(t, j + 2, Token::Punct, u":"_s) && j + 3 < t.size())
                j += 3;
            if (t[j].kind != Token::Name || !maker.match(t[j].text).hasMatch() || !is(t, j + 1, Token::Punct, u"("_s))
                continue;
            const QString name = t[j].text;
            size_t k = j + 1;
            for (int depth = 0; k < t.size(); ++k) {
                depth += is(t, k, Token::Punct, u"("_s) - is(t, k, Token::Punct, u")"_s);
                if (depth == 0)
                    break;
            }
            if (is(t, k + 1, Token::Name, u"const"_s))
                ++k;
            if (!is(t, k + 1, Token::Punct, u"{"_s))
                continue;  // a declaration
            for (int depth = 0, m = int(k + 1); size_t(m) < t.size(); ++m) {
                depth += is(t, m, Token::Punct, u"{"_s) - is(t, m, Token::Punct, u"}"_s);
                if (depth == 0)
                    break;
                if (t[m].kind == Token::Literal)
                    out.push_back({file, name, t[m].text});
            }
        }
    }
}

} // namespace

class TstTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void asGiven_data();
    void asGiven();
    void messagesWrittenAsGiven_data();
    void messagesWrittenAsGiven();
    void boxTextsAreMessages();
    void failuresInTheProgramsLanguage_data();
    void failuresInTheProgramsLanguage();

private:
    std::unique_ptr<fixture::AllWindows> windows;
    QSet<QString> literals;      // every string literal of the program
    QList<BoxLiteral> boxTexts;  // the texts it hands a box itself
};

void TstTexts::initTestCase()
{
    windows = std::make_unique<fixture::AllWindows>();
    for (const QString& path : programSources()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::vector<Token> tokens = sourceTokens(QString::fromUtf8(file.readAll()));
        for (const Token& t : tokens)
            if (t.kind == Token::Literal)
                literals << t.text;
        boxLiterals(QDir(testdata::sourceDir()).relativeFilePath(path), tokens, boxTexts);
    }
    QVERIFY(literals.size() > 1000);
    QVERIFY(boxTexts.size() > 100);
    QVERIFY(std::count_if(boxTexts.cbegin(), boxTexts.cend(),
                          [](const BoxLiteral& b) { return b.where.startsWith(u"throw "_s); }) > 100);
}

void TstTexts::cleanupTestCase()
{
    windows.reset();
}

void TstTexts::asGiven_data()
{
    QTest::addColumn<int>("index");
    int i = 0;
    for (const giventexts::Texts& t : giventexts::all())
        QTest::newRow(qPrintable(t.where.join(u", "_s))) << i++;
}

void TstTexts::asGiven()
{
    QFETCH(int, index);
    const giventexts::Texts& t = giventexts::all()[size_t(index)];
    QStringList missing, unknown;
    if (t.kind == giventexts::Kind::Window) {
        QWidget* window = fixture::programWindow(t.where.first());
        QVERIFY(window);
        ui::BoxHook boxes;
        testui::ModalWindowsReturnAtOnce modalWindows;
        media::SoundHook sounds(false);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QSet<QString> shown = shownTexts(window);
        window->hide();
        for (const QString& text : t.whole)
            if (!shown.contains(text))
                missing << text;
        for (const QString& text : shown)
            if (!t.whole.contains(text) && !t.own.contains(text))
                unknown << text;
    } else {
        QStringList texts;
        for (const QString& file : t.where)
            texts << templateTexts(file);
        for (const QString& text : t.whole)
            if (!texts.contains(text))
                missing << text;
        for (const QString& text : t.within)
            if (!std::any_of(texts.cbegin(), texts.cend(), [&](const QString& s) { return s.contains(text); }))
                missing << text;
        // A caption drawn out with elongation marks is one of the given texts, or holds one.
        for (const QString& text : texts)
            if (text.contains(u'\u0640') && !t.whole.contains(text) && !t.own.contains(text) &&
                std::none_of(t.within.cbegin(), t.within.cend(), [&](const QString& part) { return text.contains(part); }))
                unknown << text;
    }
    unknown.removeDuplicates();
    QVERIFY2(missing.isEmpty(), qPrintable(u"not shown as given:\n  \""_s + missing.join(u"\"\n  \""_s) + u'"'));
    QVERIFY2(unknown.isEmpty(), qPrintable(u"shown but not given:\n  \""_s + unknown.join(u"\"\n  \""_s) + u'"'));
}

void TstTexts::messagesWrittenAsGiven_data()
{
    QTest::addColumn<QString>("text");
    QSet<QString> names;
    for (const giventexts::Message& m : giventexts::messages()) {
        QVERIFY2(!names.contains(m.name), qPrintable(u"two messages named "_s + m.name));
        names << m.name;
        QTest::newRow(qPrintable(m.name)) << m.text;
    }
    QVERIFY(names.size() > 100);
}

// The program writes a message whole, or in the pieces between the values it puts in (%1...)
// and its line breaks; a piece beside a line break may share a literal with it.
void TstTexts::messagesWrittenAsGiven()
{
    QFETCH(QString, text);
    if (literals.contains(text))
        return;
    static const QRegularExpression cut(u"%[1-9]|\\r\\n|\\n"_s);
    QStringList missing;
    qsizetype from = 0;
    bool afterBreak = false;
    for (QRegularExpressionMatchIterator it = cut.globalMatch(text + u"%9"_s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString piece = (text + u"%9"_s).mid(from, m.capturedStart() - from);
        const bool beforeBreak = m.captured() != u"%9" && !m.captured().startsWith(u'%');
        from = m.capturedEnd();
        const bool found = piece.isEmpty() || literals.contains(piece) ||
                           ((afterBreak || beforeBreak) &&
                            std::any_of(literals.cbegin(), literals.cend(),
                                        [&](const QString& l) { return l.contains(piece); }));
        if (!found)
            missing << piece;
        afterBreak = beforeBreak;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(u"not written in the program as given:\n  \""_s +
                                           missing.join(u"\"\n  \""_s) + u'"'));
}

void TstTexts::boxTextsAreMessages()
{
    QStringList unknown;
    for (const BoxLiteral& b : std::as_const(boxTexts)) {
        if (!hasLetter(b.text))
            continue;  // a number format, a line break
        const bool listed =
            std::any_of(giventexts::messages().cbegin(), giventexts::messages().cend(),
                        [&](const giventexts::Message& m) { return m.text.contains(b.text); }) ||
            std::any_of(giventexts::all().cbegin(), giventexts::all().cend(),
                        [&](const giventexts::Texts& t) { return t.whole.contains(b.text); });
        if (!listed)
            unknown << b.file + u" "_s + b.where + u": \""_s + b.text + u'"';
    }
    unknown.removeDuplicates();
    QVERIFY2(unknown.isEmpty(), qPrintable(u"shown in a box but neither a given message nor one of the program's own:\n  "_s +
                                           unknown.join(u"\n  "_s)));
}

void TstTexts::failuresInTheProgramsLanguage_data()
{
    QTest::addColumn<int>("which");
    const char* rows[] = {"a document exported into a folder that does not exist",
                          "a file read that does not exist",
                          "a photo that is no picture",
                          "a photo that is no file",
                          "a count given letters",
                          "a count beyond its field",
                          "a mark given a letter",
                          "an amount beyond what an amount holds",
                          "a text longer than its column",
                          "a row deleted from an empty table",
                          "the question of Ctrl+Delete in a grid"};
    for (int i = 0; i < int(std::size(rows)); ++i)
        QTest::newRow(rows[i]) << i;
}

// What the toolkit and the platform say when a file, a picture, a number or a text is refused
// reaches the bursar in Arabic, naming the cause: no Latin word is left in it once the file
// names and paths the message names are taken out.
void TstTexts::failuresInTheProgramsLanguage()
{
    QFETCH(int, which);
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"لا يوجد/q.pdf"_s);
    const QString photo = dir.filePath(u"photo.bmp"_s);
    QString said;
    const auto failing = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const text::Error& e) {
            said = e.message();
        }
    };
    switch (which) {
    case 0:
        failing([&] { report::writePdf(report::Document{}, missing); });
        break;
    case 1:
        failing([&] { sys::readFile(dir.filePath(u"q.ini"_s)); });
        break;
    case 2: {
        QFile f(photo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
        f.close();
        ui::DBImage image;
        failing([&] { image.loadFromFile(photo); });
        break;
    }
    case 3: {
        ui::DBImage image;
        failing([&] { image.loadFromFile(dir.path()); });
        break;
    }
    case 4:
        failing([] { text::strToInt(u"12a"_s); });
        break;
    case 5:
        failing([] { db::coerce(db::Value(qint64(850315123456)), db::FieldType::Int16); });
        break;
    case 6:
        failing([] { text::strToFloat(u"ب"_s); });
        break;
    case 7:
        failing([] { text::Currency::fromDouble(1e300); });
        break;
    case 8:
    case 9: {
        const auto c = windows->program.connect();
        db::TableObject t;
        t.setConnection(c.get());
        t.setTableName(u"Fourn"_s);
        t.Open();
        if (which == 8) {
            t.Append();
            t.FieldByName(u"Fourn"_s)->setAsString(QString(t.FieldByName(u"Fourn"_s)->Size() + 5, u'م'));
            failing([&] { t.Post(); });
            t.Cancel();
        } else {
            failing([&] {
                while (!t.IsEmpty())
                    t.Delete();
                t.Delete();
            });
        }
        break;
    }
    case 10: {
        ui::BoxHook boxes;
        ui::confirmDeleteRow();
        said = boxes.texts().value(0);
        break;
    }
    }
    QVERIFY2(!said.isEmpty(), "nothing said");
    QString words = said;
    // (The longest first, so that no piece of a path is left.)
    for (const QString& named : {missing, photo, dir.filePath(u"q.ini"_s), dir.path(), QFileInfo(photo).fileName(),
                                 QFileInfo(dir.path()).fileName()})
        words.remove(QDir::toNativeSeparators(named));
    static const QRegularExpression latinWord(u"[A-Za-zÀ-ÿ]{3,}"_s);
    static const QRegularExpression arabic(u"[\\x{0621}-\\x{064A}]"_s);
    QVERIFY2(arabic.match(words).hasMatch() && !latinWord.match(words).hasMatch(), qPrintable(said));
}

QTEST_MAIN(TstTexts)
#include "tst_texts.moc"
