// Qt's own dialogs and the program's questions, shown for real (no box hook): the file dialogs
// speak Arabic whatever the desktop's language, and a question whose Yes destroys data is
// answered No by Enter. Run once under LANG=C and once under LANG=ar_DZ.UTF-8.
#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

class TstDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fileDialogsSpeakArabic_data();
    void fileDialogsSpeakArabic();
    void destructiveQuestionAnswersNoOnEnter_data();
    void destructiveQuestionAnswersNoOnEnter();
    void documentsFolderIsMade();
    void passwordFieldsMaskWithStars();
};

namespace {

bool hasArabic(const QString& s)
{
    static const QRegularExpression arabic(u"[\\x{0600}-\\x{06FF}]"_s);
    return s.contains(arabic);
}

bool hasLatinWord(const QString& s)
{
    static const QRegularExpression latin(u"[A-Za-z]{2,}"_s);
    return s.contains(latin);
}

// Presses Enter in the modal box as soon as it is up.
void pressEnterInModal()
{
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) {
            pressEnterInModal();
            return;
        }
        QTest::keyClick(box, Qt::Key_Return);
    });
}

} // namespace

void TstDialogs::initTestCase()
{
    ui::Application::setup();
    QVERIFY2(ui::Application::loadQtTranslations(), "Qt's Arabic translations are not installed");
}

void TstDialogs::fileDialogsSpeakArabic_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

void TstDialogs::fileDialogsSpeakArabic()
{
    QFETCH(bool, save);
    QTemporaryDir dir;
    const auto dialog = ui::makeFileDialog(nullptr, u"تصدير PDF"_s, dir.filePath(u"كشف الراتب.pdf"_s),
                                           u"PDF (*.pdf)"_s, save);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QCOMPARE(dialog->layoutDirection(), Qt::RightToLeft);
    const auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QCOMPARE(buttons->buttons().size(), 2);
    for (QAbstractButton* b : buttons->buttons()) {
        QVERIFY2(hasArabic(b->text()), qPrintable(b->text()));
        QVERIFY2(!hasLatinWord(b->text()), qPrintable(b->text()));
    }
    for (const QLabel* l : dialog->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            QVERIFY2(hasArabic(l->text()), qPrintable(l->text()));
    if (save)
        QCOMPARE(dialog->selectedFiles().value(0), dir.filePath(u"كشف الراتب.pdf"_s));
}

void TstDialogs::destructiveQuestionAnswersNoOnEnter_data()
{
    QTest::addColumn<bool>("destructive");
    QTest::addColumn<bool>("answer");
    QTest::newRow("deletion: Enter is No") << true << false;
    QTest::newRow("other question: Enter is Yes") << false << true;
}

void TstDialogs::destructiveQuestionAnswersNoOnEnter()
{
    QFETCH(bool, destructive);
    QFETCH(bool, answer);
    pressEnterInModal();
    const bool yes = destructive ? ui::askDestructive(u"أتريد حذف الموظف؟"_s) : ui::askYesNo(u"سيتم تغيير كلمة السر"_s);
    QCOMPARE(yes, answer);
}

void TstDialogs::documentsFolderIsMade()
{
    QTemporaryDir home;
    const QByteArray previous = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString folder = ui::documentsFolder();
    qputenv("HOME", previous);
    QVERIFY(folder.startsWith(home.path()));
    QVERIFY(QFileInfo(folder).isDir());
}

void TstDialogs::passwordFieldsMaskWithStars()
{
    QLineEdit password;
    password.setEchoMode(QLineEdit::Password);
    password.setText(u"qasrel"_s);
    QCOMPARE(password.displayText(), u"******"_s);
}

QTEST_MAIN(TstDialogs)
#include "tst_dialogs.moc"
