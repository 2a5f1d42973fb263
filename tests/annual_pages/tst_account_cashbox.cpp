// The year-end accounts' pages, previewed from the annual accounts window.
#include "Documents.h"

#include "annual/Unit12.h"

#include <QApplication>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace accounts;

class TstAccountCashbox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { o = std::make_unique<office::Office>(); }
    void cleanup()
    {
        if (Form12)
            Form12->hide();
        o.reset();
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstAccountCashbox t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_account_cashbox.moc"
