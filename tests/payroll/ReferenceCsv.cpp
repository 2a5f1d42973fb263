/*
 * Loads the shipped CSV reference tables into the payroll engine's structs. readCsv splits each
 * non-empty line on commas, and every loader skips row 0 as the header before converting columns
 * by position. loadReferenceCsv builds all tables from one folder: four salary grids, the
 * income-tax scale, three per-category bonus maps and the job titles. It indexes the titles only
 * after all of them are loaded, then attaches the institution settings.
 */
#include "ReferenceCsv.h"

#include <QFile>
#include <QTextStream>
#include <QtGlobal>

namespace payroll::testing {

std::vector<QStringList> readCsv(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file stops the whole test run through qFatal; the function does not
    // return an empty table.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot open %s", qPrintable(path));
    QTextStream in(&file);
    // The decoding is fixed to UTF-8, so non-ASCII text in the tables reads the same under any
    // locale.
    in.setEncoding(QStringConverter::Utf8);
    std::vector<QStringList> rows;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // Blank lines are dropped, so a trailing newline adds no row; with no quoting, a field
        // holding a comma becomes two fields.
        if (!line.isEmpty())
            rows.push_back(line.split(u','));
    }
    return rows;
}

QString tablesFolder()
{
    return qEnvironmentVariable("QASREL_SOURCE_DIR") + QStringLiteral("/data/tables");
}

namespace {

SalaryGrid grid(const QString& path)
{
    std::vector<GradeRow> rows;
    const auto csv = readCsv(path);
    // Row 0 is the header, so reading starts at 1; QString::toInt gives 0 for a non-numeric field.
    for (size_t i = 1; i < csv.size(); ++i)
        rows.push_back({csv[i][0].toInt(), csv[i][1].toInt(), csv[i][2].toInt(), csv[i][3].toInt()});
    return SalaryGrid(std::move(rows));
}

QHash<int, double> byCategory(const QString& path)
{
    QHash<int, double> table;
    const auto csv = readCsv(path);
    // Column 0 is the category key and column 1 the amount; a repeated category keeps the later
    // value, since QHash::insert overwrites.
    for (size_t i = 1; i < csv.size(); ++i)
        table.insert(csv[i][0].toInt(), csv[i][1].toDouble());
    return table;
}

} // namespace

ReferenceTables loadReferenceCsv(const QString& folder, const Institution& institution)
{
    ReferenceTables t;
    t.bareme = grid(folder + QStringLiteral("/Baréme.csv"));
    t.bareme2 = grid(folder + QStringLiteral("/Baréme2.csv"));
    t.bareme3 = grid(folder + QStringLiteral("/Baréme3.csv"));
    t.bareme4 = grid(folder + QStringLiteral("/Baréme4.csv"));
    std::vector<IrgRow> irg;
    const auto irgCsv = readCsv(folder + QStringLiteral("/IRG.csv"));
    for (size_t i = 1; i < irgCsv.size(); ++i)
        irg.push_back({irgCsv[i][0].toDouble(), irgCsv[i][1].toDouble()});
    t.irg = IrgScale(std::move(irg));
    t.primeDoc = byCategory(folder + QStringLiteral("/Prime_Doc.csv"));
    t.primeQualif = byCategory(folder + QStringLiteral("/Prime_Qualif.csv"));
    t.primeFor = byCategory(folder + QStringLiteral("/Prime_For.csv"));
    const auto titles = readCsv(folder + QStringLiteral("/Fonction.csv"));
    for (size_t i = 1; i < titles.size(); ++i)
        t.jobTitles.push_back({titles[i][0], titles[i][1], titles[i][2].toInt(), titles[i][3].toInt()});
    // This runs after every title has been pushed, so the index covers the whole list.
    t.indexJobTitles();
    t.institution = institution;
    return t;
}

std::vector<PayElement> loadElementsCsv(const QString& folder)
{
    std::vector<PayElement> elements;
    const auto csv = readCsv(folder + QStringLiteral("/Noménation.csv"));
    for (size_t i = 1; i < csv.size(); ++i)
        elements.push_back({int(i), csv[i][0].toInt(), csv[i][1]});
    return elements;
}

} // namespace payroll::testing
