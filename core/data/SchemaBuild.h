#pragma once
// Short builders for the table declarations; used only by the Schema*.cpp files.
#include "platform/db/Schema.h"

namespace coredata::build {

using db::Align;
using db::FieldDef;
using db::FieldType;
using db::IndexDef;
using db::TableDef;

inline FieldDef make(const QString& name, FieldType type, int size = 0, const QString& display = {},
                     const QString& edit = {})
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.displayFormat = display;
    f.editFormat = edit;
    return f;
}

inline FieldDef text(const QString& name, int size)
{
    return make(name, FieldType::Text, size);
}
inline FieldDef memo(const QString& name)
{
    return make(name, FieldType::Memo);
}
inline FieldDef int16(const QString& name, const QString& display = {})
{
    return make(name, FieldType::Int16, 0, display);
}
inline FieldDef int32(const QString& name, const QString& display = {})
{
    return make(name, FieldType::Int32, 0, display);
}
inline FieldDef autoInc(const QString& name)
{
    return make(name, FieldType::AutoInc);
}
inline FieldDef real(const QString& name, const QString& display = {}, const QString& edit = {})
{
    return make(name, FieldType::Double, 0, display, edit);
}
inline FieldDef currency(const QString& name, const QString& display = {}, const QString& edit = {})
{
    return make(name, FieldType::Currency, 0, display, edit);
}
inline FieldDef dateTime(const QString& name)
{
    return make(name, FieldType::DateTime);
}
inline FieldDef boolean(const QString& name)
{
    return make(name, FieldType::Boolean);
}
inline FieldDef blob(const QString& name)
{
    return make(name, FieldType::Blob);
}

// Money shown the usual way in grids and documents.
inline QString money()
{
    return QStringLiteral("#,##0.00");
}

inline FieldDef calculated(FieldDef f)
{
    f.calculated = true;
    return f;
}
inline FieldDef zeroDefault(FieldDef f)
{
    f.defaultZero = true;
    return f;
}
inline FieldDef centred(FieldDef f)
{
    f.align = Align::Center;
    return f;
}

inline IndexDef index(const QString& table, const QStringList& columns)
{
    return IndexDef{QStringLiteral("idx_") + table + u'_' + columns.join(u'_'), columns};
}

} // namespace coredata::build
