#pragma once
// The report's own expression language: field references <ds."Field"> and ds."Field",
// system values, report variables, other objects' texts (name.text), arithmetic,
// comparison, and/or/not, IIF, SUM/COUNT over a band, YearOf, FormatFloat, FormatDateTime.
// Values of fields and code-set texts are data: nothing here ever re-parses a value.
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace report {

using Value = QVariant;

struct Node;

// An aggregate call site: SUM(expr, Band[, flags]) or COUNT(Band[, flags]).
struct Aggregate
{
    enum Flag { CountInvisible = 1, Running = 2 };
    bool count = false;
    const Node* argument = nullptr;   // null for COUNT
    QString band;
    int flags = 0;
};

// What an expression can ask of the report being prepared.
class EvalContext
{
public:
    virtual ~EvalContext() = default;
    virtual Value field(const QString& dataSet, const QString& field) = 0;
    // System values (Page, Line, Date ...), report variables, `Value` in highlights.
    virtual Value name(const QString& ident) = 0;
    virtual Value objectText(const QString& object) = 0;
    virtual Value aggregate(const Aggregate& a) = 0;
};

class Expression
{
public:
    Expression() = default;
    // Throws text::Error with the position and the text when it does not parse.
    static Expression parse(const QString& text);

    bool isNull() const { return !root; }
    const QString& source() const { return src; }
    Value evaluate(EvalContext& ctx) const;
    // Evaluates a sub-tree (the argument of an aggregate) in the given context.
    static Value evaluateNode(const Node& node, EvalContext& ctx);

    void forEachAggregate(const std::function<void(const Aggregate&)>& fn) const;
    // Names of the data sets the expression reads.
    void forEachField(const std::function<void(const QString& dataSet, const QString& field)>& fn) const;
    bool usesName(const QString& ident) const;

private:
    std::shared_ptr<const Node> root;
    QString src;
};

// Value helpers shared with the layout.
double toNumber(const Value& v);
bool toBool(const Value& v);
bool isNumeric(const Value& v);
// Normalises data-set values: currency to double, integers to double, null stays null.
Value normalise(const Value& v);

// A text with embedded [expressions]: literal runs and expressions, in order.
class TextTemplate
{
public:
    struct Segment
    {
        QString literal;
        Expression expr;   // null for a literal run
    };
    static TextTemplate parse(const QString& text);
    static TextTemplate literal(const QString& text);
    const std::vector<Segment>& segments() const { return parts; }
    bool hasExpressions() const;

private:
    std::vector<Segment> parts;
};

} // namespace report
