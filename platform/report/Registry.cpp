/*
 * Keeps report data-set wrappers by case-insensitive component name and finds the data set a
 * template means by a user name. standardWrappers builds the fixed list once;
 * buildStandardWrappers asks the caller for a data set per table object and adds each one, which
 * the registry then owns. resolve matches a user name only among the components a template lists.
 */
#include "platform/report/Registry.h"

#include "platform/text/Error.h"

using namespace Qt::StringLiterals;

namespace report {

namespace {
// Null until setShared is called; the registry it points to is not owned here.
DataSetRegistry* sharedRegistry = nullptr;
}

const std::vector<DataSetRegistry::Wrapper>& DataSetRegistry::standardWrappers()
{
    static const std::vector<Wrapper> list = [] {
        const char* objects[] = {
            "ADOTable1", "ADOTable2", "ADOTable3", "ADOTable4", "ADOTable5", "Irg", "Nomen", "P_doc", "P_for",
            "P_qualif", "Bareme", "ATS", "Bon_sort", "Bon_sort_ligne", "Bon_sort_ligne2", "Solde_31_12", "Stock",
            "Bon_L", "Bon_ligne", "Fiche_S", "Depense_T", "Mondat", "Facture", "Fourn", "Table_com_an", "Efective",
            "Prix_table_com", "Table_com", "chapitre", "chapitre_sup", "article", "article_sup", "Group_Art",
            "Chap_recette", "art_recette", "Resto", "Group_Art", "Rest_recouv", "Resto", "Compt_F", "Stock31_12",
            "Recette", "Depense", "ADOTableHSP", "Mondat"
        };
        std::vector<Wrapper> w;
        // 45 is the length of objects: wrapper i+1 walks objects[i], and only the 33rd takes a
        // different user name.
        for (int i = 0; i < 45; ++i) {
            const QString name = u"frxDBDataset%1"_s.arg(i + 1);
            w.push_back({ name, i + 1 == 33 ? u"frxDBDataset35"_s : name, QString::fromLatin1(objects[i]), nullptr });
        }
        return w;
    }();
    return list;
}

void DataSetRegistry::add(const QString& component, const QString& userName, DataSet* dataSet)
{
    // A component already present is replaced in place, so the indexes in byComponent stay valid;
    // the table-object name is not kept.
    const QString key = component.toLower();
    const auto it = byComponent.constFind(key);
    if (it != byComponent.constEnd()) {
        wrappers[*it] = { component, userName, {}, dataSet };
        return;
    }
    byComponent.insert(key, wrappers.size());
    wrappers.push_back({ component, userName, {}, dataSet });
}

void DataSetRegistry::add(const QString& component, const QString& userName, std::unique_ptr<DataSet> ds)
{
    add(component, userName, ds.get());
    owned.push_back(std::move(ds));
}

const DataSetRegistry::Wrapper* DataSetRegistry::component(const QString& name) const
{
    const auto it = byComponent.constFind(name.toLower());
    // Points into wrappers, so a later add of a new component may move it.
    return it == byComponent.constEnd() ? nullptr : &wrappers[*it];
}

DataSet* DataSetRegistry::resolve(const QStringList& listedPaths, const QString& userName) const
{
    DataSet* found = nullptr;
    for (const QString& path : listedPaths) {
        // The text after the last dot: "Form1.frxDBDataset33" gives frxDBDataset33, whose user
        // name frxDBDataset35 matches; asking for frxDBDataset33 by user name finds nothing there.
        const QString comp = path.section(u'.', -1);
        const Wrapper* w = component(comp);
        if (!w || w->userName.compare(userName, Qt::CaseInsensitive) != 0)
            continue;
        // A second listed wrapper with the same user name makes the name ambiguous, so it is an
        // error rather than a first-match choice.
        if (found)
            throw text::Error(u"اسم مصدر البيانات %1 يطابق أكثر من مصدر في القالب"_s.arg(userName), text::Error::Kind::Data);
        found = w->dataSet;
    }
    if (!found)
        throw text::Error(u"مصدر البيانات %1 غير مدرج في القالب"_s.arg(userName), text::Error::Kind::Data);
    return found;
}

DataSetRegistry* DataSetRegistry::shared() { return sharedRegistry; }
void DataSetRegistry::setShared(DataSetRegistry* r) { sharedRegistry = r; }

void buildStandardWrappers(DataSetRegistry& registry, const std::function<std::unique_ptr<DataSet>(const QString&)>& resolve)
{
    // resolve is called once per wrapper, so table objects listed twice (Group_Art, Resto, Mondat)
    // get a separate data set under each wrapper.
    for (const auto& w : DataSetRegistry::standardWrappers())
        if (std::unique_ptr<DataSet> ds = resolve(w.tableObject))
            registry.add(w.component, w.userName, std::move(ds));
}

} // namespace report
