// Monthly pay slips of March 2025 for five realistic employees, on the shipped tables
// (Baréme4, IRG, Prime_*, Fonction, Noménation) of an institution without south, zone or
// housing allowance. Every figure below is worked out from the rules, not read from the engine:
//   base = N°_indcat × 45; experience = N°_indech × 45 (Baréme4: index = minimal index × 5 %
//   × step, rounded); percentages of BE = base + experience; contribution 9 %; tax from the
//   10-DA bracket of IRG.csv at or below the tax base; mutual 1 %.
#include "PayrollFixture.h"
#include "ReferenceCsv.h"
#include "TstPayroll.h"

using namespace payroll;
using namespace payroll::testing;

namespace {

struct Golden
{
    Employee employee;
    bool bonus = false;
    double absenceDays = 0;
    double deduction = 0;
};

struct Expected
{
    double total, rSs, rIrg;
    std::optional<double> metul, pEnf, pSup, pSu, abs;
    QString gross, deductions, net;
};

} // namespace

Q_DECLARE_METATYPE(Golden)
Q_DECLARE_METATYPE(Expected)

void TstGolden::monthlySlip_data()
{
    QTest::addColumn<Golden>("in");
    QTest::addColumn<Expected>("out");
    const std::nullopt_t none = std::nullopt;

    {
        // A middle-school teacher, category 12 step 5, code 1, married (spouse without a job,
        // S_M "يتقاضى"), two children, mutual member, no bonus this month.
        //   base 737 × 45 = 33,165.00; experience 184 × 45 = 8,280.00; BE 41,445.00
        //   pedagogical 5 × 4 % × 33,165 = 6,633.00; documentation (cat. 12) 3,000.00
        //   qualification 25 % = 10,361.25; school support 2025, code 1: 45 % = 18,650.25
        //   flat rate (cat. 12) 1,500.00 → Total 81,589.50
        //   contribution 9 % = 7,343.055 → 7,343.06; tax base 74,246.44 → IRG(74,240) 12,344.80
        //   mutual 815.895 → 815.90; P_enf 2 × 300; P_sup 0.00; P_su 800.00
        //   gross 600 + 81,589.50 + 800 = 82,989.50; deductions 20,503.76; net 62,485.74
        Golden g;
        Employee& e = g.employee;
        e = tenuredEmployee(12, 5);
        e.fonction = QStringLiteral("أستاذ التعليم المتوسط");
        e.code = 1;
        e.sFamil = names::married();
        e.sM = names::drawsSalary();
        e.nbrEnf = 2;
        e.mutiel = names::mutualMember();
        QTest::newRow("teacher") << g
                                 << Expected{81589.50,
                                             7343.06,
                                             12344.80,
                                             815.90,
                                             600.0,
                                             0.0,
                                             800.0,
                                             none,
                                             QStringLiteral("82,989.50"),
                                             QStringLiteral("20,503.76"),
                                             QStringLiteral("62,485.74")};
    }
    {
        // An administrative clerk "ملحق إدارة", category 9 step 3, code 8, single, with the
        // performance bonus.
        //   base 618 × 45 = 27,810.00; experience 93 × 45 = 4,185.00; BE 31,995.00
        //   administrative service (cat. ≤ 10) 25 % = 7,998.75; administration support 10 % = 3,199.50
        //   flat rate (cat. 9) 2,000.00; performance (cat. ≥ 9) 40 % = 12,798.00 → Total 57,991.25
        //   without bonus 45,193.25: contribution 4,067.3925 → 4,067.39; on the bonus 1,151.82
        //   tax base 41,125.86 → IRG(41,120) 3,402.40; bonus tax (12,798 − 1,151.82) × 10 % = 1,164.62
        //   gross 45,193.25 + 12,798 = 57,991.25; deductions 5,219.21 + 4,567.02 = 9,786.23
        Golden g;
        Employee& e = g.employee;
        e = tenuredEmployee(9, 3);
        e.fonction = QStringLiteral("ملحق إدارة");
        e.code = 8;
        g.bonus = true;
        QTest::newRow("administrator with bonus") << g
                                                  << Expected{57991.25,
                                                              5219.21,
                                                              4567.02,
                                                              none,
                                                              none,
                                                              0.0,
                                                              none,
                                                              none,
                                                              QStringLiteral("57,991.25"),
                                                              QStringLiteral("9,786.23"),
                                                              QStringLiteral("48,205.02")};
    }
    {
        // A professional worker "عامل مهني المستوى الثاني", category 3 step 4, code 9, income
        // difference 2,500, married (spouse works), three children, mutual member, 2 days absent
        // and a deduction of 500.
        //   base 440 × 45 = 19,800.00; experience 88 × 45 = 3,960.00; BE 23,760.00
        //   technical service 25 % = 5,940.00; nuisance 2025: 25 % = 5,940.00; income difference
        //   2,500.00; indexed point 10 % of 19,800 = 1,980.00; flat rate (cat. 3) 3,200.00
        //   → Total 43,320.00; contribution 3,898.80; tax base 39,421.20 → IRG(39,420) 2,966.60
        //   mutual 433.20; net for absence 43,320 − 3,898.80 − 2,966.60 − 433.20 = 36,021.40
        //   absence 36,021.40 × 2 / 30 = 2,401.4267 → 2,401.43; P_enf 900; no P_su (spouse works)
        //   deductions 2,401.43 + 3,898.80 + 2,966.60 + 433.20 + 500 = 10,200.03
        Golden g;
        Employee& e = g.employee;
        e = tenuredEmployee(3, 4);
        e.fonction = QStringLiteral("عامل مهني المستوى الثاني");
        e.code = 9;
        e.primeDs = 2500;
        e.sFamil = names::married();
        e.spouseJob = QStringLiteral("ممرضة");
        e.sM = names::drawsSalary();
        e.nbrEnf = 3;
        e.mutiel = names::mutualMember();
        g.absenceDays = 2;
        g.deduction = 500;
        QTest::newRow("worker with income difference") << g
                                                       << Expected{43320.00,
                                                                   3898.80,
                                                                   2966.60,
                                                                   433.20,
                                                                   900.0,
                                                                   0.0,
                                                                   none,
                                                                   2401.43,
                                                                   QStringLiteral("44,220.00"),
                                                                   QStringLiteral("10,200.03"),
                                                                   QStringLiteral("34,019.97")};
    }
    {
        // A contract driver "سائق سيارة المستوى الأول", category 1 step 2, code 9, income
        // difference 1,000, single.
        //   base 400 × 45 = 18,000.00; contract experience 2 × 1.4 % × 18,000 = 504.00; BE 18,504
        //   technical service 25 % = 4,626.00; nuisance 25 % = 4,626.00; income difference 1,000
        //   indexed point on Baréme3 (contract, code > 8): 10 % of 200 × 45 = 900.00
        //   flat rate (cat. 1) 3,200.00 → Total 32,856.00; contribution 2,957.04
        //   tax base 29,898.96: exempt (IRG 0.00 up to 30,000)
        Golden g;
        Employee& e = g.employee;
        e = tenuredEmployee(1, 2);
        e.adject = names::contract();
        e.fonction = QStringLiteral("سائق سيارة المستوى الأول");
        e.code = 9;
        e.primeDs = 1000;
        QTest::newRow("contract worker") << g
                                         << Expected{32856.00,
                                                     2957.04,
                                                     0.0,
                                                     none,
                                                     none,
                                                     0.0,
                                                     none,
                                                     none,
                                                     QStringLiteral("32,856.00"),
                                                     QStringLiteral("2,957.04"),
                                                     QStringLiteral("29,898.96")};
    }
    {
        // A deputy bursar "نائب مقتصد", category 10 step 7, code 4, married (spouse without a
        // job, S_M "يتقاضى"), five children of whom two over ten, mutual member.
        //   base 653 × 45 = 29,385.00; experience 229 × 45 = 10,305.00; BE 39,690.00
        //   material management 7 × 4 % × 29,385 = 8,227.80; qualification 25 % = 9,922.50
        //   school support 2025, code 4: 15 % = 5,953.50; flat rate (cat. 10) 2,000.00
        //   → Total 65,793.80; contribution 5,921.442 → 5,921.44
        //   tax base 59,872.36 → IRG(59,870) 8,464.90; mutual 657.938 → 657.94
        //   P_enf 5 × 300 = 1,500; P_sup 2 × 11.25 = 22.50; P_su 800
        //   gross 1,500 + 65,793.80 + 22.50 + 800 = 68,116.30; deductions 15,044.28
        Golden g;
        Employee& e = g.employee;
        e = tenuredEmployee(10, 7);
        e.fonction = QStringLiteral("نائب مقتصد");
        e.code = 4;
        e.sFamil = names::married();
        e.sM = names::drawsSalary();
        e.nbrEnf = 5;
        e.nbrPlus10 = 2;
        e.mutiel = names::mutualMember();
        QTest::newRow("father of five") << g
                                        << Expected{65793.80,
                                                    5921.44,
                                                    8464.90,
                                                    657.94,
                                                    1500.0,
                                                    22.50,
                                                    800.0,
                                                    none,
                                                    QStringLiteral("68,116.30"),
                                                    QStringLiteral("15,044.28"),
                                                    QStringLiteral("53,072.02")};
    }
}

void TstGolden::monthlySlip()
{
    QFETCH(Golden, in);
    QFETCH(Expected, out);
    static const ReferenceTables tables = loadReferenceCsv(tablesFolder());
    static const std::vector<PayElement> all = loadElementsCsv(tablesFolder());
    std::vector<PayElement> elements;
    for (const PayElement& p : all)
        if (p.code == in.employee.code)
            elements.push_back(p);
    QVERIFY(!elements.empty());

    Context c = slipContext(QDate(2025, 3, 31));
    c.flags.SlipWithBonus = in.bonus;
    c.absenceDays = in.absenceDays;
    c.otherDeduction = in.deduction;
    const PayResult r = PayrollEngine(tables).compute(in.employee, elements, c);
    QCOMPARE(r.totals.Total, std::optional<double>(out.total));
    QCOMPARE(r.totals.R_ss, std::optional<double>(out.rSs));
    QCOMPARE(r.totals.R_irg, std::optional<double>(out.rIrg));
    QCOMPARE(r.totals.Metul, out.metul);
    QCOMPARE(r.totals.P_enf, out.pEnf);
    QCOMPARE(r.totals.P_sup, out.pSup);
    QCOMPARE(r.totals.P_su, out.pSu);
    QCOMPARE(r.totals.Abs, out.abs);
    QCOMPARE(r.slip.gross, out.gross);
    QCOMPARE(r.slip.deductions, out.deductions);
    QCOMPARE(r.slip.net, out.net);
}
