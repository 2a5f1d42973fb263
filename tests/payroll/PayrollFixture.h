#pragma once
// Small hand-made reference tables whose figures are easy to follow in the tests.
#include "payroll/PayrollEngine.h"
#include "payroll/PayrollNames.h"

#include <QtTest>

namespace payroll::testing {

// Four grids that differ by period: category c has N°_indcat = c * 100 + period offset,
// and step s of it N°_indech = 10 * s (no step rows in category 17).
inline ReferenceTables fixtureTables()
{
    auto grid = [](int offset) {
        std::vector<GradeRow> rows;
        for (int c = 1; c <= 17; ++c) {
            rows.push_back({c, c * 100 + offset, 0, 0});
            if (c == 17)
                continue;
            for (int s = 1; s <= 12; ++s)
                rows.push_back({c, c * 100 + offset, s, 10 * s});
        }
        return SalaryGrid(std::move(rows));
    };
    ReferenceTables t;
    t.bareme3 = grid(1);
    t.bareme = grid(2);
    t.bareme2 = grid(3);
    t.bareme4 = grid(4);
    // Stored out of order on purpose: the bracket is found by amount, not by row order.
    t.irg = IrgScale({{20000, 1000}, {0, 0}, {40000, 5000}, {30000, 2000}});
    for (int c = 1; c <= 17; ++c) {
        t.primeFor.insert(c, c <= 6 ? 3200 : 1500);
        if (c >= 7)
            t.primeQualif.insert(c, c >= 13 ? 0.30 : 0.25);
        if (c >= 10)
            t.primeDoc.insert(c, 2000);
    }
    t.jobTitles = {{QStringLiteral("مقتصد"), QStringLiteral("إدارة"), 4, 2000},
                   {names::workerClass1(), QStringLiteral("عمال"), 9, 1500}};
    t.indexJobTitles();
    return t;
}

inline Employee tenuredEmployee(int categ = 10, int echel = 0)
{
    Employee e;
    e.number = 1;
    e.check = true;
    e.categ = categ;
    e.echel = echel;
    e.adject = names::tenured();
    e.code = 1;
    e.fonction = QStringLiteral("أستاذ التعليم المتوسط");
    e.cycle = names::middle();
    e.sFamil = names::single();
    return e;
}

inline std::vector<PayElement> elementsOf(int code, const QStringList& list)
{
    std::vector<PayElement> out;
    int id = 1;
    for (const QString& name : list)
        out.push_back({id++, code, name});
    return out;
}

inline Context slipContext(const QDate& month)
{
    Context c;
    c.flags.PaySlipMode = true;
    c.today = QDate(2026, 12, 14);
    c.slipDate = month;
    return c;
}

// Amount of the first element of that name.
inline std::optional<double> amountOf(const PayResult& r, const std::vector<PayElement>& elements,
                                      const QString& name)
{
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].name == name)
            return r.elements[i].amount;
    return std::nullopt;
}

inline const ElementResult& resultOf(const PayResult& r, const std::vector<PayElement>& elements,
                                     const QString& name)
{
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].name == name)
            return r.elements[i];
    qFatal("no element");
}

} // namespace payroll::testing
