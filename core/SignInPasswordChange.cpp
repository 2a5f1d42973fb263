/*
 * Checks a typed password against the stored hashes of the mot_passe table and, if one matches,
 * stores the new sign-in password through the data module. Each row is tested, the first match is
 * remembered by its row key, and the table is moved to that row before writing.
 */
#include "core/SignInPasswordChange.h"

#include "core/data/Passwords.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"

using namespace Qt::StringLiterals;

namespace core {

QString passwordLengthNotice()
{
    return QStringLiteral("كلمة المرور لا تتعدى 8 أحرف");
}

PasswordChange changeSignInPassword(coredata::TDataModule1& data, const QString& current,
                                    const QString& newPassword)
{
    if (newPassword.isEmpty())
        return PasswordChange::EmptyNew;
    db::TableObject& table = *data.Mot_passe;
    if (!table.Active())
        table.Open();
    // Only the Encien_m_p column is compared; an unknown column name would make FieldByName's
    // result the thing dereferenced here.
    const int column = table.FieldByName(u"Encien_m_p"_s)->Index();
    qint64 found = 0;
    // Every row is checked, so the time taken does not tell which row matched.
    for (int row = 0; row < table.viewCount(); ++row) {
        const bool match = coredata::passwords::verify(current, db::toText(table.valueAt(row, column)));
        // When several rows match, the first one in view order is kept, and later matches only add
        // time.
        if (match && found == 0)
            found = table.keyAt(row);
    }
    // gotoKey also makes the matched row current, so the write that follows goes to that row; if
    // it cannot be reached nothing is written.
    if (found == 0 || !table.gotoKey(found))
        return PasswordChange::WrongCurrent;
    // The table has been positioned on the matched row by the gotoKey above.
    data.SetSignInPassword(newPassword);
    return PasswordChange::Changed;
}

} // namespace core
