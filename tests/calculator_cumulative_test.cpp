// The cumulative fields following the inputs, and the insurance share set
// as a percentage, through real typing, pasting, clicks, list choices and
// spinner steps on the real window.
#include <QtTest>

#include <QLineEdit>

#include "tests/calculator_fixture.h"

namespace {

// Every text change of the watched boxes, in the order they happened, as
// "box: text". Watch only boxes without handlers: their change is logged at
// the moment of the write, so the log shows which handler wrote when.
class TextChangeLog {
public:
    explicit TextChangeLog(std::initializer_list<const char*> boxes)
    {
        for (const char* box : boxes) {
            auto* edit = qobject_cast<QLineEdit*>(calc_window::widget(box));
            const QString name = QString::fromUtf8(box);
            QObject::connect(edit, &QLineEdit::textChanged, &context_,
                             [this, name](const QString& text) { entries << name + ": " + text; });
        }
    }
    QStringList entries;

private:
    QObject context_;
};

}  // namespace

class CumulativeTest : public QObject {
    Q_OBJECT

private slots:
    void init() { calc_window::rebuild(); }

    void monthly_refresh_uses_double_product_data();
    void monthly_refresh_uses_double_product();
    void pasted_amount_shows_its_double_product_data();
    void pasted_amount_shows_its_double_product();
    void long_row_of_digits_gives_infinite_amount();
    void same_text_put_back_refreshes_data();
    void same_text_put_back_refreshes();
    void small_share_shows_thirteen_digits_after_period_change();
    void deduction_field_data();
    void deduction_field();
    void check_box_click_refreshes_deduction_field();
    void period_change_refreshes_all_three_fields_data();
    void period_change_refreshes_all_three_fields();
    void percentage_sets_share_data();
    void percentage_sets_share();
    void nested_insurance_handler_runs_inside_share_write();
    void spinner_step_data();
    void spinner_step();
    void spinner_step_runs_before_wage_focus_loss_rewrite();
    void share_fraction_stays_until_its_box_loses_focus();
};

void CumulativeTest::monthly_refresh_uses_double_product_data()
{
    // One row a line: the formatter would put each text of a row on a line of its own.
    // clang-format off
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("field");

    QTest::newRow("wage 9999 at 12 -> 119988") << "编辑框_月薪" << "9999" << 12 << "119988";
    QTest::newRow("wage 16777217 at 1 -> 16777216")
        << "编辑框_月薪" << "16777217" << 1 << "16777216";
    QTest::newRow("wage -500 at 12 -> -6000") << "编辑框_月薪" << "-500" << 12 << "-6000";
    QTest::newRow("wage 1000000000000 at 12 -> 1.199999995085e+013")
        << "编辑框_月薪" << "1000000000000" << 12 << "1.199999995085e+013";
    QTest::newRow("wage empty at 5 -> 0") << "编辑框_月薪" << "" << 5 << "0";
    QTest::newRow("insurance 1200 at 3 -> 3600") << "编辑框_五险一金" << "1200" << 3 << "3600";
    QTest::newRow("insurance empty at 12 -> 0") << "编辑框_五险一金" << "" << 12 << "0";
    // clang-format on
}

void CumulativeTest::monthly_refresh_uses_double_product()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, period);
    QFETCH(QString, field);

    const QByteArray monthly = box.toUtf8();
    const QByteArray cumulative = monthly + "累计";
    calc_window::choose_period(period);
    calc_window::type_into(monthly.constData(), typed);

    QCOMPARE(calc_window::text(cumulative.constData()), field);
}

void CumulativeTest::pasted_amount_shows_its_double_product_data()
{
    // One row a line: the formatter would put each text of a row on a line of its own.
    // clang-format off
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("field");

    // The text is read to the nearest double, 16777217 exactly, and that
    // tie goes to the even single; read straight to single it would not be
    // a tie.
    QTest::newRow("wage 16777217.000000001 -> 16777216")
        << "编辑框_月薪" << "16777217.000000001" << "16777216";
    // The single 0.004711 is 0.00471099978312849998...: rounded to 17
    // digits first, it ends in 5 at the 14th and rounds up.
    QTest::newRow("insurance 0.004711 -> 0.004710999783129")
        << "编辑框_五险一金" << "0.004711" << "0.004710999783129";
    // clang-format on
}

void CumulativeTest::pasted_amount_shows_its_double_product()
{
    QFETCH(QString, box);
    QFETCH(QString, pasted);
    QFETCH(QString, field);

    // Read while the box still has the focus: leaving it would cut the
    // pasted text to an integer.
    const QByteArray monthly = box.toUtf8();
    const QByteArray cumulative = monthly + "累计";
    calc_window::paste_into(monthly.constData(), pasted);

    QCOMPARE(calc_window::text(monthly.constData()), pasted);
    QCOMPARE(calc_window::text(cumulative.constData()), field);
}

void CumulativeTest::long_row_of_digits_gives_infinite_amount()
{
    calc_window::choose_period(12);
    calc_window::type_into("编辑框_月薪", QString(40, QLatin1Char('9')));
    QCOMPARE(calc_window::text("编辑框_月薪累计"), QString("1.#INF"));

    // Leaving the box clamps the text to 32 bits: 2147483647 is held as
    // 2147483648 in single precision.
    QTest::keyClick(calc_window::widget("编辑框_月薪"), Qt::Key_Tab);
    QCOMPARE(calc_window::text("编辑框_月薪"), QString("2147483647"));
    QCOMPARE(calc_window::text("编辑框_月薪累计"), QString("25769803776"));
}

void CumulativeTest::same_text_put_back_refreshes_data()
{
    // One row a line: the formatter would put each text of a row on a line of its own.
    // clang-format off
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("retype_last");
    QTest::addColumn<QString>("watched");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // Right after start-up the fields still show the stored texts.
    QTest::newRow("wage 9999 pasted over itself -> field 12000 to 9999")
        << "编辑框_月薪" << false << "编辑框_月薪累计" << "12000" << "9999";
    QTest::newRow("wage's last 9 typed over itself -> field 12000 to 9999")
        << "编辑框_月薪" << true << "编辑框_月薪累计" << "12000" << "9999";
    QTest::newRow("insurance 1000 pasted over itself -> field 1200 to 1000")
        << "编辑框_五险一金" << false << "编辑框_五险一金累计" << "1200" << "1000";
    QTest::newRow("percentage 22.2 pasted over itself -> share 1000 to 2219.78")
        << "编辑框_社保比例" << false << "编辑框_五险一金" << "1000" << "2219.78";
    QTest::newRow("percentage's last 2 typed over itself -> field 1200 to 2219.78")
        << "编辑框_社保比例" << true << "编辑框_五险一金累计" << "1200" << "2219.78";
    // clang-format on
}

void CumulativeTest::same_text_put_back_refreshes()
{
    QFETCH(QString, box);
    QFETCH(bool, retype_last);
    QFETCH(QString, watched);
    QFETCH(QString, before);
    QFETCH(QString, after);

    const QByteArray name = box.toUtf8();
    const QString text = calc_window::text(name.constData());
    QCOMPARE(calc_window::text(watched.toUtf8().constData()), before);
    if (retype_last) {
        calc_window::click(name.constData());
        QWidget* w = calc_window::widget(name.constData());
        QTest::keyClick(w, Qt::Key_End);
        QTest::keyClick(w, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClicks(w, text.right(1));
    } else {
        calc_window::paste_into(name.constData(), text);
    }
    QCOMPARE(calc_window::text(name.constData()), text);
    QCOMPARE(calc_window::text(watched.toUtf8().constData()), after);
}

void CumulativeTest::small_share_shows_thirteen_digits_after_period_change()
{
    calc_window::type_into("编辑框_月薪", "1");
    calc_window::type_into("编辑框_社保比例", "0.01");
    QCOMPARE(calc_window::text("编辑框_五险一金"), QString("0.0001"));
    QCOMPARE(calc_window::text("编辑框_五险一金累计"), QString("0.0001"));

    // The insurance handler alone shows what the single 0.0001 really is.
    calc_window::choose_period(1);
    QCOMPARE(calc_window::text("编辑框_五险一金累计"), QString("9.999999747379e-005"));
    calc_window::choose_period(12);
    QCOMPARE(calc_window::text("编辑框_五险一金累计"), QString("0.001199999969685"));
}

void CumulativeTest::deduction_field_data()
{
    // One row a line: the formatter would put each text of a row on a line of its own.
    // clang-format off
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("field");

    // Unchecked, the field repeats the box's text byte for byte.
    QTest::newRow("unchecked 007 -> 007") << false << 2 << false << "007" << "007";
    QTest::newRow("unchecked abc -> abc") << false << 2 << true << "abc" << "abc";
    QTest::newRow("unchecked full-width 12000 -> as pasted")
        << false << 12 << true << QString::fromUtf8("１２０００") << QString::fromUtf8("１２０００");
    QTest::newRow("unchecked 12元 -> 12元")
        << false << 3 << true << QString::fromUtf8("12元") << QString::fromUtf8("12元");
    QTest::newRow("unchecked empty -> empty") << false << 3 << false << "" << "";
    // A private-use character has a two-byte code in the user-defined area.
    QTest::newRow("unchecked U+E000 -> as pasted")
        << false << 3 << true << QString(QChar(0xE000)) << QString(QChar(0xE000));
    QTest::newRow("checked 007 at 2 -> 14") << true << 2 << false << "007" << "14";
    QTest::newRow("checked abc -> 0") << true << 2 << true << "abc" << "0";
    QTest::newRow("checked full-width 12000 at 12 -> 144000")
        << true << 12 << true << QString::fromUtf8("１２０００") << "144000";
    QTest::newRow("checked 12元 at 3 -> 36") << true << 3 << true << QString::fromUtf8("12元") << "36";
    QTest::newRow("checked empty -> 0") << true << 3 << false << "" << "0";
    // clang-format on
}

void CumulativeTest::deduction_field()
{
    QFETCH(bool, checked);
    QFETCH(int, period);
    QFETCH(bool, pasted);
    QFETCH(QString, entered);
    QFETCH(QString, field);

    if (!checked)
        calc_window::click("选择框1");
    calc_window::choose_period(period);
    if (pasted)
        calc_window::paste_into("编辑框_附加扣除", entered);
    else
        calc_window::type_into("编辑框_附加扣除", entered);

    QCOMPARE(calc_window::text("编辑框_附加扣除"), entered);
    QCOMPARE(calc_window::text("编辑框_附加扣除累计"), field);
}

void CumulativeTest::check_box_click_refreshes_deduction_field()
{
    calc_window::choose_period(3);
    calc_window::type_into("编辑框_附加扣除", "1000");
    QCOMPARE(calc_window::text("编辑框_附加扣除累计"), QString("3000"));

    calc_window::click("选择框1");
    QCOMPARE(calc_window::text("编辑框_附加扣除累计"), QString("1000"));

    // The keyboard's click: space on the focused check box.
    QTest::keyClick(calc_window::widget("选择框1"), Qt::Key_Space);
    QCOMPARE(calc_window::text("编辑框_附加扣除累计"), QString("3000"));
}

void CumulativeTest::period_change_refreshes_all_three_fields_data()
{
    QTest::addColumn<bool>("by_mouse");
    QTest::newRow("keys") << false;
    QTest::newRow("mouse") << true;
}

void CumulativeTest::period_change_refreshes_all_three_fields()
{
    QFETCH(bool, by_mouse);

    calc_window::type_into("编辑框_社保比例", "22.2");
    calc_window::type_into("编辑框_附加扣除", "500");
    if (by_mouse)
        calc_window::choose_period_by_mouse(3);
    else
        calc_window::choose_period(3);

    QCOMPARE(calc_window::text("编辑框_月薪累计"), QString("29997"));
    QCOMPARE(calc_window::text("编辑框_五险一金累计"), QString("6659.340087891"));
    QCOMPARE(calc_window::text("编辑框_附加扣除累计"), QString("1500"));

    // After a calculation the fields hold its 6-digit texts; choosing the
    // current item again brings the 13-digit ones back.
    calc_window::click("按钮2");
    QCOMPARE(calc_window::text("编辑框_五险一金累计"), QString("6659.34"));
    if (by_mouse)
        calc_window::choose_period_by_mouse(3);
    else
        calc_window::choose_period(3);
    QCOMPARE(calc_window::text("编辑框_五险一金累计"), QString("6659.340087891"));
}

void CumulativeTest::percentage_sets_share_data()
{
    // One row a line: the formatter would put each text of a row on a line of its own.
    // clang-format off
    QTest::addColumn<QString>("wage");
    QTest::addColumn<QString>("percentage");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("share");
    QTest::addColumn<QString>("cumulative_share");

    QTest::newRow("22.2 at 1 -> 2219.78") << "9999" << "22.2" << 1 << "2219.78" << "2219.78";
    QTest::newRow("22.2 at 3 -> 6659.34") << "9999" << "22.2" << 3 << "2219.78" << "6659.34";
    QTest::newRow("22.2 at 12 -> 26637.4") << "9999" << "22.2" << 12 << "2219.78" << "26637.4";
    QTest::newRow("12345 x 22.2 at 7 -> 19184.1")
        << "12345" << "22.2" << 7 << "2740.59" << "19184.1";
    QTest::newRow("22.2.2 -> 2219.78") << "9999" << "22.2.2" << 1 << "2219.78" << "2219.78";
    QTest::newRow("100 -> 9999") << "9999" << "100" << 1 << "9999" << "9999";
    QTest::newRow("150 -> 14998.5") << "9999" << "150" << 1 << "14998.5" << "14998.5";
    QTest::newRow("-5 -> -499.95") << "9999" << "-5" << 1 << "-499.95" << "-499.95";
    QTest::newRow("-.5 -> -49.995") << "9999" << "-.5" << 1 << "-49.995" << "-49.995";
    QTest::newRow("empty -> 0") << "9999" << "" << 4 << "0" << "0";
    QTest::newRow("lone minus -> 0") << "9999" << "-" << 4 << "0" << "0";
    QTest::newRow("lone point -> 0") << "9999" << "." << 4 << "0" << "0";
    QTest::newRow("empty wage -> 0") << "" << "22.2" << 4 << "0" << "0";
    QTest::newRow("1000000 at 12 -> 2.664e+006")
        << "1000000" << "22.2" << 12 << "222000" << "2.664e+006";
    QTest::newRow("5000000 at 1 -> 1.11e+006")
        << "5000000" << "22.2" << 1 << "1.11e+006" << "1.11e+006";
    QTest::newRow("5000000 at 12 -> 1.332e+007")
        << "5000000" << "22.2" << 12 << "1.11e+006" << "1.332e+007";
    QTest::newRow("1 x 0.0001 -> 1e-006") << "1" << "0.0001" << 1 << "1e-006" << "1e-006";
    // The quotient is rounded to double and then to single; formed in
    // single precision it would show 134.987.
    QTest::newRow("9999 x 1.35 -> 134.986") << "9999" << "1.35" << 1 << "134.986" << "134.986";
    // clang-format on
}

void CumulativeTest::percentage_sets_share()
{
    QFETCH(QString, wage);
    QFETCH(QString, percentage);
    QFETCH(int, period);
    QFETCH(QString, share);
    QFETCH(QString, cumulative_share);

    calc_window::type_into("编辑框_月薪", wage);
    calc_window::choose_period(period);
    calc_window::type_into("编辑框_社保比例", percentage);

    QCOMPARE(calc_window::text("编辑框_社保比例"), percentage);
    QCOMPARE(calc_window::text("编辑框_五险一金"), share);
    QCOMPARE(calc_window::text("编辑框_五险一金累计"), cumulative_share);
}

void CumulativeTest::nested_insurance_handler_runs_inside_share_write()
{
    calc_window::choose_period(12);
    calc_window::type_into("编辑框_社保比例", "22.");
    TextChangeLog log{"编辑框_五险一金累计"};

    QTest::keyClick(calc_window::widget("编辑框_社保比例"), Qt::Key_2);

    // The nested insurance handler's 13-digit text first, then the
    // percentage handler's own 6-digit text, which stays.
    QCOMPARE(log.entries, (QStringList{
                              QString::fromUtf8("编辑框_五险一金累计: 26637.36035156"),
                              QString::fromUtf8("编辑框_五险一金累计: 26637.4"),
                          }));
    QCOMPARE(calc_window::text("编辑框_五险一金"), QString("2219.78"));
}

void CumulativeTest::spinner_step_data()
{
    // One row a line: the formatter would put each text of a row on a line of its own.
    // clang-format off
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("percentage");
    QTest::addColumn<QString>("share");
    QTest::addColumn<QString>("cumulative_share");

    QTest::newRow("up at 1 -> 23, 2299.77") << true << 1 << "23" << "2299.77" << "2299.77";
    QTest::newRow("up at 3 -> 23, 6899.31") << true << 3 << "23" << "2299.77" << "6899.31";
    QTest::newRow("down at 1 -> 21, 2099.79") << false << 1 << "21" << "2099.79" << "2099.79";
    QTest::newRow("down at 3 -> 21, 6299.37") << false << 3 << "21" << "2099.79" << "6299.37";
    // clang-format on
}

void CumulativeTest::spinner_step()
{
    QFETCH(bool, up);
    QFETCH(int, period);
    QFETCH(QString, percentage);
    QFETCH(QString, share);
    QFETCH(QString, cumulative_share);

    calc_window::choose_period(period);
    calc_window::step_spinner(up);

    auto* box = qobject_cast<QLineEdit*>(calc_window::widget("编辑框_社保比例"));
    QCOMPARE(box->text(), percentage);
    QCOMPARE(box->selectedText(), percentage);
    QVERIFY(box->hasFocus());
    QCOMPARE(calc_window::text("编辑框_五险一金"), share);
    QCOMPARE(calc_window::text("编辑框_五险一金累计"), cumulative_share);
}

void CumulativeTest::spinner_step_runs_before_wage_focus_loss_rewrite()
{
    calc_window::type_into("编辑框_月薪", "99999999999");
    QVERIFY(calc_window::widget("编辑框_月薪")->hasFocus());
    TextChangeLog log{"编辑框_五险一金累计", "编辑框_月薪累计"};

    calc_window::step_spinner(true);

    // The share comes from the unrewritten wage (99999997952 x 23 / 100,
    // where 2147483647 would give 4.93921e+008); the wage box is cut to 32
    // bits only when the step takes the focus, after the handler.
    QCOMPARE(log.entries, (QStringList{
                              QString::fromUtf8("编辑框_五险一金累计: 23000000512"),
                              QString::fromUtf8("编辑框_五险一金累计: 2.3e+010"),
                              QString::fromUtf8("编辑框_月薪累计: 2147483648"),
                          }));
    QCOMPARE(calc_window::text("编辑框_社保比例"), QString("23"));
    QCOMPARE(calc_window::text("编辑框_五险一金"), QString("2.3e+010"));
    QCOMPARE(calc_window::text("编辑框_月薪"), QString("2147483647"));
    QVERIFY(calc_window::widget("编辑框_社保比例")->hasFocus());
}

void CumulativeTest::share_fraction_stays_until_its_box_loses_focus()
{
    calc_window::type_into("编辑框_社保比例", "22.2");
    calc_window::choose_period(3);
    calc_window::type_into("编辑框_月薪", "10000");
    QCOMPARE(calc_window::text("编辑框_五险一金"), QString("2219.78"));

    calc_window::click("编辑框_五险一金");
    QCOMPARE(calc_window::text("编辑框_五险一金"), QString("2219.78"));
    QTest::keyClick(calc_window::widget("编辑框_五险一金"), Qt::Key_Tab);

    QCOMPARE(calc_window::text("编辑框_五险一金"), QString("2219"));
    QCOMPARE(calc_window::text("编辑框_五险一金累计"), QString("6657"));
    QCOMPARE(calc_window::text("编辑框_社保比例"), QString("22.2"));
}

QTEST_MAIN(CumulativeTest)
#include "calculator_cumulative_test.moc"
