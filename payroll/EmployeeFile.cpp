/*
 * Keeps the employee file's writes consistent across Employé and its two detail tables, conjoin
 * and S_famil, which are matched on N°. Each save first runs checkEntry, which also yields the job
 * code written into Code, and writes nothing when it refuses. It then writes the columns, posts
 * the employee and posts a spouse row inside one db::Transaction. A ReopenFamily guard declared
 * before each transaction is destroyed after it, so the detail tables are reopened only once the
 * transaction has ended. The family counts are read from the S_famil rows and capped before they
 * are stored.
 */
#include "payroll/EmployeeFile.h"

#include "core/data/EmployeeNumbers.h"

#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/db/Transaction.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"

#include <QDateTime>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace payroll {

namespace family {
QString single()
{
    return u"عازب(ة)"_s;
}
QString workersGroup()
{
    return u"عمال"_s;
}
QString noFamilyAllowance()
{
    return u"لايتقاضى"_s;
}
} // namespace family

namespace {

// The upper bound countChildren puts on both the child count and the schooled count.
constexpr int kCountCap = 5;

const QString kNumber = u"N°"_s;

// Reopens the family tables after rows were deleted or written behind them; runs on every
// exit, so that after a rollback they show what the file holds.
struct ReopenFamily
{
    const EmployeeTables& t;
    // Tables that are not active are skipped. Errors are caught because this runs in a destructor,
    // often while another exception is already leaving the save.
    ~ReopenFamily()
    {
        for (db::TableObject* d : {&t.spouse, &t.children}) {
            if (!d->Active())
                continue;
            try {
                d->Close();
                d->Open();
            } catch (const std::exception&) {
                // Left closed: the window's next activation opens it again.
            }
        }
    }
};

// Every entry text is written as a string. Date_rec is cleared when there is no valid hire date,
// check is always reset to false, and Prime_ds is written only when an allowance is given, so a
// nullopt keeps the stored value.
void writeColumns(db::TableObject& t, const EmployeeEntry& e, int code, std::optional<double> allowance)
{
    const auto set = [&t](const QString& column, const QString& value) {
        t.FieldByName(column)->setAsString(value);
    };
    set(u"Nom"_s, e.nom);
    set(u"Prénom"_s, e.prenom);
    set(u"Date_N"_s, e.dateN);
    set(u"Lieu_N"_s, e.lieuN);
    set(u"Adresse"_s, e.adresse);
    set(u"S_famil"_s, e.sFamil);
    set(u"Group"_s, e.group);
    set(u"Cycle"_s, e.cycle);
    set(u"Fonction"_s, e.fonction);
    set(u"Categ"_s, e.categ);
    set(u"Echel"_s, e.echel);
    set(u"Adject"_s, e.adject);
    if (e.dateRec.isValid())
        t.FieldByName(u"Date_rec"_s)->setAsDateTime(QDateTime(e.dateRec, QTime(0, 0)));
    else
        t.FieldByName(u"Date_rec"_s)->Clear();
    set(u"Mutiel"_s, e.mutiel);
    set(u"S_M"_s, e.sM);
    set(u"Prime_log"_s, e.primeLog);
    set(u"Nbr_Enf"_s, e.nbrEnf);
    set(u"Nbr_Scol"_s, e.nbrScol);
    set(u"Nbr+10"_s, e.nbr10);
    set(u"N°_ss"_s, e.nSs);
    set(u"N°_ccp"_s, e.nCcp);
    t.FieldByName(u"check"_s)->setAsBoolean(false);
    t.FieldByName(u"Code"_s)->setAsInteger(code);
    if (allowance)
        t.FieldByName(u"Prime_ds"_s)->setAsFloat(*allowance);
}

// The spouse row of the employee: the one being typed, else the shown one, else a new one.
void postSpouseRow(db::TableObject& spouse, int number)
{
    // Edit, set the number, then Post. The row is tied to the employee by N° whatever was typed
    // into it.
    spouse.Edit();
    spouse.FieldByName(kNumber)->setAsInteger(number);
    spouse.Post();
}

} // namespace

QString refusalMessage(Refusal refusal)
{
    switch (refusal) {
    case Refusal::None:
        return {};
    case Refusal::MissingField:
        return u"يجب عليك ملأ الحقول !"_s;
    case Refusal::UnknownTitle:
        return u"الوظيفة غير موجودة في جدول الوظائف !"_s;
    case Refusal::BadCategory:
        return u"الصنف يجب أن يكون 1 أو أكثر !"_s;
    }
    // Reached only for a value outside the enumerators, which gets no message.
    return {};
}

Refusal checkEntry(db::Connection& connection, const EmployeeEntry& e, int& code)
{
    // The first empty required text refuses the save before any table is read.
    for (const QString* required : {&e.nom, &e.prenom, &e.group, &e.fonction, &e.cycle, &e.mutiel})
        if (required->isEmpty())
            return Refusal::MissingField;
    // Scans Fonction for a row whose title equals the typed one exactly. The first match supplies
    // the job code.
    db::TableReader titles(connection, u"Fonction"_s, [&e](const db::TableReader& r) {
        return db::toText(r.value(u"Fonction"_s)) == e.fonction;
    });
    if (!titles.next())
        return Refusal::UnknownTitle;
    // `code` is written before the category is checked, so it holds the title's code even when the
    // result is BadCategory.
    code = int(db::toInteger(titles.value(u"Code"_s)));
    qint64 category = 0;
    // The category is trimmed and must parse as an integer of at least 1. For example " 3 "
    // passes, while "0" or "3a" gives BadCategory.
    if (!text::tryStrToInt(e.categ.trimmed(), category) || category < 1)
        return Refusal::BadCategory;
    return Refusal::None;
}

std::optional<double> allowanceToStore(const QString& text)
{
    // A text that is not a number throws here. A negative amount, such as "-5", gives nullopt, and
    // writeColumns then leaves Prime_ds untouched.
    const double amount = text::strToMoney(text).toDouble(); // as typed or as printed
    if (amount < 0)
        return std::nullopt;
    return amount;
}

int nextEmployeeNumber(db::Connection& connection)
{
    return int(coredata::nextEmployeeNumber(connection));
}

void beginNewEmployee(db::TableObject& employees, int number)
{
    // Leaves the table in Insert with only N° set. saveNewEmployee checks for that state so that
    // it does not append a second row.
    employees.Append();
    employees.FieldByName(kNumber)->setAsInteger(number);
}

Refusal saveNewEmployee(const EmployeeTables& t, const EmployeeEntry& entry, int number,
                        const QString& allowanceText)
{
    int code = 0;
    if (const Refusal r = checkEntry(*t.employees.connection(), entry, code); r != Refusal::None)
        return r;
    const std::optional<double> allowance = allowanceToStore(allowanceText);

    // Declared before the transaction so that it is destroyed after it, which reopens the detail
    // tables only once the transaction has committed or been abandoned.
    ReopenFamily reopen{t}; // after the transaction has ended
    db::Transaction tx(*t.employees.connection());
    // A spouse row typed while adding takes the new number when it is posted.
    if (t.spouse.Editing())
        t.spouse.FieldByName(kNumber)->setAsInteger(number);
    // When the window has not already begun the row, it is appended here. Either way N° is set
    // again on the next line.
    if (t.employees.State() != db::TableObject::DataSetState::Insert)
        beginNewEmployee(t.employees, number);
    t.employees.FieldByName(kNumber)->setAsInteger(number);
    writeColumns(t.employees, entry, code, allowance);
    t.employees.Post();
    // Every employee has one spouse row, empty unless spouse fields were typed.
    postSpouseRow(t.spouse, number);
    tx.commit();
    return Refusal::None;
}

// The entry is taken by value because a single employee's counts and allowance text are
// overwritten below before writing.
Refusal saveChangedEmployee(const EmployeeTables& t, EmployeeEntry entry, int number, const QString& allowanceText)
{
    int code = 0;
    if (const Refusal r = checkEntry(*t.employees.connection(), entry, code); r != Refusal::None)
        return r;
    const std::optional<double> allowance = allowanceToStore(allowanceText);
    // The values are this employee's: they go into its row, never into another the table stands on.
    if (t.employees.IsEmpty() || (t.employees.FieldByName(kNumber)->AsInteger() != number &&
                                  !t.employees.Locate(kNumber, number)))
        throw text::Error(u"لا يوجد الموظف المراد تغييره في الملف"_s);
    // For a single employee, the three family counts are forced to "0" and the family allowance
    // text to the no-allowance value, whatever was typed.
    const bool single = entry.sFamil == family::single();
    if (single) {
        entry.nbrEnf = entry.nbrScol = entry.nbr10 = u"0"_s;
        entry.sM = family::noFamilyAllowance();
    }

    ReopenFamily reopen{t}; // after the transaction has ended
    db::Transaction tx(*t.employees.connection());
    t.employees.Edit();
    // A failed write or post cancels the edit and rethrows before commit, so the transaction is
    // never committed.
    try {
        writeColumns(t.employees, entry, code, allowance);
        t.employees.Post();
    } catch (...) {
        // The stored row stays as it was; what was typed is still in the fields.
        t.employees.Cancel();
        throw;
    }
    if (single) {
        // Pending spouse edits are dropped before the rows are deleted. Closing and reopening the
        // table makes it show no spouse row, so postSpouseRow posts a fresh one.
        t.spouse.Cancel();
        db::deleteRows(*t.employees.connection(), u"conjoin"_s, {{kNumber, number}});
        db::deleteRows(*t.employees.connection(), u"S_famil"_s, {{kNumber, number}});
        t.spouse.Close();
        t.spouse.Open();
    }
    postSpouseRow(t.spouse, number);
    tx.commit();
    return Refusal::None;
}

ChildCounts countChildren(db::Connection& connection, int employeeNumber)
{
    ChildCounts c;
    // Rows with a null N° are skipped before the comparison. Each row counts as a child, and one
    // with a non-empty Ecole also counts as schooled.
    db::TableReader rows(connection, u"S_famil"_s, [employeeNumber](const db::TableReader& r) {
        return !db::isNull(r.value(kNumber)) && db::toInteger(r.value(kNumber)) == employeeNumber;
    });
    while (rows.next()) {
        ++c.children;
        if (!db::toText(rows.value(u"Ecole"_s)).isEmpty())
            ++c.schooled;
    }
    // Caps each count separately. For example, 7 children with 6 at school give 5 and 5.
    c.children = std::min(c.children, kCountCap);
    c.schooled = std::min(c.schooled, kCountCap);
    return c;
}

ChildCounts recountChildren(const EmployeeTables& t)
{
    // With no current row, zero counts are returned and nothing is written.
    if (t.employees.currentViewRow() < 0)
        return {};
    const int number = t.employees.FieldByName(kNumber)->AsInteger();
    const ChildCounts c = countChildren(*t.employees.connection(), number);
    if (t.employees.State() == db::TableObject::DataSetState::Insert)
        return c; // never post an employee still being typed
    t.employees.Edit();
    t.employees.FieldByName(u"Nbr_Enf"_s)->setAsInteger(c.children);
    t.employees.FieldByName(u"Nbr_Scol"_s)->setAsInteger(c.schooled);
    t.employees.Post();
    return c;
}

void deleteEmployee(const EmployeeTables& t)
{
    if (t.employees.IsEmpty())
        return;
    const int number = t.employees.FieldByName(kNumber)->AsInteger();
    ReopenFamily reopen{t}; // after the transaction has ended
    db::Transaction tx(*t.employees.connection());
    // Pending edits in both detail tables are cancelled so that they are not posted over the
    // deleted rows. The detail rows go first, then the employee row, all in one transaction.
    t.spouse.Cancel();
    t.children.Cancel();
    db::deleteRows(*t.employees.connection(), u"conjoin"_s, {{kNumber, number}});
    db::deleteRows(*t.employees.connection(), u"S_famil"_s, {{kNumber, number}});
    t.employees.Delete();
    tx.commit();
}

} // namespace payroll
