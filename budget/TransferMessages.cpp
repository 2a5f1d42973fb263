// The texts the credit transfer windows show.
#include "budget/TransferEngine.h"

#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace budget {

// Returns the fixed texts of the transfer windows. Most are constant literals; those about an
// amount append it formatted with the pattern #,##0.00. unbalancedQuestion builds its text from an
// Unbalanced record: the article's number, chapter code and name, then one of two wordings, for a
// stopped decision or for an untied reduction.
QString transferEntryLockMessage()
{
    return u"عند التحويل قم بالظغط على الزر (إدخال) لتأكيد التحويل"_s;
}
QString transferAboveCreditMessage()
{
    return u"لا يمكنك التحويل :المبلغ المحول أكبر من الإعتماد المفتوح"_s;
}
QString transferCancelQuestion()
{
    return u"سيتم إلغاء التحولات عند التأكيد ؟"_s;
}
QString transferPendingMessage()
{
    return u"قم بإلغاء التحويلات أولا ، لأنك لم تقم بتحويله"_s;
}
QString transferIncreasesFirstMessage()
{
    return u"قم بإلغاء التحويلات بالزيادة أولا"_s;
}
QString transferSpentCreditMessage(Currency free)
{
    return u"لا يمكنك التحويل : المبلغ المحول أكبر من الإعتماد غير المستهلك ، المبلغ الممكن تحويله : "_s
           + text::formatCurrency(u"#,##0.00"_s, free);
}
QString transferSpentIncreaseMessage(Currency free)
{
    return u"لا يمكنك إلغاء التحويل : جزء من المبلغ المضاف مستهلك ، الإعتماد غير المستهلك : "_s
           + text::formatCurrency(u"#,##0.00"_s, free);
}
QString unbalancedQuestion(const Unbalanced& u)
{
    // The unplaced credit is formatted once because both wordings show it; only the
    // stopped-decision wording also shows the whole reduction.
    const QString amount = [](Currency c) { return text::formatCurrency(u"#,##0.00"_s, c); }(u.unplaced);
    const QString article = u"المادة "_s + u.number + u" من الباب "_s + u.code + u" ("_s + u.name + u")"_s;
    // With canGoOn the text frames the answers as Yes to give the credit back and No to go on, so
    // the window must read them that way; otherwise it is a plain question about giving back.
    if (u.stoppedDecision)
        return u"تحويل لم يكتمل : تم خصم "_s + text::formatCurrency(u"#,##0.00"_s, u.reduction) + u" من "_s + article
               + u" ولم يحول منه "_s + amount + u" .\n"_s
               + (u.canGoOn ? u"نعم : إلغاء هذا التحويل وإرجاع المبلغ إلى المادة ، لا : متابعة التحويل"_s
                            : u"هل تريد إلغاء هذا التحويل وإرجاع المبلغ إلى المادة ؟"_s);
    // Untied reductions reach here (stoppedDecision false): decision, placed and canGoOn are not
    // read.
    return u"اعتماد محذوف لا تقابله زيادة : "_s + amount + u" من "_s + article
           + u" .\nهل تريد إرجاعه إلى المادة ؟"_s;
}
QString transferUnfinishedMessage()
{
    return u"يوجد تحويل لم يكتمل : قم بإتمامه أو بإلغائه أولا"_s;
}
QString transferGoesOnMessage(Currency rest)
{
    return u"يتابع هذا التحويل : قم بتحويل الباقي "_s + text::formatCurrency(u"#,##0.00"_s, rest);
}
QString transferElsewhereMessage()
{
    return u"هذا التحويل بين بابين : قم بإتمامه في نافذة التحويل من باب إلى باب قبل أي تحويل جديد"_s;
}
QString transferUnequalMessage()
{
    return u"القروض المحولة غير متساوية "_s;
}
QString transferConfirmQuestion()
{
    return u"سيتم تأكيد التحويل على الميزانية،موافق"_s;
}

} // namespace budget
