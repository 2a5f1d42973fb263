// Personnel, payroll, institution and sign-in tables.
#include "core/data/Schema.h"
#include "core/data/SchemaBuild.h"

namespace coredata::schema {

using namespace build;

namespace {

TableDef employe()
{
    const QString t = QStringLiteral("Employé");
    TableDef d;
    d.name = t;
    d.hiddenKey = true; // N° is the employee number, not a key
    d.fields = {
        int16(QStringLiteral("N°")),
        text(QStringLiteral("Nom"), 20),
        text(QStringLiteral("Prénom"), 20),
        text(QStringLiteral("Date_N"), 40),
        text(QStringLiteral("Lieu_N"), 20),
        text(QStringLiteral("Adresse"), 60),
        text(QStringLiteral("S_famil"), 15),
        text(QStringLiteral("Group"), 255),
        text(QStringLiteral("Fonction"), 255),
        text(QStringLiteral("Cycle"), 12),
        int16(QStringLiteral("Categ")),
        int16(QStringLiteral("Echel")),
        text(QStringLiteral("S_M"), 15),
        text(QStringLiteral("Mutiel"), 255),
        int32(QStringLiteral("Nbr_Enf")),
        int32(QStringLiteral("Nbr_Scol")),
        int32(QStringLiteral("Nbr+10")),
        blob(QStringLiteral("Photo")),
        text(QStringLiteral("Adject"), 255),
        boolean(QStringLiteral("check")),
        int32(QStringLiteral("Code")),
        real(QStringLiteral("Prime_ds")),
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
        dateTime(QStringLiteral("Date_rec")),
        text(QStringLiteral("N°_ccp"), 80),
        text(QStringLiteral("N°_ss"), 80),
        text(QStringLiteral("Prime_log"), 255),
        real(QStringLiteral("Prime_Rend"), QStringLiteral("0.00")),
        boolean(QStringLiteral("Petit_déj")),
        boolean(QStringLiteral("Déjener")),
        boolean(QStringLiteral("Diner")),
        boolean(QStringLiteral("forfitaire_int")),
        boolean(QStringLiteral("forfitaire_ext")),
        boolean(QStringLiteral("check1")),
        int32(QStringLiteral("Abs_Rend"), QStringLiteral("00")),
        calculated(int32(QStringLiteral("Num"))),
    };
    // Spouse, children and allowances follow the employee by N° and Categ; pay elements by Code.
    d.indexes = {index(t, {QStringLiteral("N°")}), index(t, {QStringLiteral("Nom")})};
    return d;
}

TableDef conjoin()
{
    const QString t = QStringLiteral("conjoin");
    TableDef d;
    d.name = t;
    d.fields = {
        autoInc(QStringLiteral("id_N°")),
        text(QStringLiteral("Nom_Prénom"), 255),
        text(QStringLiteral("Alocation"), 255),
        text(QStringLiteral("Fonction"), 255),
        int32(QStringLiteral("N°")),
    };
    d.indexes = {index(t, {QStringLiteral("N°")})};
    return d;
}

TableDef sFamil()
{
    const QString t = QStringLiteral("S_famil");
    TableDef d;
    d.name = t;
    d.fields = {
        autoInc(QStringLiteral("N°_id")),
        text(QStringLiteral("Nom_prénom_Enf"), 255),
        text(QStringLiteral("Date_Lieu_Nais"), 255),
        text(QStringLiteral("Ecole"), 255),
        int32(QStringLiteral("N°")),
        int32(QStringLiteral("Nombre_enf")),
    };
    d.indexes = {index(t, {QStringLiteral("N°")})};
    return d;
}

TableDef nomenation()
{
    const QString t = QStringLiteral("Noménation");
    TableDef d;
    d.name = t;
    d.fields = {
        autoInc(QStringLiteral("N°")),
        int32(QStringLiteral("Code")),
        text(QStringLiteral("Nomenation"), 200),
        calculated(real(QStringLiteral("Montant"), money())),
        calculated(text(QStringLiteral("Mois"), 40)),
    };
    d.indexes = {index(t, {QStringLiteral("Code")})};
    return d;
}

TableDef fonction()
{
    TableDef d;
    d.name = QStringLiteral("Fonction");
    d.fields = {
        autoInc(QStringLiteral("N°")),        text(QStringLiteral("Fonction"), 255),
        text(QStringLiteral("Group"), 255),   int32(QStringLiteral("Code")),
        int32(QStringLiteral("Salaire1989")),
    };
    return d;
}

TableDef bareme(const QString& name)
{
    TableDef d;
    d.name = name;
    d.fields = {
        autoInc(QStringLiteral("N°")),      int32(QStringLiteral("Categ")),
        int32(QStringLiteral("N°_indcat")), int32(QStringLiteral("Echel")),
        int32(QStringLiteral("N°_indech")),
    };
    d.indexes = {index(name, {QStringLiteral("Categ"), QStringLiteral("Echel")})};
    return d;
}

TableDef irg()
{
    TableDef d;
    d.name = QStringLiteral("IRG");
    d.hiddenKey = true;
    d.fields = {
        real(QStringLiteral("Montant"), money()),
        real(QStringLiteral("IRG"), money()),
    };
    d.indexes = {index(d.name, {QStringLiteral("Montant")})};
    return d;
}

TableDef allowance(const QString& name, const FieldDef& amount)
{
    TableDef d;
    d.name = name;
    d.fields = {autoInc(QStringLiteral("N°")), int32(QStringLiteral("Categ")), amount};
    d.indexes = {index(name, {QStringLiteral("Categ")})};
    return d;
}

TableDef ats()
{
    TableDef d;
    d.name = QStringLiteral("ATS");
    d.fields = {
        autoInc(QStringLiteral("id_N°")),      int32(QStringLiteral("N°")),
        text(QStringLiteral("Mois"), 60),      text(QStringLiteral("Jours"), 40),
        text(QStringLiteral("Abs"), 80),       real(QStringLiteral("Total"), money()),
        real(QStringLiteral("R_ss"), money()),
    };
    return d;
}

TableDef alocation()
{
    TableDef d;
    d.name = QStringLiteral("alocation");
    d.fields = {
        autoInc(QStringLiteral("id_N°")),
        int32(QStringLiteral("N°")),
        text(QStringLiteral("Alocation"), 255),
    };
    return d;
}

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
        real(QStringLiteral("Prime_Sud")),
        real(QStringLiteral("Prime_Zon")),
        int32(QStringLiteral("Prime_Log")),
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
        allowance(QStringLiteral("Prime_Doc"), int32(QStringLiteral("Prime_doc"), money())),
        allowance(QStringLiteral("Prime_Qualif"), real(QStringLiteral("Prime_qualif"), money())),
        allowance(QStringLiteral("Prime_For"), int32(QStringLiteral("Prime_for"), money())),
        ats(),
        alocation(),
        etablissement(),
        motPasse(),
    };
}

const TableDef& updateFonction()
{
    static const TableDef def = fonction();
    return def;
}

} // namespace coredata::schema
