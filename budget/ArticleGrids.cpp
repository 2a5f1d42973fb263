/*
 * Keeps one process-wide list of window names paired with binder callbacks, in the order they were
 * added. bind calls every binder of one window with the given source, and bindOthers calls those
 * of all other windows. remove drops every entry of a window, and windows lists the distinct names
 * in first-registration order.
 */
#include "budget/ArticleGrids.h"

#include <utility>
#include <vector>

namespace budget {

namespace {

struct Entry
{
    QString window;
    ArticleGrids::Binder bind;
};

std::vector<Entry>& entries()
{
    static std::vector<Entry> list;
    return list;
}

} // namespace

void ArticleGrids::add(const QString& window, Binder bind)
{
    // Duplicate window names are kept as separate entries, and each of their binders runs on bind.
    entries().push_back({window, std::move(bind)});
}

void ArticleGrids::remove(const QString& window)
{
    std::erase_if(entries(), [&](const Entry& e) { return e.window == window; });
}

void ArticleGrids::bind(const QString& window, db::DataSource* source)
{
    for (const Entry& e : entries())
        if (e.window == window)
            e.bind(source);
}

void ArticleGrids::bindOthers(const QString& window, db::DataSource* source)
{
    for (const Entry& e : entries())
        if (e.window != window)
            e.bind(source);
}

QStringList ArticleGrids::windows()
{
    QStringList out;
    for (const Entry& e : entries())
        if (!out.contains(e.window))
            out << e.window;
    return out;
}

} // namespace budget
