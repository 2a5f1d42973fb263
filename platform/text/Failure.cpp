#include "platform/text/Failure.h"

#include <QDir>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace text {

namespace {

QString causeText(FailureCause cause)
{
    switch (cause) {
    case FailureCause::DiskFull:
        return u"القرص ممتلئ: لم يتم الحفظ. حرر مساحة على القرص ثم أعد المحاولة."_s;
    case FailureCause::ReadOnly:
        return u"مجلد البرنامج أو الملف للقراءة فقط: لم يتم الحفظ. اجعل المجلد قابلا للكتابة ثم أعد تشغيل البرنامج."_s;
    case FailureCause::CannotOpen:
        return u"تعذر فتح ملف قاعدة البيانات: تأكد من وجوده في مجلد البرنامج ومن أن المجلد قابل للقراءة والكتابة."_s;
    case FailureCause::WrongKey:
        return u"ملف settings.ini لا يفتح قاعدة البيانات هذه (أو أن الملف ليس قاعدة بيانات البرنامج). "
               u"ضع في مجلد البرنامج ملف settings.ini الخاص بهذه القاعدة، أو استرجع نسخة من الأرشيف."_s;
    case FailureCause::Busy:
        return u"قاعدة البيانات مشغولة: برنامج آخر يكتب فيها الآن. انتظر لحظة ثم أعد المحاولة."_s;
    case FailureCause::NotAFile:
        return u"هذا الاسم لا يحمل ملفا عاديا (بل مجلدا أو أنبوبا أو جهازا): لا يقرأ البرنامج منه ولا يكتب فيه. "
               u"ضع في مكانه الملف المنتظر ثم أعد المحاولة."_s;
    case FailureCause::DatabaseAtItsLargest:
        return u"بلغت قاعدة البيانات أكبر حجم تكون عليه قاعدة بيانات البرنامج (2 جيغابايت): لم يتم الحفظ، "
               u"وبقيت قاعدة البيانات كما كانت. أرشفها ثم اطلب المساعدة."_s;
    case FailureCause::TooLarge:
        return u"هذا الملف أكبر من كل ملف من نوعه يقرؤه البرنامج: ليس الملف المنتظر، فلا يقرأ البرنامج منه. "
               u"ضع في مكانه الملف المنتظر ثم أعد المحاولة."_s;
    }
    return {};
}

} // namespace

QString failureMessage(FailureCause cause, const QString& detail)
{
    const QString text = causeText(cause);
    return detail.isEmpty() ? text : text + u'\n' + detail;
}

Error failure(FailureCause cause, const QString& detail, Error::Kind kind)
{
    return Error(failureMessage(cause, detail), kind);
}

Error systemFailure(const QString& what, const QString& path, int error)
{
    const QString detail = QDir::toNativeSeparators(path) + u" : "_s + QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return failure(FailureCause::DiskFull, detail, Error::Kind::File);
    case EROFS:
    case EACCES:
    case EPERM:
        return failure(FailureCause::ReadOnly, detail, Error::Kind::File);
    default:
        return Error(what + u' ' + detail, Error::Kind::File);
    }
}

} // namespace text
