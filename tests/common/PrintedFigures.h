#pragma once
// The printed-figure check: what a stock or canteen document prints adds, subtracts and
// multiplies as printed. Read on the captured page model (the texts as printed, row by row):
// every row whose quantity and price print beside a value has value = the printed quantity ×
// the printed price brought to the centime; every total is the sum of the printed rows above
// it; every difference and sum of a row or of a side panel is made of the figures printed.
// A cell of several lines (the month book's prices) checks line by line in a product and counts
// as the sum of its lines in a sum or a difference.
#include "platform/report/Capture.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace printedfigures {

// A printed figure at four decimals, exactly ("1,234.5 " -> 12345000); empty text is none.
// `commaDecimal`: the figure prints "," as its point and "." between its thousands.
inline std::optional<qint64> figure(QString text, bool commaDecimal = false)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QChar point = commaDecimal ? u',' : u'.';
    const QChar group = commaDecimal ? u'.' : u',';
    text.remove(group);
    bool negative = false;
    if (text.startsWith(u'-')) {
        negative = true;
        text.remove(0, 1);
    }
    const qsizetype at = text.indexOf(point);
    const QString whole = at < 0 ? text : text.left(at);
    QString decimals = at < 0 ? QString() : text.mid(at + 1);
    if (decimals.size() > 4 || whole.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 units = whole.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    while (decimals.size() < 4)
        decimals += u'0';
    const qint64 fraction = decimals.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const qint64 v = units * 10000 + fraction;
    return negative ? -v : v;
}

// a (at four decimals) brought to the centime, halves away from zero, kept at four decimals.
inline qint64 toCentimes(__int128 a, __int128 scale)
{
    // `a` holds `scale` units per unit; back to 100 per unit, then to 10000.
    const __int128 step = scale / 100;
    __int128 c = a / step;
    const __int128 rest = a % step;
    if (2 * (rest < 0 ? -rest : rest) >= step)
        c += a < 0 ? -1 : 1;
    return qint64(c * 100);
}

inline QString shown(qint64 v)
{
    return QString::number(double(v) / 10000.0, 'f', 4);
}

struct Rules
{
    QSet<QString> commaDecimal; // objects printing "," as their point
    // On each printed row: a × b = c, to the centime.
    std::vector<std::array<QString, 3>> rowProducts;
    // On each printed row: c = a + b; c = a − b.
    std::vector<std::array<QString, 3>> rowSums, rowDifferences;
    // Down the rows in printing order, from the second on: balance = the balance above + in − out.
    std::vector<std::array<QString, 3>> running; // in, out, balance
    // total = the sum of the column over every printed row: {column, total}.
    std::vector<std::pair<QString, QString>> columnTotals;
    // Figures printed once (side panels, totals): result = Σ terms, = first − second, = Π
    // factors to the centime, = first / second to the centime. Checked when the result prints.
    enum Kind { Sum, Difference, Product, Quotient };
    struct Once
    {
        Kind kind;
        QStringList terms;
        QString result;
    };
    std::vector<Once> once;
};

// The rules of every stock and canteen template, by the template's name.
inline const std::map<QString, Rules>& rulesByTemplate()
{
    static const std::map<QString, Rules> rules = [] {
        std::map<QString, Rules> r;
        using R = Rules;
        {
            R& e = r[QStringLiteral("EntryInvoice")];
            e.commaDecimal = {QStringLiteral("frxDBDataset19Prix_U")};
            e.rowProducts = {{QStringLiteral("frxDBDataset19Quantite"), QStringLiteral("frxDBDataset19Prix_U"),
                              QStringLiteral("frxDBDataset19Prix_U1")}};
            e.columnTotals = {{QStringLiteral("frxDBDataset19Prix_U1"), QStringLiteral("Memo149")}};
            e.once = {{R::Sum, {QStringLiteral("Memo149"), QStringLiteral("Memo171")}, QStringLiteral("Memo173")}};
        }
        r[QStringLiteral("ExitVoucher")]; // quantities only: nothing multiplies
        {
            R& s = r[QStringLiteral("StockDocuments")];
            const auto product = [&](const char* q, const char* p, const char* v) {
                s.rowProducts.push_back({QLatin1String(q), QLatin1String(p), QLatin1String(v)});
                s.columnTotals.push_back({QLatin1String(v), QString()});
            };
            product("P1C4", "P1C5", "P1C6");
            product("P3C3", "P3C4", "P3C5");
            product("P4C4", "P4C5", "P4C6");
            product("P6C3", "P6C4", "P6C5");
            product("P7C3", "P7C4", "P7C5");
            product("P8C4", "P8C5", "P8C6");
            const char* totals[] = {"P1Total", "P3V1", "P4Total", "P6V1", "P7V1", "P8Total"};
            for (size_t i = 0; i < s.columnTotals.size(); ++i)
                s.columnTotals[i].second = QLatin1String(totals[i]);
            for (const char* page : {"P3", "P6", "P7"})
                s.once.push_back({R::Sum,
                                  {QLatin1String(page) + QStringLiteral("V1"), QLatin1String(page) + QStringLiteral("V2")},
                                  QLatin1String(page) + QStringLiteral("V3")});
        }
        r[QStringLiteral("StockCard")].running = {
            {QStringLiteral("CardC7"), QStringLiteral("CardC8"), QStringLiteral("CardC9")}};
        {
            R& d = r[QStringLiteral("DailyConsumptionSheet")];
            d.rowSums = {{QStringLiteral("Memo48"), QStringLiteral("Memo49"), QStringLiteral("Memo51")},
                         {QStringLiteral("Memo83"), QStringLiteral("Memo84"), QStringLiteral("Memo86")}};
            d.rowDifferences = {{QStringLiteral("Memo51"), QStringLiteral("Memo52"), QStringLiteral("Memo55")},
                                {QStringLiteral("Memo86"), QStringLiteral("Memo87"), QStringLiteral("Memo89")}};
            d.rowProducts = {{QStringLiteral("Memo52"), QStringLiteral("Memo53"), QStringLiteral("Memo54")}};
            d.columnTotals = {{QStringLiteral("Memo54"), QStringLiteral("Memo101")}};
            d.once = {{R::Sum, {QStringLiteral("Memo101")}, QStringLiteral("Memo109")},
                      {R::Quotient, {QStringLiteral("Memo109"), QStringLiteral("Memo111")}, QStringLiteral("Memo113")}};
        }
        {
            R& c = r[QStringLiteral("CostPriceSheets")];
            const auto m = [](const char* n) { return QLatin1String(n); };
            c.rowDifferences = {{m("Memo25"), m("Memo26"), m("Memo27")}, {m("Memo132"), m("Memo133"), m("Memo134")}};
            c.columnTotals = {{m("Memo24"), m("Memo31")},  {m("Memo25"), m("Memo32")},  {m("Memo26"), m("Memo33")},
                              {m("Memo132"), m("Memo142")}, {m("Memo133"), m("Memo143")}};
            c.once = {
                // The month sheet: its totals, then its side panel.
                {R::Difference, {m("Memo32"), m("Memo33")}, m("Memo34")},
                {R::Sum, {m("Memo33")}, m("Memo61")},
                {R::Difference, {m("Memo61"), m("Memo72")}, m("Memo75")},
                {R::Product, {m("Memo100"), m("Memo98")}, m("Memo105")},
                {R::Sum, {m("Memo105"), m("Memo60")}, m("Memo63")},
                {R::Difference, {m("Memo63"), m("Memo75")}, m("Memo59")},
                {R::Sum,
                 {m("TableCell14"), m("TableCell19"), m("TableCell24"), m("TableCell29"), m("TableCell280"),
                  m("TableCell36"), m("TableCell40"), m("TableCell44"), m("TableCell48"), m("TableCell52")},
                 m("TableCell56")},
                // The period sheet.
                {R::Difference, {m("Memo142"), m("Memo143")}, m("Memo144")},
                {R::Sum, {m("Memo143")}, m("Memo149")},
                {R::Difference, {m("Memo149"), m("Memo161")}, m("Memo164")},
                {R::Product, {m("Memo85"), m("Memo119"), m("Memo120")}, m("Memo121")},
                {R::Sum, {m("Memo121"), m("Memo155")}, m("Memo156")},
                {R::Difference, {m("Memo156"), m("Memo164")}, m("Memo151")},
                {R::Sum,
                 {m("TableCell38"), m("TableCell42"), m("TableCell46"), m("TableCell50"), m("TableCell54"),
                  m("TableCell58"), m("TableCell60"), m("TableCell62"), m("TableCell64"), m("TableCell66")},
                 m("TableCell73")},
            };
        }
        {
            R& b = r[QStringLiteral("CommonTableMonthBook")];
            b.rowProducts = {{QStringLiteral("Memo234"), QStringLiteral("Memo235"), QStringLiteral("Memo236")}};
            b.rowDifferences = {{QStringLiteral("Memo236"), QStringLiteral("Memo237"), QStringLiteral("Memo238")}};
            b.columnTotals = {{QStringLiteral("Memo236"), QStringLiteral("Memo401")},
                              {QStringLiteral("Memo237"), QStringLiteral("Memo402")},
                              {QStringLiteral("Memo238"), QStringLiteral("Memo403")}};
        }
        return r;
    }();
    return rules;
}

struct Outcome
{
    QStringList faults; // one line each: the sheet, the rule and the figures printed
    int checks = 0;     // how many relations held or failed
};

// Checks a captured document against the rules of its template (a template without rules is
// itself a fault).
inline Outcome check(const report::CapturedDocument& doc)
{
    Outcome out;
    const auto found = rulesByTemplate().find(doc.document.name);
    if (found == rulesByTemplate().end()) {
        out.faults << QStringLiteral("no rules for ") + doc.document.name;
        return out;
    }
    const Rules& rules = found->second;

    // The rows: the texts of one band placed at one height of one sheet, in printing order.
    struct Row
    {
        int sheet;
        QMap<QString, QString> texts;
    };
    std::vector<Row> rows;
    QMap<QString, QString> once; // the first text of each object
    for (size_t s = 0; s < doc.document.sheets.size(); ++s) {
        std::map<std::pair<QString, qint64>, size_t> at;
        for (const report::Item& it : doc.document.sheets[s].items) {
            if (it.kind != report::Item::Text || it.name.isEmpty())
                continue;
            if (!once.contains(it.name))
                once.insert(it.name, it.text);
            const auto key = std::make_pair(it.band, qRound64(it.rect.top() * 10));
            auto r = at.find(key);
            if (r == at.end()) {
                r = at.emplace(key, rows.size()).first;
                rows.push_back(Row{int(s) + 1, {}});
            }
            rows[r->second].texts.insert(it.name, it.text);
        }
    }
    const auto lines = [&](const QString& name, const QString& text) {
        std::vector<std::optional<qint64>> v;
        for (const QString& line : text.split(u'\n'))
            v.push_back(figure(line, rules.commaDecimal.contains(name)));
        return v;
    };
    // A cell's figure: the sum of its lines; an empty cell is 0.
    const auto value = [&](const QString& name, const QString& text) {
        qint64 sum = 0;
        for (const auto& l : lines(name, text))
            sum += l.value_or(0);
        return sum;
    };
    const auto fault = [&](int sheet, const QString& what) {
        out.faults << QStringLiteral("sheet %1: %2").arg(sheet).arg(what);
    };

    for (const Row& row : rows) {
        const auto has = [&](const std::array<QString, 3>& names) {
            return row.texts.contains(names[0]) && row.texts.contains(names[1]) && row.texts.contains(names[2]);
        };
        for (const auto& p : rules.rowProducts) {
            if (!has(p))
                continue;
            const auto q = lines(p[0], row.texts[p[0]]), price = lines(p[1], row.texts[p[1]]),
                       v = lines(p[2], row.texts[p[2]]);
            if (q.size() != price.size() || q.size() != v.size()) {
                fault(row.sheet, p[0] + u'×' + p[1] + u'=' + p[2] + QStringLiteral(": lines differ: ") +
                                     row.texts[p[0]] + u'|' + row.texts[p[1]] + u'|' + row.texts[p[2]]);
                continue;
            }
            for (size_t i = 0; i < q.size(); ++i) {
                ++out.checks;
                const qint64 want = toCentimes(__int128(q[i].value_or(0)) * price[i].value_or(0), __int128(10000) * 10000);
                if (want != v[i].value_or(0))
                    fault(row.sheet, QStringLiteral("%1 × %2 = %3, printed %4 (%5)")
                                         .arg(row.texts[p[0]], row.texts[p[1]], shown(want), row.texts[p[2]], p[2]));
            }
        }
        const auto relation = [&](const std::vector<std::array<QString, 3>>& list, int sign) {
            for (const auto& r : list) {
                if (!has(r) || !figure(row.texts[r[2]]))
                    continue;
                ++out.checks;
                const qint64 want = value(r[0], row.texts[r[0]]) + sign * value(r[1], row.texts[r[1]]);
                if (want != value(r[2], row.texts[r[2]]))
                    fault(row.sheet, QStringLiteral("%1 %2 %3 = %4, printed %5 (%6)")
                                         .arg(row.texts[r[0]], sign > 0 ? QStringLiteral("+") : QStringLiteral("−"),
                                              row.texts[r[1]], shown(want), row.texts[r[2]], r[2]));
            }
        };
        relation(rules.rowSums, 1);
        relation(rules.rowDifferences, -1);
    }

    for (const auto& r : rules.running) {
        std::optional<qint64> above;
        for (const Row& row : rows) {
            if (!row.texts.contains(r[2]))
                continue;
            const qint64 balance = value(r[2], row.texts[r[2]]);
            if (above) {
                ++out.checks;
                const qint64 want = *above + value(r[0], row.texts[r[0]]) - value(r[1], row.texts[r[1]]);
                if (want != balance)
                    fault(row.sheet, QStringLiteral("%1 + %2 − %3 = %4, printed %5")
                                         .arg(shown(*above), row.texts[r[0]], row.texts[r[1]], shown(want), row.texts[r[2]]));
            }
            above = balance;
        }
    }

    for (const auto& [column, total] : rules.columnTotals) {
        if (!once.contains(total) || !figure(once[total]))
            continue;
        qint64 sum = 0;
        for (const Row& row : rows)
            if (row.texts.contains(column))
                sum += value(column, row.texts[column]);
        ++out.checks;
        if (sum != value(total, once[total]))
            fault(0, QStringLiteral("Σ %1 = %2, printed %3 (%4)").arg(column, shown(sum), once[total], total));
    }

    for (const Rules::Once& o : rules.once) {
        if (!once.contains(o.result) || !figure(once[o.result]))
            continue;
        const auto term = [&](int i) { return value(o.terms[i], once.value(o.terms[i])); };
        qint64 want = 0;
        switch (o.kind) {
        case Rules::Sum:
            for (int i = 0; i < o.terms.size(); ++i)
                want += term(i);
            break;
        case Rules::Difference:
            want = term(0) - term(1);
            break;
        case Rules::Product: {
            __int128 p = 1, scale = 1;
            for (int i = 0; i < o.terms.size(); ++i) {
                p *= term(i);
                scale *= 10000;
            }
            want = toCentimes(p, scale);
            break;
        }
        case Rules::Quotient:
            if (term(1) == 0)
                continue;
        {
            // term(0) / term(1) in centimes, halves away from zero.
            const __int128 num = __int128(term(0)) * 100, den = term(1);
            __int128 c = num / den;
            const __int128 rest = num % den;
            if (2 * (rest < 0 ? -rest : rest) >= (den < 0 ? -den : den))
                c += (num < 0) != (den < 0) ? -1 : 1;
            want = qint64(c * 100);
            break;
        }
        }
        ++out.checks;
        if (want != value(o.result, once[o.result])) {
            QStringList terms;
            for (const QString& t : o.terms)
                terms << t + u'=' + once.value(t);
            fault(0, QStringLiteral("%1 from %2 = %3, printed %4").arg(o.result, terms.join(u' '), shown(want), once[o.result]));
        }
    }
    return out;
}

} // namespace printedfigures
