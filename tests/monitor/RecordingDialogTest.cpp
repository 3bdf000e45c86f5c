/*
 * Drives the recording dialog through its real widgets and checks what OK, Storno, the close box
 * and the keyboard do with its three number boxes. The fixture builds the dialog on a FakeDialogs,
 * so a refusal lands in a message list that the tests read. A test fills the boxes, acts on the
 * window or calls ReadIntEdit, then compares messages, texts, focus and result. The list belongs
 * to the fixture and outlives a round of a table, so tables that expect refusals clear it each
 * time.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "FakeDialogs.h"
#include "RecordingDialog.h"
#include "WindowChecks.h"

namespace {

class RecordingDialogTest : public ::testing::Test {
protected:
    RecordingDialogTest() : form(dialogs) {}

    // A missing box is recorded as a failure under its name, but the test goes on and gets the
    // null pointer.
    QLineEdit* Edit(const char* name) {
        auto* edit = form.findChild<QLineEdit*>(QLatin1String(name));
        EXPECT_NE(edit, nullptr) << name;
        return edit;
    }
    QPushButton* Ok() { return form.findChild<QPushButton*>(QStringLiteral("tl_ok")); }

    // Focus is only real in the active window.
    static void ShowActive(QWidget& window) {
        window.show();
        window.activateWindow();
        // ASSERT_TRUE leaves only this function, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to end the test too.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void ShowActive() { ShowActive(form); }

    // The message of a refused box names it.
    void ExpectNumberMessage(int index, const char* box) {
        ASSERT_LT(index, dialogs.messages.size());
        const FakeDialogs::Message& m = dialogs.messages[index];
        const QString field = form.findChild<QLineEdit*>(QLatin1String(box))->accessibleName();
        // An empty name would make the search below look for a bare pair of quotes, so it is ruled
        // out first.
        ASSERT_FALSE(field.isEmpty()) << box;
        EXPECT_TRUE(m.text.contains(QStringLiteral("„%1“").arg(field))) << m.text.toStdString();
        EXPECT_EQ(m.caption, QStringLiteral("CHYBA"));
        EXPECT_EQ(m.icon, MsgIcon::Warning);
        EXPECT_EQ(m.buttons, MsgButtons::Ok);
    }

    // Declared before the form, whose constructor takes it: members are built in this order and
    // destroyed in reverse, so the fake outlives the form.
    FakeDialogs dialogs;
    RecordingDialog form;
};

// OK goes on past the first bad box: "abc" and "q" give two messages from one click, while the
// good "-5" between them stays. Each bad text becomes 0, so the second click finds three numbers,
// adds no message and closes the dialog.
TEST_F(RecordingDialogTest, okReportsEachBadBoxInOrderAndStaysOpenUntilAllAreNumbers) {
    form.SetTexts(QStringLiteral("abc"), QStringLiteral("-5"), QStringLiteral("q"));
    ASSERT_NO_FATAL_FAILURE(ShowActive());
    Edit("ed_pocet_mereni")->setFocus();

    QTest::mouseClick(Ok(), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 2);
    ExpectNumberMessage(0, "ed_pocet_mereni");
    ExpectNumberMessage(1, "ed_zapis_soubor");
    EXPECT_EQ(form.CapacityText(), QStringLiteral("0"));
    EXPECT_EQ(form.GraphText(), QStringLiteral("-5"));
    EXPECT_EQ(form.FileText(), QStringLiteral("0"));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Edit("ed_zapis_soubor")) << "the focus ends in the last bad box";
    EXPECT_TRUE(form.isVisible());

    QTest::mouseClick(Ok(), Qt::LeftButton);
    EXPECT_EQ(dialogs.messages.size(), 2);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// ReadIntEdit returns a status, 0 for a number and -1 for a refusal, not the number read. Its
// range is that of a 32-bit int. The graph box takes 2147483647 here although OK refuses it, so
// the tighter interval limits are checked outside this method.
TEST_F(RecordingDialogTest, readIntEditTakesOnlyWholeNumbersInTheIntRange) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // Blanks may stand before the number but not after it: "  7" passes, "7 " does not.
    const Case cases[] = {
        {"12", true},          {"-5", true},           {"  7", true},        {"+3", true},
        {"0", true},           {"-2147483648", true},  {"2147483647", true}, {"", false},
        {"   ", false},        {"1.5", false},         {"7 ", false},        {"12a", false},
        {"2147483648", false}, {"-2147483649", false}, {"abc", false},       {"1 2", false},
    };
    ASSERT_NO_FATAL_FAILURE(ShowActive());
    QLineEdit* box = Edit("ed_zapis_graf");
    Edit("ed_pocet_mereni")->setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialogs.messages.clear();
        // The focus starts in another box each round. Left in the tested box by a refusal, it
        // would fail the next good text and let the next bad one pass without ReadIntEdit moving
        // it.
        Edit("ed_pocet_mereni")->setFocus();
        box->setText(QString::fromUtf8(c.text));

        const int result = form.ReadIntEdit(box);
        QApplication::processEvents();
        if (c.accepted) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(dialogs.messages.isEmpty());
            EXPECT_EQ(box->text(), QString::fromUtf8(c.text)) << "a good text is left as typed";
            EXPECT_FALSE(box->hasFocus());
        } else {
            EXPECT_EQ(result, -1);
            ASSERT_EQ(dialogs.messages.size(), 1);
            ExpectNumberMessage(0, "ed_zapis_graf");
            EXPECT_EQ(box->text(), QStringLiteral("0"));
            EXPECT_TRUE(box->hasFocus());
        }
    }
}

// Closing the window is a way out even with bad texts: they stay as typed, where OK would have put
// 0 in their place.
TEST_F(RecordingDialogTest, closeBoxChecksNothingAndKeepsTheTexts) {
    form.SetTexts(QStringLiteral("abc"), QStringLiteral(""), QStringLiteral("1.5"));
    ASSERT_NO_FATAL_FAILURE(ShowActive());
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.CapacityText(), QStringLiteral("abc"));
    // A null QString equals an empty one, so this holds whichever of the two the box returns.
    EXPECT_EQ(form.GraphText(), QString());
    EXPECT_EQ(form.FileText(), QStringLiteral("1.5"));
}

// Storno checks nothing and closes with the Cancel result.
TEST_F(RecordingDialogTest, stornoChecksNothingAndCancels) {
    form.SetTexts(QStringLiteral("abc"), QStringLiteral("2"), QStringLiteral("3"));
    ASSERT_NO_FATAL_FAILURE(ShowActive());
    auto* storno = form.findChild<QPushButton*>(QStringLiteral("tl_storno"));
    ASSERT_NE(storno, nullptr);
    EXPECT_EQ(storno->text(), QStringLiteral("&Storno"));
    QTest::mouseClick(storno, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The user's part sits in onModal, set before the call, because the next line of the test runs
// only after ShowModal has returned, when the dialog must already be accepted.
TEST_F(RecordingDialogTest, shownThroughTheSeamTheTypedTextsComeBack) {
    form.SetTexts(QStringLiteral("300"), QStringLiteral("1"), QStringLiteral("2"));
    dialogs.onModal = [this](QDialog&) {
        QLineEdit* graph = Edit("ed_zapis_graf");
        // With the old 1 selected, typing replaces it; typed after it, 15 would give 115.
        graph->selectAll();
        QTest::keyClicks(graph, QStringLiteral("15"));
        QTest::mouseClick(Ok(), Qt::LeftButton);
    };
    dialogs.ShowModal(form);
    EXPECT_EQ(dialogs.modalShown, 1);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.CapacityText(), QStringLiteral("300"));
    EXPECT_EQ(form.GraphText(), QStringLiteral("15"));
    EXPECT_EQ(form.FileText(), QStringLiteral("2"));
}

// Enter in a box closes nothing; Esc is Storno.
TEST_F(RecordingDialogTest, theButtonAndEscCloseFromTheKeyboard) {
    struct Case {
        const char* focus;
        Qt::Key key;
        bool closes;
        QDialog::DialogCode result = QDialog::Accepted;
    };
    const Case cases[] = {
        {"ed_pocet_mereni", Qt::Key_Return, false},
        {"ed_zapis_soubor", Qt::Key_Enter, false},
        {"ed_zapis_graf", Qt::Key_Escape, true, QDialog::Rejected},
        {"tl_ok", Qt::Key_Escape, true, QDialog::Rejected},
        {"tl_ok", Qt::Key_Return, true},
        {"tl_ok", Qt::Key_Space, true},
        {"tl_storno", Qt::Key_Return, true, QDialog::Rejected},
        {"tl_storno", Qt::Key_Space, true, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.focus << " key " << c.key);
        // A round may close the dialog and leave a result behind, so each one gets its own. The
        // shared message list needs no clearing, as none of these keys may cause a message.
        RecordingDialog dialog(dialogs);
        dialog.SetTexts(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
        ASSERT_NO_FATAL_FAILURE(ShowActive(dialog));
        auto* target = dialog.findChild<QWidget*>(QLatin1String(c.focus));
        ASSERT_NE(target, nullptr);
        target->setFocus();
        QApplication::processEvents();
        // keyClick sends the key straight to the widget it is given, focused or not, so the focus
        // is checked first.
        ASSERT_TRUE(target->hasFocus());

        QTest::keyClick(target, c.key);
        EXPECT_EQ(dialog.isVisible(), !c.closes);
        if (c.closes) {
            EXPECT_EQ(dialog.result(), c.result);
        }
        EXPECT_TRUE(dialogs.messages.isEmpty());
    }
}

// Each Tab is sent to the widget that the one before reached, so one wrong stop upsets those after
// it. The list ends with the first box to prove that the ring closes after Storno.
TEST_F(RecordingDialogTest, tabGoesThroughTheBoxesThenTheButtons) {
    ASSERT_NO_FATAL_FAILURE(ShowActive());
    QWidget* first = Edit("ed_pocet_mereni");
    first->setFocus();
    QApplication::processEvents();
    const QList<QWidget*> order{Edit("ed_zapis_graf"), Edit("ed_zapis_soubor"), Ok(),
                                form.findChild<QPushButton*>(QStringLiteral("tl_storno")), first};
    for (QWidget* expected : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
    }
}

TEST_F(RecordingDialogTest, everyTextIsWhollyVisibleAndNothingOverlaps) {
    ASSERT_NO_FATAL_FAILURE(ShowActive());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Graf a záznam"));
    EXPECT_EQ(Listed(LayoutFaults(&form, form.screen()->availableGeometry())), "");
    // Qt makes push buttons in a dialog autoDefault unless told otherwise, and Enter in a box
    // would then press one. The keyboard test above relies on OK having neither flag.
    EXPECT_FALSE(Ok()->isDefault());
    EXPECT_FALSE(Ok()->autoDefault());
    EXPECT_EQ(Ok()->text(), QStringLiteral("&OK"));

    // geometry() is relative to the parent, so only direct children can be compared with each
    // other and with the form's own rectangle.
    const QList<QWidget*> controls = form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The exact count keeps the loop from passing on an empty or shortened list; it changes with
    // each control added or removed.
    ASSERT_EQ(controls.size(), 11);
    for (QWidget* w : controls) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(form.rect().contains(w->geometry()));
        if (auto* label = qobject_cast<QLabel*>(w)) {
            EXPECT_GE(label->width(), label->sizeHint().width());
            EXPECT_GE(label->height(), label->sizeHint().height());
        }
        for (QWidget* other : controls) {
            if (other != w) {
                EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                    << other->objectName().toStdString();
            }
        }
    }
    for (const char* unit : {"lb_sek", "lb_min"}) {
        const QFont font = form.findChild<QLabel*>(QLatin1String(unit))->font();
        EXPECT_TRUE(font.bold()) << unit;
        EXPECT_EQ(font.pointSize(), 10) << unit;
    }
}

// The intervals are counted in seconds by a signed 32-bit counter that must step past them, and
// the file interval's minutes become seconds: a number beyond that is refused like a non-number.
TEST_F(RecordingDialogTest, okRefusesIntervalsBeyondWhatFits) {
    struct Case {
        const char* box;
        const char* text;
        bool accepted;
    };
    // 35791394 minutes are 2147483640 seconds and fit a signed 32-bit int; 35791395 would be
    // 2147483700, above 2147483647. The negative side mirrors this. The graph interval is in
    // seconds already and stops at 2147483646, so the counter can still go one further. Its
    // negative side and the count box have the whole int range.
    const Case cases[] = {
        {"ed_zapis_soubor", "35791394", true},    {"ed_zapis_soubor", "35791395", false},
        {"ed_zapis_soubor", "-35791394", true},   {"ed_zapis_soubor", "-35791395", false},
        {"ed_zapis_soubor", "2147483647", false}, {"ed_zapis_graf", "2147483646", true},
        {"ed_zapis_graf", "2147483647", false},   {"ed_zapis_graf", "-2147483648", true},
        {"ed_pocet_mereni", "2147483647", true},  {"ed_pocet_mereni", "-2147483648", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box << " " << c.text);
        RecordingDialog dialog(dialogs);
        dialogs.messages.clear();
        dialog.SetTexts(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
        ASSERT_NO_FATAL_FAILURE(ShowActive(dialog));
        auto* box = dialog.findChild<QLineEdit*>(QLatin1String(c.box));
        box->setText(QString::fromLatin1(c.text));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("tl_ok")), Qt::LeftButton);
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(dialogs.messages.isEmpty());
            EXPECT_EQ(box->text(), QString::fromLatin1(c.text));
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1);
            const QString& text = dialogs.messages[0].text;
            EXPECT_TRUE(text.startsWith(QStringLiteral("Hodnota %1 se do pole „").arg(QLatin1String(c.text))))
                << text.toStdString();
            EXPECT_TRUE(text.contains(box->accessibleName())) << text.toStdString();
            EXPECT_EQ(box->text(), QStringLiteral("0"));
        }
    }
}

// What the refusal says: the box by its name, and for a number it cannot take, what it takes.
TEST_F(RecordingDialogTest, aRefusedBoxIsNamedWithWhatItTakes) {
    struct Case {
        const char* box;
        const char* text;
        QString message;
    };
    // A text that is no number gets no limits. The graph box names only an upper limit, as its
    // lower end is that of int itself; the file box names both.
    const Case cases[] = {
        {"ed_pocet_mereni", "abc",
         QStringLiteral("Do pole „počet zobrazených měření v grafu“ je nutné zadávat pouze čísla.")},
        {"ed_zapis_graf", "2147483647",
         QStringLiteral("Hodnota 2147483647 se do pole „zápis do grafu, sek.“ nevejde: zadejte číslo nejvýše "
                        "2147483646.")},
        {"ed_zapis_soubor", "35791395",
         QStringLiteral(
             "Hodnota 35791395 se do pole „zápis do souboru, min.“ nevejde: zadejte číslo od -35791394 do "
             "35791394.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        dialogs.messages.clear();
        // All three boxes are refilled so that the tested one is the only bad one and a click
        // gives a single message. Each round ends in a refusal, so the same form serves them all.
        form.SetTexts(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
        Edit(c.box)->setText(QString::fromUtf8(c.text));
        QTest::mouseClick(Ok(), Qt::LeftButton);
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages[0].text, c.message);
    }
}

}  // namespace
