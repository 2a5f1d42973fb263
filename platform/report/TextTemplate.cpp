/*
 * Splits a text into literal parts and parts parsed as expressions from bracketed spans. "a[b]c"
 * gives "a", the expression "b", then "c". A bracket left unclosed, as in "a[b", keeps the rest as
 * literal text.
 */
#include "platform/report/Expression.h"

namespace report {

TextTemplate TextTemplate::parse(const QString& text)
{
    TextTemplate t;
    QString lit;
    int i = 0;
    while (i < text.size()) {
        if (text[i] != u'[') {
            lit += text[i++];
            continue;
        }
        // Find the matching bracket, skipping quoted texts and nested brackets.
        int depth = 0, j = i;
        // A quote opened with ' or " closes only at the same character. Brackets inside it do not
        // count.
        QChar quote;
        for (; j < text.size(); ++j) {
            const QChar c = text[j];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u'[') {
                // The scan starts on the opening bracket, so depth reaches 1 there and the
                // matching bracket brings it back to 0.
                ++depth;
            } else if (c == u']' && --depth == 0) {
                break;
            }
        }
        if (j >= text.size()) {   // no closing bracket: the rest is plain text
            lit += text.mid(i);
            break;
        }
        // No empty literal is stored, so two adjacent expressions give two parts with nothing
        // between them.
        if (!lit.isEmpty())
            t.parts.push_back({ lit, {} });
        lit.clear();
        // The expression is the text between the brackets, without them.
        t.parts.push_back({ {}, Expression::parse(text.mid(i + 1, j - i - 1)) });
        i = j + 1;
    }
    if (!lit.isEmpty())
        t.parts.push_back({ lit, {} });
    return t;
}

TextTemplate TextTemplate::literal(const QString& text)
{
    TextTemplate t;
    if (!text.isEmpty())
        t.parts.push_back({ text, {} });
    return t;
}

bool TextTemplate::hasExpressions() const
{
    for (const auto& s : parts)
        if (!s.expr.isNull())
            return true;
    return false;
}

} // namespace report
