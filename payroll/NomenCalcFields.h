#pragma once
// Serves the calculated fields of `Noménation` (Montant) and the payroll totals of `Employé`
// from the engine's result for the employee and the job in progress. The result is computed
// once per employee and job inputs and kept, so the grids and reports that fetch the rows in
// any order show the figures of one computation; nothing is computed from another cursor.
#include "payroll/PayrollData.h"
#include "payroll/PayrollEngine.h"

#include <QHash>
#include <QMetaObject>
#include <memory>

namespace coredata {
class TDataModule1;
struct ModeFlags;
} // namespace coredata

namespace db {
class TableObject;
}

namespace payroll {

// The engine's mode flags from the program-wide job modes.
ModeFlags modeFlagsOf(const coredata::ModeFlags& modes);

class NomenCalcFields
{
public:
    explicit NomenCalcFields(coredata::TDataModule1& dataModule);
    ~NomenCalcFields();
    NomenCalcFields(const NomenCalcFields&) = delete;
    NomenCalcFields& operator=(const NomenCalcFields&) = delete;

    // Binds the Noménation hook and adds the totals to the Employé calculation.
    void install();
    // Re-reads the reference tables, pay elements and spouses: call when a job starts.
    void reload();
    // What the job's window hands over (month picker, absence days, deduction, retirement grade,
    // certificate choices); the flags are taken from the program-wide modes at each call.
    void setJobInputs(const Context& inputs);
    const Context& jobInputs() const { return inputs; }

    // The result for an employee under the current modes and inputs (cached).
    const PayResult& resultFor(const Employee& employee);
    // One element of that result by its `Noménation` key (N°): amount, rate and base texts, and
    // whether its name is shown empty; nullptr when the job does not compute it.
    const ElementResult* elementResult(const Employee& employee, int elementId);
    // The job code whose pay elements are computed for this employee in the current job.
    int jobCodeFor(const Employee& employee) const;
    const PayrollData& data();

    // The handlers themselves, for the hook and for tests.
    void NomenCalcFieldsHandler(db::TableObject& nomen);
    void EmployeeTotalsHandler(db::TableObject& employe);

private:
    Context contextNow() const;
    void ensureLoaded();
    Employee employeeOf(const db::TableObject& employe);

    coredata::TDataModule1& dm;
    std::unique_ptr<PayrollData> loaded;
    Context inputs;
    struct Cached
    {
        Employee employee;
        Context context;
        PayResult result;
    };
    std::shared_ptr<const Cached> cachedResult(const Employee& employee);

    QHash<int, std::shared_ptr<const Cached>> cache; // by N°
    std::optional<EmployeeReader> reader;
    // The result of the current employee while its pay elements are fetched one by one; dropped
    // whenever Employé moves, changes or reopens, or the job changes.
    struct Current
    {
        qint64 key = 0;
        ModeFlags flags;
        int code = 0;
        std::shared_ptr<const Cached> entry;
    };
    std::optional<Current> current;
    std::vector<QMetaObject::Connection> connections;
};

} // namespace payroll
