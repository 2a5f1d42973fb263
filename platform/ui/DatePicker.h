#pragma once
// The program's date box.
#include <QDateEdit>
#include <functional>
#include <memory>
#include <optional>

namespace ui {

// Date picker: date only, "dd-MM-yyyy" unless told otherwise ("yyyy-MMM-dd", "MMMM-yyyy"
// show the Algerian month names), calendar drop-down. Change is emitted for the user's
// edits only; CloseUp when its calendar drop-down closes (a picked day is already set).
// A date is typed day first, as the program writes it everywhere: brought by Tab, Shift+Tab,
// Home or the program, the picker offers its day (a month picker: its month), and the first
// digits go to the day, then the month, then the year, wherever the format draws them
// ("yyyy-MMM-dd" too): 15032026 is 15-03-2026. A part the user puts the cursor in (a click, the
// arrow keys) takes the digits typed there, and hands on to the parts typed after it: a click in
// the year, then 2024, changes the year alone. Digits replace what a part shows (a month name
// takes its number, or the first letters of its name, which begin the typing at the month), and
// a part that is full, or cannot take another digit, hands on to the next one ("-", "/" or "."
// hand on too); a part not typed keeps what it showed. A month shown by its number takes its name
// too, and the letters of a name typed on past those that named it alone are the name's own
// ("مارس" whole as "مار"). The keys that type nothing (Shift, pressed before each digit of a French
// AZERTY keyboard, Ctrl, Alt, AltGr, the layout switch, the locks: ui::modifierOnly) and a typed
// direction mark change nothing in the typing: the date the keys spell is taken, on any keyboard
// layout; the digits of an Arabic keyboard (٢٢٠٣٢٠٢٦) are digits. The typed date is taken once
// the typing ends (the last part typed, the picker left, another key, a click elsewhere), with one Change;
// until then the picker holds the date before. Tab and Shift+Tab leave the picker, as they leave
// any box (never a step through its parts). A typed date that does not exist (31-02-2025), or
// whose year is before 1900 or after 2100 (text::withinTypedYears), is refused there: the
// standard error box names it in the program's language, the date before stays, the focus stays
// (Tab does not leave) and the click that ended the typing does nothing. Escape drops the
// typing. The arrows, the wheel and the calendar stop at those years too. The calendar of a
// picker that holds no date opens on today's month, today selected; the day picked there is its
// date. A day picked in the calendar replaces any typing left in the picker.
// A pasted text (Ctrl+V, Shift+Insert, the context menu's paste, the middle button) is read as
// the same keys typed from the day ("22-03-2026", "22/03/2026", "22032026", "24-مارس-2026"): taken
// whole, with one Change, or refused as a typed date is, with the message naming what was pasted
// (or the date it makes, when its parts were read), the date before kept. Never dropped without a
// word. Its direction marks and isolates (a date copied from an Arabic document or a message) and
// the blanks and line end around it are no part of it. A date written year first, as a year-first
// picker shows it ("2026-مارس-24", "2026-03-24"), is the date it writes; a picker that shows no
// day takes a month ("مارس-2026", "2026-مارس") or the month of a whole date whose day the month
// has ("24-مارس-2026").
class EventWatch;

class DatePicker : public QDateEdit
{
    Q_OBJECT

public:
    explicit DatePicker(QWidget* parent = nullptr);
    ~DatePicker() override;
    // Sets the date from code: no Change. An invalid date empties the picker.
    void setDate(QDate date);
    // No date: the picker shows an empty field; entered, it offers today to type over, and it
    // holds a date again once the user changes it. date() is then meaningless.
    void setEmpty();
    bool isEmpty() const { return empty; }
    // A text pasted into the picker: read as the same keys typed from the day.
    void pasteText(const QString& pasted);

Q_SIGNALS:
    void Change();
    void CloseUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The calendar drop-down closing; clicks into the text.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The date as typed so far, which may not exist yet (31-02 before its year is typed).
    struct Typing
    {
        int day = 0, month = 0, year = 0;
        int part = 0;      // the part being typed, counted among the date's parts in display order
        int order = 0;     // the same part counted in the typing order: day, month, year
        int start = 0;     // the part the typing began in, in display order
        QString keys;      // what was typed into that part so far
        QDate before;      // the date held when the typing began
        bool wasEmpty = false;
        int from = 0;      // the part the typing began in, counted in the typing order
        QString taken;     // every key the typing took, in order
        bool complete = false; // begun past the day, typed to the last part: ends when left
        bool whole = false;    // a pasted text read to the date's last part
        QString nameLeft;      // the letters of a month's name still to come after those that named it
    };
    // Keys typed on past the last part of a typing begun in a chosen part: the whole date the
    // person typed, read again from the day.
    bool typeAgainFromTheDay(const QString& key);
    void showQuietly(QDate date);
    bool type(const QString& key);
    void showTyping();
    void take(QDate date);
    // Ends the typing: takes the typed date when it exists; refuses it otherwise (false).
    bool finishTyping();
    void cancelTyping();
    void restore(const Typing& t);
    void stopTyping();
    void selectPart(int field);
    int firstTypedPart() const;
    void offerFirstPart();
    void calendarShown();
    bool clickedElsewhere(QObject* watched);
    std::optional<Typing> typing;
    std::unique_ptr<EventWatch> clickWatch; // on the application while a date is being typed
    bool empty = false;
    bool pasting = false;    // the keys of a pasted text are being read
    bool partChosen = false; // the user put the cursor in a part (a click, an arrow key)
    QDate held; // the date shown before the editor's own step, which goes back to it
};

} // namespace ui
