// The sign-in password as the sign-in and password-change windows use it.
#include "core/data/Passwords.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/db/Field.h"
#include "platform/db/Readers.h"

namespace coredata {

bool TDataModule1::SignInPasswordMatches(const QString& typed)
{
    if (!Mot_passe->Active())
        Mot_passe->Open();
    db::ViewReader rows(*Mot_passe);
    bool match = false;
    // Every row is checked, so the time taken does not tell which row matched.
    while (rows.next())
        match = passwords::verify(typed, db::toText(rows.value(QStringLiteral("Encien_m_p")))) || match;
    return match;
}

void TDataModule1::SetSignInPassword(const QString& newPassword)
{
    if (newPassword.isEmpty())
        throw text::Error(QStringLiteral("Le mot de passe ne peut pas être vide."));
    const QString hashed = passwords::hash(newPassword);
    if (!Mot_passe->Active())
        Mot_passe->Open();
    Mot_passe->Edit(); // appends when the table is empty
    Mot_passe->FieldByName(QStringLiteral("Encien_m_p"))->setAsString(hashed);
    Mot_passe->FieldByName(QStringLiteral("Nouv_m_p"))->setAsString(hashed);
    Mot_passe->Post();
}

} // namespace coredata
