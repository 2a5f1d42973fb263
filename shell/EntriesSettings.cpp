/*
 * Gives the settings entries. Each action checks at click time that its window's global exists
 * before calling its show function. The archive restore entry gets a tool button only.
 */
#include "shell/Entries.h"
#include "shell/Unit1.h"

#include "core/Unit22.h"
#include "core/Unit24.h"
#include "core/Unit45.h"
#include "core/Unit5.h"

using namespace Qt::StringLiterals;

namespace shell {

void addSettingsEntries(TForm1& form)
{
    form.enableEntry(u"ToolButton5"_s, u"MenuItem40"_s, [] {
        if (Form5)
            showInstitutionRecord();
    });
    form.enableEntry(u"ToolButton3"_s, u"MenuItem52"_s, [] {
        if (Form22)
            showPasswordChange();
    });
    form.enableEntry(u"ToolButton23"_s, u"MenuItem53"_s, [] {
        if (Form24)
            showDataWipe();
    });
    form.enableEntry(u"ToolButton20"_s, {}, [] {
        if (Form45)
            showArchiveRestore();
    });
}

} // namespace shell
