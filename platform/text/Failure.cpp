/*
 * Builds the Arabic texts of failures: a fixed explanation for each FailureCause, optionally
 * followed by a detail line, and short reasons for errno values. systemFailure joins them. It
 * writes the path in native separators with the reason, files disk-full and permission errors
 * under their cause with its advice, and otherwise puts the caller's `what` text before the
 * detail. Each function returns its Error instead of throwing it.
 */
#include "platform/text/Failure.h"

#include <QDir>

#include <cerrno>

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
    case FailureCause::DiskError:
        return u"تعذرت قراءة ملف قاعدة البيانات أو الكتابة فيه (خطأ في القرص، أو ما بجانب الملف تحت اسم ملف يكتبه "
               u"محرك قاعدة البيانات ليس ملفا عاديا): لم يتم العمل. تأكد من سلامة القرص ومما بجانب قاعدة البيانات في "
               u"مجلد البرنامج، ثم أعد المحاولة."_s;
    case FailureCause::Damaged:
        return u"ملف قاعدة البيانات تالف: لا يقرأ منه البرنامج ولا يكتب فيه. استرجع نسخة سليمة منه من الأرشيف، ثم "
               u"أعد المحاولة."_s;
    case FailureCause::TooLarge:
        return u"هذا الملف أكبر من كل ملف من نوعه يقرؤه البرنامج: ليس الملف المنتظر، فلا يقرأ البرنامج منه. "
               u"ضع في مكانه الملف المنتظر ثم أعد المحاولة."_s;
    }
    // Reached only for a value that no case names.
    return {};
}

} // namespace

QString failureMessage(FailureCause cause, const QString& detail)
{
    const QString text = causeText(cause);
    // An empty detail adds nothing; otherwise the detail sits on its own line under the cause
    // text.
    return detail.isEmpty() ? text : text + u'\n' + detail;
}

Error failure(FailureCause cause, const QString& detail, Error::Kind kind)
{
    return Error(failureMessage(cause, detail), kind);
}

QString systemReason(int error)
{
    // Kindred errno values share a reason, such as EACCES with EPERM or ENOSPC with EDQUOT; an
    // unlisted value is shown by its number.
    switch (error) {
    case ENOENT:
        return u"المجلد أو الملف غير موجود"_s;
    case ENOTDIR:
        return u"جزء من المسار ليس مجلدا"_s;
    case EISDIR:
        return u"هذا الاسم لمجلد لا لملف"_s;
    case EACCES:
    case EPERM:
        return u"لا يسمح النظام بذلك لهذا المستخدم"_s;
    case EROFS:
        return u"القرص للقراءة فقط"_s;
    case ENOSPC:
    case EDQUOT:
        return u"لا مساحة باقية على القرص"_s;
    case EEXIST:
        return u"يوجد ملف بهذا الاسم"_s;
    case ENAMETOOLONG:
        return u"الاسم أطول مما يقبله النظام"_s;
    case EMFILE:
    case ENFILE:
        return u"ملفات كثيرة مفتوحة في الوقت نفسه"_s;
    case EIO:
        return u"خطأ في قراءة القرص أو الكتابة فيه"_s;
    case EBUSY:
    case ETXTBSY:
        return u"الملف مستعمل الآن من برنامج آخر"_s;
    case ELOOP:
        return u"روابط كثيرة متتابعة في المسار"_s;
    case EFBIG:
        return u"الملف أكبر مما يقبله القرص"_s;
    default:
        return u"خطأ من النظام رقم %1"_s.arg(error);
    }
}

// Short lead phrases that read before a file name, in the form systemFailure builds from its
// `what` text: phrase, blank, path.
QString cannotWrite()
{
    return u"تعذرت الكتابة في"_s;
}

QString cannotRead()
{
    return u"تعذرت قراءة"_s;
}

Error systemFailure(const QString& what, const QString& path, int error)
{
    // The detail is the path with native separators, then " : ", then the reason, so on Windows
    // "/" shows as "\".
    const QString detail = QDir::toNativeSeparators(path) + u" : "_s + systemReason(error);
    // EROFS, EACCES and EPERM all count as ReadOnly, and ENOSPC and EDQUOT as DiskFull; any other
    // error gives `what` + " " + detail without cause advice.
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
