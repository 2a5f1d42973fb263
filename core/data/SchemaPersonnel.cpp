// Personnel, payroll, institution and sign-in tables.
#include "core/data/Schema.h"
#include "core/data/SchemaBuild.h"

namespace coredata::schema {

using namespace build;

namespace {

// The highest performance mark: the evaluation form of categories 9 and above counts 40 (the
// other form 30).
constexpr double kLargestMark = 40;

// A whole number from 0 to 32767, which is the range of Employé's Int16 N°. The Int32 N° columns
// of conjoin, S_famil, ATS and alocation take this same domain, so any number they accept also
// fits an employee row.
Domain employeeNumber()
{
    return countOf(QStringLiteral("رقم الموظف"), 32767);
}
// 0 to 99999 with no decimals. It is shared by the Code columns of Employé, Noménation and
// Fonction, so a job code has one range everywhere.
Domain jobCode()
{
    return countOf(QStringLiteral("رمز الوظيفة"), 99999);
}

// Builds the employee table fresh on each call. N° is checked against the employee-number domain,
// and the other tables that carry N° reuse that domain. Date_N is text that must be "dd-mm-yyyy"
// or empty. Categ runs 1 to 99, while Echel may be 0. The money-formatted reals from P_enf to Abs
// are flagged calculated and get no domain. Prime_Rend holds a mark from 0 to kLargestMark with
// two decimals, and Abs_Rend counts 0 to 90.
TableDef employe()
{
    // The name is kept in t because index() builds the index name from it, giving "idx_Employé_N°"
    // and "idx_Employé_Nom".
    const QString t = QStringLiteral("Employé");
    TableDef d;
    d.name = t;
    d.hiddenKey = true; // N° is the employee number, not a key
    d.fields = {
        with(int16(QStringLiteral("N°")), employeeNumber()),
        text(QStringLiteral("Nom"), 20),
        text(QStringLiteral("Prénom"), 20),
        with(text(QStringLiteral("Date_N"), 40), dayTextOf(QStringLiteral("تاريخ الميلاد"))),
        text(QStringLiteral("Lieu_N"), 20),
        text(QStringLiteral("Adresse"), 60),
        text(QStringLiteral("S_famil"), 15),
        text(QStringLiteral("Group"), 255),
        text(QStringLiteral("Fonction"), 255),
        text(QStringLiteral("Cycle"), 12),
        with(int16(QStringLiteral("Categ")), numberOf(QStringLiteral("الصنف"), 1, 99)),
        with(int16(QStringLiteral("Echel")), countOf(QStringLiteral("الدرجة"), 99)),
        text(QStringLiteral("S_M"), 15),
        text(QStringLiteral("Mutiel"), 255),
        with(int32(QStringLiteral("Nbr_Enf")), countOf(QStringLiteral("عدد الأولاد"), 99)),
        with(int32(QStringLiteral("Nbr_Scol")), countOf(QStringLiteral("المتمدرسين"), 99)),
        with(int32(QStringLiteral("Nbr+10")), countOf(QStringLiteral("أكبر من 10 س"), 99)),
        blob(QStringLiteral("Photo")),
        text(QStringLiteral("Adject"), 255),
        boolean(QStringLiteral("check")),
        with(int32(QStringLiteral("Code")), jobCode()),
        with(real(QStringLiteral("Prime_ds")), amountOf(QStringLiteral("منحة الفارق على الدخل"))),
        calculated(real(QStringLiteral("P_enf"), money())),
        calculated(real(QStringLiteral("P_su"), money())),
        calculated(real(QStringLiteral("P_sup"), money())),
        calculated(real(QStringLiteral("R_ss"), money())),
        calculated(real(QStringLiteral("Total"), money())),
        calculated(real(QStringLiteral("R_irg"), money())),
        calculated(real(QStringLiteral("Metul"), money())),
        calculated(real(QStringLiteral("Abs"), money())),
        text(QStringLiteral("Observ"), 60),
        text(QStringLiteral("T_Rend"), 100),
        with(dateTime(QStringLiteral("Date_rec")), dayOf(QStringLiteral("تاريخ التوظيف"))),
        text(QStringLiteral("N°_ccp"), 80),
        text(QStringLiteral("N°_ss"), 80),
        text(QStringLiteral("Prime_log"), 255),
        with(real(QStringLiteral("Prime_Rend"), QStringLiteral("0.00")),
             numberOf(QStringLiteral("النقطة"), 0, kLargestMark, 2)),
        boolean(QStringLiteral("Petit_déj")),
        boolean(QStringLiteral("Déjener")),
        boolean(QStringLiteral("Diner")),
        boolean(QStringLiteral("forfitaire_int")),
        boolean(QStringLiteral("forfitaire_ext")),
        boolean(QStringLiteral("check1")),
        with(int32(QStringLiteral("Abs_Rend"), QStringLiteral("00")), countOf(QStringLiteral("الغياب"), 90)),
        calculated(int32(QStringLiteral("Num"))),
    };
    // Spouse, children and allowances follow the employee by N° and Categ; pay elements by Code.
    d.indexes = {index(t, {QStringLiteral("N°")}), index(t, {QStringLiteral("Nom")})};
    return d;
}

// Spouse rows. Each row has its own auto-increment id_N°, and the employee's number sits in N°.
// Nom_Prénom may be empty, but when it is filled it must hold at least one letter.
TableDef conjoin()
{
    const QString t = QStringLiteral("conjoin");
    TableDef d;
    d.name = t;
    d.fields = {
        autoInc(QStringLiteral("id_N°")),
        with(text(QStringLiteral("Nom_Prénom"), 255), wordsOf(QStringLiteral("أسم و لقب الزوج"))),
        text(QStringLiteral("Alocation"), 255),
        text(QStringLiteral("Fonction"), 255),
        with(int32(QStringLiteral("N°")), employeeNumber()),
    };
    // index(t, {"N°"}) yields "idx_conjoin_N°", so a spouse row is looked up by employee number.
    d.indexes = {index(t, {QStringLiteral("N°")})};
    return d;
}

// Children rows. They are laid out like conjoin: an auto-increment id, a words-checked name and
// the employee's N°. Nombre_enf uses the same 0 to 99 count as Employé's Nbr_Enf.
TableDef sFamil()
{
    const QString t = QStringLiteral("S_famil");
    TableDef d;
    d.name = t;
    d.fields = {
        autoInc(QStringLiteral("N°_id")),
        with(text(QStringLiteral("Nom_prénom_Enf"), 255), wordsOf(QStringLiteral("الإسم و اللقب"))),
        text(QStringLiteral("Date_Lieu_Nais"), 255),
        text(QStringLiteral("Ecole"), 255),
        with(int32(QStringLiteral("N°")), employeeNumber()),
        with(int32(QStringLiteral("Nombre_enf")), countOf(QStringLiteral("عدد الأولاد"), 99)),
    };
    d.indexes = {index(t, {QStringLiteral("N°")})};
    return d;
}

// Job titles keyed by Code. Montant, in money format, and Mois are flagged calculated and carry no
// domain.
TableDef nomenation()
{
    const QString t = QStringLiteral("Noménation");
    TableDef d;
    d.name = t;
    d.fields = {
        autoInc(QStringLiteral("N°")),
        with(int32(QStringLiteral("Code")), jobCode()),
        text(QStringLiteral("Nomenation"), 200),
        calculated(real(QStringLiteral("Montant"), money())),
        calculated(text(QStringLiteral("Mois"), 40)),
    };
    d.indexes = {index(t, {QStringLiteral("Code")})};
    return d;
}

// Has no index. The same definition is also returned by updateFonction. Salaire1989 uses
// wholeAmountOf, an integer Number domain from 0 to kLargestAmount with no decimals.
TableDef fonction()
{
    TableDef d;
    d.name = QStringLiteral("Fonction");
    d.fields = {
        autoInc(QStringLiteral("N°")),        text(QStringLiteral("Fonction"), 255),
        text(QStringLiteral("Group"), 255),   with(int32(QStringLiteral("Code")), jobCode()),
        with(int32(QStringLiteral("Salaire1989")), wholeAmountOf(QStringLiteral("الأجر المرجعي 1989"))),
    };
    return d;
}

// One builder serves the four scale tables, which differ only in the name passed in. Both index
// numbers accept 0 to 100000.
TableDef bareme(const QString& name)
{
    TableDef d;
    d.name = name;
    d.fields = {
        autoInc(QStringLiteral("N°")),
        with(int32(QStringLiteral("Categ")), countOf(QStringLiteral("الصنف"), 99)),
        with(int32(QStringLiteral("N°_indcat")), countOf(QStringLiteral("الرقم الاستدلالي للصنف"), 100000)),
        with(int32(QStringLiteral("Echel")), countOf(QStringLiteral("الدرجة"), 99)),
        with(int32(QStringLiteral("N°_indech")), countOf(QStringLiteral("الرقم الاستدلالي للدرجة"), 100000)),
    };
    // The index name comes from the argument, for example "idx_Baréme2_Categ_Echel", so the four
    // tables never share an index name.
    d.indexes = {index(name, {QStringLiteral("Categ"), QStringLiteral("Echel")})};
    return d;
}

// Pairs of taxable pay and tax. Both are money amounts from 0 to kLargestAmount with two decimals.
TableDef irg()
{
    TableDef d;
    d.name = QStringLiteral("IRG");
    d.hiddenKey = true;
    d.fields = {
        with(real(QStringLiteral("Montant"), money()), amountOf(QStringLiteral("الأجر الخاضع للضريبة"))),
        with(real(QStringLiteral("IRG"), money()), amountOf(QStringLiteral("الضريبة على الدخل"))),
    };
    // index() reads d.name, so the name must be set first. Left empty, the index would be named
    // "idx__Montant".
    d.indexes = {index(d.name, {QStringLiteral("Montant")})};
    return d;
}

// The caller builds the amount column, so each allowance table chooses its own type and domain.
// Prime_Doc and Prime_For are whole amounts in Int32 columns, while Prime_Qualif is a real rate
// from 0 to 100 with two decimals.
TableDef allowance(const QString& name, const FieldDef& amount)
{
    TableDef d;
    d.name = name;
    d.fields = {autoInc(QStringLiteral("N°")), with(int32(QStringLiteral("Categ")), countOf(QStringLiteral("الصنف"), 99)),
                amount};
    d.indexes = {index(name, {QStringLiteral("Categ")})};
    return d;
}

// A month's pay the certificate computes from the rates, as it prints it: signed, with the
// decimals of its computation.
Domain computedPay(const QString& label)
{
    // The signed total runs from -kLargestTotal to kLargestTotal, because totalOf sets least to
    // -most.
    Domain d = totalOf(label, true);
    // Replaces the four decimals set by totalOf, so a stored pay keeps every decimal its
    // computation produced.
    d.decimals = 15;
    return d;
}

// Monthly pay lines per employee. Mois, Jours and Abs are free text, and Total and R_ss take the
// signed computed-pay domain. The table has no index.
TableDef ats()
{
    TableDef d;
    d.name = QStringLiteral("ATS");
    d.fields = {
        autoInc(QStringLiteral("id_N°")),
        with(int32(QStringLiteral("N°")), employeeNumber()),
        text(QStringLiteral("Mois"), 60),
        text(QStringLiteral("Jours"), 40),
        text(QStringLiteral("Abs"), 80),
        with(real(QStringLiteral("Total"), money()), computedPay(QStringLiteral("أجر الشهر"))),
        with(real(QStringLiteral("R_ss"), money()), computedPay(QStringLiteral("اقتطاع الضمان الاجتماعي"))),
    };
    return d;
}

// Has no index, so rows for one employee are found through the N° value checked by employeeNumber.
TableDef alocation()
{
    TableDef d;
    d.name = QStringLiteral("alocation");
    d.fields = {
        autoInc(QStringLiteral("id_N°")),
        with(int32(QStringLiteral("N°")), employeeNumber()),
        text(QStringLiteral("Alocation"), 255),
    };
    return d;
}

// Institution details. Almost every column is plain text or memo without a domain. Prime_Log
// passes its own ceiling of 1000000 to wholeAmountOf instead of kLargestAmount.
TableDef etablissement()
{
    TableDef d;
    d.name = QStringLiteral("Etablissement");
    d.fields = {
        autoInc(QStringLiteral("N°")),
        text(QStringLiteral("Nom"), 60),
        text(QStringLiteral("Commune"), 60),
        text(QStringLiteral("Wilaya"), 60),
        text(QStringLiteral("N°_mecano"), 255),
        text(QStringLiteral("N°_cct"), 60),
        text(QStringLiteral("N°_etab_tresor"), 255),
        text(QStringLiteral("N°_ss"), 255),
        text(QStringLiteral("Nom_ordonat"), 60),
        text(QStringLiteral("Nom_qasrel"), 60),
        text(QStringLiteral("N°_Tel"), 255),
        // Rates with a half (31.5, 24.5 ...) must survive: double, not a 32-bit integer.
        with(real(QStringLiteral("Prime_Sud")), rateOf(QStringLiteral("منحة الجنوب أو الإمتياز"))),
        with(real(QStringLiteral("Prime_Zon")), rateOf(QStringLiteral("نسبة منحة المنطقة"))),
        with(int32(QStringLiteral("Prime_Log")), wholeAmountOf(QStringLiteral("مبلغ منحة السكن"), 1000000)),
        text(QStringLiteral("RIB"), 20),
        text(QStringLiteral("Daira"), 255),
        text(QStringLiteral("Adress"), 255),
        memo(QStringLiteral("Titre budjet")),
        memo(QStringLiteral("Article")),
        memo(QStringLiteral("Raport")),
        text(QStringLiteral("Gmail"), 255),
        text(QStringLiteral("N°_Jud"), 255),
        text(QStringLiteral("Code_Ord"), 50),
        text(QStringLiteral("Region"), 50),
    };
    return d;
}

// Two text columns of 255 characters each, with no domain checks.
TableDef motPasse()
{
    TableDef d;
    d.name = QStringLiteral("mot_passe");
    // Wide enough for the encoded salted hash that replaces the clear password.
    d.fields = {
        autoInc(QStringLiteral("N°")),
        text(QStringLiteral("Encien_m_p"), 255),
        text(QStringLiteral("Nouv_m_p"), 255),
    };
    return d;
}

} // namespace

// Returns 17 definitions in this order. Every entry is built fresh: bareme is called four times
// with different names, and the three allowance tables get their amount columns built inline.
std::vector<TableDef> personnelTables()
{
    return {
        employe(),
        conjoin(),
        sFamil(),
        nomenation(),
        fonction(),
        bareme(QStringLiteral("Baréme")),
        bareme(QStringLiteral("Baréme2")),
        bareme(QStringLiteral("Baréme3")),
        bareme(QStringLiteral("Baréme4")),
        irg(),
        allowance(QStringLiteral("Prime_Doc"),
                  with(int32(QStringLiteral("Prime_doc"), money()), wholeAmountOf(QStringLiteral("منحة التوثيق")))),
        allowance(QStringLiteral("Prime_Qualif"),
                  with(real(QStringLiteral("Prime_qualif"), money()), rateOf(QStringLiteral("نسبة منحة التأهيل")))),
        allowance(QStringLiteral("Prime_For"),
                  with(int32(QStringLiteral("Prime_for"), money()), wholeAmountOf(QStringLiteral("المنحة الجزافية")))),
        ats(),
        alocation(),
        etablissement(),
        motPasse(),
    };
}

// fonction() runs only on the first call, because initialisation of a function-local static is
// done once. Later calls return the same object, whose fields match the Fonction entry in
// personnelTables.
const TableDef& updateFonction()
{
    static const TableDef def = fonction();
    return def;
}

} // namespace coredata::schema
