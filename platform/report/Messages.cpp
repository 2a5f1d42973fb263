/*
 * Supplies the fixed Arabic warning a window shows instead of an empty document.
 */
#include "platform/report/Messages.h"

using namespace Qt::StringLiterals;

namespace report {

QString nothingToPrintMessage()
{
    return u"لا يوجد ما يطبع"_s;
}

} // namespace report
