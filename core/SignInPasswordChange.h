#pragma once
// The password-change window's job: the current sign-in password must match a stored hash,
// and the new one, never empty, replaces it as a salted hash.
#include <QString>

namespace coredata {
class TDataModule1;
}

namespace core {

enum class PasswordChange { Changed, WrongCurrent, EmptyNew };

// The longest password the window accepts (the size the stored password always had), and what
// the password fields say when a key would go past it.
constexpr int kPasswordMaxLength = 8;
QString passwordLengthNotice();

// Finds the row of mot_passe whose hash matches `current` and stores the hash of `newPassword`
// in it (Encien_m_p and Nouv_m_p). Writes nothing unless the result is Changed.
PasswordChange changeSignInPassword(coredata::TDataModule1& data, const QString& current,
                                    const QString& newPassword);

} // namespace core
