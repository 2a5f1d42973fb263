#pragma once
// The documents a test prints: the reports given the table objects of the data module, and
// readers of what the capture recorded (its page model, its PDF).
#include "core/data/Unitdatamodulel.h"

#include "platform/report/Capture.h"
#include "platform/report/Registry.h"
#include "platform/report/TableObjectDataSet.h"

#include <QProcess>
#include <QRegularExpression>

#include <utility>
#include <vector>

namespace testdocs {

// Gives the reports every table object of the data module that `module()` returns at the time
// of the report, through `registry`, which becomes the shared one.
template <class ModuleOf> void shareTableObjects(report::DataSetRegistry& registry, ModuleOf module)
{
    report::buildStandardWrappers(registry,
                                  [module](const QString& name) -> std::unique_ptr<report::DataSet> {
                                      db::TableObject* t = module().tableObject(name);
                                      return t ? std::make_unique<report::TableObjectDataSet>(*t) : nullptr;
                                  });
    report::DataSetRegistry::setShared(&registry);
}

// The (name, text) pairs of every text of each captured sheet, in dump order.
using SheetTexts = std::vector<std::pair<QString, QString>>;

inline std::vector<SheetTexts> sheetsOf(const report::CapturedDocument& doc)
{
    static const QRegularExpression item(QStringLiteral(R"re(^\s+text (\S+) @.*?"(.*)"$)re"));
    std::vector<SheetTexts> sheets;
    for (const QString& line : doc.dump.split(u'\n')) {
        if (line.startsWith(QStringLiteral("sheet "))) {
            sheets.emplace_back();
            continue;
        }
        const auto m = item.match(line);
        if (m.hasMatch() && !sheets.empty())
            sheets.back().emplace_back(m.captured(1), m.captured(2));
    }
    return sheets;
}

// The text of the first object of that name on a sheet ("<none>" when there is none).
inline QString textOf(const SheetTexts& sheet, const QString& name)
{
    for (const auto& [n, t] : sheet)
        if (n == name)
            return t;
    return QStringLiteral("<none>");
}

// pdftotext -layout of a captured PDF (empty when it does not finish).
inline QString pdfText(const QString& pdfPath)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The last document captured (an empty one when none was).
inline const report::CapturedDocument& printed()
{
    static const report::CapturedDocument none;
    return report::Capture::documents().empty() ? none : report::Capture::documents().back();
}

// The first text of that name in the last document captured ("<none>" when there is none).
inline QString printedText(const QString& name)
{
    const QStringList t = printed().texts(name);
    return t.isEmpty() ? QStringLiteral("<none>") : t.front();
}

// The first object of that name in the last document captured.
inline const report::Item* printedItem(const QString& name)
{
    for (const report::Sheet& s : printed().document.sheets)
        for (const report::Item& i : s.items)
            if (i.name == name)
                return &i;
    return nullptr;
}

} // namespace testdocs
