#include "platform/db/StateGuard.h"

#include "platform/db/DataSource.h"

namespace db {

StateGuard::StateGuard(TableObject& t)
    : table(&t),
      filter(t.Filter()),
      filtered(t.Filtered()),
      filterRecord(t.OnFilterRecord()),
      indexFieldNames(t.IndexFieldNames()),
      masterSource(t.MasterSource()),
      masterFields(t.MasterFields())
{
    for (DataSource* s : t.dataSources())
        sourcesEnabled.emplace_back(s, s->Enabled());
}

StateGuard::~StateGuard()
{
    if (!table)
        return;
    TableObject& t = *table;
    try {
        // Leave a pending edit the way a move would, then put every property back.
        if (t.Active() && t.State() != TableObject::DataSetState::Browse)
            t.Cancel();
        t.filterText = filter;
        t.filtered = filtered;
        t.filterRecord = filterRecord;
        t.indexFieldNames = indexFieldNames;
        t.masterFields = masterFields;
        t.updateLinkNames();
        for (auto& c : t.masterLinks)
            QObject::disconnect(c);
        t.masterSource = masterSource;
        t.connectMaster();
        for (auto& [source, on] : sourcesEnabled) {
            if (source)
                source->setEnabled(on);
        }
        if (!t.fieldList.empty()) {
            t.compileFilter();
            t.compileOrder();
        }
        if (t.Active())
            t.rebuildView(true);
    } catch (...) {
        // The saved state was valid when taken; nothing sensible to report from a destructor.
    }
}

} // namespace db
