#pragma once
// The budget windows share the expenditure article table and its data source DataSource38:
// the estimates window (Form29), the transfer windows (Form31, Form32) and the execution window
// (Form34) each show it in an article grid. Whichever of the first three prepares itself takes
// DataSource38 for its own article grids and parks the others' on the parking source
// (DataSource1); when it closes it gives DataSource38 back to the others and parks its own.
//
// Each window registers its article grids once, when it is created, by window name with a
// binder (the grid's setDataSource); the registry never sees a widget type:
//
//   budget::ArticleGrids::add(u"Form31"_s, [this](db::DataSource* s) { DBGrid1->setDataSource(s); });
//   // preparation of Form31:
//   budget::ArticleGrids::bindOthers(u"Form31"_s, DataModule1->DataSource1);
//   budget::ArticleGrids::bind(u"Form31"_s, DataModule1->DataSource38);
//
// A window destroyed before the program ends removes its binders (remove).
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class DataSource;
}

namespace budget {

class ArticleGrids
{
public:
    using Binder = std::function<void(db::DataSource*)>;

    static void add(const QString& window, Binder bind);
    static void remove(const QString& window);
    // Binds the article grids of `window`.
    static void bind(const QString& window, db::DataSource* source);
    // Binds the article grids of every registered window but `window`.
    static void bindOthers(const QString& window, db::DataSource* source);
    static QStringList windows();
};

} // namespace budget
