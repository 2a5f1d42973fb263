/*
 * Holds the literal texts that the payroll rules compare with stored values: pay-element names,
 * employment and family statuses, school cycles and a few job titles. Each inline function builds
 * a new QString from its literal on every call. This lets the header be included anywhere with no
 * separate definition. Because matching is exact, any change of spacing, letter form or
 * punctuation here stops the text matching the stored rows, and no error is raised when that
 * happens.
 */
#pragma once
// The exact texts the payroll recognises: pay-element names and the status values of
// `Employé`. Compared character for character.
#include <QString>

namespace payroll::names {

// Pay elements
inline QString baseSalary()
{
    // Each element name must equal a PayElement name character for character. A name that differs
    // by a single blank or letter is not recognised by the rules that look for it.
    return QStringLiteral("الأجر القاعدي");
}
inline QString experience()
{
    return QStringLiteral("منحة الخبرة المهنية");
}
inline QString pedagogical()
{
    return QStringLiteral("المنحة البداغوجية");
}
inline QString materialManagement()
{
    return QStringLiteral("منحة التسيير المادي و المالي");
}
inline QString documentation()
{
    return QStringLiteral("منحة التوثيق المدرسي");
}
inline QString qualification()
{
    return QStringLiteral("منحة التأهيل");
}
inline QString schoolSupport()
{
    return QStringLiteral("منحة الدعم المدرسي");
}
inline QString cycleManagement()
{
    return QStringLiteral("منحة تسيير م.ت");
}
inline QString technicalService()
{
    return QStringLiteral("منحة الخدمة التقنية المشتركة");
}
inline QString administrativeService()
{
    return QStringLiteral("منحة الخدمة الإدارية المشتركة");
}
inline QString nuisance()
{
    return QStringLiteral("منحة الضرر");
}
inline QString riskAndConstraint()
{
    return QStringLiteral("منحة الخطر و الإلزام");
}
inline QString adminSupport()
{
    return QStringLiteral("منحة دعم نشاطات الإدارة");
}
// Two blanks after the first word, as stored.
inline QString incomeDifference()
{
    return QStringLiteral("منحة  الفارق على الدخل");
}
inline QString indexPoint()
{
    return QStringLiteral("منحة النقطة الإستلالية");
}
inline QString flatRate()
{
    return QStringLiteral("منحة الجزافية");
}
inline QString housing()
{
    return QStringLiteral("منحة السكن");
}
inline QString south()
{
    return QStringLiteral("منحة الإمتياز");
}
inline QString zone()
{
    return QStringLiteral("منحة المنطقة");
}
inline QString performance()
{
    return QStringLiteral("منحة المردودية");
}

// Employment status (`Adject`)
inline QString tenured()
{
    // The status texts include the parenthesised suffix as part of the text. A stored value
    // written without it matches none of these functions.
    return QStringLiteral("مرسم(ة)");
}
inline QString trainee()
{
    return QStringLiteral("متربص(ة)");
}
inline QString contract()
{
    return QStringLiteral("متعاقد(ة)");
}
inline QString substitute()
{
    return QStringLiteral("مستخلف(ة)");
}

// Family status, spouse's salary, mutual membership, housing beneficiary
inline QString married()
{
    // The family-status values use the same parenthesised suffix as the employment statuses, so
    // they follow the same exact-match rule.
    return QStringLiteral("متزوج(ة)");
}
inline QString divorced()
{
    return QStringLiteral("مطلق(ة)");
}
inline QString single()
{
    return QStringLiteral("عازب(ة)");
}
inline QString drawsSalary()
{
    return QStringLiteral("يتقاضى");
}
inline QString mutualMember()
{
    return QStringLiteral("منخرط");
}
inline QString housingBeneficiary()
{
    return QStringLiteral("مستفيد");
}

// School cycles
inline QString secondary()
{
    // The cycle texts are compared whole. A cycle stored with extra words or a different spelling
    // matches none of the three.
    return QStringLiteral("ثانوي");
}
inline QString middle()
{
    return QStringLiteral("متوسط");
}
inline QString primary()
{
    return QStringLiteral("إبتدائي");
}

// Titles read by the school-support and indexed-point rules
inline QString supervisorPrimaryTeaching()
{
    // These titles end with a parenthesised corps suffix. A stored title that lacks it, or differs
    // only in spacing, is treated as a different title.
    return QStringLiteral("ناضر في التعليم الإبتدائي (سلك التعليم)");
}
inline QString supervisorSecondaryTeaching()
{
    return QStringLiteral("ناضر في التعليم الثانوي (سلك التعليم)");
}
inline QString supervisorMiddleTeaching()
{
    return QStringLiteral("ناضر في التعليم متوسط (سلك التعليم)");
}
inline QString educationCounsellorTeaching()
{
    return QStringLiteral("مستشار التربية (سلك التعليم)");
}
// The three worker classes differ only in their last word, so each class is recognised separately
// by its exact text.
inline QString workerClass1()
{
    return QStringLiteral("عامل مهني الصنف الأول");
}
inline QString workerClass2()
{
    return QStringLiteral("عامل مهني الصنف الثاني");
}
inline QString workerClass3()
{
    return QStringLiteral("عامل مهني الصنف الثالث");
}

} // namespace payroll::names
