/*
 * Compiles a filter text once into a tree of nodes and then tests rows against that tree. Lexer
 * cuts the text into tokens. FilterParser reads them by recursive descent: or over and, and over
 * not or parentheses, down to single comparisons. Each comparison pairs one column with one
 * literal, and the literal is converted for that column's type while compiling, so evaluating a
 * row only reads the values already stored in the node. A blank filter compiles to a program with
 * no root, and that program matches every row.
 */
#include "platform/db/Filter.h"

#include "platform/db/Error.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"

#include <variant>

using namespace Qt::StringLiterals;

namespace db {

namespace {

enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like };

enum class Tok { End, LParen, RParen, Word, Column, String, Number, Op };

struct Token
{
    Tok kind = Tok::End;
    QString text;
    Op op = Op::Eq;
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == u'_' || c == u'°';
}

class Lexer
{
public:
    // Keeps a reference to the text, so the string must outlive the lexer; FilterParser passes
    // compile's own argument.
    explicit Lexer(const QString& s) : src(s) {}

    Token next()
    {
        while (pos < src.size() && src.at(pos).isSpace())
            ++pos;
        Token t;
        // Past the end the token keeps its default kind, End.
        if (pos >= src.size())
            return t;
        const QChar c = src.at(pos);
        if (c == u'(' || c == u')') {
            ++pos;
            t.kind = c == u'(' ? Tok::LParen : Tok::RParen;
            return t;
        }
        // A bracketed name runs to the first ']' with no escape, so a name cannot contain ']';
        // FilterBuilder refuses such names.
        if (c == u'[') {
            const qsizetype end = src.indexOf(u']', pos + 1);
            if (end < 0)
                fail(u"crochet fermant attendu"_s);
            t.kind = Tok::Column;
            t.text = src.mid(pos + 1, end - pos - 1);
            pos = end + 1;
            return t;
        }
        // Either quote opens a string and only the same quote closes it; a doubled quote stands
        // for one, so 'l''eau' reads as l'eau.
        if (c == u'\'' || c == u'"') {
            const QChar quote = c;
            ++pos;
            QString s;
            for (;;) {
                if (pos >= src.size())
                    fail(u"guillemet fermant attendu"_s);
                const QChar d = src.at(pos++);
                if (d == quote) {
                    if (pos < src.size() && src.at(pos) == quote) {
                        s += quote;
                        ++pos;
                        continue;
                    }
                    break;
                }
                s += d;
            }
            t.kind = Tok::String;
            t.text = s;
            return t;
        }
        if (c == u'=' || c == u'<' || c == u'>') {
            t.kind = Tok::Op;
            ++pos;
            const QChar d = pos < src.size() ? src.at(pos) : QChar();
            // "=" takes no second character, so "==" lexes as two operators and the parser then
            // fails for want of an operand.
            if (c == u'=') {
                t.op = Op::Eq;
            } else if (c == u'<' && d == u'>') {
                t.op = Op::Ne;
                ++pos;
            } else if (d == u'=') {
                t.op = c == u'<' ? Op::Le : Op::Ge;
                ++pos;
            } else {
                t.op = c == u'<' ? Op::Lt : Op::Gt;
            }
            return t;
        }
        // A sign counts as part of a number only when a digit follows it directly. Digits and
        // points are taken as one token ("1.2.3" included); whether it reads as a number is
        // decided later, when the literal is converted.
        if (c.isDigit() || ((c == u'-' || c == u'+') && pos + 1 < src.size() && src.at(pos + 1).isDigit())) {
            const qsizetype start = pos++;
            while (pos < src.size() && (src.at(pos).isDigit() || src.at(pos) == u'.'))
                ++pos;
            // "1ère" or "2024abc" is a word, not a number.
            if (pos < src.size() && isWordChar(src.at(pos))) {
                while (pos < src.size() && isWordChar(src.at(pos)))
                    ++pos;
                t.kind = Tok::Word;
            } else {
                t.kind = Tok::Number;
            }
            t.text = src.mid(start, pos - start);
            return t;
        }
        if (isWordChar(c)) {
            const qsizetype start = pos;
            while (pos < src.size() && isWordChar(src.at(pos)))
                ++pos;
            t.text = src.mid(start, pos - start);
            // Only "like" turns into an operator here; and, or, not, true and false stay words and
            // the parser recognises them by position.
            if (t.text.compare(u"like"_s, Qt::CaseInsensitive) == 0) {
                t.kind = Tok::Op;
                t.op = Op::Like;
            } else {
                t.kind = Tok::Word;
            }
            return t;
        }
        fail(u"caractère inattendu « "_s + c + u" »"_s);
    }

    // The message carries the whole filter text, not the position where reading stopped.
    [[noreturn]] void fail(const QString& why) const
    {
        throw dataError(u"Filtre incorrect : "_s + why + u" dans \""_s + src + u'"');
    }

private:
    const QString& src;
    qsizetype pos = 0;
};

struct Literal
{
    // The kind records how the literal was written (quoted, numeric, bare true/false); makeCompare
    // uses it to refuse some pairings.
    enum Kind { Str, Num, Bool } kind;
    QString text;
};

bool isKeyword(const QString& w, const char16_t* k)
{
    return w.compare(QStringView(k), Qt::CaseInsensitive) == 0;
}

// Latin letters fold their case; Arabic and every other script compare exactly.
inline QChar fold(QChar c)
{
    // Applied to both the pattern and the value, so the two sides always fold the same way.
    return c.unicode() < 0x250 ? c.toCaseFolded() : c;
}

} // namespace

struct FilterProgram::Node
{
    // And and Or use both children, Not only left; Compare uses field, op and whichever literal
    // slot its column type fills.
    enum Kind { And, Or, Not, Compare } kind = Compare;
    std::unique_ptr<Node> left, right;

    int field = -1;
    FieldType type = FieldType::Text;
    Op op = Op::Eq;
    QString text;               // text literal, or LIKE pattern
    double number = 0;          // numeric literal
    qint64 raw = 0;             // currency literal (1/10000)
    bool flag = false;          // Boolean literal
    QDate date;                 // date literal (date-part comparison)
    QDateTime dateTime;         // date-time literal with a time of day
    // Stays true for a plain date literal, or for a date-time literal whose time is midnight.
    bool dateOnly = true;

    bool eval(const std::vector<Value>& values) const;
};

namespace {

// Every operator is built from == and < alone; Like falls back to equality, but eval handles Like
// before it gets here.
template <typename T>
bool compareOrdered(const T& a, const T& b, Op op)
{
    switch (op) {
    case Op::Eq: return a == b;
    case Op::Ne: return !(a == b);
    case Op::Lt: return a < b;
    case Op::Gt: return b < a;
    case Op::Le: return !(b < a);
    case Op::Ge: return !(a < b);
    case Op::Like: return a == b;
    }
    return false;
}

// Booleans read as "True"/"False" for LIKE, so a pattern such as 't*' matches a true value.
QString textForm(const Value& v, FieldType type)
{
    if (type == FieldType::Boolean)
        return v.toBool() ? u"True"_s : u"False"_s;
    return toText(v);
}

} // namespace

bool FilterProgram::Node::eval(const std::vector<Value>& values) const
{
    switch (kind) {
    // And and Or short-circuit, so the right side is not evaluated once the left decides.
    case And: return left->eval(values) && right->eval(values);
    case Or: return left->eval(values) || right->eval(values);
    case Not: return !left->eval(values);
    case Compare: break;
    }
    // values must hold at least field + 1 entries, laid out in the order the program was compiled
    // with.
    const Value& v = values[size_t(field)];
    if (isNull(v))
        return false;
    if (op == Op::Like)
        return FilterProgram::like(textForm(v, type), text);
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo: {
        // An ordinal, case-sensitive comparison of UTF-16 units; its sign is then tested against 0
        // with the operator, for example "abc" < "abd" gives a negative result and Lt is true.
        const int c = QStringView(v.toString()).compare(QStringView(text));
        return compareOrdered(c, 0, op);
    }
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::AutoInc:
    case FieldType::Double:
    case FieldType::Quantity:
        // Integer and quantity columns are compared as doubles.
        return compareOrdered(v.toDouble(), number, op);
    case FieldType::Currency:
        // Currency compares exact integer units, so no rounding of doubles is involved.
        return compareOrdered(v.value<text::Currency>().raw(), raw, op);
    case FieldType::Boolean:
        // True counts as 1 and false as 0, so true > false holds.
        return compareOrdered(int(v.toBool()), int(flag), op);
    case FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        if (dateOnly)
            return compareOrdered(dt.date(), date, op);
        return compareOrdered(dt, dateTime, op);
    }
    case FieldType::Blob:
        return false;
    }
    return false;
}

class FilterParser
{
public:
    FilterParser(const QString& text, const std::vector<FieldDef>& fields)
        : lexer(text), fields(fields)
    {
        // Reads the first token so that cur is always the token not yet consumed.
        advance();
    }

    std::unique_ptr<FilterProgram::Node> parse()
    {
        auto node = parseOr();
        // Rejects tokens left over after a complete expression, for example "a = 1 b".
        if (cur.kind != Tok::End)
            lexer.fail(u"fin attendue"_s);
        return node;
    }

private:
    using NodePtr = std::unique_ptr<FilterProgram::Node>;

    void advance() { cur = lexer.next(); }

    NodePtr binary(FilterProgram::Node::Kind kind, NodePtr l, NodePtr r)
    {
        auto n = std::make_unique<FilterProgram::Node>();
        n->kind = kind;
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }

    NodePtr parseOr()
    {
        NodePtr l = parseAnd();
        // Because each side comes from parseAnd, "a=1 or b=2 and c=3" groups as a=1 or (b=2 and
        // c=3); chains group to the left.
        while (cur.kind == Tok::Word && isKeyword(cur.text, u"or")) {
            advance();
            l = binary(FilterProgram::Node::Or, std::move(l), parseAnd());
        }
        return l;
    }

    NodePtr parseAnd()
    {
        NodePtr l = parseUnary();
        while (cur.kind == Tok::Word && isKeyword(cur.text, u"and")) {
            advance();
            l = binary(FilterProgram::Node::And, std::move(l), parseUnary());
        }
        return l;
    }

    NodePtr parseUnary()
    {
        // Not takes a unary operand, so it binds tighter than and; "not not x" nests twice.
        if (cur.kind == Tok::Word && isKeyword(cur.text, u"not")) {
            advance();
            auto n = std::make_unique<FilterProgram::Node>();
            n->kind = FilterProgram::Node::Not;
            n->left = parseUnary();
            return n;
        }
        if (cur.kind == Tok::LParen) {
            advance();
            NodePtr inner = parseOr();
            if (cur.kind != Tok::RParen)
                lexer.fail(u"parenthèse fermante attendue"_s);
            advance();
            return inner;
        }
        return parseComparison();
    }

    // An operand: a column index (>= 0) or a literal.
    struct Operand
    {
        int column = -1;
        Literal literal{Literal::Str, {}};
    };

    Operand parseOperand()
    {
        Operand o;
        switch (cur.kind) {
        case Tok::Column:
            o.column = columnIndex(cur.text);
            break;
        case Tok::Word:
            // Bare true and false are literals; any other bare word must name a column, otherwise
            // columnIndex throws.
            if (isKeyword(cur.text, u"true") || isKeyword(cur.text, u"false"))
                o.literal = {Literal::Bool, cur.text.toLower()};
            else
                o.column = columnIndex(cur.text);
            break;
        case Tok::String:
            o.literal = {Literal::Str, cur.text};
            break;
        case Tok::Number:
            o.literal = {Literal::Num, cur.text};
            break;
        default:
            lexer.fail(u"opérande attendu"_s);
        }
        advance();
        return o;
    }

    int columnIndex(const QString& name)
    {
        // The first name matching without regard to case wins.
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        throw dataError(u"Champ '"_s + name + u"' non trouvé"_s);
    }

    // Gives the operator with its operands swapped; =, <> and LIKE are unchanged.
    static Op mirrored(Op op)
    {
        switch (op) {
        case Op::Lt: return Op::Gt;
        case Op::Gt: return Op::Lt;
        case Op::Le: return Op::Ge;
        case Op::Ge: return Op::Le;
        default: return op;
        }
    }

    NodePtr parseComparison()
    {
        Operand a = parseOperand();
        if (cur.kind != Tok::Op)
            lexer.fail(u"opérateur attendu"_s);
        Op op = cur.op;
        advance();
        Operand b = parseOperand();
        // A literal on the left is moved to the right, so "5 < [Qty]" becomes [Qty] > 5. LIKE is
        // never swapped, so its column must come first.
        if (a.column < 0 && b.column >= 0 && op != Op::Like) {
            std::swap(a, b);
            op = mirrored(op);
        }
        // Exactly one column and one literal are required: two columns or two literals are
        // refused.
        if (a.column < 0 || b.column >= 0)
            lexer.fail(u"une comparaison porte sur un champ et une valeur"_s);
        return makeCompare(a.column, op, b.literal);
    }

    [[noreturn]] void mismatch(const FieldDef& f, const Literal& lit)
    {
        throw dataError(u"Type incompatible dans le filtre : la valeur '"_s + lit.text
                        + u"' ne convient pas au champ '"_s + f.name + u"'"_s);
    }

    NodePtr makeCompare(int column, Op op, const Literal& lit)
    {
        const FieldDef& f = fields[size_t(column)];
        auto n = std::make_unique<FilterProgram::Node>();
        n->field = column;
        n->type = f.type;
        n->op = op;
        if (op == Op::Like) {
            // A LIKE keeps the pattern untouched for a column of any type; the value's text form
            // is matched when the row is evaluated.
            n->text = lit.text;
            return n;
        }
        // Only non-text columns see the trimmed literal; text comparisons keep leading and
        // trailing spaces.
        const QString t = lit.text.trimmed();
        switch (f.type) {
        case FieldType::Text:
        case FieldType::Memo:
            n->text = lit.text;
            break;
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::AutoInc:
        case FieldType::Double:
        case FieldType::Quantity:
            if (lit.kind == Literal::Bool) {
                // A Boolean literal compares as -1 or 0.
                n->number = lit.text == u"true"_s ? -1 : 0;
            } else if (!text::tryStrToFloat(t, n->number)) {
                mismatch(f, lit);
            } else if (f.type != FieldType::Double && f.type != FieldType::Quantity && lit.kind == Literal::Str) {
                qint64 whole = 0;
                if (!text::tryStrToInt(t, whole))
                    mismatch(f, lit);
            }
            break;
        case FieldType::Currency: {
            double x = 0;
            // The float check comes first so that a Boolean literal or non-numeric text is refused
            // in the filter's own words before strToCurr is tried.
            if (lit.kind == Literal::Bool || !text::tryStrToFloat(t, x))
                mismatch(f, lit);
            try {
                n->raw = text::strToCurr(t).raw();
            } catch (const text::Error&) {
                mismatch(f, lit);
            }
            break;
        }
        case FieldType::Boolean:
            // The trimmed text is tested, so both quoted and bare true, 1, -1, false and 0 are
            // accepted; any other number, such as 2, is refused.
            if (isKeyword(t, u"true") || t == u"1"_s || t == u"-1"_s)
                n->flag = true;
            else if (isKeyword(t, u"false") || t == u"0"_s)
                n->flag = false;
            else
                mismatch(f, lit);
            break;
        case FieldType::DateTime:
            if (lit.kind != Literal::Str)
                mismatch(f, lit);
            // A plain date is tried first and keeps dateOnly true; otherwise a full date-time is
            // read, and a midnight time still compares by day.
            if (!text::tryStrToDate(t, n->date)) {
                try {
                    n->dateTime = text::strToDateTime(t);
                } catch (const text::Error&) {
                    mismatch(f, lit);
                }
                n->dateOnly = n->dateTime.time() == QTime(0, 0);
                n->date = n->dateTime.date();
            }
            break;
        case FieldType::Blob:
            mismatch(f, lit);
        }
        return n;
    }

    Lexer lexer;
    const std::vector<FieldDef>& fields;
    Token cur;
};

FilterProgram::~FilterProgram() = default;

std::shared_ptr<const FilterProgram> FilterProgram::compile(const QString& text,
                                                            const std::vector<FieldDef>& fields)
{
    // Each call builds a new program; the parser and its reference to text live only through this
    // statement.
    auto p = std::make_shared<FilterProgram>();
    if (!text.trimmed().isEmpty())
        p->root = FilterParser(text, fields).parse();
    return p;
}

bool FilterProgram::matches(const std::vector<Value>& values) const
{
    return !root || root->eval(values);
}

bool FilterProgram::like(const QString& value, const QString& pattern)
{
    // Pattern items: wildcard, or a literal character ("[c]" escapes c).
    struct Item
    {
        bool star;
        QChar c;
    };
    std::vector<Item> items;
    items.reserve(size_t(pattern.size()));
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // "%" works like "*", and a run of wildcards collapses into one item; "?" and "_" are
        // ordinary characters here.
        if (c == u'*' || c == u'%') {
            if (items.empty() || !items.back().star)
                items.push_back({true, {}});
        } else if (c == u'[' && i + 2 < pattern.size() && pattern.at(i + 2) == u']') {
            items.push_back({false, fold(pattern.at(i + 1))});
            i += 2;
        } else {
            items.push_back({false, fold(c)});
        }
    }
    // Classic wildcard walk with one backtrack point.
    size_t p = 0, v = 0, starP = SIZE_MAX, starV = 0;
    const size_t n = size_t(value.size());
    // After a mismatch the last star absorbs one more character and matching resumes after it.
    // With "abcbd" against "*bd", the attempts at 'a' and 'c' fail, then 'b','d' match at the end.
    while (v < n) {
        if (p < items.size() && !items[p].star && items[p].c == fold(value.at(qsizetype(v)))) {
            ++p;
            ++v;
        } else if (p < items.size() && items[p].star) {
            starP = p++;
            starV = v;
        } else if (starP != SIZE_MAX) {
            p = starP + 1;
            v = ++starV;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "abc" LIKE "abc*" is true; without a star the whole
    // value must match, so "ab" LIKE "a" is false.
    while (p < items.size() && items[p].star)
        ++p;
    return p == items.size();
}

} // namespace db
