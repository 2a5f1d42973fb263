#include "platform/text/Bidi.h"

namespace text {

namespace {

bool isIsolateOpener(QChar c) { return c.unicode() >= 0x2066 && c.unicode() <= 0x2068; }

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

bool isOpeningBracket(QChar c) { return c == u'(' || c == u'[' || c == u'{'; }
QChar closingOf(QChar open) { return open == u'(' ? u')' : open == u'[' ? u']' : u'}'; }

// What ends a stretch of left-to-right text: a right-to-left letter, an isolate of its own, a
// line's or a paragraph's end, a tab.
bool endsStretch(const QString& s, qsizetype i)
{
    const QChar c = s.at(i);
    if (c.unicode() >= 0x2066 && c.unicode() <= 0x2069)
        return true;
    if (c == u'\n' || c == u'\r' || c == u'\t' || c.unicode() == 0x2028 || c.unicode() == 0x2029)
        return true;
    return isRightToLeft(directionAt(s, i));
}

// End of the value that starts at `start` (a digit, or a sign before one): the stretch that reads
// left to right from there, digits and Latin letters with up to three blanks and marks between
// them ("26/00-3346124A15", "0012345678 clé 90", "12 Janvier 2026", "2024 - 2025"), up to the
// next right-to-left letter; it ends on its last digit or Latin letter, or on a closing bracket
// whose opening bracket it holds ("58 (W. Médéa)"). More blanks or marks in a row part two
// values ("0.00      0.00"), and those after the value belong to the text around it ("12 ......").
// A percent sign directly after the last digit stays with it ("97.14%").
qsizetype valueEnd(const QString& s, qsizetype start)
{
    qsizetype end = start;
    QString open; // the brackets opened in the value and not closed yet
    int between = 0; // blanks and marks since the last digit or letter
    for (qsizetype i = start; i < s.size() && !endsStretch(s, i); ++i) {
        const QChar c = s.at(i);
        if (c.isDigit() || isLatinLetter(c) || directionAt(s, i) == QChar::DirL) {
            end = i + 1;
            between = 0;
            continue;
        }
        if (isOpeningBracket(c)) {
            open += closingOf(c);
        } else if (!open.isEmpty() && c == open.back()) {
            open.chop(1);
            if (open.isEmpty()) {
                end = i + 1;
                between = 0;
                continue;
            }
        }
        if (++between > 3)
            break;
    }
    if (end > start && end < s.size() && s.at(end - 1).isDigit() && isPercent(s.at(end)))
        ++end;
    return end;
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

bool isDirectionMark(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

QString withoutDirectionMarks(const QString& text)
{
    QString out = text;
    out.removeIf(isDirectionMark);
    return out;
}

} // namespace text
