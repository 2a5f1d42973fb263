/*
 * Fills one database with a school's year of records through load, which runs institution, staff,
 * stockAndCanteen, budget and operations in turn on the same connection. Each writer builds rows
 * as ordered (column, value) lists and hands them to insert or update. These two functions quote
 * the names, bind the values by position and convert each one through stored, using the table's
 * definition from coredata::schema. institution and budget rewrite rows the database already
 * holds, and the other writers append new ones. Every value comes from loop indices, the fixed
 * name lists and amount, so each run writes the same rows; the only reads are of Fonction,
 * Noménation's row count and Article's numbers.
 */
#include "School.h"

#include "accounting/OperationNames.h"
#include "core/data/Schema.h"
#include "stock/StockRules.h"

#include "tests/common/ProgramData.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/db/Value.h"
#include "platform/text/Currency.h"

#include <QDate>
#include <QFile>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace school {

namespace {

using Row = std::vector<std::pair<QString, QVariant>>;

// Binds each value as its column stores it (currency as fixed point, dates as date-times).
QVariant stored(const db::TableDef& table, const QString& column, const QVariant& value)
{
    // Only the first field whose name matches decides the conversion. A Currency column gets the
    // value read as a double and turned into fixed point, so an integer or a double amount binds
    // alike.
    for (const db::FieldDef& f : table.fields) {
        if (f.name != column)
            continue;
        if (f.type == db::FieldType::Currency)
            return db::currencyValue(text::Currency::fromDouble(value.toDouble()));
        // Only a QDate becomes a date-time at midnight. A date given as text, or one bound to a
        // column that is not DateTime, passes through unchanged.
        if (f.type == db::FieldType::DateTime && value.typeId() == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0));
        return value;
    }
    // An unknown column name stops the whole test process here, so a misspelt column in any
    // writer's row fails at once instead of reaching the database.
    qFatal("school: no column %s in %s", qPrintable(column), qPrintable(table.name));
}

// Builds an INSERT with one ? per pair and the columns in the row's order. The binding loop below
// walks the same order, so each mark gets its own pair's value.
void insert(db::Connection& c, const QString& table, const Row& values)
{
    const db::TableDef& def = coredata::schema::table(table);
    QStringList names, marks;
    for (const auto& v : values) {
        names << db::quoteIdentifier(v.first);
        marks << u"?"_s;
    }
    db::Statement st(c, u"INSERT INTO "_s + db::quoteIdentifier(table) + u" ("_s + names.join(u", "_s) +
                            u") VALUES ("_s + marks.join(u", "_s) + u')');
    // Statement parameters are numbered from 1.
    int i = 1;
    for (const auto& v : values)
        st.bind(i++, stored(def, v.first, v.second));
    st.exec();
}

// With an empty where the statement has no WHERE clause and sets the columns on every row of the
// table; institution and the budget totals other than Article rely on that.
void update(db::Connection& c, const QString& table, const Row& values, const QString& where = {})
{
    const db::TableDef& def = coredata::schema::table(table);
    QStringList sets;
    for (const auto& v : values)
        sets << db::quoteIdentifier(v.first) + u" = ?"_s;
    db::Statement st(c, u"UPDATE "_s + db::quoteIdentifier(table) + u" SET "_s + sets.join(u", "_s) +
                            (where.isEmpty() ? QString() : u" WHERE "_s + where));
    int i = 1;
    for (const auto& v : values)
        st.bind(i++, stored(def, v.first, v.second));
    st.exec();
}

// A spread of amounts from a few dinars to millions, fixed for every run.
double amount(int i, double scale)
{
    // (i*7919 + 104729) % 99991 lies in 0..99990, so the fraction lies in [0, 1) and the result
    // runs from 5% of scale up to just under 105% of it, rounded to cents. For i = 0: 104729 %
    // 99991 = 4738, 4738/99991 ≈ 0.04738, and 2350 × 0.09738 rounds to 228.85.
    const double cents = double((i * 7919 + 104729) % 99991) / 99991.0;
    return std::round(scale * (0.05 + cents) * 100) / 100;
}

// Some writers index these lists directly rather than modulo their size: kFamilyNames up to index
// 9 for suppliers, and kGivenNames up to index 6 for children. The lists must stay at least that
// long.
const QStringList kFamilyNames = {
    u"بن عبد الرحمان"_s, u"بوعبد الله"_s, u"عبد القادر"_s, u"بن يوسف"_s,   u"بلقاسمي"_s, u"حمادوش"_s,
    u"زروقي"_s,          u"مصطفاوي"_s,   u"بن سليمان"_s,  u"قادري"_s,     u"بوزيدي"_s,  u"شريفي"_s,
    u"عبد اللاوي"_s,     u"بن عيسى"_s,   u"بومدين"_s,     u"سعيداني"_s,
};
const QStringList kGivenNames = {
    u"محمد الأمين"_s, u"فاطمة الزهراء"_s, u"عبد الحميد"_s, u"خديجة"_s, u"عبد الرزاق"_s, u"نور الهدى"_s,
    u"سيد أحمد"_s,    u"أم كلثوم"_s,      u"عبد الكريم"_s, u"حورية"_s, u"مصطفى"_s,     u"سعاد"_s,
};
const QStringList kPlaces = {u"عين تموشنت"_s, u"تلمسان"_s, u"سيدي بلعباس"_s, u"وهران"_s, u"حمام بوحجر"_s};

// Delivery notes use only the first four suppliers. The first 60 expenses and the payment orders
// cycle through all of them.
const QStringList kSuppliers = {
    u"مؤسسة النور للتجهيز المدرسي و المكتبي"_s, u"شركة الأمل لتوزيع المواد الغذائية"_s,
    u"مخبزة الفجر"_s,                           u"ملبنة سيدي بوسيف"_s,
    u"مؤسسة بن يوسف للأشغال و الصيانة"_s,      u"سونلغاز توزيع الغرب"_s,
    u"الجزائرية للمياه"_s,                      u"اتصالات الجزائر"_s,
    u"مكتبة الرشاد"_s,                          u"مؤسسة الوفاء لبيع الخضر و الفواكه بالجملة"_s,
};

// A food's index a gives its category, categories[a % 6], and its Ref, the category letter
// followed by a+1. Stock, entry-voucher lines and exit-voucher lines repeat that formula, so each
// voucher line names an article present in Stock with the same Ref, Categ and Désignation.
const QStringList kFood = {
    u"عدس"_s,           u"حمص"_s,              u"أرز"_s,            u"زيت المائدة 5 لتر"_s,
    u"طماطم مصبرة 800 غ"_s, u"سكر"_s,          u"قهوة"_s,           u"حليب مجفف 25 كغ"_s,
    u"معكرونة"_s,       u"سميد رفيع"_s,        u"فرينة"_s,          u"تونة معلبة"_s,
    u"جبن مثلثات"_s,    u"مربى المشمش"_s,      u"بيض"_s,            u"لحم بقري مجمد"_s,
    u"دجاج"_s,          u"بطاطا"_s,            u"بصل"_s,            u"جزر"_s,
    u"فاصولياء جافة"_s, u"شاي أخضر"_s,          u"ملح"_s,            u"خميرة"_s,
    u"ياغورت"_s,        u"برتقال"_s,           u"تفاح"_s,           u"مسحوق الغسيل 10 كغ"_s,
    u"ماء جافيل"_s,     u"أكياس القمامة"_s,
};

const QStringList kObjects = {
    u"اقتناء مواد غذائية لفائدة المطعم المدرسي"_s, u"تسديد فاتورة الكهرباء و الغاز للفصل الأول"_s,
    u"اقتناء لوازم مكتبية"_s,                       u"صيانة أجهزة التدفئة المركزية"_s,
    u"تسديد فاتورة الهاتف و الانترنت"_s,            u"اقتناء عتاد بيداغوجي للمخابر"_s,
};

void institution(db::Connection& c)
{
    // No where clause: the institution's record is written over every row of Etablissement.
    update(c, u"Etablissement"_s,
           {{u"Nom"_s, u"ثانوية الشهيد محمد بوضياف"_s},
            {u"Commune"_s, u"عين تموشنت"_s},
            {u"Wilaya"_s, u"عين تموشنت"_s},
            {u"Daira"_s, u"عين تموشنت"_s},
            {u"N°_mecano"_s, u"46012045"_s},
            {u"N°_cct"_s, u"4002-0261-58"_s},
            {u"N°_etab_tresor"_s, u"46-112-07"_s},
            {u"N°_ss"_s, u"46 0125 8741 22"_s},
            {u"Nom_ordonat"_s, u"بن عيسى عبد الحميد"_s},
            {u"Nom_qasrel"_s, u"زروقي فاطمة الزهراء"_s},
            {u"N°_Tel"_s, u"025 58 13 47"_s},
            {u"RIB"_s, u"00799999000123456789"_s},
            {u"Adress"_s, u"حي 500 مسكن، عين تموشنت"_s},
            {u"Code_Ord"_s, u"460125"_s},
            {u"Region"_s, u"الغرب"_s}});
    // The receipts balance equals the second article's credit and the first expense and order
    // amount.
    update(c, u"Solde_31_12"_s,
           {{u"Recet_31_12"_s, 3923894.70}, {u"HSB_31_12_511"_s, 153629.00}, {u"HSB_31_12_512"_s, 48250.50},
            {u"HSB_31_12_513"_s, 1250000.00}, {u"ESP_31_12"_s, 18450.25}, {u"CCT_31_12"_s, 5357254.70}});
}

void staff(db::Connection& c)
{
    QStringList jobs;
    // Keeps each title with its Code (column 2) in stored order. Employees take titles from this
    // list.
    db::Statement titles(c, u"SELECT \"Fonction\", \"Group\", \"Code\" FROM \"Fonction\" ORDER BY rowid"_s);
    std::vector<std::pair<QString, int>> job;
    while (titles.step())
        job.emplace_back(titles.textValue(0), int(titles.int64(2)));
    const QStringList groups = {u"أساتذة"_s, u"إدارة"_s, u"عمال"_s};
    // 45 employees numbered 1 to 45. Their birth dates run from 1968 to 1997, formatted as
    // dd-MM-yyyy text, while Date_rec is bound as a date.
    for (int i = 0; i < 45; ++i) {
        // job.size() is the divisor, so Fonction must hold at least one row. For employee i = 3
        // the index is 21 % 76 = 21 with the fixture's 76 titles; since 7 and 76 share no factor,
        // the 45 employees get 45 different titles.
        const auto& [title, code] = job[size_t((i * 7) % int(job.size()))];
        insert(c, u"Employé"_s,
               {{u"N°"_s, i + 1},
                {u"Nom"_s, kFamilyNames[i % kFamilyNames.size()]},
                {u"Prénom"_s, kGivenNames[(i * 5) % kGivenNames.size()]},
                {u"Date_N"_s, QDate(1968 + i % 30, 1 + i % 12, 1 + (i * 3) % 28).toString(u"dd-MM-yyyy"_s)},
                {u"Lieu_N"_s, kPlaces[i % kPlaces.size()]},
                {u"Adresse"_s, u"حي "_s + QString::number(100 + i * 13) + u" مسكن، "_s + kPlaces[(i + 2) % kPlaces.size()]},
                {u"S_famil"_s, i % 4 == 0 ? u"أعزب"_s : u"متزوج"_s},
                {u"Group"_s, groups[i % 3]},
                {u"Fonction"_s, title},
                {u"Code"_s, code},
                {u"Cycle"_s, u"ثانوي"_s},
                {u"Adject"_s, i % 5 == 0 ? u"متعاقد"_s : u"مرسم"_s},
                {u"Categ"_s, 7 + i % 10},
                {u"Echel"_s, i % 12},
                {u"S_M"_s, i % 4 == 0 ? u"لا"_s : u"نعم"_s},
                {u"Mutiel"_s, u"نعم"_s},
                {u"Nbr_Enf"_s, i % 5},
                {u"Nbr_Scol"_s, i % 3},
                {u"Nbr+10"_s, i % 2},
                {u"Date_rec"_s, QDate(1995 + i % 28, 9, 1)},
                {u"N°_ccp"_s, QString::number(1000234567 + i * 7919) + u" "_s + QString::number(10 + i % 89)},
                {u"N°_ss"_s, QString::number(751234567890LL + i * 104729LL)},
                {u"Prime_Rend"_s, 40.0},
                {u"Abs_Rend"_s, i % 3},
                {u"T_Rend"_s, u"40"_s},
                {u"Observ"_s, i % 9 == 0 ? u"في عطلة مرضية طويلة المدى"_s : QString()}});
    }
    // The pay elements of the job titles, unless the database already holds them (the shipped
    // database does).
    db::Statement payElements(c, u"SELECT count(*) FROM \"Noménation\""_s);
    // The pay elements are read from the CSV only when the table is empty.
    const bool shipped = payElements.step() && payElements.int64(0) > 0;
    QFile elements(testdata::sourceDir() + u"/data/tables/Noménation.csv"_s);
    // If the file cannot be opened, no pay elements are written and nothing reports it.
    if (!shipped && elements.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(elements.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // Starts at 1 to skip the header line.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // Code is the text before the first comma; the name is everything after it. trimmed()
            // also strips a '\r' left by CRLF line ends.
            const qsizetype comma = lines[i].indexOf(u',');
            insert(c, u"Noménation"_s,
                   {{u"Code"_s, lines[i].left(comma).toInt()}, {u"Nomenation"_s, lines[i].mid(comma + 1).trimmed()}});
        }
    }
    // Three spouses numbered 2 to 4, and three children, all attached to employee 2.
    for (int i = 0; i < 3; ++i) {
        insert(c, u"conjoin"_s, {{u"N°"_s, 2 + i}, {u"Nom_Prénom"_s, kFamilyNames[i + 3] + u" "_s + kGivenNames[i + 1]},
                                 {u"Alocation"_s, u"نعم"_s}, {u"Fonction"_s, u"بدون عمل"_s}});
        insert(c, u"S_famil"_s, {{u"N°"_s, 2}, {u"Nom_prénom_Enf"_s, kGivenNames[i * 3]},
                                {u"Date_Lieu_Nais"_s, u"14-02-2012 عين تموشنت"_s},
                                {u"Ecole"_s, u"متوسطة الإخوة بن عيسى"_s}, {u"Nombre_enf"_s, 3}});
    }
    const QStringList months = {u"جانفي"_s, u"فيفري"_s, u"مارس"_s, u"أفريل"_s, u"ماي"_s, u"جوان"_s,
                                u"جويلية"_s, u"أوت"_s, u"سبتمبر"_s, u"أكتوبر"_s, u"نوفمبر"_s, u"ديسمبر"_s};
    // Twelve monthly pay rows for employee 1 over 2024. Total rises by 1000 and R_ss by 90 each
    // month, and May (m == 4) carries a sick leave.
    for (int m = 0; m < 12; ++m)
        insert(c, u"ATS"_s, {{u"N°"_s, 1}, {u"Mois"_s, months[m] + u" 2024"_s}, {u"Jours"_s, u"30"_s},
                             {u"Abs"_s, m == 4 ? u"عطلة مرضية"_s : QString()}, {u"Total"_s, 153629.35 + m * 1000},
                             {u"R_ss"_s, 13826.64 + m * 90}});
}

void stockAndCanteen(db::Connection& c)
{
    // Ten suppliers. The fourth (s == 3) is written with an empty RIB.
    for (int s = 0; s < kSuppliers.size(); ++s)
        insert(c, u"Fourn"_s,
               {{u"Fourn"_s, kSuppliers[s]},
                {u"Nom Fourn"_s, kFamilyNames[s]},
                {u"Prénom Fourn"_s, kGivenNames[s % kGivenNames.size()]},
                {u"Raison Social"_s, u"ش.ذ.م.م "_s + kSuppliers[s]},
                {u"Adresse"_s, u"المنطقة الصناعية، "_s + kPlaces[s % kPlaces.size()]},
                {u"N°_RC"_s, u"46/00-0123456 B 12"_s},
                {u"NIF"_s, u"000946012345678"_s},
                {u"RIB"_s, s == 3 ? QString() : u"0040012345678901234"_s + QString::number(s)},
                {u"Bank"_s, u"بنك الفلاحة و التنمية الريفية وكالة عين تموشنت"_s},
                {u"TVA"_s, 19.0},
                {u"Produit"_s, u"مواد غذائية"_s},
                {u"Titre"_s, u"فاتورة"_s}});
    const auto& categories = stock::StockCategoryLetters();
    for (int a = 0; a < kFood.size(); ++a) {
        // categories is indexed a % 6, so StockCategoryLetters must hold at least six entries.
        const stock::StockCategory& cat = categories[size_t(a % 6)];
        const Row row = {{u"N°"_s, a + 1},
                         {u"Ref"_s, QString(cat.letter) + QString::number(a + 1)},
                         {u"Désignation"_s, kFood[a]},
                         {u"Categ"_s, cat.text},
                         {u"Quantite"_s, 12.5 + (a * 37) % 1250},
                         {u"Prix"_s, amount(a, 2350)}};
        insert(c, u"Stock"_s, row);
        // The same row goes into both stock tables.
        insert(c, u"Stock 31-12"_s, row);
    }
    for (int v = 0; v < 30; ++v) {
        // Thirty delivery notes, nine days apart from 2025-01-05; the last (v = 29) falls on
        // 2025-09-23.
        const QDate day = QDate(2025, 1, 5).addDays(v * 9);
        insert(c, u"Bon_L"_s, {{u"N°_BL"_s, v + 1}, {u"Date_BL"_s, day}, {u"Fourn"_s, kSuppliers[v % 4]}});
        for (int l = 0; l < 5; ++l) {
            // The article wraps around the 30 foods: for v = 9 and l = 4 it is 31 % 30 = 1. Its
            // price is that article's stock price.
            const int a = (v * 3 + l) % int(kFood.size());
            insert(c, u"Bon_Ligne"_s,
                   {{u"N°_BL"_s, v + 1}, {u"N°"_s, l + 1}, {u"Ref"_s, QString(categories[size_t(a % 6)].letter) + QString::number(a + 1)},
                    {u"Categ"_s, categories[size_t(a % 6)].text}, {u"Désignation"_s, kFood[a]}, {u"Date_BL"_s, day},
                    {u"Quantite"_s, 25.0 + l * 12.5}, {u"Prix_U"_s, amount(a, 2350)}});
        }
    }
    // Forty exit vouchers, one a week from 2025-01-06, each with four lines whose articles advance
    // by 5 per voucher.
    for (int v = 0; v < 40; ++v) {
        const QDate day = QDate(2025, 1, 6).addDays(v * 7);
        insert(c, u"Bon_Sort"_s, {{u"N°_BS"_s, v + 1}, {u"Date_BS"_s, day}, {u"Fonc"_s, kFamilyNames[v % 6] + u" "_s + kGivenNames[v % 5]}});
        for (int l = 0; l < 4; ++l) {
            const int a = (v * 5 + l) % int(kFood.size());
            insert(c, u"Bon_Sort_Ligne"_s,
                   {{u"N°_BS"_s, v + 1}, {u"Ref"_s, QString(categories[size_t(a % 6)].letter) + QString::number(a + 1)},
                    {u"Categ"_s, categories[size_t(a % 6)].text}, {u"Désignation"_s, kFood[a]}, {u"Date_BS"_s, day},
                    {u"Quantite"_s, 3.5 + l}, {u"Dist"_s, u"المطعم المدرسي"_s}});
        }
    }
    for (int d = 0; d < 20; ++d) {
        // Twenty consecutive canteen days from 2025-03-02, with the pupil count rising by one each
        // day.
        const QDate day = QDate(2025, 3, 2).addDays(d);
        insert(c, u"Efective"_s, {{u"Date"_s, day}, {u"Nbr_elev"_s, 845 + d}, {u"Montant_ouv"_s, 152345.50 + d * 100},
                                  {u"Montant_cons"_s, 148760.25 + d * 90}, {u"Petit_déj"_s, 310}, {u"Déjener"_s, 845},
                                  {u"Diner"_s, 310}});
    }
    for (int p = 0; p < 30; ++p) {
        // Dates cycle over March 2 to 21.
        const Row row = {{u"Num"_s, p + 1}, {u"Date"_s, QDate(2025, 3, 2 + p % 20)},
                         {u"Fonction"_s, p % 2 ? u"أستاذ التعليم الثانوي"_s : u"مشرف تربية رئيسي"_s},
                         {u"Montant"_s, 1250.00 + p * 25}, {u"Mois"_s, 3}};
        Row com = row;
        // The two tables spell the name column differently (Nom_prénom and Nom_Prénom), so each
        // copy of the shared row gets its own name column.
        com.push_back({u"Nom_prénom"_s, kFamilyNames[p % kFamilyNames.size()] + u" "_s + kGivenNames[p % kGivenNames.size()]});
        insert(c, u"table_com"_s, com);
        Row com1 = row;
        com1.push_back({u"Nom_Prénom"_s, kFamilyNames[p % kFamilyNames.size()] + u" "_s + kGivenNames[p % kGivenNames.size()]});
        com1.push_back({u"Montant_G"_s, 37500.00 + p * 100});
        com1.push_back({u"Vers"_s, 25000.00});
        // Reste is Montant_G minus Vers: 37500 + 100p − 25000 = 12500 + 100p.
        com1.push_back({u"Reste"_s, 12500.00 + p * 100});
        insert(c, u"table_com1"_s, com1);
    }
}

void budget(db::Connection& c)
{
    // Every article a credit; one estimate typed as a trillion, one as the execution window's
    // 3,923,894.70.
    db::Statement ids(c, u"SELECT \"N°\" FROM \"Article\" ORDER BY \"N°\""_s);
    std::vector<int> articles;
    while (ids.step())
        articles.push_back(int(ids.int64(0)));
    // Articles are numbered by their position k in ascending N° order, so the first article gets
    // the trillion and the second 3,923,894.70. Any later ones get generated amounts.
    for (size_t k = 0; k < articles.size(); ++k) {
        const int i = int(k);
        const double credit = i == 0 ? 1e12 : i == 1 ? 3923894.70 : amount(i, 2500000);
        const double plus = amount(i + 3, 150000), minus = amount(i + 5, 90000);
        // For each article, Total, Total_G, Budjet_Rest and Total_Autor all hold credit + plus −
        // minus, because Budjet_Anul is 0. Reste is that total minus Depense.
        const double total = credit + plus - minus;
        update(c, u"Article"_s,
               {{u"Montant"_s, credit}, {u"Montant+"_s, plus}, {u"Montant-"_s, minus}, {u"Total"_s, total},
                {u"Montant_sup"_s, amount(i + 7, 50000)}, {u"Montant_supr"_s, amount(i + 9, 30000)},
                {u"Total_G"_s, total}, {u"Budjet_Anul"_s, 0.0}, {u"Budjet_Rest"_s, total},
                {u"Total_Autor"_s, total}, {u"Depence"_s, amount(i, 1200000)}, {u"Reste"_s, total - amount(i, 1200000)},
                {u"Pourc"_s, u"47.35%"_s}},
               u"\"N°\" = "_s + QString::number(articles[k]));
    }
    // The figures agree with one another: 12,500,000 + 750,000 − 125,000.50 = 13,124,999.50.
    // Plus_Moin_Value is 12,898,765.43 − 13,124,999.50 = −226,234.07, and Reste_Recouv is its
    // opposite.
    update(c, u"article_recette"_s,
           {{u"Montant"_s, 12500000.00}, {u"Montant+"_s, 750000.00}, {u"Montant-"_s, 125000.50},
            {u"Total"_s, 13124999.50}, {u"Droit_Const"_s, 13124999.50}, {u"Recett_Real"_s, 12898765.43},
            {u"Plus_Moin_Value"_s, -226234.07}, {u"Reste_Recouv"_s, 226234.07}});
    update(c, u"chap_recette"_s, {{u"Montant"_s, 25000000.00}, {u"Montant_sup"_s, 1500000.00},
                                  {u"Recett_Real"_s, 24987654.32}});
    // The meals sub-articles of the seeded nomenclature, whose designations hold tariffs.
    update(c, u"Restoration"_s,
           {{u"Montant"_s, 500000.00}, {u"Montant+"_s, 0.0}, {u"Montant-"_s, 0.0}, {u"Total"_s, 500000.00},
            {u"Budjet_Anul"_s, 0.0}, {u"Budjet_Rest"_s, 500000.00}, {u"Total_Autor"_s, 500000.00}});
    // Total is 1,953,629 + 153,629 − 53,629 = 2,053,629.
    update(c, u"Group_Art"_s, {{u"Montant"_s, 1953629.00}, {u"Montant+"_s, 153629.00}, {u"Montant-"_s, 53629.00},
                               {u"Total"_s, 2053629.00}});
}

void operations(db::Connection& c)
{
    // Revenues index types modulo 2 and expenses modulo 3. Payment orders take expenseChapters[i %
    // 20], so that list needs at least 20 entries.
    const QStringList types = accounting::names::accountTypes();
    const QStringList revenueChapters = accounting::names::revenueChapters();
    const QStringList expenseChapters = accounting::names::expenseChapters();
    const QStringList designations = accounting::names::revenueDesignations();
    const QStringList payees = accounting::names::payees();
    // 150 revenues, two days apart from 2025-01-02. The first equals the revenue article's credit
    // of 12,500,000, and every third revenue is notified.
    for (int i = 0; i < 150; ++i)
        insert(c, u"Recette"_s,
               {{u"Montant"_s, i == 0 ? 12500000.00 : amount(i, 850000)}, {u"Date_Quit"_s, QDate(2025, 1, 2).addDays(i * 2)},
                {u"Type_Op"_s, types[i % 2]}, {u"Nom"_s, designations[i % designations.size()]},
                {u"Chapit"_s, revenueChapters[i % revenueChapters.size()]}, {u"Notif"_s, i % 3 == 0},
                {u"N°_Quit"_s, u"0"_s + QString::number(102345 + i)}});
    // 200 expenses dated i + i/2 days after 2025-01-03 (i = 3 gives 2025-01-07). The first 60 name
    // suppliers and carry order numbers 1 to 60, matching the Mondat rows below.
    for (int i = 0; i < 200; ++i)
        insert(c, u"Dépense"_s,
               {{u"Montant"_s, i == 0 ? 3923894.70 : amount(i, 650000)}, {u"Date_Cheq"_s, QDate(2025, 1, 3).addDays(i + i / 2)},
                {u"Type_Op"_s, types[i % 3]}, {u"Nom"_s, i < 60 ? kSuppliers[i % kSuppliers.size()] : payees[i % payees.size()]},
                {u"Chapit"_s, expenseChapters[i % expenseChapters.size()]}, {u"Notif"_s, i % 4 == 0},
                {u"N°_Cheq"_s, QString::number(4587123 + i * 3)}, {u"N°_Mond"_s, i < 60 ? i + 1 : 0}});
    // Order i+1 shares its cheque number, 4587123 + 3i, and its date with expense i.
    for (int i = 0; i < 60; ++i) {
        const double gross = i == 0 ? 3923894.70 : amount(i, 650000);
        // Every fourth order withholds 1%, rounded to cents. For i = 0: 3,923,894.70 × 0.01 gives
        // 39,238.95 withheld and 3,884,655.75 paid.
        const double withheld = i % 4 == 0 ? std::round(gross * 0.01 * 100) / 100 : 0.0;
        insert(c, u"Mondat"_s,
               {{u"N°"_s, i + 1}, {u"Chap"_s, expenseChapters[i % 20]}, {u"Art"_s, QString::number(1 + i % 10)},
                {u"Fourn"_s, kSuppliers[i % kSuppliers.size()]}, {u"Obj"_s, kObjects[i % kObjects.size()]},
                {u"Montant"_s, gross}, {u"Num_Cheq"_s, QString::number(4587123 + i * 3)},
                {u"Date_Cheq"_s, QDate(2025, 1, 3).addDays(i + i / 2)}, {u"Op"_s, types[0]},
                {u"Montant_R"_s, withheld}, {u"Montant_F"_s, gross - withheld},
                {u"Doc"_s, u"F-2025/0"_s + QString::number(120 + i) + u" BL-"_s + QString::number(45 + i)},
                {u"Tot_doc"_s, 2}});
    }
    const QStringList offBudget = {u"511"_s, u"512"_s, u"513"_s};  // as the window's list stores them
    // Nine off-budget rows, three per account. Annee is December 31 of 2019 + i % 6, so rows 6 to
    // 8 return to 2019–2021.
    for (int i = 0; i < 9; ++i)
        insert(c, u"HSP"_s, {{u"Nom_chap"_s, offBudget[i % 3]}, {u"Designation"_s, kObjects[i % kObjects.size()]},
                             {u"Montant"_s, amount(i, 153629)}, {u"N°_Quit"_s, u"0"_s + QString::number(204511 + i)},
                             {u"Annee"_s, QDate(2019 + i % 6, 12, 31)}, {u"Obs"_s, u"في انتظار التسوية"_s}});
    // Five debts still to recover, dated 2022, 2023, 2024, 2022 and 2023.
    for (int i = 0; i < 5; ++i)
        insert(c, u"Rest_recouv"_s, {{u"Chap"_s, u"الباب 07"_s}, {u"Art"_s, u"01"_s},
                                     {u"Débiteur"_s, kFamilyNames[i] + u" "_s + kGivenNames[i]},
                                     {u"Montant"_s, amount(i, 153629)}, {u"Procedure"_s, u"إعذار"_s},
                                     {u"Anul"_s, 0.0}, {u"Annee"_s, 2022 + i % 3}});
    // Five unchecked reconciliation rows dated 20 to 24 December 2024, with no receipt number.
    for (int i = 0; i < 5; ++i)
        insert(c, u"Etat_Rap_31_12"_s, {{u"Check"_s, false}, {u"Date"_s, QDate(2024, 12, 20 + i)},
                                        {u"Nom"_s, payees[i % payees.size()]}, {u"Montant_D"_s, amount(i, 353000)},
                                        {u"Montant_R"_s, 0.0}, {u"N°_Quit"_s, QString()},
                                        {u"N°_Cheq"_s, QString::number(4586001 + i)}, {u"N°"_s, i + 1}});
}

} // namespace

void load(db::Connection& connection)
{
    // No transaction is opened here. If qFatal stops the run midway, the rows written before it
    // stay in the database.
    institution(connection);
    staff(connection);
    stockAndCanteen(connection);
    budget(connection);
    operations(connection);
}

} // namespace school
