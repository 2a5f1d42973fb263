/*
 * Parses and evaluates report expressions. Lexer turns the source into tokens, Parser builds a
 * tree of Node by recursive descent, and Expression keeps the root and evaluates it against an
 * EvalContext, which supplies fields, names, object texts and aggregates. Precedence, from loosest
 * to tightest: or, and, not, a single comparison, + and -, then * / div mod, then unary signs,
 * then primaries. isNumeric, toNumber, toBool and compareValues decide how values of mixed types
 * combine. forEachAggregate, forEachField and usesName walk the tree without evaluating it.
 */
#include "platform/report/Expression.h"

#include "platform/text/Currency.h"
#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"
#include "platform/text/Rounding.h"

#include <QDateTime>
#include <cmath>

using namespace Qt::StringLiterals;

namespace report {

struct Node
{
    enum Kind {
        Literal, Field, Name, ObjectText, Unary, Binary, Call, Agg
    };
    Kind kind = Literal;
    Value value;                      // Literal
    QString a, b;                     // Field: data set, field; Name; ObjectText: object, property
    QString op;                       // Unary/Binary operator (lower case), Call: function (lower case)
    // Operands of Unary and Binary, arguments of Call, and the summed expression of a sum
    // aggregate.
    std::vector<std::shared_ptr<Node>> args;
    // agg.argument points into args, so it is valid only while this node is alive.
    Aggregate agg;                    // Agg
};

namespace {

using NodeP = std::shared_ptr<Node>;

struct Token
{
    enum Kind { End, Number, String, Ident, FieldRef, Op };
    Kind kind = End;
    QString text;       // operator, identifier, string value
    QString field;      // FieldRef
    double number = 0;
    // Offset in the source where the token starts, reported by Parser::fail.
    int pos = 0;
};

bool identStart(QChar c) { return c.isLetter() || c == u'_'; }
// Identifier characters also include ° and #, but a name must start with a letter or underscore.
bool identPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'°' || c == u'#'; }

class Lexer
{
public:
    explicit Lexer(const QString& s) : s(s) {}

    std::vector<Token> run()
    {
        std::vector<Token> out;
        for (;;) {
            while (i < s.size() && s[i].isSpace())
                ++i;
            Token t;
            t.pos = i;
            if (i >= s.size()) {
                out.push_back(t);
                return out;
            }
            const QChar c = s[i];
            if (c.isDigit()) {
                int j = i;
                // Digits and dots are taken together, so "1.2.3" fails to convert and stops the
                // parse instead of being split.
                while (j < s.size() && (s[j].isDigit() || s[j] == u'.'))
                    ++j;
                bool ok = false;
                t.kind = Token::Number;
                t.number = s.mid(i, j - i).toDouble(&ok);
                if (!ok)
                    fail(u"number"_s);
                i = j;
            } else if (c == u'\'' || c == u'"') {
                t.kind = Token::String;
                // Either quote character opens a string, and only the same character closes it; a
                // doubled quote inside stands for one.
                t.text = quoted(c);
            } else if (c == u'<' && tryFieldRef(t)) {
                // <ds."Field"> read by tryFieldRef
            } else if (identStart(c)) {
                int j = i;
                while (j < s.size() && identPart(s[j]))
                    ++j;
                t.kind = Token::Ident;
                t.text = s.mid(i, j - i);
                i = j;
            } else {
                t.kind = Token::Op;
                // The two-character operators replace the one-character default. "<>" and "<=" are
                // reached only after tryFieldRef has declined.
                static const char* two[] = { "<=", ">=", "<>" };
                t.text = QString(c);
                for (const char* op : two) {
                    if (s.mid(i, 2) == QLatin1String(op))
                        t.text = QLatin1String(op);
                }
                // Only these characters are operators. Anything else, such as ";" or "[", stops
                // the parse.
                if (!QStringLiteral("+-*/=<>(),.").contains(t.text.at(0)))
                    fail(u"character"_s);
                i += int(t.text.size());
            }
            out.push_back(t);
        }
    }

private:
    QString quoted(QChar q)
    {
        QString v;
        ++i;
        for (;;) {
            if (i >= s.size())
                fail(u"unterminated string"_s);
            if (s[i] == q) {
                if (i + 1 < s.size() && s[i + 1] == q) {
                    v += q;
                    i += 2;
                    continue;
                }
                ++i;
                return v;
            }
            v += s[i++];
        }
    }

    bool tryFieldRef(Token& t)
    {
        // Spaces are allowed after "<", but not around the dot or before ">". The field name runs
        // to the next double quote. For example, <Orders."Net total"> gives data set Orders and
        // field Net total. On any mismatch, i is left unchanged.
        int j = i + 1;
        while (j < s.size() && s[j].isSpace())
            ++j;
        const int nameStart = j;
        while (j < s.size() && identPart(s[j]))
            ++j;
        if (j == nameStart || !identStart(s[nameStart]))
            return false;
        const QString ds = s.mid(nameStart, j - nameStart);
        if (j >= s.size() || s[j] != u'.' || j + 1 >= s.size() || s[j + 1] != u'"')
            return false;
        const int close = int(s.indexOf(u'"', j + 2));
        if (close < 0 || close + 1 >= s.size() || s[close + 1] != u'>')
            return false;
        t.kind = Token::FieldRef;
        t.text = ds;
        t.field = s.mid(j + 2, close - j - 2);
        i = close + 2;
        return true;
    }

    [[noreturn]] void fail(const QString& what)
    {
        // i is the character offset where the lexer stopped.
        throw text::Error(u"تعبير غير صالح (%1 عند %2): %3"_s.arg(what).arg(i).arg(s));
    }

    const QString& s;
    int i = 0;
};

class Parser
{
public:
    Parser(const QString& src, std::vector<Token> toks) : src(src), t(std::move(toks)) {}

    NodeP parseAll()
    {
        NodeP n = orExpr();
        // Leftover tokens, as in "1 2" or "a < b < c", are an error rather than being ignored.
        if (cur().kind != Token::End)
            fail(u"unexpected text"_s);
        return n;
    }

private:
    const Token& cur() const { return t[k]; }
    bool isOp(const char* op) const { return cur().kind == Token::Op && cur().text == QLatin1String(op); }
    bool isWord(const char* w) const
    {
        return cur().kind == Token::Ident && cur().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    void expectOp(const char* op)
    {
        if (!isOp(op))
            fail(u"expected %1"_s.arg(QLatin1String(op)));
        ++k;
    }
    [[noreturn]] void fail(const QString& what)
    {
        throw text::Error(u"تعبير غير صالح (%1 عند %2): %3"_s.arg(what).arg(cur().pos).arg(src));
    }

    static NodeP make(Node::Kind kind) { auto n = std::make_shared<Node>(); n->kind = kind; return n; }
    static NodeP binary(const QString& op, NodeP l, NodeP r)
    {
        NodeP n = make(Node::Binary);
        n->op = op;
        n->args = { std::move(l), std::move(r) };
        return n;
    }

    NodeP orExpr()
    {
        NodeP l = andExpr();
        while (isWord("or")) {
            ++k;
            l = binary(u"or"_s, l, andExpr());
        }
        return l;
    }
    NodeP andExpr()
    {
        NodeP l = notExpr();
        while (isWord("and")) {
            ++k;
            l = binary(u"and"_s, l, notExpr());
        }
        return l;
    }
    NodeP notExpr()
    {
        if (isWord("not")) {
            ++k;
            NodeP n = make(Node::Unary);
            n->op = u"not"_s;
            n->args = { notExpr() };
            return n;
        }
        return compare();
    }
    NodeP compare()
    {
        NodeP l = additive();
        // Only one comparison is parsed per level, and it is not chained. Once an operator
        // matches, the function returns.
        for (const char* op : { "=", "<>", "<=", ">=", "<", ">" }) {
            if (isOp(op)) {
                ++k;
                return binary(QLatin1String(op), l, additive());
            }
        }
        return l;
    }
    NodeP additive()
    {
        NodeP l = term();
        while (isOp("+") || isOp("-")) {
            const QString op = cur().text;
            ++k;
            l = binary(op, l, term());
        }
        return l;
    }
    NodeP term()
    {
        NodeP l = unary();
        // div and mod are words, matched without regard to case and stored in lower case.
        while (isOp("*") || isOp("/") || isWord("div") || isWord("mod")) {
            const QString op = cur().text.toLower();
            ++k;
            l = binary(op, l, unary());
        }
        return l;
    }
    NodeP unary()
    {
        // Unary signs bind tighter than * and / and can nest: "--2" is 2.
        if (isOp("-") || isOp("+")) {
            const QString op = cur().text;
            ++k;
            NodeP n = make(Node::Unary);
            n->op = op;
            n->args = { unary() };
            return n;
        }
        return primary();
    }
    NodeP primary()
    {
        const Token tok = cur();
        switch (tok.kind) {
        case Token::Number: {
            ++k;
            NodeP n = make(Node::Literal);
            n->value = tok.number;
            return n;
        }
        case Token::String: {
            ++k;
            NodeP n = make(Node::Literal);
            n->value = tok.text;
            return n;
        }
        case Token::FieldRef: {
            ++k;
            NodeP n = make(Node::Field);
            n->a = tok.text;
            n->b = tok.field;
            return n;
        }
        case Token::Op:
            if (isOp("(")) {
                ++k;
                NodeP n = orExpr();
                expectOp(")");
                return n;
            }
            // fail never returns, so control does not fall into the Ident case.
            fail(u"unexpected operator"_s);
        case Token::Ident:
            return identifier();
        case Token::End:
            break;
        }
        fail(u"missing operand"_s);
    }

    NodeP identifier()
    {
        const QString id = cur().text;
        ++k;
        const QString lower = id.toLower();
        // true and false in any case are literals, so they cannot name a variable.
        if (lower == u"true" || lower == u"false") {
            NodeP n = make(Node::Literal);
            n->value = lower == u"true";
            return n;
        }
        // After a dot, a string means a data-set field, and an identifier must be Text in any
        // case; any other property stops the parse.
        if (isOp(".")) {
            ++k;
            if (cur().kind == Token::String) {          // ds."Field"
                NodeP n = make(Node::Field);
                n->a = id;
                n->b = cur().text;
                ++k;
                return n;
            }
            if (cur().kind == Token::Ident) {           // Memo1.Text
                NodeP n = make(Node::ObjectText);
                n->a = id;
                n->b = cur().text.toLower();
                if (n->b != u"text")
                    fail(u"unknown property"_s);
                ++k;
                return n;
            }
            fail(u"expected a field or property"_s);
        }
        // The name goes to call in lower case, so function names ignore case.
        if (isOp("("))
            return call(lower);
        NodeP n = make(Node::Name);
        n->a = id;
        return n;
    }

    NodeP call(const QString& fn)
    {
        ++k;   // (
        // The forms are Sum(expr, Band[, flags]) and Count(Band[, flags]). The band is a bare name
        // and flags must be a number literal, e.g. Sum(<ds."Amount">, MasterData1, 1).
        if (fn == u"sum" || fn == u"count") {
            NodeP n = make(Node::Agg);
            n->agg.count = fn == u"count";
            if (!n->agg.count) {
                n->args = { orExpr() };
                expectOp(",");
            }
            if (cur().kind != Token::Ident)
                fail(u"expected a band name"_s);
            n->agg.band = cur().text;
            ++k;
            if (isOp(",")) {
                ++k;
                if (cur().kind != Token::Number)
                    fail(u"expected flags"_s);
                n->agg.flags = int(cur().number);
                ++k;
            }
            expectOp(")");
            // A raw pointer into args. It stays valid because the node's shared_ptr keeps the
            // argument alive.
            n->agg.argument = n->args.empty() ? nullptr : n->args.front().get();
            return n;
        }
        static const QStringList known = {
            u"iif"_s, u"yearof"_s, u"year"_s, u"monthof"_s, u"month"_s, u"dayof"_s, u"day"_s,
            u"formatfloat"_s, u"formatdatetime"_s, u"abs"_s, u"round"_s
        };
        if (!known.contains(fn))
            fail(u"unknown function"_s);
        NodeP n = make(Node::Call);
        n->op = fn;
        if (!isOp(")")) {
            n->args.push_back(orExpr());
            while (isOp(",")) {
                ++k;
                n->args.push_back(orExpr());
            }
        }
        expectOp(")");
        // IIF takes 3 arguments, FormatFloat and FormatDateTime 2, and the rest 1. For Round(x,
        // 2), want is 1, but the round rule accepts 2.
        const size_t want = fn == u"iif" ? 3 : (fn.startsWith(u"format") ? 2 : 1);
        // Round(x) to a whole number, Round(x, decimals) to so many decimals.
        const bool counted = n->args.size() == want || (fn == u"round" && n->args.size() == 2);
        if (!counted)
            fail(u"wrong number of arguments"_s);
        return n;
    }

    const QString& src;
    std::vector<Token> t;
    size_t k = 0;
};

QDateTime toDateTime(const Value& v)
{
    // A date is taken at midnight. A text that does not parse gives an invalid date-time. A number
    // is read as a date serial.
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QString) {
        QDateTime dt;
        try {
            dt = text::strToDateTime(v.toString());
        } catch (const text::Error&) {
        }
        return dt;
    }
    if (isNumeric(v))
        return text::serialToDateTime(toNumber(v));
    return {};
}

bool isDate(const Value& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QDate || id == QMetaType::QDateTime;
}

int compareValues(const Value& l, const Value& r)
{
    // If either side is a date or date-time, both sides are converted and compared as date-times.
    if (isDate(l) || isDate(r)) {
        const QDateTime a = toDateTime(l), b = toDateTime(r);
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    // Booleans count as numbers here, so true = 1 holds.
    const bool ln = isNumeric(l) || l.metaType().id() == QMetaType::Bool;
    const bool rn = isNumeric(r) || r.metaType().id() == QMetaType::Bool;
    double a = 0, b = 0;
    if (ln && rn) {
        a = toNumber(l);
        b = toNumber(r);
    } else if ((ln && text::tryStrToFloat(r.toString(), b)) || (rn && text::tryStrToFloat(l.toString(), a))) {
        if (ln)
            a = toNumber(l);
        else
            b = toNumber(r);
    } else {
        // Texts compare by code point: blanks, elongation marks and case all count.
        const int c = l.toString().compare(r.toString(), Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return a < b ? -1 : (a > b ? 1 : 0);
}

Value evalBinary(const Node& n, EvalContext& ctx)
{
    const QString& op = n.op;
    if (op == u"and")
        return toBool(Expression::evaluateNode(*n.args[0], ctx)) && toBool(Expression::evaluateNode(*n.args[1], ctx));
    if (op == u"or")
        return toBool(Expression::evaluateNode(*n.args[0], ctx)) || toBool(Expression::evaluateNode(*n.args[1], ctx));
    const Value l = Expression::evaluateNode(*n.args[0], ctx);
    const Value r = Expression::evaluateNode(*n.args[1], ctx);
    if (op == u"=") return compareValues(l, r) == 0;
    if (op == u"<>") return compareValues(l, r) != 0;
    if (op == u"<") return compareValues(l, r) < 0;
    if (op == u">") return compareValues(l, r) > 0;
    if (op == u"<=") return compareValues(l, r) <= 0;
    if (op == u">=") return compareValues(l, r) >= 0;
    // + joins texts when either side is a string and the two are not both numeric: "Total: " + 5
    // gives "Total: 5".
    if (op == u"+" && (l.metaType().id() == QMetaType::QString || r.metaType().id() == QMetaType::QString)
        && !(isNumeric(l) && isNumeric(r)))
        return l.toString() + r.toString();
    // Every other operator converts both sides to double; a text that is not a number counts as 0.
    const double a = toNumber(l), b = toNumber(r);
    if (op == u"+") return a + b;
    if (op == u"-") return a - b;
    if (op == u"*") return a * b;
    if (op == u"/") {
        if (b == 0)
            throw text::Error(u"قسمة على صفر في التعبير"_s);
        return a / b;
    }
    if (op == u"div" || op == u"mod") {
        // div and mod truncate both operands to whole numbers first. 7.9 div 2 is 7 div 2 = 3, and
        // -7 mod 2 is -1, since C++ % keeps the sign of the dividend.
        const qint64 x = qint64(a), y = qint64(b);
        if (y == 0)
            throw text::Error(u"قسمة على صفر في التعبير"_s);
        return double(op == u"div" ? x / y : x % y);
    }
    return {};
}

Value evalCall(const Node& n, EvalContext& ctx)
{
    const QString& fn = n.op;
    if (fn == u"iif")   // only the chosen branch runs, so IIF(n=0, 0, x/n) is safe
        return Expression::evaluateNode(*n.args[toBool(Expression::evaluateNode(*n.args[0], ctx)) ? 1 : 2], ctx);
    const Value a = Expression::evaluateNode(*n.args[0], ctx);
    if (fn == u"yearof" || fn == u"year" || fn == u"monthof" || fn == u"month" || fn == u"dayof" || fn == u"day") {
        // A value that is not a valid date gives an empty result rather than year 0.
        const QDate d = toDateTime(a).date();
        if (!d.isValid())
            return {};
        if (fn.startsWith(u"year")) return double(d.year());
        if (fn.startsWith(u"month")) return double(d.month());
        return double(d.day());
    }
    if (fn == u"abs")
        return std::fabs(toNumber(a));
    // One-argument Round uses std::round, which also rounds halves away from zero: 2.5 gives 3 and
    // -2.5 gives -3.
    if (fn == u"round" && n.args.size() == 1)
        return std::round(toNumber(a));
    // The second argument is evaluated only here, where only round, formatfloat and formatdatetime
    // remain.
    const Value b = Expression::evaluateNode(*n.args[1], ctx);
    // A half goes away from zero on the decimal figures, as a number format prints them, so
    // that a sum of rounded amounts is the sum of the amounts printed.
    if (fn == u"round")
        return text::roundHalfAwayFromZero(toNumber(a), int(toNumber(b)));
    // Both format functions take the format text first and the value second.
    if (fn == u"formatfloat")
        return text::formatFloat(a.toString(), toNumber(b));
    if (fn == u"formatdatetime") {
        const QDateTime dt = toDateTime(b);
        // A value that is not a valid date-time prints as empty text.
        return dt.isValid() ? text::formatDateTime(a.toString(), dt) : QString();
    }
    return {};
}

void walk(const Node& n, const std::function<void(const Node&)>& fn)
{
    // Visits the node before its arguments, depth first.
    fn(n);
    for (const auto& c : n.args)
        walk(*c, fn);
}

} // namespace

Expression Expression::parse(const QString& text)
{
    Expression e;
    e.src = text;
    // The whole text is tokenized first, so a lexer error is raised before any parse error.
    Parser p(text, Lexer(text).run());
    e.root = p.parseAll();
    return e;
}

Value Expression::evaluate(EvalContext& ctx) const
{
    // An Expression without a root, such as a default-constructed one, evaluates to an empty
    // Value.
    return root ? evaluateNode(*root, ctx) : Value();
}

Value Expression::evaluateNode(const Node& n, EvalContext& ctx)
{
    switch (n.kind) {
    case Node::Literal: return n.value;
    case Node::Field: return ctx.field(n.a, n.b);
    case Node::Name: return ctx.name(n.a);
    case Node::ObjectText: return ctx.objectText(n.a);
    case Node::Agg: return ctx.aggregate(n.agg);
    case Node::Call: return evalCall(n, ctx);
    case Node::Binary: return evalBinary(n, ctx);
    case Node::Unary: {
        const Value v = evaluateNode(*n.args[0], ctx);
        if (n.op == u"not") return !toBool(v);
        if (n.op == u"-") return -toNumber(v);
        // Unary plus still converts to a number: +"3" gives 3.
        return toNumber(v);
    }
    }
    return {};
}

void Expression::forEachAggregate(const std::function<void(const Aggregate&)>& fn) const
{
    if (root)
        walk(*root, [&](const Node& n) { if (n.kind == Node::Agg) fn(n.agg); });
}

void Expression::forEachField(const std::function<void(const QString&, const QString&)>& fn) const
{
    if (root)
        walk(*root, [&](const Node& n) { if (n.kind == Node::Field) fn(n.a, n.b); });
}

bool Expression::usesName(const QString& ident) const
{
    bool found = false;
    if (root)
        walk(*root, [&](const Node& n) {
            // Names are matched without regard to case. The walk visits the whole tree even after
            // a match.
            if (n.kind == Node::Name && n.a.compare(ident, Qt::CaseInsensitive) == 0)
                found = true;
        });
    return found;
}

bool isNumeric(const Value& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::Long:
        return true;
    default:
        // Currency counts as numeric, so it takes part in arithmetic and comparisons as its double
        // value.
        return v.metaType() == QMetaType::fromType<text::Currency>();
    }
}

double toNumber(const Value& v)
{
    if (v.metaType() == QMetaType::fromType<text::Currency>())
        return v.value<text::Currency>().toDouble();
    if (v.metaType().id() == QMetaType::QString) {
        double d = 0;
        // A text that does not parse as a number reads as 0 rather than failing.
        return text::tryStrToFloat(v.toString(), d) ? d : 0.0;
    }
    if (isDate(v))
        return text::dateTimeToSerial(toDateTime(v));
    return v.toDouble();
}

bool toBool(const Value& v)
{
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        // Only "true" and "1", trimmed and in any case, are true; "yes" or "2" are false.
        return s == u"true" || s == u"1";
    }
    if (isNumeric(v))
        return toNumber(v) != 0;
    return v.toBool();
}

Value normalise(const Value& v)
{
    // Null and invalid values become one empty Value. Every numeric type, Currency included,
    // becomes a double, so values of different number types compare alike.
    if (!v.isValid() || v.isNull())
        return {};
    if (isNumeric(v))
        return toNumber(v);
    return v;
}

} // namespace report
