#pragma once
// The 45 report data-set wrappers frxDBDataset1..frxDBDataset45 kept for the whole run.
// A template lists wrappers by path ("Form1.frxDBDataset7") and names them by user name;
// frxDBDataset33 (over Group_Art) bears the user name "frxDBDataset35", but no template
// lists it, so "frxDBDataset35" reaches article_recette.
#include "platform/report/DataSet.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace report {

class DataSetRegistry
{
public:
    struct Wrapper
    {
        QString component;      // "frxDBDataset7"
        QString userName;       // "frxDBDataset7" (frxDBDataset33: "frxDBDataset35")
        QString tableObject;    // "Nomen"
        DataSet* dataSet = nullptr;
    };

    // The 45 wrappers: component, user name and the table object each walks.
    static const std::vector<Wrapper>& standardWrappers();

    // Adds a wrapper; `owned` keeps the data set alive with the registry.
    void add(const QString& component, const QString& userName, DataSet* dataSet);
    void add(const QString& component, const QString& userName, std::unique_ptr<DataSet> owned);
    const Wrapper* component(const QString& component) const;

    // Resolves a user name among the wrappers a template lists by path ("Form1.frxDBDataset7").
    // Throws text::Error when no listed wrapper bears it, or two listed wrappers do.
    DataSet* resolve(const QStringList& listedPaths, const QString& userName) const;

    // The registry the program's windows share, set once by the main window.
    static DataSetRegistry* shared();
    static void setShared(DataSetRegistry* r);

private:
    std::vector<Wrapper> wrappers;
    QHash<QString, size_t> byComponent;     // lower-case component name
    std::vector<std::unique_ptr<DataSet>> owned;
};

// Builds the 45 wrappers over the data module's table objects found by `resolve`
// (table object name -> a new data set walking the live object, kept by the registry;
// null leaves that wrapper out).
void buildStandardWrappers(DataSetRegistry& registry, const std::function<std::unique_ptr<DataSet>(const QString& tableObject)>& resolve);

} // namespace report
