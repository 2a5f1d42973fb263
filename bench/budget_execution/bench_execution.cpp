// The execution window's recompute at each activation: the 57 seeded articles and 5,000 payment
// orders, through the table objects (the orders read as the Mondat object shows them, one
// lookup per order, every article rewritten through the article object), beside a baseline that
// does the same sums with one grouped query and 57 updates in one transaction.
// Goal: under 100 ms, and within 10 times the baseline.
#include "budget/Execution.h"
#include "budget/Nomenclature.h"

#include "bench/common/BenchSupport.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/db/DataSource.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kOrders = 5000;

struct Program
{
    QTemporaryDir folder;
    std::unique_ptr<TDataModule1> module;

    Program()
    {
        module = benchsupport::openProgram(folder.path());
        DataModule1 = module.get();

        db::Connection& c = *module->ADOconnection1;
        db::Transaction tx(c);
        db::Statement credit(c, u"UPDATE Article SET Total_G = ? WHERE \"N°\" = ?"_s);
        for (int k = 1; k <= budget::kArticles; ++k) {
            credit.bindAll({QVariant::fromValue(text::Currency::fromUnits(100000 + k)), k}).exec();
            credit.reset();
        }
        // The orders' keys, taken from the articles (a few on "/" and off-budget chapters).
        std::vector<std::pair<QString, QString>> keys;
        for (db::Statement s(c, u"SELECT Code, \"N°_art\" FROM Article ORDER BY \"N°\""_s); s.step();)
            keys.emplace_back(s.value(0).toString(), s.value(1).toString());
        keys.emplace_back(u"الباب 511"_s, u"/"_s);
        keys.emplace_back(u"ف1-ب1"_s, u"/"_s);
        db::Statement order(c, u"INSERT INTO Mondat (\"N°\", Chap, Art, Montant, Montant_F) VALUES (?, ?, ?, ?, ?)"_s);
        for (int n = 1; n <= kOrders; ++n) {
            const auto& [chap, art] = keys[size_t(n) % keys.size()];
            const double amount = 1000 + n * 0.37;
            order.bindAll({n, chap, art, amount, amount * 0.9}).exec();
            order.reset();
        }
        tx.commit();
        module->Mondat->Close();
        module->Mondat->Open();
    }
};

Program& program()
{
    static Program p;
    return p;
}

void BM_RecomputeThroughTableObjects(benchmark::State& state)
{
    Program& p = program();
    for (auto _ : state) {
        p.module->DataSource38->setEnabled(false);
        budget::RecomputeArticleExecution(*p.module);
        p.module->DataSource38->setEnabled(true);
    }
}

void BM_GroupedQueryBaseline(benchmark::State& state)
{
    Program& p = program();
    db::Connection& c = *p.module->ADOconnection1;
    for (auto _ : state) {
        db::Transaction tx(c);
        std::vector<std::tuple<qint64, double, double>> rows;
        db::Statement sums(c, u"SELECT a.\"N°\", a.Total_G, COALESCE(SUM(m.Montant), 0) FROM Article a "
                              "LEFT JOIN Mondat m ON m.Chap = a.Code AND m.Art = a.\"N°_art\" GROUP BY a.\"N°\""_s);
        while (sums.step())
            rows.emplace_back(sums.int64(0), sums.real(1), sums.real(2));
        db::Statement update(c, u"UPDATE Article SET Depence = ?, Reste = ?, Pourc = ? WHERE \"N°\" = ?"_s);
        for (const auto& [n, totalG, spent] : rows) {
            update.bindAll({spent, totalG - spent, QString::number(totalG > 0 ? spent * 100 / totalG : 0, 'f', 2) + u'%',
                            n})
                .exec();
            update.reset();
        }
        tx.commit();
    }
}

BENCHMARK(BM_GroupedQueryBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecomputeThroughTableObjects)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::run(argc, argv);
}
