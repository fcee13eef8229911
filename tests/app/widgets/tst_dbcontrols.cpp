/*
 * Qt Test cases for the data-aware controls (DBEdit, DBCheckBox, DBComboBox, DBLookupComboBox,
 * DBDateEdit, DBMemo) bound to fields of the fixture's herd dataset, and for qtInputMask, which
 * turns an edit-mask string into Qt's input-mask notation. init builds a window with a vertical
 * layout whose first widget, m_elsewhere, is a plain line edit. leave() focuses that line edit to
 * make a bound control lose focus and hand its value to the dataset. Each test adds its controls
 * and calls showWindow, so the window is active before any focus or key event, then types, leaves
 * or posts and checks field values and what the database stores.
 */
#include "DBCheckBox.h"
#include "DBComboBox.h"
#include "DBDateEdit.h"
#include "DBEdit.h"
#include "DatasetModel.h"
#include "DBLookupComboBox.h"
#include "DBMemo.h"
#include "EditMask.h"
#include "GridColumn.h"
#include "WidgetFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace kes;

class TestDBControls : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::WidgetFixture> f;
    // Owns the test window; the layout reparents each widget added through add() into it, so the
    // widget is deleted with the window.
    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_elsewhere = nullptr;

    // Adds a widget to the window's layout and returns it with its own type, so a control can be
    // created, placed and bound in one statement.
    template <class W>
    W *add(W *w)
    {
        m_window->layout()->addWidget(w);
        return w;
    }

    void showWindow()
    {
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        // Focus changes and key clicks only reach the controls once the window is active; the test
        // fails here if it never becomes active.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    // Moves the focus away as a click elsewhere does.
    void leave(QWidget *w)
    {
        // MouseFocusReason mimics a click elsewhere, since the controls store pending input when
        // they lose focus; the check confirms the focus really moved.
        m_elsewhere->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), m_elsewhere);
        Q_UNUSED(w);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<test::WidgetFixture>();
        m_window = std::make_unique<QWidget>();
        new QVBoxLayout(m_window.get());
        m_elsewhere = add(new QLineEdit);
    }
    void cleanup()
    {
        // The window is destroyed before the fixture, so the bound controls go while the dataset
        // they point to still exists.
        m_window.reset();
        f.reset();
    }

    void editWritesWhenLeftAndTheReactionsRun()
    {
        auto *qty = add(new DBEdit);
        qty->bind(f->herd.get(), "qty");
        auto *total = add(new DBEdit);
        total->bind(f->herd.get(), "total");
        showWindow();
        // Record 0 holds qty 10, shown without decimals.
        QCOMPARE(qty->text(), QString("10"));
        qty->setFocus();
        qty->selectAll();
        QTest::keyClicks(qty, "12,5");
        QCOMPARE(f->herd->state(), Dataset::Edit); // editing starts with the first key
        QCOMPARE(f->herd->asFloat("qty"), 10.0);   // the value is not there yet
        // "12,5" is read with a comma as decimal separator and written only when focus leaves;
        // total is kept at twice qty, so it becomes 25.
        leave(qty);
        QCOMPARE(f->herd->asFloat("qty"), 12.5);
        QCOMPARE(total->text(), QString("25")); // the reaction ran and the other control shows it
        // Enter hands the value over without leaving.
        qty->setFocus();
        qty->selectAll();
        QTest::keyClicks(qty, "3");
        // Typing "3" over the selection and pressing Return writes qty 3, so total becomes 6.
        QTest::keyClick(qty, Qt::Key_Return);
        QCOMPARE(f->herd->asFloat("total"), 6.0);
        // Escape drops what was typed.
        QTest::keyClicks(qty, "9");
        // Escape puts back the text from the field, so leaving afterwards writes nothing new and
        // qty stays 3.
        QTest::keyClick(qty, Qt::Key_Escape);
        QCOMPARE(qty->text(), QString("3"));
        leave(qty);
        QCOMPARE(f->herd->asFloat("qty"), 3.0);
        // Another record shows its own value.
        f->herd->post();
        f->herd->moveTo(1);
        // Record 1 holds qty 2.5 and total 5.
        QCOMPARE(qty->text(), QString("2,5"));
        QCOMPARE(total->text(), QString("5"));
    }

    void pendingInputIsStoredWithTheRecord()
    {
        auto *qty = add(new DBEdit);
        qty->bind(f->herd.get(), "qty");
        showWindow();
        qty->setFocus();
        qty->selectAll();
        QTest::keyClicks(qty, "4");
        f->herd->post(); // a tool button that takes no focus
        // post runs while qty still has focus, so the typed 4 must be taken from the edit before
        // the record is stored: qty 4 and total 8.
        QCOMPARE(f->db->scalar("select qty || '/' || total from herd where id = 1").toString(), QString("4.0/8.0"));
    }

    // Words, and the words a number parser reads as "not a number" or "infinity".
    void refusedTextIsReportedAndTheFocusReturns_data()
    {
        // Each row types one text that the qty field must refuse.
        QTest::addColumn<QString>("typed");
        QTest::newRow("word") << "duzo";
        QTest::newRow("nan") << "nan";
        QTest::newRow("inf") << "-inf";
    }
    void refusedTextIsReportedAndTheFocusReturns()
    {
        QFETCH(QString, typed);
        auto *qty = add(new DBEdit);
        qty->bind(f->herd.get(), "qty");
        showWindow();
        qty->setFocus();
        qty->selectAll();
        QTest::keyClicks(qty, typed);
        leave(qty);
        // Exactly one error is expected, the Polish message quoting the typed text.
        QCOMPARE(f->messages.errors, QStringList{QString::fromUtf8("Wartość „%1” nie jest poprawną liczbą.").arg(typed)});
        QCoreApplication::processEvents(); // the edit takes the focus back once the box is gone
        QCOMPARE(QApplication::focusWidget(), qty);
        // The refused text leaves the field at its old value of 10.
        QCOMPARE(f->herd->asFloat("qty"), 10.0);
        f->herd->cancel();
    }

    // A text that is not a whole number, in a control or a grid cell, is refused in Polish.
    void integerFieldRefusesInPolish()
    {
        auto *kind = add(new DBEdit);
        kind->bind(f->herd.get(), "kind");
        showWindow();
        kind->setFocus();
        kind->selectAll();
        QTest::keyClicks(kind, "6o");
        // commit returns false for a text that is not a whole number, with the integer-specific
        // message rather than the general number one.
        QVERIFY(!kind->commit());
        const QString expected = QString::fromUtf8("Wartość „6o” nie jest poprawną liczbą całkowitą.");
        QCOMPARE(f->messages.errors, QStringList{expected});
        f->herd->cancel();
        DatasetModel model(f->herd.get(), {GridColumn{.field = "kind", .title = "Rodzaj"}});
        QVERIFY(!model.setData(model.index(0, 0), QString("6o"), Qt::EditRole));
        // The model's setData reports the same message as the second error, so a control and a
        // grid cell give one wording.
        QCOMPARE(f->messages.errors.value(1), expected);
        f->herd->cancel();
    }

    void masksInQtNotation_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("qt");
        // Each 9 becomes Qt's 0, a digit that may be left blank, and ";_" sets the blank
        // character.
        QTest::newRow("postal code") << "99-999" << "00-000;_";
        QTest::newRow("phone") << "+48-999-999-999" << "+48-000-000-000;_";
        // Each 0 becomes Qt's 9, a required digit; the middle ";1" section is dropped and only the
        // blank character is kept.
        QTest::newRow("required digits, suffix dropped") << "00-000;1;_" << "99-999;_";
        // L becomes Qt's A, a required letter, and ">" keeps its upper-case meaning.
        QTest::newRow("letters upper case") << ">LLL" << ">AAA;_";
        // An escaped character stays escaped, so a letter Qt would read as a mask code stays
        // literal.
        QTest::newRow("literal that Qt would read") << "\\A-9" << "\\A-0;_";
        // No mask gives no Qt mask, not a lone ";_".
        QTest::newRow("none") << "" << "";
    }
    void masksInQtNotation()
    {
        QFETCH(QString, mask);
        QFETCH(QString, qt);
        QCOMPARE(qtInputMask(mask), qt);
    }

    void upperCaseAndMasks()
    {
        auto *name = add(new DBEdit);
        name->bind(f->herd.get(), "name");
        // Upper case and a maximum length of 9 apply to typed text: "PL kowalski" becomes "PL
        // KOWALS", nine characters.
        name->setUpperCase(true);
        name->setMaxLength(9);
        auto *post = add(new DBEdit);
        post->bind(f->herd.get(), "code_post");
        post->setEditMask("99-999");
        auto *phone = add(new DBEdit);
        phone->bind(f->herd.get(), "note");
        phone->setEditMask("+48-999-999-999");
        showWindow();

        // A value set on the dataset shows upper-cased at once, without any typing.
        f->herd->setValue("name", "Nowak");
        QCOMPARE(name->text(), QString("NOWAK"));
        f->herd->cancel();
        name->setFocus();
        QTest::keyClicks(name, "PL kowalski");
        QCOMPARE(name->text(), QString("PL KOWALS"));
        // An untouched masked box leaves the field empty.
        post->setFocus();
        // Focus enters and leaves the post-code edit without typing, so the mask's literal "-"
        // alone must not be written as a value.
        phone->setFocus();
        QVERIFY(f->herd->isNull("code_post"));
        post->setFocus();
        // home moves the cursor to the start of the mask, so the digits fill the blanks from the
        // left.
        post->home(false);
        QTest::keyClicks(post, "12345");
        phone->setFocus();
        phone->home(false);
        QTest::keyClicks(phone, "601234567");
        leave(phone);
        f->herd->post();
        // Masked values are stored with their literal characters: "12-345" and "+48-601-234-567".
        QCOMPARE(f->db->scalar("select name || '|' || code_post || '|' || note from herd where id = 1").toString(),
                 QString("PL KOWALS|12-345|+48-601-234-567"));
    }

    void readOnlyLook()
    {
        auto *id = add(new DBEdit);
        id->bind(f->herd.get(), "id");
        auto *qty = add(new DBEdit);
        qty->bind(f->herd.get(), "qty");
        showWindow();
        // id is read-only without any setReadOnly call, and a read-only edit is painted in the
        // light 3-D face colour.
        QVERIFY(id->isReadOnly());
        QCOMPARE(id->palette().color(QPalette::Base), GridColors::face3DLight);
        QVERIFY(!qty->isReadOnly());
        QVERIFY(qty->palette().color(QPalette::Base) != GridColors::face3DLight);
        qty->setReadOnly(true);
        QCOMPARE(qty->palette().color(QPalette::Base), GridColors::face3DLight);
        f->herd->moveTo(2); // reloading keeps the edit's own read-only state
        QVERIFY(qty->isReadOnly());
        qty->setReadOnly(false);
        QVERIFY(!qty->isReadOnly());
        QVERIFY(qty->palette().color(QPalette::Base) != GridColors::face3DLight);
        // Without a record nothing can be typed, but the edit keeps its look.
        f->herd->close();
        // A closed dataset makes the edit read-only and empty, but this read-only state is kept
        // apart from the edit's own setting, so the face colour is not applied.
        QVERIFY(qty->isReadOnly());
        QVERIFY(qty->palette().color(QPalette::Base) != GridColors::face3DLight);
        QCOMPARE(qty->text(), QString());
    }

    // A page makes its edit read-only while the dataset has no record yet (closed, or no
    // client): the edit stays read-only once a record arrives.
    void ownReadOnlyOutlivesTheNoRecordState()
    {
        f->herd->close();
        auto *code = add(new DBEdit);
        code->bind(f->herd.get(), "note");
        QVERIFY(code->isReadOnly()); // no record
        code->setReadOnly(true);
        showWindow();
        f->herd->open();
        // setReadOnly(true) was the edit's own choice, so opening the dataset must not clear it.
        QVERIFY(code->isReadOnly());
        QCOMPARE(code->palette().color(QPalette::Base), GridColors::face3DLight);
        code->setFocus();
        QTest::keyClicks(code, "X");
        // A key typed into the read-only edit does not start editing the dataset.
        QCOMPARE(f->herd->state(), Dataset::Browse);
    }

    void checkBoxStoresOneAndZero()
    {
        auto *box = add(new DBCheckBox("Zakupione"));
        box->bind(f->herd.get(), "chk_buy");
        showWindow();
        QVERIFY(box->isChecked());
        box->click();
        // Unticking stores 0, not null.
        QCOMPARE(f->herd->value("chk_buy").toInt(), 0);
        QVERIFY(!f->herd->isNull("chk_buy"));
        f->herd->post();
        f->herd->moveTo(2); // empty: not ticked
        QVERIFY(!box->isChecked());
        // Ticking the null record stores 1.
        box->click();
        QCOMPARE(f->herd->value("chk_buy").toInt(), 1);
        f->herd->post();
        // Records 0 and 2 are ids 1 and 3, giving "0,1".
        QCOMPARE(f->db->scalar("select group_concat(chk_buy) from herd where id in (1, 3)").toString(), QString("0,1"));
    }

    void comboBoxStoresTheKeyOfItsItem()
    {
        auto *box = add(new DBComboBox);
        // The second list gives each item's stored key: "Odchody stałe" stores 1 and "Gnojowica"
        // stores 0.
        box->setItems({"Odchody stałe", "Gnojowica"}, {1, 0});
        box->bind(f->herd.get(), "kind");
        auto *plain = add(new DBComboBox);
        // Without keys the item text itself is stored; record 1's note matches no item, so nothing
        // is selected (-1).
        plain->setItems({"Staly", "Plynny"});
        plain->bind(f->herd.get(), "note");
        showWindow();
        QCOMPARE(box->currentText(), QString("Odchody stałe"));
        f->herd->moveTo(1);
        QCOMPARE(box->currentText(), QString("Gnojowica"));
        QCOMPARE(plain->currentIndex(), -1);
        box->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, which the control reacts to, so the test emits
        // it as a user's choice would.
        Q_EMIT box->activated(0);
        plain->setCurrentIndex(1);
        Q_EMIT plain->activated(1);
        f->herd->post();
        // kind 1 comes from the keyed list and the text "Plynny" from the plain one.
        QCOMPARE(f->db->scalar("select kind || '/' || note from herd where id = 2").toString(), QString("1/Plynny"));
    }

    void lookupFiltersAsOneTypesAndStoresTheKey()
    {
        auto *box = add(new DBLookupComboBox);
        // Binds the lookup field type_name with list columns name and grp and their titles; the
        // key field is found as id_type.
        box->bind(f->herd.get(), "type_name", {"name", "grp"}, {"Rodzaj", "Grupa"});
        box->setDropDownRows(10);
        QVariant seen;
        // Records id_type at the moment keyValueChosen fires, to show the field is written before
        // the handlers run.
        connect(box, &LookupComboBox::keyValueChosen, this, [&] { seen = f->herd->value("id_type"); });
        showWindow();
        QCOMPARE(box->keyColumn(), QString("id_type"));
        QCOMPARE(box->currentText(), QString("Krowy mleczne"));
        QCOMPARE(box->maxVisibleItems(), 10);
        QCOMPARE(box->model()->columnCount(), 2);
        // Typing keeps the rows whose name contains the text anywhere, in any case (the
        // search is made when the box takes the focus, here by a click into its text).
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        QCompleter *completer = box->completer();
        QVERIFY(completer);
        QCOMPARE(completer->filterMode(), Qt::MatchContains);
        completer->setCompletionPrefix("KI");
        // The match is by containment and ignores case: "KI" hits two names, "prosi" hits one.
        QCOMPARE(completer->completionCount(), 2); // Jałówki, Tuczniki
        completer->setCompletionPrefix("prosi");
        QCOMPARE(completer->completionCount(), 1);
        // A choice reaches the field before the handlers of the signal run.
        box->chooseRow(1);
        QCOMPARE(seen.toInt(), 2);
        QCOMPARE(f->herd->asInteger("id_type"), 2);
        // Leaving with a name typed chooses that row; with nonsense the value stays.
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), "tuczniki");
        QVERIFY(box->completer()->popup()->isVisible());
        box->completer()->popup()->hide(); // a click outside closes the list first
        leave(box);
        // "tuczniki" matches Tuczniki whatever the case, so id_type becomes 3 and the box shows
        // the stored spelling.
        QCOMPARE(f->herd->asInteger("id_type"), 3);
        QCOMPARE(box->currentText(), QString("Tuczniki"));
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), "zyrafy");
        box->completer()->popup()->hide();
        leave(box);
        // A text that matches no name leaves id_type at 3 and puts back the shown name.
        QCOMPARE(f->herd->asInteger("id_type"), 3);
        QCOMPARE(box->currentText(), QString("Tuczniki"));
        box->setFocus();
        box->lineEdit()->clear();
        leave(box);
        // An empty text clears the field to null.
        QVERIFY(f->herd->isNull("id_type"));
        f->herd->cancel();
        // The list restricted as it drops down still shows the value it lacks.
        connect(box, &LookupComboBox::dropDown, this, [&] {
            f->types->setFilter("grp = ?", {"Świnie"});
            f->types->setFiltered(true);
        });
        box->showPopup();
        // The filtered list has two rows, yet the box still shows the current name.
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->currentText(), QString("Krowy mleczne"));
        box->hidePopup();
        f->types->setFiltered(false);
        QCOMPARE(box->currentText(), QString("Krowy mleczne"));
    }

    void datePickerKeepsToItsLimitsAndStoresText()
    {
        auto *free = add(new DBDateEdit);
        free->setLimits(QDate(2023, 7, 1), QDate(2023, 11, 30));
        QCOMPARE(free->minimumDate(), QDate(2023, 7, 1));
        QCOMPARE(free->maximumDate(), QDate(2023, 11, 30));
        free->setValue(QDate(2024, 3, 1));
        // A value after the upper limit is clamped to it: 1 March 2024 becomes 30 November 2023.
        QCOMPARE(free->value(), QDate(2023, 11, 30));
        free->setLimits(QDate(2024, 3, 1), QDate(2024, 6, 30));
        // New limits that start after the current value pull it up to the new minimum.
        QCOMPARE(free->value(), QDate(2024, 3, 1));
        QCOMPARE(free->displayFormat(), QString("dd.MM.yyyy"));

        f->db->exec("update herd set data_add = '15.03.2024' where id = 2");
        f->herd->refresh();
        auto *date = add(new DBDateEdit);
        date->setLimits(QDate(2024, 3, 1), QDate(2024, 6, 30));
        date->bind(f->herd.get(), "data_add");
        showWindow();
        // Record 0 has no date, which shows as an invalid date rather than a limit.
        QVERIFY(!date->value().isValid()); // the first record has no date
        f->herd->moveTo(1);
        QCOMPARE(date->value(), QDate(2024, 3, 15));
        date->setFocus();
        date->setDate(QDate(2024, 4, 2));
        leave(date);
        // The date is written as text in dd.MM.yyyy, the form stored in the table.
        QCOMPARE(f->herd->value("data_add").toString(), QString("02.04.2024"));
        f->herd->post();
        QCOMPARE(f->db->scalar("select data_add from herd where id = 2").toString(), QString("02.04.2024"));
    }

    void memoWritesWhenLeft()
    {
        auto *memo = add(new DBMemo);
        memo->bind(f->herd.get(), "note");
        showWindow();
        memo->setFocus();
        QTest::keyClicks(memo, "gotowka");
        // Return in the memo adds a line break instead of committing, so the field stays null
        // until focus leaves.
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "przelew");
        QVERIFY(f->herd->isNull("note"));
        leave(memo);
        QCOMPARE(f->herd->value("note").toString(), QString("gotowka\nprzelew"));
        f->herd->cancel();
        // cancel reloads the memo from the restored null field, leaving it empty.
        QCOMPARE(memo->toPlainText(), QString());
    }
};

QTEST_MAIN(TestDBControls)
#include "tst_dbcontrols.moc"
