/*
 * Supplies the computed pay figures to two hooks of the data module: Montant for each Noménation
 * row, and the totals of the current Employé row. Results come from PayrollEngine and are cached
 * by employee number. A cached result is reused only while both the employee's values and the
 * context (job inputs plus the current mode flags) compare equal. While the Noménation rows of one
 * employee are fetched, `current` keeps that employee's result. The table's signals drop it
 * whenever Employé moves, changes, reopens or changes state. install must run for the hooks to be
 * bound, and reload, called lazily by ensureLoaded, replaces the data and empties both caches.
 */
#include "payroll/NomenCalcFields.h"

#include "core/data/ModeFlags.h"
#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"

namespace payroll {

ModeFlags modeFlagsOf(const coredata::ModeFlags& m)
{
    ModeFlags f;
    f.PaySlipMode = m.PaySlipMode;
    f.BonusStatementMode = m.BonusStatementMode;
    f.SlipWithBonus = m.SlipWithBonus;
    f.AnnualStatementMode = m.AnnualStatementMode;
    f.AtsMode = m.AtsMode;
    f.AtsWithBonus = m.AtsWithBonus;
    f.AtsCorrectionMode = m.AtsCorrectionMode;
    f.RetirementMode = m.RetirementMode;
    f.AtsRefDate2022 = m.AtsRefDate2022;
    f.AtsRefDateFeb2022 = m.AtsRefDateFeb2022;
    f.AtsRefDate2023 = m.AtsRefDate2023;
    f.AtsRefDate2024 = m.AtsRefDate2024;
    f.RetRefDate2022 = m.RetRefDate2022;
    f.RetRefDateFeb2022 = m.RetRefDateFeb2022;
    f.RetRefDate2023 = m.RetRefDate2023;
    f.RetRefDate2024 = m.RetRefDate2024;
    return f;
}

NomenCalcFields::NomenCalcFields(coredata::TDataModule1& dataModule) : dm(dataModule) {}

NomenCalcFields::~NomenCalcFields()
{
    // When install never connected anything, the destructor leaves the data module's handlers as
    // they are.
    if (connections.empty())
        return;
    // Leave the data module with its own handlers only.
    for (const QMetaObject::Connection& c : connections)
        QObject::disconnect(c);
    dm.nomenCalcFields = nullptr;
    if (dm.ADOTable1)
        dm.ADOTable1->setOnCalcFields([module = &dm](db::TableObject& t) { module->ADOTable1CalcFields(t); });
}

void NomenCalcFields::install()
{
    // The signals are connected only once, so repeated installs do not stack them, while both
    // handlers are rebound at every call.
    if (dm.ADOTable1 && connections.empty()) {
        auto forget = [this] { current.reset(); };
        connections.push_back(QObject::connect(dm.ADOTable1, &db::TableObject::dataChanged, forget));
        connections.push_back(QObject::connect(dm.ADOTable1, &db::TableObject::rowMoved, forget));
        connections.push_back(QObject::connect(dm.ADOTable1, &db::TableObject::viewChanged, forget));
        connections.push_back(QObject::connect(dm.ADOTable1, &db::TableObject::activeChanged, forget));
        connections.push_back(QObject::connect(dm.ADOTable1, &db::TableObject::stateChanged, forget));
    }
    dm.nomenCalcFields = [this](db::TableObject& nomen) { NomenCalcFieldsHandler(nomen); };
    if (dm.ADOTable1)
        dm.ADOTable1->setOnCalcFields([this](db::TableObject& employe) {
            dm.ADOTable1CalcFields(employe);
            EmployeeTotalsHandler(employe);
        });
}

void NomenCalcFields::reload()
{
    loaded = std::make_unique<PayrollData>(loadPayrollData(*dm.ADOconnection1));
    // Cached results index into the old pay elements, so they are dropped along with the data they
    // came from.
    cache.clear();
    current.reset();
}

void NomenCalcFields::ensureLoaded()
{
    if (!loaded)
        reload();
}

const PayrollData& NomenCalcFields::data()
{
    ensureLoaded();
    return *loaded;
}

void NomenCalcFields::setJobInputs(const Context& in)
{
    inputs = in;
    current.reset();
}

Context NomenCalcFields::contextNow() const
{
    Context c = inputs;
    // The flags are read from coredata::Modes at each call, so a mode change makes every cached
    // context compare unequal and forces a recompute. An invalid `today` falls back to the current
    // date.
    c.flags = modeFlagsOf(coredata::Modes);
    if (!c.today.isValid())
        c.today = text::today();
    return c;
}

int NomenCalcFields::jobCodeFor(const Employee& employee) const
{
    // A retirement computation walks the chosen job's elements.
    return coredata::Modes.RetirementMode ? inputs.retirement.jobCode : employee.code;
}

const PayResult& NomenCalcFields::resultFor(const Employee& employee)
{
    return cachedResult(employee)->result;
}

const ElementResult* NomenCalcFields::elementResult(const Employee& employee, int elementId)
{
    const PayResult& result = resultFor(employee);
    const std::vector<PayElement>& elements = loaded->elementsOf(jobCodeFor(employee));
    // Results line up with the job's pay elements by position. The loop stops at the shorter list
    // and returns nullptr when no element has that id.
    for (size_t i = 0; i < elements.size() && i < result.elements.size(); ++i)
        if (elements[i].id == elementId)
            return &result.elements[i];
    return nullptr;
}

std::shared_ptr<const NomenCalcFields::Cached> NomenCalcFields::cachedResult(const Employee& employee)
{
    ensureLoaded();
    const Context context = contextNow();
    const auto it = cache.constFind(employee.number);
    // A hit needs the same number, equal employee values and an equal context. Otherwise a new
    // result replaces the entry for that number.
    if (it != cache.cend() && (*it)->employee == employee && (*it)->context == context)
        return *it;

    const PayrollEngine engine(loaded->tables);
    const std::vector<PayElement>& elements = loaded->elementsOf(jobCodeFor(employee));
    // The certificate runs the passes its period needs itself; the window's own pass walks
    // then compute like any other pass.
    const bool certificate = context.flags.AtsMode && !context.flags.anyPassFlag();
    auto entry =
        std::make_shared<const Cached>(Cached{employee, context,
                                              certificate ? engine.certificate(employee, elements, context)
                                                          : engine.compute(employee, elements, context)});
    // A side effect on the program-wide modes: every admitted result overwrites ReferenceDateText
    // there.
    if (entry->result.admitted)
        coredata::Modes.ReferenceDateText = entry->result.ReferenceDateText;
    cache.insert(employee.number, entry);
    return entry;
}

namespace {
void setAmount(db::TableObject& nomen, const std::optional<double>& amount)
{
    db::Field* montant = nomen.FieldByName(QStringLiteral("Montant"));
    if (amount)
        montant->setAsFloat(*amount);
    else
        montant->Clear();
}
} // namespace

Employee NomenCalcFields::employeeOf(const db::TableObject& employe)
{
    // The reader is rebuilt when there is none yet or when `fits` rejects this table. `loaded`
    // must already be loaded, which each caller ensures through ensureLoaded.
    if (!reader || !reader->fits(employe))
        reader.emplace(employe);
    return reader->read(employe, loaded->spouseJobs);
}

namespace {
// Outside the pay-slip, certificate and retirement jobs the payroll computes nothing.
bool anyJob()
{
    const coredata::ModeFlags& m = coredata::Modes;
    // Bonus-statement, annual-statement and correction modes alone are not in this list, so on
    // their own both handlers return without touching any field.
    return m.PaySlipMode || m.AtsMode || m.RetirementMode || m.AtsRefDate2022 || m.AtsRefDateFeb2022 ||
           m.AtsRefDate2023 || m.AtsRefDate2024 || m.RetRefDate2022 || m.RetRefDateFeb2022 ||
           m.RetRefDate2023 || m.RetRefDate2024;
}
} // namespace

void NomenCalcFields::NomenCalcFieldsHandler(db::TableObject& nomen)
{
    if (!anyJob())
        return;
    // The employee is the current row of Employé, the master of the pay elements.
    db::TableObject* employe = dm.ADOTable1;
    if (!employe || !employe->Active() || employe->IsEmpty())
        return;
    ensureLoaded();
    const ModeFlags flags = modeFlagsOf(coredata::Modes);
    // The result is fetched again only when the current row's key or the mode flags differ from
    // those kept.
    if (!current || current->key != employe->currentKey() || !(current->flags == flags)) {
        const Employee employee = employeeOf(*employe);
        current = Current{employe->currentKey(), flags, jobCodeFor(employee), cachedResult(employee)};
    }
    const int code = nomen.FieldByName(QStringLiteral("Code"))->AsInteger();
    // Noménation rows of another job code are left as they are. In retirement mode the code
    // compared is the chosen job's, not the employee's.
    if (code != current->code)
        return;
    const int id = nomen.FieldByName(QStringLiteral("N°"))->AsInteger();
    const PayResult& result = current->entry->result;
    const std::vector<PayElement>& elements = loaded->elementsOf(code);
    for (size_t i = 0; i < elements.size() && i < result.elements.size(); ++i)
        if (elements[i].id == id) {
            // A nullopt amount clears Montant. An element id not found in the job leaves Montant
            // untouched.
            setAmount(nomen, result.elements[i].amount);
            return;
        }
}

void NomenCalcFields::EmployeeTotalsHandler(db::TableObject& employe)
{
    if (!anyJob())
        return;
    ensureLoaded();
    // This reads through the cache by employee number rather than through `current`, so it also
    // works outside a Noménation fetch.
    const PayResult& r = resultFor(employeeOf(employe));
    const std::pair<const char16_t*, const std::optional<double>*> fields[] = {
        {u"P_enf", &r.totals.P_enf}, {u"P_su", &r.totals.P_su},   {u"P_sup", &r.totals.P_sup},
        {u"R_ss", &r.totals.R_ss},   {u"Total", &r.totals.Total}, {u"R_irg", &r.totals.R_irg},
        {u"Metul", &r.totals.Metul}, {u"Abs", &r.totals.Abs}};
    for (const auto& [name, value] : fields) {
        // Fields missing from the table are skipped. A total the result leaves empty clears its
        // field.
        db::Field* field = employe.FindField(QString::fromUtf16(name));
        if (!field)
            continue;
        if (*value)
            field->setAsFloat(**value);
        else
            field->Clear();
    }
}

} // namespace payroll
