/*
 * Builds a fresh program folder from the shipped tables, starts a data module on it and publishes
 * it through the global DataModule1, then fills the school row and the staff before installing the
 * payroll engine, sharing the table objects with the report registry and turning document capture
 * on. The destructor undoes these global settings so the next Program starts from nothing.
 * clickTick and ticked both work on the check field of the employee table, and ticked reads every
 * row whatever filter the window has set, then puts that filter back.
 */
#include "SlipsFixture.h"

#include "core/data/DatabaseBuilder.h"
#include "core/data/ModeFlags.h"
#include "payroll/PayrollNames.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace fx {

// Values follow StaffMember's field order: number, nom, prenom, categ, echel, famil, children,
// schooled, absRend, primeRend, group, cycle; the second member has no children and 5 absences,
// the third another group and cycle.
std::vector<StaffMember> staff()
{
    using namespace payroll::names;
    return {
        {1, u"بن علي"_s, u"أحمد"_s, 12, 5, married(), 2, 1, 0, 40, u"أساتذة"_s, middle()},
        {2, u"سعيدي"_s, u"مراد"_s, 10, 2, single(), 0, 0, 5, 35.5, u"أساتذة"_s, middle()},
        {3, u"حمدي"_s, u"ليلى"_s, 11, 3, married(), 3, 2, 0, 38, u"عمال"_s, u"ثانوي"_s},
    };
}

Program::Program()
{
    coredata::BuildOptions o;
    o.folder = folder.path();
    o.dataDir = qEnvironmentVariable("QASREL_SOURCE_DIR") + u"/data"_s;
    o.signInPassword = u"qasrel"_s;
    o.iterations = 1000;
    coredata::buildProgramFiles(o);
    // The module is made on the same folder the build just filled, so it opens the freshly written
    // tables.
    module = std::make_unique<TDataModule1>(folder.path());
    module->DataModuleCreate();
    DataModule1 = module.get();
    // Modes is global; clearing it here means each test starts with no mode flag left set by
    // earlier code.
    coredata::Modes.reset();

    // Only the first row of ADOTable5 is edited, so the school fields are set in place rather than
    // in a new row.
    db::TableObject& school = *module->ADOTable5;
    school.First();
    school.Edit();
    school.FieldByName(u"Nom"_s)->setAsString(u"متوسطة الأمير عبد القادر"_s);
    school.FieldByName(u"Commune"_s)->setAsString(u"تلمسان"_s);
    school.FieldByName(u"Wilaya"_s)->setAsString(u"تلمسان"_s);
    school.FieldByName(u"Nom_qasrel"_s)->setAsString(u"بلقاسم يوسف"_s);
    school.Post();
    for (const StaffMember& m : staff())
        addStaff(m);

    engine = std::make_unique<payroll::NomenCalcFields>(*module);
    engine->install();
    // The registry reaches the tables through the getter, so it always reads this Program's
    // module.
    testdocs::shareTableObjects(registry, [this]() -> TDataModule1& { return *module; });
    // Every document previewed from here on is recorded under captures until the destructor
    // disables it.
    report::Capture::enable(captures.path());
}

Program::~Program()
{
    report::Capture::disable();
    report::DataSetRegistry::setShared(nullptr);
    // DataModule1 is cleared so nothing reaches the module through the global once the Program
    // destroys it.
    coredata::Modes.reset();
    engine.reset();
    DataModule1 = nullptr;
}

void Program::addStaff(const StaffMember& m)
{
    using namespace payroll::names;
    // Every row gets the same birth date and place, tenure, job code 1 and account numbers; only
    // the StaffMember fields differ.
    db::TableObject& e = employe();
    e.Append();
    auto set = [&](const QString& name, const QVariant& v) { e.FieldByName(name)->setValue(v); };
    set(u"N°"_s, m.number);
    set(u"Nom"_s, m.nom);
    set(u"Prénom"_s, m.prenom);
    set(u"Date_N"_s, u"12-04-1980"_s);
    set(u"Lieu_N"_s, u"تلمسان"_s);
    set(u"Categ"_s, m.categ);
    set(u"Echel"_s, m.echel);
    set(u"Adject"_s, tenured());
    set(u"Code"_s, 1);
    set(u"Fonction"_s, u"أستاذ التعليم المتوسط"_s);
    set(u"Group"_s, m.group);
    set(u"Cycle"_s, m.cycle);
    set(u"S_famil"_s, m.famil);
    set(u"S_M"_s, drawsSalary());
    set(u"Nbr_Enf"_s, m.children);
    set(u"Nbr_Scol"_s, m.schooled);
    set(u"Mutiel"_s, mutualMember());
    set(u"N°_ccp"_s, u"0017896 52"_s);
    set(u"N°_ss"_s, u"80 1234 5678 90"_s);
    set(u"Abs_Rend"_s, m.absRend);
    set(u"Prime_Rend"_s, m.primeRend);
    set(u"T_Rend"_s, u"الثلاثي الأول"_s);
    e.Post();
}

bool Program::clickTick(int number)
{
    db::TableObject& e = employe();
    // Locate leaves the table untouched when the number is not found, so nothing is edited then.
    if (!e.Locate(u"N°"_s, number))
        return false;
    e.Edit();
    db::Field* check = e.FieldByName(u"check"_s);
    check->setAsBoolean(!check->AsBoolean());
    e.Post();
    return true;
}

QStringList Program::ticked()
{
    QStringList names;
    db::TableObject& e = employe();
    const QString filter = e.Filter();
    const bool filtered = e.Filtered();
    // The filter is lifted so ticks on rows the window hides are counted too; its text and state
    // are put back afterwards.
    e.setFiltered(false);
    for (e.First(); !e.Eof(); e.Next())
        if (e.FieldByName(u"check"_s)->AsBoolean())
            names << e.FieldByName(u"Nom"_s)->AsString();
    e.setFilter(filter);
    e.setFiltered(filtered);
    return names;
}

} // namespace fx
