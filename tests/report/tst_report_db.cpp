// The wrapper over a live table object: the report walks the object's own view (filter,
// order, calculated fields per row) and leaves it open on the row it stood on.
#include "tst_report.h"

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Schema.h"
#include "platform/db/TableObject.h"
#include "platform/report/Registry.h"
#include "platform/report/TableObjectDataSet.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace report;

// The report reads staff only through a TableObjectDataSet made by the registry's factory. The
// rows therefore come in the object's own index order and filter, with Points filled by its calc
// handler. Afterwards the object is checked to still stand open on the row it stood on before
// prepare.
void TstReport::tableObjectWrapper()
{
    db::Connection conn;
    conn.open(work + u"/staff.db"_s, u"k3y"_s, db::Connection::Mode::Create);
    db::TableDef t;
    t.name = u"Employé"_s;
    t.hiddenKey = true;
    auto field = [](const QString& n, db::FieldType type, int size = 0, bool calc = false) {
        db::FieldDef d;
        d.name = n;
        d.type = type;
        d.size = size;
        d.calculated = calc;
        return d;
    };
    // Points is calculated: the INSERT below gives it no value, and the calc handler sets it for
    // each row.
    t.fields = { field(u"Nom"_s, db::FieldType::Text, 30), field(u"Categ"_s, db::FieldType::Int16),
                 field(u"check"_s, db::FieldType::Boolean), field(u"Salaire"_s, db::FieldType::Currency),
                 field(u"Points"_s, db::FieldType::Int32, 0, true) };
    for (const QString& sql : db::createTableSql(t))
        conn.exec(sql);
    // Currency is stored as 1/10000 units.
    conn.exec(u"INSERT INTO \"Employé\" (\"Nom\", \"Categ\", \"check\", \"Salaire\") VALUES "
              "('ج', 3, 1, 3000000000), ('أ', 1, 1, 1000000000), ('ب', 2, 0, 2000000000), ('د', 4, 1, 4550000000)"_s);

    db::TableObject staff;
    staff.setConnection(&conn);
    staff.setTableDef(t);
    int calcRuns = 0;
    // Counts every calc run and sets Points to ten times Categ, so the row with Categ 3 shows 30
    // and the row with Categ 1 shows 10.
    staff.setOnCalcFields([&](db::TableObject& o) {
        ++calcRuns;
        o.FieldByName(u"Points"_s)->setAsInteger(10 * o.FieldByName(u"Categ"_s)->AsInteger());
    });
    staff.Open();
    // Sorted by Categ descending and filtered to Categ below 4, the object's view holds Categ 3, 2
    // and 1 in that order. The Categ 4 row never reaches the report.
    staff.setIndexFieldNames(u"Categ DESC"_s);
    staff.setFilter(u"Categ < 4"_s);
    staff.setFiltered(true);

    DataSetRegistry reg;
    // The factory builds a wrapper only for the object named ADOTable1 and returns nullptr for any
    // other name.
    buildStandardWrappers(reg, [&](const QString& object) -> std::unique_ptr<DataSet> {
        if (object == u"ADOTable1")
            return std::make_unique<TableObjectDataSet>(staff);
        return nullptr;
    });
    // The band filter keeps the rows whose check is true, which drops Categ 2. The field is
    // written "nom" although it is stored as Nom. Memo2 prints Salaire with %2.2n: 3000000000 in
    // 1/10000 units is 300000, shown as 300,000.00. The summary sums the two printed rows, 300,000
    // plus 100,000, giving 400,000.00.
    const QString xml = uR"(<report version="1" name="Staff"><datasets><dataset path="Form1.frxDBDataset1"/></datasets>
      <page name="Page1"><band kind="MasterData" name="MasterData1" dataset="frxDBDataset1" height="20"
        filter="&lt;frxDBDataset1.&quot;check&quot;&gt;=true">
        <text name="Memo1" width="300" height="20">[frxDBDataset1."nom"] [frxDBDataset1."Points"]</text>
        <text name="Memo2" left="300" width="100" height="20" format="Number" pattern="%2.2n">[frxDBDataset1."Salaire"]</text>
      </band>
      <band kind="ReportSummary" name="ReportSummary1" height="20">
        <text name="Memo3" width="100" height="20" format="Number" pattern="%2.2n">[SUM(&lt;frxDBDataset1."Salaire"&gt;, MasterData1)]</text>
      </band></page></report>)"_s;
    Report r(parseTemplate(xml.toUtf8(), u"staff.xml"_s));
    r.setRegistry(&reg);
    // Record 2 of the sorted, filtered view is the Categ 2 row. Resetting the counter here makes
    // calcRuns count only the runs made during prepare.
    staff.setRecNo(2);
    calcRuns = 0;
    const Document d = r.prepare();
    QStringList names, amounts;
    for (const Item& it : d.sheets.at(0).items) {
        if (it.name == u"Memo1") names << it.text;
        if (it.name == u"Memo2" || it.name == u"Memo3") amounts << it.text;
    }
    // Order Categ DESC, object filter Categ < 4, band filter check = true.
    QCOMPARE(names, (QStringList{ u"ج 30"_s, u"أ 10"_s }));
    QCOMPARE(amounts, (QStringList{ u"300,000.00"_s, u"100,000.00"_s, u"400,000.00"_s }));
    // The check asks for at least three calc runs, as many as there are rows that pass the
    // object's filter.
    QVERIFY(calcRuns >= 3);
    // After prepare the object must still be open and not at its end, back on record 2 with its
    // Categ 2 row, and with its filter text unchanged.
    QVERIFY(staff.Active());
    QVERIFY(!staff.Eof());
    QCOMPARE(staff.RecNo(), 2);
    QCOMPARE(staff.FieldByName(u"Nom"_s)->AsString(), u"ب"_s);
    QCOMPARE(staff.Filter(), u"Categ < 4"_s);
}

// The report walks both objects while it prints. Afterwards it must leave the master on its
// employee and the detail on the element that was current before prepare.
void TstReport::tableObjectMasterDetail()
{
    // Pay elements follow their employee through the data module's link, not a band filter.
    db::Connection conn;
    conn.open(work + u"/link.db"_s, u"k3y"_s, db::Connection::Mode::Create);
    auto field = [](const QString& n, db::FieldType type, int size = 0) {
        db::FieldDef d;
        d.name = n;
        d.type = type;
        d.size = size;
        return d;
    };
    db::TableDef staffDef;
    staffDef.name = u"Employé"_s;
    staffDef.hiddenKey = true;
    staffDef.fields = { field(u"Code"_s, db::FieldType::Int32), field(u"Nom"_s, db::FieldType::Text, 30) };
    db::TableDef elemDef;
    elemDef.name = u"Noménation"_s;
    elemDef.hiddenKey = true;
    elemDef.fields = { field(u"Code"_s, db::FieldType::Int32), field(u"Element"_s, db::FieldType::Text, 30),
                       field(u"Montant"_s, db::FieldType::Double) };
    for (const auto* def : { &staffDef, &elemDef })
        for (const QString& sql : db::createTableSql(*def))
            conn.exec(sql);
    conn.exec(u"INSERT INTO \"Employé\" (\"Code\", \"Nom\") VALUES (1, 'أ'), (2, 'ب'), (3, 'ج')"_s);
    conn.exec(u"INSERT INTO \"Noménation\" (\"Code\", \"Element\", \"Montant\") VALUES "
              "(1, 'راتب', 100), (2, 'راتب', 200), (1, 'منحة', 10.5), (3, 'راتب', 300)"_s);
    db::TableObject staff, elems;
    staff.setConnection(&conn);
    staff.setTableDef(staffDef);
    elems.setConnection(&conn);
    elems.setTableDef(elemDef);
    db::DataSource staffSource;
    staffSource.setDataSet(&staff);
    staff.Open();
    elems.Open();
    // The link is set after both objects are open. With Code as the master field, elems holds only
    // the rows whose Code equals the current employee's Code.
    elems.setMasterSource(&staffSource);
    elems.setMasterFields(u"Code"_s);
    // The first employee's second element is current.
    elems.Next();

    // The wrappers are bound straight to the names the template uses, without a registry.
    TableObjectDataSet staffSet(staff), elemSet(elems);
    const QString xml = uR"(<report version="1" name="Slips"><page name="Page1">
      <band kind="MasterData" name="MasterData1" dataset="frxDBDataset1" height="20">
        <text name="Memo1" width="300" height="20">[frxDBDataset1."Nom"]</text>
        <band kind="DetailData" name="DetailData1" dataset="frxDBDataset7" height="20">
          <text name="Memo2" width="300" height="20">[frxDBDataset7."Element"] [frxDBDataset7."Montant"]</text>
          <band kind="Footer" name="Footer1" height="20">
            <text name="Memo3" width="300" height="20">[SUM(&lt;frxDBDataset7."Montant"&gt;, DetailData1)]</text>
          </band>
        </band>
      </band></page></report>)"_s;
    Report r(parseTemplate(xml.toUtf8(), u"slips.xml"_s));
    r.setDataSet(u"frxDBDataset1"_s, &staffSet);
    r.setDataSet(u"frxDBDataset7"_s, &elemSet);
    QStringList lines;
    const Document d = r.prepare();
    for (const Item& it : d.sheets.at(0).items)
        lines << it.text;
    // Each employee prints its name, then its elements, then a footer that sums Montant over
    // DetailData1. For the first employee, 100 plus 10.5 gives 110.5; an employee with a single
    // element sums to that element's amount.
    QCOMPARE(lines, (QStringList{ u"أ"_s, u"راتب 100"_s, u"منحة 10.5"_s, u"110.5"_s, u"ب"_s, u"راتب 200"_s, u"200"_s,
                                  u"ج"_s, u"راتب 300"_s, u"300"_s }));
    // Afterwards the employee and the element stand where they stood, the master first.
    QCOMPARE(staff.FieldByName(u"Nom"_s)->AsString(), u"أ"_s);
    // Two elements belong to employee 1, so a RecordCount of 2 shows the link points back at the
    // first employee. The current element is again the second one, where Next had moved it.
    QCOMPARE(elems.RecordCount(), 2);
    QCOMPARE(elems.FieldByName(u"Element"_s)->AsString(), u"منحة"_s);
}
