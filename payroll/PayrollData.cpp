/*
 * Loads the payroll engine's inputs from the database and writes the certificate rows back.
 * loadPayrollData reads each reference table in turn with its own db::TableReader and gathers
 * everything into one PayrollData value: the four salary grids, the IRG scale, the allowances by
 * category, the job titles, the institution's rates, the pay elements grouped by job code and the
 * spouses' jobs. writeAtsRows overwrites the existing ATS rows in place inside one transaction.
 * EmployeeReader looks up the Employé column indexes once in its constructor, so read() can fetch
 * the current row's fields by position.
 */
#include "payroll/PayrollData.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"

namespace payroll {

namespace {

// Wraps a UTF-16 literal, so table and column names with accented characters reach the reader
// unchanged.
QString s(const char16_t* name)
{
    return QString::fromUtf16(name);
}

// Builds the grid from every row in read order; each row gives category, category index, step and
// step index as integers.
SalaryGrid readGrid(db::Connection& c, const QString& table)
{
    std::vector<GradeRow> rows;
    db::TableReader r(c, table);
    while (r.next())
        rows.push_back(
            {int(db::toInteger(r.value(s(u"Categ")))), int(db::toInteger(r.value(s(u"N°_indcat")))),
             int(db::toInteger(r.value(s(u"Echel")))), int(db::toInteger(r.value(s(u"N°_indech"))))});
    return SalaryGrid(std::move(rows));
}

// Maps each category to the given column's value; for a category repeated in the table the first
// row wins, e.g. rows (5, 1200) then (5, 1300) give 5 -> 1200.
QHash<int, double> readByCategory(db::Connection& c, const QString& table, const QString& column)
{
    QHash<int, double> out;
    db::TableReader r(c, table);
    while (r.next()) {
        const int categ = int(db::toInteger(r.value(s(u"Categ"))));
        if (!out.contains(categ)) // the first row of a category, as the detail link shows it
            out.insert(categ, db::toDouble(r.value(column)));
    }
    return out;
}

} // namespace

// The empty vector is static, so the returned reference stays valid for a code with no elements,
// just as a reference into the hash does.
const std::vector<PayElement>& PayrollData::elementsOf(int code) const
{
    static const std::vector<PayElement> none;
    const auto it = elementsByCode.constFind(code);
    return it == elementsByCode.cend() ? none : *it;
}

PayrollData loadPayrollData(db::Connection& c)
{
    PayrollData d;
    ReferenceTables& t = d.tables;
    t.bareme = readGrid(c, s(u"Baréme"));
    t.bareme2 = readGrid(c, s(u"Baréme2"));
    t.bareme3 = readGrid(c, s(u"Baréme3"));
    t.bareme4 = readGrid(c, s(u"Baréme4"));

    std::vector<IrgRow> irg;
    for (db::TableReader r(c, s(u"IRG")); r.next();)
        irg.push_back({db::toDouble(r.value(s(u"Montant"))), db::toDouble(r.value(s(u"IRG")))});
    t.irg = IrgScale(std::move(irg));

    t.primeDoc = readByCategory(c, s(u"Prime_Doc"), s(u"Prime_doc"));
    t.primeQualif = readByCategory(c, s(u"Prime_Qualif"), s(u"Prime_qualif"));
    t.primeFor = readByCategory(c, s(u"Prime_For"), s(u"Prime_for"));

    for (db::TableReader r(c, s(u"Fonction")); r.next();)
        t.jobTitles.push_back({db::toText(r.value(s(u"Fonction"))), db::toText(r.value(s(u"Group"))),
                               int(db::toInteger(r.value(s(u"Code")))),
                               int(db::toInteger(r.value(s(u"Salaire1989"))))});
    // Called after every job title has been appended, so the index covers the whole list.
    t.indexJobTitles();

    // The institution is the one row of Etablissement.
    db::TableReader institution(c, s(u"Etablissement"));
    // Only the first row is read; an empty table leaves t.institution as the new PayrollData had
    // it.
    if (institution.next())
        t.institution = {db::toDouble(institution.value(s(u"Prime_Sud"))),
                         db::toDouble(institution.value(s(u"Prime_Zon"))),
                         db::toDouble(institution.value(s(u"Prime_Log")))};

    for (db::TableReader r(c, s(u"Noménation")); r.next();) {
        const PayElement e{int(db::toInteger(r.value(s(u"N°")))), int(db::toInteger(r.value(s(u"Code")))),
                           db::toText(r.value(s(u"Nomenation")))};
        // operator[] creates a code's list at its first element, so within each code the elements
        // keep their table order.
        d.elementsByCode[e.code].push_back(e);
    }

    for (db::TableReader r(c, s(u"conjoin")); r.next();) {
        const int number = int(db::toInteger(r.value(s(u"N°"))));
        // As with the allowance maps, the first row for a number wins.
        if (!d.spouseJobs.contains(number))
            d.spouseJobs.insert(number, db::toText(r.value(s(u"Fonction"))));
    }
    return d;
}

void writeAtsRows(db::TableObject& ats, const std::vector<AtsRow>& rows)
{
    // The transaction covers every edited row and is committed only after the last Post and the
    // cursor reset.
    db::Transaction tx(*ats.connection());
    ats.DisableControls();
    size_t i = 0;
    // Walks only the rows the table already has: i counts them, and each row past rows.size() gets
    // a default AtsRow, so Total and R_ss are cleared there; entries of rows past the table's last
    // row are not written.
    for (ats.First(); !ats.Eof(); ats.Next(), ++i) {
        const AtsRow row = i < rows.size() ? rows[i] : AtsRow();
        ats.Edit();
        ats.FieldByName(s(u"Mois"))->setAsString(row.mois);
        ats.FieldByName(s(u"Jours"))->setAsString(row.jours);
        ats.FieldByName(s(u"Abs"))->setAsString(row.abs);
        // An empty optional clears the field instead of writing 0.
        auto setNumber = [&](const char16_t* name, const std::optional<double>& v) {
            db::Field* f = ats.FieldByName(s(name));
            if (v)
                f->setAsFloat(*v);
            else
                f->Clear();
        };
        setNumber(u"Total", row.total);
        setNumber(u"R_ss", row.rSs);
        ats.Post();
    }
    // Puts the cursor back on the first row before the controls are enabled again.
    ats.First();
    ats.EnableControls();
    tx.commit();
}

namespace {
// The columns of Employé the engine reads, in the order EmployeeReader keeps them.
const char16_t* const kEmployeeFields[] = {u"N°",         u"check",    u"Categ",   u"Echel",    u"Adject",
                                           u"Code",       u"Fonction", u"Cycle",   u"Prime_ds", u"Prime_log",
                                           u"Nbr_Enf",    u"Nbr+10",   u"S_famil", u"S_M",      u"Mutiel",
                                           u"Prime_Rend", u"Abs_Rend"};
} // namespace

// Looks up each name of kEmployeeFields once and stores its field index in the same order;
// fieldCount is kept so fits() can compare against it later.
EmployeeReader::EmployeeReader(const db::TableObject& employe)
    : table(&employe), fieldCount(employe.FieldCount())
{
    for (const char16_t* name : kEmployeeFields)
        index.push_back(employe.FieldByName(s(name))->Index());
}

bool EmployeeReader::fits(const db::TableObject& employe) const
{
    // Compares only the object's identity and its field count.
    return table == &employe && fieldCount == employe.FieldCount();
}

Employee EmployeeReader::read(const db::TableObject& employe, const QHash<int, QString>& spouseJobs) const
{
    // f(i) is the field at position i of kEmployeeFields, reached through the index found in the
    // constructor, so the table must still have the layout it had then.
    auto f = [&](int i) { return employe.Fields(index[size_t(i)]); };
    Employee e;
    e.number = f(0)->AsInteger();
    e.check = f(1)->AsBoolean();
    e.categ = f(2)->AsInteger();
    e.echel = f(3)->AsInteger();
    e.adject = f(4)->AsString();
    e.code = f(5)->AsInteger();
    e.fonction = f(6)->AsString();
    e.cycle = f(7)->AsString();
    e.primeDs = f(8)->AsFloat();
    e.primeLog = f(9)->AsString();
    e.nbrEnf = f(10)->AsInteger();
    e.nbrPlus10 = f(11)->AsInteger();
    e.sFamil = f(12)->AsString();
    e.sM = f(13)->AsString();
    e.mutiel = f(14)->AsString();
    e.primeRend = f(15)->AsFloat();
    e.absRend = f(16)->AsInteger();
    // A number with no spouse row gives an empty string.
    e.spouseJob = spouseJobs.value(e.number);
    return e;
}

Employee readEmployee(const db::TableObject& employe, const QHash<int, QString>& spouseJobs)
{
    // Looks the indexes up again on every call; an EmployeeReader kept between calls avoids that.
    return EmployeeReader(employe).read(employe, spouseJobs);
}

} // namespace payroll
