#include "platform/ui/TypedEntry.h"

#include "platform/db/TableObject.h"

#include <QVariant>

namespace ui {

namespace {
constexpr const char* kTyped = "ui.typedEntry";
constexpr const char* kWatched = "ui.typedEntryWatched";
} // namespace

void noteTyped(db::TableObject* table)
{
    if (!table || !table->Editing())
        return;
    table->setProperty(kTyped, true);
    if (table->property(kWatched).toBool())
        return;
    table->setProperty(kWatched, true);
    // The row posted, cancelled or left: what was typed into it is no longer pending.
    QObject::connect(table, &db::TableObject::stateChanged, table, [table] {
        if (!table->Editing())
            table->setProperty(kTyped, false);
    });
}

bool typedInto(const db::TableObject* table)
{
    return table && table->Active() && table->Editing() && table->Modified() && table->property(kTyped).toBool();
}

} // namespace ui
