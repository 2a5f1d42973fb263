#pragma once
// Messages of the update client, exactly as the bursar sees them. CR LF marks a line break.
#include <QString>

namespace net::texts {

using namespace Qt::StringLiterals;

inline const QString kCrLf = u"\r\n"_s;

inline QString unreachable()
{
    return u"⚠️ لا يمكن الوصول لخادم التحديث. تحقق من الاتصال بالإنترنت."_s;
}
inline QString noServer()
{
    return u"⚠️ لم يحدد عنوان خادم التحديث في الإعدادات (settings.ini): لا يمكن التحقق من التحديث."_s;
}
inline QString offline()
{
    return u"⚠️ لا يوجد اتصال بالإنترنت. سيتم تعطيل التحقق من التحديث."_s;
}
inline QString checkFailed(const QString& error)
{
    return u"⚠️ خطأ أثناء التحقق من التحديث: "_s + error;
}
inline QString newerAtStart()
{
    return u"نسخة جديدة متوفرة"_s;
}
inline QString upToDate()
{
    return u"لديك أحدث نسخة من البرنامج"_s;
}
inline QString cancelled()
{
    return u"تم إلغاء التحديث"_s;
}

inline QString offer(const QString& current, const QString& offered)
{
    return u"!نسخة جديدة متوفرة"_s + kCrLf + u"نسختك الحالية: "_s + current + kCrLf + u"النسخة الجديدة: "_s +
           offered + kCrLf + u"هل تريد تحميل التحديث الآن؟"_s;
}

inline QString tryFailed(int n, int tries, const QString& error)
{
    return u"فشل في المحاولة "_s + QString::number(n) + u" من "_s + QString::number(tries) +
           u". إعادة المحاولة..."_s + kCrLf + u"الخطأ: "_s + error;
}

inline QString downloadFailed(int tries, const QString& error)
{
    return u"فشل تحميل التحديث نهائياً بعد "_s + QString::number(tries) + u" محاولات: "_s + error;
}

inline QString installNow(const QString& path)
{
    return u"تم تحميل التحديث بنجاح إلى المسار: "_s + path + kCrLf + u"هل تريد تثبيت التحديث الآن؟"_s;
}

inline QString installerMissing(const QString& path)
{
    return u"ملف التحديث غير موجود: "_s + path;
}

// Our own: the version file names no valid SHA-256 digest, so nothing is downloaded or run.
inline QString digestMissing()
{
    return u"⚠️ لا يمكن تثبيت التحديث: ملف الإصدار لا يحمل بصمة SHA256 صالحة للتحقق من ملف التثبيت."_s;
}

// Our own: the downloaded file is not the one the server published; it is deleted.
inline QString digestMismatch(const QString& path)
{
    return u"⚠️ ملف التحديث الذي تم تحميله لا يطابق البصمة المنشورة (SHA256)، لذلك تم حذفه ولن يتم تثبيته: "_s +
           path;
}

// Our own error text (inside downloadFailed) for an installer address that is not https.
inline QString notHttps(const QString& url)
{
    return u"عنوان ملف التثبيت غير آمن (يجب أن يبدأ بـ https://): "_s + url;
}

} // namespace net::texts
