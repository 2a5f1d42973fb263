#pragma once
// Filter texts from typed input, safe by construction: text values are quoted with quotes
// doubled, and in LIKE patterns the typed "*", "?", "%", "_" and "[" stay literal characters
// (written "[*]" ...); only the builder's own trailing "*" of a prefix search is a wildcard.
// Numbers are written as numbers, dates as 'dd-mm-yyyy', Booleans as true/false.
//
//   table.setFilter(db::FilterBuilder().like(u"Nom"_s, typed, db::FilterBuilder::Prefix)
//                                      .where(u"check1"_s, u"="_s, true).text());
#include "platform/db/Value.h"
#include <QString>
#include <QStringList>

namespace db {

class FilterBuilder
{
public:
    enum Match { Exact, Prefix };

    // column op value; op is one of = <> < > <= >=. The column name is bracketed.
    FilterBuilder& where(const QString& column, const QString& op, const Value& value);
    // column LIKE typed text (+ "*" when Prefix); typed wildcards are literal.
    FilterBuilder& like(const QString& column, const QString& typed, Match match = Exact);

    bool isEmpty() const { return terms.isEmpty(); }
    // The terms joined with " and ".
    QString text() const;

    // Pieces, for callers that assemble by hand.
    static QString literal(const Value& value);
    static QString likePattern(const QString& typed, Match match);

private:
    QStringList terms;
};

} // namespace db
