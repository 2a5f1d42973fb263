#pragma once
// The filter language of table objects, parsed and evaluated here (never turned into SQL):
//   expr := term { (and | or) term },  term := [not] ( '(' expr ')' | operand op operand )
//   op := = <> < > <= >= LIKE; operands: a column (bare word or [bracketed]), 'text' with ''
//   for a quote, a number, true / false. Keywords and column names ignore case.
// Literals are converted to the column's type when the filter is compiled (a text that is not
// a number against an integer column throws). Text compares exactly; LIKE folds Latin case,
// "*" and "%" match any run and "[c]" is the literal character c. A quoted date against a
// date-time column compares with the date part. Any comparison with NULL is false.
#include "platform/db/Schema.h"
#include "platform/db/Value.h"
#include <QString>
#include <memory>
#include <vector>

namespace db {

class FilterProgram
{
public:
    struct Node;
    ~FilterProgram();

    // fields: the object's fields in index order (stored and calculated). Throws db::Error.
    static std::shared_ptr<const FilterProgram> compile(const QString& text,
                                                        const std::vector<FieldDef>& fields);
    bool isEmpty() const { return !root; }
    // values: one per field, in the same order as at compile time.
    bool matches(const std::vector<Value>& values) const;

    // Matches a LIKE pattern (same rules as in filters) against a text.
    static bool like(const QString& value, const QString& pattern);

private:
    std::unique_ptr<Node> root;
};

} // namespace db
