// Qt's own dialogs and the program's questions, shown for real (no box hook): the file dialogs
// speak Arabic whatever the desktop's language, every box shows its whole title and buttons,
// and a question whose Yes destroys data is answered No by Enter. Run once under LANG=C and
// once under LANG=ar_DZ.UTF-8.
#include "platform/text/Bidi.h"
#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

// QtTest runs these private slots in the order they are declared, and each slot ending in _data
// supplies the rows for the slot of the same name without that suffix.
class TstDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before any test; every Arabic check below depends on the program's setup and on
    // Qt's translations being loaded here.
    void initTestCase();
    void fileDialogsSpeakArabic_data();
    void fileDialogsSpeakArabic();
    void boxesShowTheirWholeTitle_data();
    void boxesShowTheirWholeTitle();
    void inputBoxesLeaveRoomToType_data();
    void inputBoxesLeaveRoomToType();
    void proposedNameNamesNoFolder();
    void valuesInBoxesReadInStoredOrder_data();
    void valuesInBoxesReadInStoredOrder();
    void destructiveQuestionAnswersNoOnEnter_data();
    void destructiveQuestionAnswersNoOnEnter();
    void documentsFolderIsMade();
    void passwordFieldsMaskWithStars();
};

namespace {

bool hasArabic(const QString& s)
{
    // Static, so the pattern is compiled once: it matches any character in the basic Arabic block,
    // U+0600 to U+06FF.
    static const QRegularExpression arabic(u"[\\x{0600}-\\x{06FF}]"_s);
    return s.contains(arabic);
}

bool hasLatinWord(const QString& s)
{
    // Two or more ASCII letters in a row: "Save" or "OK" matches, while a lone Latin letter does
    // not.
    static const QRegularExpression latin(u"[A-Za-z]{2,}"_s);
    return s.contains(latin);
}

// The least width a window needs for its whole title in a title bar: the caption in bold and a
// hundred pixels for the window manager's icon and buttons.
int titleRoom(const QString& title)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    // For example, a caption 180 pixels wide in bold needs a window at least 280 pixels wide.
    return QFontMetrics(bold).horizontalAdvance(title) + 100;
}

// Buttons narrower than their caption, as "name: width < needed".
QStringList cutButtons(const QWidget* window)
{
    QStringList out;
    for (const QPushButton* b : window->findChildren<QPushButton*>()) {
        if (!b->isVisible())
            continue;
        // The ampersand only marks the mnemonic and is not drawn, so "&Save" is measured as
        // "Save"; eight pixels are added for the frame, so a 40-pixel caption needs a button 48
        // pixels wide.
        const int needed = b->fontMetrics().horizontalAdvance(QString(b->text()).remove(u'&')) + 8;
        if (b->width() < needed)
            out << b->text() + u": "_s + QString::number(b->width()) + u" < "_s + QString::number(needed);
    }
    return out;
}

// QASREL_WINDOW_SHOTS=<folder> keeps a picture of each box there, to look at.
void keepShot(QWidget* window, const QString& name)
{
    // When the variable is unset or empty, nothing is saved; otherwise the file is named after the
    // box and the current data tag.
    if (const QString shots = qEnvironmentVariable("QASREL_WINDOW_SHOTS"); !shots.isEmpty())
        window->grab().save(shots + u'/' + name + u".png"_s);
}

// Presses Enter in the modal box as soon as it is up.
void pressEnterInModal()
{
    // A zero-delay shot runs only once control is back in an event loop, which is the modal box's
    // own loop when it is up; if no modal widget is active yet, it schedules itself again for the
    // next pass.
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
    // A failure here stops the whole test case.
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
    // The temporary folder and everything in it are removed when the object goes out of scope; the
    // dialog is only offered a name inside it, and nothing is written.
    QTemporaryDir dir;
    const auto dialog = ui::makeFileDialog(nullptr, u"تصدير PDF"_s, dir.filePath(u"كشف الراتب.pdf"_s),
                                           u"PDF (*.pdf)"_s, save);
    dialog->show();
    // Waiting for the window to be exposed lets layout settle, so the sizes measured below are
    // final.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QCOMPARE(dialog->layoutDirection(), Qt::RightToLeft);
    const auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QCOMPARE(buttons->buttons().size(), 2);
    for (QAbstractButton* b : buttons->buttons()) {
        QVERIFY2(hasArabic(b->text()), qPrintable(b->text()));
        QVERIFY2(!hasLatinWord(b->text()), qPrintable(b->text()));
    }
    // Whole words: "حفظ" or "فتح", and "إلغاء" (Qt's own read as "افتح" and "الغ").
    QStringList texts;
    for (QAbstractButton* b : buttons->buttons())
        texts << QString(b->text()).remove(u'&');
    // Sorting by code unit makes the comparison independent of the order in which the box lists
    // its buttons: "إلغاء" begins with U+0625, which sorts before "حفظ" (U+062D) and "فتح"
    // (U+0641).
    texts.sort();
    QCOMPARE(texts, (QStringList{u"إلغاء"_s, save ? u"حفظ"_s : u"فتح"_s}));
    QVERIFY2(cutButtons(dialog.get()).isEmpty(), qPrintable(cutButtons(dialog.get()).join(u", "_s)));
    keepShot(dialog.get(), u"file-"_s + QString::fromLatin1(QTest::currentDataTag()));
    // Every label that shows text must show Arabic; empty labels are skipped.
    for (const QLabel* l : dialog->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            QVERIFY2(hasArabic(l->text()), qPrintable(l->text()));
    // Only the save dialog must show the proposed name, with its full path, as its selection.
    if (save)
        QCOMPARE(dialog->selectedFiles().value(0), dir.filePath(u"كشف الراتب.pdf"_s));
}

void TstDialogs::boxesShowTheirWholeTitle_data()
{
    // The kind is carried as an int and converted back to ui::BoxKind in the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    // Short texts: the title, not the text, sets the width.
    QTest::newRow("notice") << int(ui::BoxKind::Notice) << u"تم"_s << ui::programName();
    QTest::newRow("warning") << int(ui::BoxKind::Warning) << u"؟"_s << u"Confirmer"_s;
    QTest::newRow("question") << int(ui::BoxKind::Question) << u"حذف؟"_s << u"Confirmer"_s;
    QTest::newRow("information") << int(ui::BoxKind::InformationQuestion) << u"تحديث؟"_s << u"Informations"_s;
    QTest::newRow("error") << int(ui::BoxKind::Error) << u"خطأ"_s << ui::programName();
}

void TstDialogs::boxesShowTheirWholeTitle()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, title);
    const auto box = ui::makeMessageBox(nullptr, ui::BoxKind(kind), text);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // Each kind sets its own title: Notice and Error use the program's name, and the other kinds
    // use the title given in their row.
    QCOMPARE(box->windowTitle(), title);
    QVERIFY2(box->width() >= titleRoom(title),
             qPrintable(title + u": "_s + QString::number(box->width()) + u" < "_s + QString::number(titleRoom(title))));
    QVERIFY2(cutButtons(box.get()).isEmpty(), qPrintable(cutButtons(box.get()).join(u", "_s)));
    keepShot(box.get(), u"box-"_s + QString::fromLatin1(QTest::currentDataTag()));
}

void TstDialogs::valuesInBoxesReadInStoredOrder_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // Each text holds a value of digits and hyphens inside Arabic, which the bidi algorithm would
    // draw reordered unless the value is isolated.
    QTest::newRow("question") << int(ui::BoxKind::Question) << u"يوم 14-12-2026 محفوظ من قبل. هل تريد تعويضه ؟"_s;
    QTest::newRow("notice") << int(ui::BoxKind::Notice) << u"رقم الحساب 4002-0261-58 غير صحيح"_s;
}

// A message box's text is drawn with its values in their stored order: as a label draws the
// text with its values isolated, not as it draws the text turned round.
void TstDialogs::valuesInBoxesReadInStoredOrder()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    const auto box = ui::makeMessageBox(nullptr, ui::BoxKind(kind), text);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // The last label with Arabic text is taken to be the one that shows the message.
    QLabel* shown = nullptr;
    for (QLabel* l : box->findChildren<QLabel*>())
        if (hasArabic(l->text()))
            shown = l;
    QVERIFY(shown);
    // Builds a throwaway label matching the shown one in direction, font, alignment, wrapping,
    // interaction flags and size, so the text is the only difference between the two pictures.
    const auto drawnAs = [&](const QString& t) {
        QLabel label(t);
        label.setLayoutDirection(shown->layoutDirection());
        label.setFont(shown->font());
        label.setAlignment(shown->alignment());
        label.setWordWrap(shown->wordWrap());
        label.setTextInteractionFlags(shown->textInteractionFlags());
        label.resize(shown->size());
        return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // Both pictures are converted to the same format, because QImage equality also compares
    // formats.
    const QImage drawn = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn, drawnAs(text::isolateValues(text)));
    // This second comparison proves the isolation changes what is drawn, so the equality above
    // cannot pass merely because both texts look the same.
    QVERIFY2(drawn != drawnAs(text), "the value drawn turned round");
}

void TstDialogs::inputBoxesLeaveRoomToType_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("prompt");
    // The rows hold long captions, one with a trailing space and one prompt that starts with a
    // colon.
    QTest::newRow("income difference") << u"منحة الفارق على الدخل"_s << u"أدخل منحة الفارق على الدخل"_s;
    QTest::newRow("no break in work") << u"عدم الإنقطاع عن العمل"_s << u":إبتداءا من التاريخ"_s;
    QTest::newRow("sources of money") << u"مصادر النقود "_s << u"مصدر النقود"_s;
    QTest::newRow("archive name") << u"أرشفة الملف"_s << u"أدخل اسم جديد للملف (بدون أو مع الامتداد .mdb):"_s;
}

void TstDialogs::inputBoxesLeaveRoomToType()
{
    QFETCH(QString, caption);
    QFETCH(QString, prompt);
    const auto box = ui::makeInputDialog(nullptr, caption, prompt, QString());
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QVERIFY2(box->width() >= titleRoom(caption),
             qPrintable(caption + u": "_s + QString::number(box->width()) + u" < "_s + QString::number(titleRoom(caption))));
    const auto* edit = box->findChild<QLineEdit*>();
    QVERIFY(edit);
    // The field must be at least 300 pixels wide.
    QVERIFY2(edit->width() >= 300, qPrintable(QString::number(edit->width())));
    for (const QLabel* l : box->findChildren<QLabel*>())
        if (l->text() == prompt)
            QVERIFY(l->width() >= l->fontMetrics().horizontalAdvance(prompt));
    QVERIFY2(cutButtons(box.get()).isEmpty(), qPrintable(cutButtons(box.get()).join(u", "_s)));
    keepShot(box.get(), u"input-"_s + QString::fromLatin1(QTest::currentDataTag()));
}

// A document titled with a school year ("2024/2025") is proposed as one file in Documents.
void TstDialogs::proposedNameNamesNoFolder()
{
    ui::BoxHook boxes;
    boxes.cancel();
    // With the hook answering cancel, the test expects one recorded box whose text is the proposed
    // path: "2024/2025" becomes "2024-2025", so the name is a single file in Documents rather than
    // a file "2025.pdf" inside a folder named "الاستهلاك 2024".
    ui::saveFileDialog(u"تصدير PDF"_s, u"الاستهلاك 2024/2025.pdf"_s, u"PDF (*.pdf)"_s);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().first().text, QDir(ui::documentsFolder()).filePath(u"الاستهلاك 2024-2025.pdf"_s));
}

void TstDialogs::destructiveQuestionAnswersNoOnEnter_data()
{
    QTest::addColumn<bool>("destructive");
    QTest::addColumn<bool>("answer");
    // A destructive question expects Enter to answer No (false), and any other question expects
    // Yes (true).
    QTest::newRow("deletion: Enter is No") << true << false;
    QTest::newRow("other question: Enter is Yes") << false << true;
}

void TstDialogs::destructiveQuestionAnswersNoOnEnter()
{
    QFETCH(bool, destructive);
    QFETCH(bool, answer);
    // Scheduled before asking, because the ask calls do not return until the box is answered;
    // Enter then lands in whatever default button the box sets.
    pressEnterInModal();
    const bool yes = destructive ? ui::askDestructive(u"أتريد حذف الموظف؟"_s) : ui::askYesNo(u"سيتم تغيير كلمة السر"_s);
    QCOMPARE(yes, answer);
}

void TstDialogs::documentsFolderIsMade()
{
    QTemporaryDir home;
    const QByteArray previous = qgetenv("HOME");
    // HOME points at the temporary folder while the documents folder is resolved, and it is put
    // back before any check, since a failing QVERIFY returns at once and would otherwise leave
    // HOME changed.
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString folder = ui::documentsFolder();
    qputenv("HOME", previous);
    QVERIFY(folder.startsWith(home.path()));
    // The folder must exist afterwards even though the new home starts empty, so the call has to
    // create it.
    QVERIFY(QFileInfo(folder).isDir());
}

void TstDialogs::passwordFieldsMaskWithStars()
{
    QLineEdit password;
    password.setEchoMode(QLineEdit::Password);
    password.setText(u"qasrel"_s);
    // Six characters typed give six stars.
    QCOMPARE(password.displayText(), u"******"_s);
}

// Generates a main() that creates the application and runs the test slots; the .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstDialogs)
#include "tst_dialogs.moc"
