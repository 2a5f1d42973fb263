#include "platform/text/Bidi.h"

namespace text {

namespace {

bool isIsolateOpener(QChar c) { return c.unicode() >= 0x2066 && c.unicode() <= 0x2068; }

bool isJoiner(QChar c)
{
    switch (c.unicode()) {
    case u'-': case u'/': case u'.': case u',': case u':': case u' ': case 0x00A0: case 0x202F:
        return true;
    default:
        return false;
    }
}

bool isSign(QChar c) { return c == u'-' || c == u'+' || c.unicode() == 0x2212; }
// A percent or per-mille sign written directly after the digits belongs to the value: "97.14%"
// is not to show as %97.14.
bool isPercent(QChar c) { return c == u'%' || c.unicode() == 0x066A || c.unicode() == 0x2030; }

bool isRightToLeft(QChar::Direction d) { return d == QChar::DirR || d == QChar::DirAL; }

bool isLatinLetter(QChar c) { return c.isLetter() && c.script() == QChar::Script_Latin; }
bool isBlank(QChar c) { return c == u' ' || c.unicode() == 0x00A0 || c.unicode() == 0x202F; }

// Direction of the character at i, surrogate pairs read as one code point.
QChar::Direction directionAt(const QString& s, qsizetype i)
{
    const QChar c = s.at(i);
    if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
        return QChar::direction(QChar::surrogateToUcs4(c, s.at(i + 1)));
    if (c.isLowSurrogate() && i > 0 && s.at(i - 1).isHighSurrogate())
        return QChar::direction(QChar::surrogateToUcs4(s.at(i - 1), c));
    return c.direction();
}

// End of the group of digits and Latin letters that starts at i ("3346124A15"); `latin` tells
// whether it holds a letter.
qsizetype skipGroup(const QString& s, qsizetype i, bool& latin)
{
    latin = false;
    while (i < s.size() && (s.at(i).isDigit() || isLatinLetter(s.at(i)))) {
        latin = latin || !s.at(i).isDigit();
        ++i;
    }
    return i;
}

// End of the value that starts at `start` (a digit, or a sign before one): groups of digits and
// Latin letters joined by up to three separators, as in "26/00-3346124A15". Blanks join only
// groups of digits ("025 58 13 47"): a word after a number ("12 Janvier") stays a word of the
// sentence.
qsizetype valueEnd(const QString& s, qsizetype start)
{
    bool latin = false;
    qsizetype end = skipGroup(s, isSign(s.at(start)) ? start + 1 : start, latin);
    for (;;) {
        qsizetype k = end;
        bool blank = false;
        while (k < s.size() && k - end < 3 && isJoiner(s.at(k))) {
            blank = blank || isBlank(s.at(k));
            ++k;
        }
        bool nextLatin = false;
        const qsizetype next = k < s.size() ? skipGroup(s, k, nextLatin) : k;
        const bool joins = k > end && next > k && !(blank && (latin || nextLatin));
        if (!joins)
            return end < s.size() && isPercent(s.at(end)) ? end + 1 : end;
        end = next;
        latin = nextLatin;
    }
}

bool isFill(QChar c) { return c == u'.' || c == u'_' || c.unicode() == 0x2026; }

// End of the blank to fill by hand that a value runs into: after the value, up to three blanks
// and separators, one of them "/" or "-", then two or more dots, an ellipsis or underscores, as
// in the date "31 /12 / ........" whose year is written in by hand. Without one, `end`.
qsizetype fillEnd(const QString& s, qsizetype end)
{
    qsizetype k = end;
    bool separator = false;
    while (k < s.size() && k - end < 3 && (isBlank(s.at(k)) || s.at(k) == u'/' || s.at(k) == u'-')) {
        separator = separator || !isBlank(s.at(k));
        ++k;
    }
    qsizetype f = k;
    while (f < s.size() && isFill(s.at(f)))
        ++f;
    const bool blank = f - k >= 2 || (f - k == 1 && s.at(k).unicode() == 0x2026);
    return separator && blank ? f : end;
}

// End of an isolate that opens at `start`, its closing U+2069 included (the text's end when
// it is never closed).
qsizetype isolateEnd(const QString& s, qsizetype start)
{
    int depth = 0;
    for (qsizetype i = start; i < s.size(); ++i) {
        if (isIsolateOpener(s.at(i)))
            ++depth;
        else if (s.at(i) == QChar(kPopDirectionalIsolate) && --depth == 0)
            return i + 1;
    }
    return s.size();
}

} // namespace

QString isolateValues(const QString& text, Qt::LayoutDirection base)
{
    if (base != Qt::RightToLeft) {
        bool anyRightToLeft = false;
        for (qsizetype i = 0; i < text.size() && !anyRightToLeft; ++i)
            anyRightToLeft = isRightToLeft(directionAt(text, i));
        if (!anyRightToLeft)
            return text;
    }
    QString out;
    bool rightToLeft = base == Qt::RightToLeft;   // the last strong direction met
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (isIsolateOpener(c)) {
            const qsizetype end = isolateEnd(text, i);
            out += QStringView(text).mid(i, end - i);
            i = end;
            continue;
        }
        bool startsValue = c.isDigit();
        if (isSign(c) && i + 1 < text.size() && text.at(i + 1).isDigit() && (i == 0 || !text.at(i - 1).isLetterOrNumber())) {
            // A sign, unless the same mark closes the number: "-16-" is a page number between dashes.
            const qsizetype end = valueEnd(text, i);
            startsValue = end >= text.size() || text.at(end) != c;
        }
        if (!startsValue) {
            const QChar::Direction d = directionAt(text, i);
            if (d == QChar::DirL)
                rightToLeft = false;
            else if (isRightToLeft(d))
                rightToLeft = true;
            out += c;
            ++i;
            continue;
        }
        // A blank left for the rest of the value (a date's year) belongs to it: it keeps its
        // side, after the value.
        const qsizetype end = fillEnd(text, valueEnd(text, i));
        const bool touchesLatin = (i > 0 && directionAt(text, i - 1) == QChar::DirL)
                                  || (end < text.size() && directionAt(text, end) == QChar::DirL);
        const QStringView value = QStringView(text).mid(i, end - i);
        if (rightToLeft && !touchesLatin) {
            out += QChar(kLeftToRightIsolate);
            out += value;
            out += QChar(kPopDirectionalIsolate);
        } else {
            out += value;
        }
        i = end;
    }
    return out;
}

QString withoutIsolates(const QString& text)
{
    QString out = text;
    out.removeIf([](QChar c) { return c.unicode() >= 0x2066 && c.unicode() <= 0x2069; });
    return out;
}

} // namespace text
