// The window as start-up builds it: texts, names, layout, keys.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "runtime/form_window.h"
#include "runtime_test_window.h"

using namespace runtime_test;

// Each test looks at a window built from the real description, partly through the runtime's read
// functions and partly through the Qt widgets behind them. The handlers attached to it write to a
// shared log, which fresh_window empties, so a call count covers the current row alone. Keys and
// clicks are sent as Qt events and their effect is read from focus, texts or that log.
class RuntimeWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before every row of a data table, not once per function, so typing or
    // focus from one row cannot reach the next. If the window cannot be built, the row fails here
    // and its test body is skipped.
    void init() { QVERIFY(fresh_window()); }
    // Runs after a failed row as well, so a check that returns early leaves no window behind.
    void cleanup() { rt::test::destroy_windows(); }

    void stored_texts_untouched_by_handlers_data();
    void stored_texts_untouched_by_handlers();
    void start_up_runs_no_handler();
    void rate_table_text_exact();
    void captions_exact_data();
    void captions_exact();
    void every_component_at_its_stored_place();
    void combo_and_check_box_at_start();
    void period_list_bounded_by_stored_height();
    void every_component_named();
    void screen_reader_names_data();
    void screen_reader_names();
    void closed_period_list_black_on_white();
    void group_box_caption_on_its_frame_line();
    void calculate_button_drawn_as_qt_draws_it();
    void outer_size_and_centre();
    void centred_position_truncates_data();
    void centred_position_truncates();
    void group_box_children_count_from_its_corner();
    void spinner_outside_right_edge();
    void stacking_order();
    void initial_focus_and_tab_order_forward();
    void tab_order_backward();
    void esc_closes_from_any_component_data();
    void esc_closes_from_any_component();
    void enter_presses_nothing_space_clicks();
    void f1_and_alt_letters_do_nothing();
    void arrow_keys_move_no_focus_data();
    void arrow_keys_move_no_focus();
};

// The result boxes from 编辑框7 on hold their stored contents, such as "3%" and "0". A handler run
// during start-up could replace them with computed values, which these rows would show.
void RuntimeWindowTest::stored_texts_untouched_by_handlers_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    const char* rows[][2] = {
        {"编辑框_月薪", "9999"},
        {"编辑框_月薪累计", "12000"},
        {"编辑框_五险一金", "1000"},
        {"编辑框_五险一金累计", "1200"},
        {"编辑框_附加扣除", "0"},
        {"编辑框_附加扣除累计", "0"},
        {"编辑框_个税起征点", "5000"},
        {"编辑框_社保比例", "22.2"},
        {"编辑框7", ""},
        {"编辑框8", "3%"},
        {"编辑框9", "0"},
        {"编辑框10", ""},
        {"编辑框11", ""},
        {"编辑框12", ""},
        {"编辑框13", ""},
    };
    for (auto& row : rows)
        QTest::newRow(QString::fromUtf8(row[0]).toUtf8()) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]);
}

void RuntimeWindowTest::stored_texts_untouched_by_handlers()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    // The text is read the way the program reads it, in GBK, so this covers the path from
    // description to widget and back to bytes.
    QCOMPARE(read_bytes(box.toStdString()), gbk(text.toUtf8().constData()));
}

void RuntimeWindowTest::start_up_runs_no_handler()
{
    QCOMPARE(total_calls(), 0);
    // Building the window may hold events back for a while, but every such hold has to be released
    // by the end.
    QCOMPARE(rt::test::event_suppression_count(), 0);
}

void RuntimeWindowTest::rate_table_text_exact()
{
    const char* expected =
        "2019年起实施新个人所得税率，本表含税级距中应纳税所得额，是指综合所得金额 - 各项社会保险金(五险一金) - "
        "起征点5000元的余额。\r\n\r\n级数\t全年累计预扣预缴应纳税所得额\t税率(%)\t速算扣除数\r\n1\t不超过36,"
        "000元的部分\t"
        "        3\t0\r\n2\t超过36,000元至144,000元的部分\t10\t2520\r\n3\t超过144,000元至300,000元的部分\t20\t16920\r\n"
        "4\t超过300,000元至420,000元的部分\t25\t31920\r\n5\t超过420,000元至660,000元的部分\t30\t52920\r\n"
        "6\t超过660,000元至960,000元的部分\t35\t85920\r\n7\t超过960,000元的部分\t        45\t181920\r\n";
    // This checks the literal above, not the program: a character lost while editing the long
    // string is noticed here, apart from a real difference in the box. The size counts UTF-16
    // units, so each line end adds two.
    QCOMPARE(QString::fromUtf8(expected).size(), 341);
    // QPlainTextEdit gives its line breaks back as a bare LF. The expected text has CR LF, so the
    // runtime has to restore the pair when it reads the content.
    QCOMPARE(read_bytes("编辑框14"), gbk(expected));
    auto* box = qobject_cast<QPlainTextEdit*>(widget("编辑框14"));
    QVERIFY(box);
    QVERIFY(box->isReadOnly());
    QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(box->lineWidth(), 1);
    // A read-only box keeps the white background of an editable one.
    QCOMPARE(box->palette().color(QPalette::Base), QColor(Qt::white));
}

void RuntimeWindowTest::captions_exact_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("caption");
    const char* rows[][2] = {
        {"标签8", "按百分比设置"},
        {"标签7", "个税起征点"},
        {"选择框1", "累计"},
        {"标签6", "专向附加扣除"},
        {"标签5", "累计"},
        {"标签4", "个人缴纳五险一金部分"},
        {"标签3", "累计"},
        {"标签2", "月薪（税前）"},
        {"标签1", "纳税期（月）数"},
        {"分组框1", "设置区"},
        {"按钮2", "计算"},
        {"标签18", "（月薪 - 个人缴纳五险一金 - 应补税款）"},
        {"标签17", "应纳税所得额*税率-速算扣除数"},
        {"标签16", "实发工资"},
        {"标签15", "应补（退）税款"},
        {"标签14", "已缴税款"},
        {"标签13", "累计应缴税款"},
        {"标签12", "适用速算扣除数"},
        {"标签11", "适用税率"},
        {"标签10", "(工资收入 - 个人五险一金 - 专向附加扣除 - 个税起征点)"},
        {"标签9", "应纳税所得额"},
    };
    for (auto& row : rows)
        QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]);
}

void RuntimeWindowTest::captions_exact()
{
    QFETCH(QString, component);
    QFETCH(QString, caption);
    QWidget* w = widget(component.toUtf8().constData());
    QVERIFY(w);
    // The caption sits behind a different Qt property in each class. Labels and group boxes are
    // handled first; what is left must be a button, and QAbstractButton covers both the check box
    // and the push button.
    if (auto* label = qobject_cast<QLabel*>(w)) {
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        // A label that wrapped would break a long caption into lines that its stored height may
        // not hold.
        QVERIFY(!label->wordWrap());
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        QCOMPARE(group->title(), caption);
    } else {
        auto* button = qobject_cast<QAbstractButton*>(w);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
    }
}

// Parent, place, tab stop and font of each component as the description
// stores them; the closed period list alone takes the height its font needs.
void RuntimeWindowTest::every_component_at_its_stored_place()
{
    QWidget* window = rt::test::window_widget(window_id);
    // The test reads the same resource the window was built from and splits it by hand, so the
    // expected places do not pass through the parser being checked.
    QFile file(description);
    QVERIFY(file.open(QIODevice::ReadOnly));
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.startsWith("component\t"))
            continue;
        // Fields count from 0: 3 is the name, 4 the parent, 5 to 8 are left, top, width and
        // height, and 9 is the tab stop.
        const QList<QByteArray> f = line.split('\t');
        const QString name = QString::fromUtf8(f.at(3));
        // findChild searches all levels, so this also reaches components that stand inside the
        // group box.
        QWidget* w = window->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        const QString parent = QString::fromUtf8(f.at(4));
        // The word 窗口 in the parent field means the window itself, whose object name is a
        // different one, so it is translated before the comparison.
        QCOMPARE(w->parentWidget()->objectName(), parent == QStringLiteral("窗口") ? window->objectName() : parent);
        // Equal names do not prove the same widget; for direct children the pointer is compared as
        // well.
        QVERIFY2(parent != QStringLiteral("窗口") || w->parentWidget() == window, qPrintable(name));
        QRect stored(f.at(5).toInt(), f.at(6).toInt(), f.at(7).toInt(), f.at(8).toInt());
        if (qobject_cast<QComboBox*>(w))
            stored.setHeight(w->sizeHint().height());
        QCOMPARE(w->geometry(), stored);
        // StrongFocus takes focus by Tab and by click, NoFocus by neither. A component without a
        // tab stop therefore cannot be focused with the mouse either.
        QCOMPARE(w->focusPolicy(), f.at(9) == "yes" ? Qt::StrongFocus : Qt::NoFocus);
        QVERIFY2(w->isVisible() && w->isEnabled(), qPrintable(name));
        // Qt sets this attribute on a widget that was given a font of its own. Clear, together
        // with the equal font below, it shows that the font is inherited from the window.
        QVERIFY2(!w->testAttribute(Qt::WA_SetFont), qPrintable(name));
        QCOMPARE(w->font(), window->font());
    }
}

void RuntimeWindowTest::combo_and_check_box_at_start()
{
    auto* combo = qobject_cast<QComboBox*>(widget("组合框_纳税期数"));
    QVERIFY(combo);
    QCOMPARE(combo->count(), 12);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(combo->itemText(i), QString::number(i + 1));
    // The list offers its items and takes no typed text.
    QVERIFY(!combo->isEditable());
    QCOMPARE(read_bytes("组合框_纳税期数", rt::Property::current_item_text), QByteArray("1"));
    QVERIFY(rt::read_checked(window_id, "选择框1"));
    auto* readonly = qobject_cast<QLineEdit*>(widget("编辑框_月薪累计"));
    QVERIFY(readonly && readonly->isReadOnly());
    QCOMPARE(readonly->palette().color(QPalette::Base), QColor(Qt::white));
    // The cursor stands before the first character, so a text wider than the box would show its
    // beginning.
    QCOMPARE(readonly->cursorPosition(), 0);
}

void RuntimeWindowTest::period_list_bounded_by_stored_height()
{
    auto* combo = qobject_cast<QComboBox*>(widget("组合框_纳税期数"));
    combo->showPopup();
    // The list may become visible only after some events are processed, so this polls before the
    // sizes are read.
    QTRY_VERIFY(combo->view()->isVisible());
    // 160 pixels hold the closed box and the list; the twelve rows scroll.
    QVERIFY(combo->height() + combo->view()->window()->height() <= 160);
    QVERIFY(combo->view()->verticalScrollBar()->maximum() > 0);
    combo->hidePopup();
}

void RuntimeWindowTest::every_component_named()
{
    QWidget* window = rt::test::window_widget(window_id);
    QFile file(description);
    QVERIFY(file.open(QIODevice::ReadOnly));
    int count = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.startsWith("component\t"))
            continue;
        const QString name = QString::fromUtf8(line.split('\t').at(3));
        QWidget* w = window->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->objectName(), name);
        // Counted so that a description with no matching lines, which would skip the whole loop,
        // cannot pass.
        ++count;
    }
    QCOMPARE(count, 38);
    QCOMPARE(window->windowTitle(), QStringLiteral("Quorvel"));
    QVERIFY(!window->windowIcon().isNull());
}

// A label's caption names the box it belongs to. The third column is empty where the name has
// another source: the spinner repeats the name of its box, 编辑框14 has no caption and falls back to
// its component name, and labels and buttons are named by their own text.
void RuntimeWindowTest::screen_reader_names_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");  // the label whose buddy it is, if any
    const char* rows[][3] = {
        {"编辑框_社保比例", "按百分比设置", "标签8"},
        {"编辑框_社保比例_spinner", "按百分比设置", ""},
        {"编辑框_个税起征点", "个税起征点", "标签7"},
        {"编辑框_附加扣除累计", "累计", ""},  // named by the check box 选择框1
        {"编辑框_附加扣除", "专向附加扣除", "标签6"},
        {"编辑框_五险一金累计", "累计", "标签5"},
        {"编辑框_五险一金", "个人缴纳五险一金部分", "标签4"},
        {"编辑框_月薪累计", "累计", "标签3"},
        {"编辑框_月薪", "月薪（税前）", "标签2"},
        {"组合框_纳税期数", "纳税期（月）数", "标签1"},
        {"编辑框14", "编辑框14", ""},
        {"编辑框13", "实发工资", "标签16"},
        {"编辑框12", "应补（退）税款", "标签15"},
        {"编辑框11", "已缴税款", "标签14"},
        {"编辑框10", "累计应缴税款", "标签13"},
        {"编辑框9", "适用速算扣除数", "标签12"},
        {"编辑框8", "适用税率", "标签11"},
        {"编辑框7", "应纳税所得额", "标签9"},
        {"标签8", "按百分比设置", ""},
        {"标签10", "(工资收入 - 个人五险一金 - 专向附加扣除 - 个税起征点)", ""},
        {"选择框1", "累计", ""},
        {"按钮2", "计算", ""},
        {"分组框1", "设置区", ""},
    };
    for (auto& row : rows)
        QTest::newRow(QByteArray(row[0]) + " -> " + row[1])
            << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]) << QString::fromUtf8(row[2]);
}

void RuntimeWindowTest::screen_reader_names()
{
    QFETCH(QString, component);
    QFETCH(QString, name);
    QFETCH(QString, label);
    QWidget* w = widget(component.toUtf8().constData());
    QVERIFY(w);
    // The name for screen readers is kept apart from the object name, which still has to be the
    // component's, because lookups by name depend on it.
    QCOMPARE(w->objectName(), component);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
    QVERIFY(accessible);
    QCOMPARE(w->accessibleName(), name);
    // Qt on Linux names a closed list by its item and gives its label
    // through the label relation alone.
    if (accessible->role() != QAccessible::ComboBox)
        QCOMPARE(accessible->text(QAccessible::Name), name);
    // Rows without a label end here; the buddy and relation checks below need one.
    if (label.isEmpty())
        return;
    auto* buddy_of = qobject_cast<QLabel*>(widget(label.toUtf8().constData()));
    QVERIFY(buddy_of);
    // The buddy link runs from the label to the box. The loop below checks the opposite view, the
    // one a screen reader gets when it asks the box who labels it.
    QCOMPARE(buddy_of->buddy(), w);
    bool labelled = false;
    // A widget may have several label relations, so one match among them is enough. The objects
    // are compared, since a caption like 累计 occurs on more than one label.
    for (const auto& [other, relation] : accessible->relations(QAccessible::Label))
        labelled = labelled || other->object() == buddy_of;
    QVERIFY(labelled);
}

namespace {

QColor pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }
// Antialiased strokes are rarely pure black, so a grey value under 100 of 255 counts as text.
bool is_text_pixel(QColor c) { return qGray(c.rgb()) < 100; }

}  // namespace

void RuntimeWindowTest::closed_period_list_black_on_white()
{
    auto* combo = qobject_cast<QComboBox*>(widget("组合框_纳税期数"));
    const QImage image = combo->grab().toImage();
    // Between the item text at the left and the arrow button at the right.
    const int mid = image.height() / 2;
    // One row through the middle of the box must be white throughout, and the two points after it
    // extend this towards the top and bottom. A button-like grey face or a gradient would fail
    // here.
    for (int x = 16; x <= 30; ++x)
        QCOMPARE(pixel(image, x, mid), QColor(Qt::white));
    QCOMPARE(pixel(image, 16, 4), QColor(Qt::white));
    QCOMPARE(pixel(image, 16, image.height() - 5), QColor(Qt::white));
    // The item "1" stands in black.
    bool black = false;
    // The exact place of the digit depends on the font, so the 16 leftmost columns are searched
    // for one pure black pixel.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 16; ++x)
            black = black || pixel(image, x, y) == QColor(Qt::black);
    QVERIFY(black);
    // QRect's bottom is the last row inside the box, y + height - 1. The position check after the
    // wait therefore expects the list to begin on that row: for a box at y 100 and 24 high, on 123
    // and not 124.
    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    // Still dropped down below the box.
    QCOMPARE(combo->view()->window()->geometry().top(), combo->mapToGlobal(combo->rect().bottomLeft()).y());
    combo->hidePopup();
}

void RuntimeWindowTest::group_box_caption_on_its_frame_line()
{
    QWidget* window = rt::test::window_widget(window_id);
    const QImage image = window->grab().toImage();
    const QColor background = pixel(image, 10, 10);  // the window's own, left of the group box
    // Ties the sampled pixel to the palette, so the comparisons that follow rest on the real
    // window colour and not on whatever stood at that point.
    QCOMPARE(background, window->palette().color(QPalette::Window));
    // The group box's inside, where no child stands, is the window's colour.
    for (QPoint inside : {QPoint(24 + 450, 24 + 100), QPoint(24 + 555, 24 + 250), QPoint(24 + 20, 24 + 270)})
        QCOMPARE(pixel(image, inside.x(), inside.y()), background);
    // The caption's rows and columns.
    int caption_top = -1, caption_bottom = -1, caption_left = -1;
    // The group box starts at 24, 24 in the window, so this scans its upper left 120 by 30 pixels.
    // Rows run from the top down: the first hit fixes the top, the last one the bottom, and the
    // left edge is the minimum over all rows.
    for (int y = 24; y < 24 + 30; ++y)
        for (int x = 24; x < 24 + 120; ++x)
            if (is_text_pixel(pixel(image, x, y))) {
                caption_top = caption_top < 0 ? y : caption_top;
                caption_bottom = y;
                caption_left = caption_left < 0 ? x : std::min(caption_left, x);
            }
    QVERIFY(caption_top >= 0);
    // The top edge, beside the caption: the first row off the background.
    int frame_top = -1;
    // Column 324 lies well to the right of the caption, so the first pixel off the background
    // there belongs to the frame. The loop stops as soon as it is found.
    for (int y = 24; y < 24 + 40 && frame_top < 0; ++y)
        if (pixel(image, 24 + 300, y) != background)
            frame_top = y;
    int frame_left = -1;
    // The scan starts at 20, four pixels outside the group box, so that a frame drawn too far left
    // would be noticed. Row 174 is far below the caption.
    for (int x = 20; x < 24 + 40 && frame_left < 0; ++x)
        if (pixel(image, x, 24 + 150) != background)
            frame_left = x;
    // The frame line has to pass through the height of the letters. With caption rows 26 to 38 a
    // line at 32 would pass and one at 25 would not. If no line was found, frame_top is still -1
    // and the check fails too.
    QVERIFY2(caption_top < frame_top && frame_top < caption_bottom,
             qPrintable(QStringLiteral("caption rows %1..%2, frame line at %3")
                            .arg(caption_top)
                            .arg(caption_bottom)
                            .arg(frame_top)));
    QCOMPARE(frame_left, 24);
    QVERIFY2(caption_left > frame_left && caption_left < frame_left + 16, qPrintable(QString::number(caption_left)));
}

// The caption fits on one line, so the wrapping the button allows changes nothing.
void RuntimeWindowTest::calculate_button_drawn_as_qt_draws_it()
{
    QWidget* button = widget("按钮2");
    // The reference button has the same parent, so it inherits the same font, palette and style.
    // As a local object it is destroyed before the window, and its destructor takes it off the
    // parent's list, so it is not deleted twice.
    QPushButton plain(QStringLiteral("计算"), button->parentWidget());
    // An auto-default button can be drawn with an extra frame, which would make the two images
    // differ for a reason that has nothing to do with the caption.
    plain.setAutoDefault(false);
    plain.setGeometry(button->geometry());
    plain.show();
    // grab renders the widget itself, so it does not matter that the second button lies on top of
    // the first.
    QCOMPARE(button->grab().toImage(), plain.grab().toImage());
}

void RuntimeWindowTest::outer_size_and_centre()
{
    QWidget* window = rt::test::window_widget(window_id);
    // The offscreen platform draws no frame: the client area is the outer size.
    QCOMPARE(window->frameGeometry().size(), QSize(1279, 660));
    // Equal minimum and maximum sizes are how Qt fixes a window's size; the user cannot drag it
    // larger or smaller.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Measured against the whole screen, not the area left free by panels.
    const QPoint centre((screen.width() - 1279) / 2, (screen.height() - 660) / 2);
    QCOMPARE(window->frameGeometry().y(), centre.y());
    QCOMPARE(window->frameGeometry().x(), centre.x());
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
}

void RuntimeWindowTest::centred_position_truncates_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("1920x1080 -> 320,210") << QSize(1920, 1080) << QPoint(320, 210);
    // The window is wider than the screen: 1024 - 1279 = -255, and half of that is cut towards
    // zero to -127. Rounding down, as a right shift does, would give -128. Vertically (768 - 660)
    // / 2 = 54.
    QTest::newRow("1024x768 -> -127,54") << QSize(1024, 768) << QPoint(-127, 54);
    // Both differences are negative here: -479 / 2 gives -239 and -60 / 2 gives -30. The position
    // is not pulled back to 0, so the window's top left corner lies off the screen.
    QTest::newRow("800x600 -> -239,-30") << QSize(800, 600) << QPoint(-239, -30);
    // One pixel to spare in both directions halves to 0.
    QTest::newRow("1280x661 -> 0,0") << QSize(1280, 661) << QPoint(0, 0);
}

void RuntimeWindowTest::centred_position_truncates()
{
    QFETCH(QSize, screen);
    QFETCH(QPoint, position);
    QCOMPARE(rt::centred_position(screen, QSize(1279, 660)), position);
}

void RuntimeWindowTest::group_box_children_count_from_its_corner()
{
    QWidget* group = widget("分组框1");
    QCOMPARE(group->geometry(), QRect(24, 24, 568, 280));
    QWidget* salary = widget("编辑框_月薪");
    QCOMPARE(salary->parentWidget(), group);
    // These numbers count from the group box's corner; in the window the box stands at 24 + 143 =
    // 167 and 24 + 99 = 123.
    QCOMPARE(salary->geometry(), QRect(143, 99, 72, 32));
    QCOMPARE(widget("按钮2")->parentWidget(), rt::test::window_widget(window_id));
    QCOMPARE(widget("按钮2")->geometry(), QRect(648, 376, 96, 56));
    QWidget* combo = widget("组合框_纳税期数");
    QCOMPARE(combo->parentWidget(), group);
    // Only the position is compared, because the height of the closed list follows from its font.
    QCOMPARE(combo->pos(), QPoint(336, 42));
}

void RuntimeWindowTest::spinner_outside_right_edge()
{
    QWidget* up = widget("编辑框_社保比例_up");
    QWidget* down = widget("编辑框_社保比例_down");
    QVERIFY(up && down);
    // The two arrows share a small holder widget, and that is what has a place in the group box.
    const QRect arrows = up->parentWidget()->geometry();
    // The percentage box starts at 488 and is 40 wide, so the holder begins at 528, right behind
    // its last column, and takes no width away from it.
    QCOMPARE(arrows, QRect(488 + 40, 161, 18, 32));
    // The holder is a child of the group box and not of the edit box, which would otherwise clip
    // it, as it lies outside the box's edge.
    QCOMPARE(up->parentWidget()->parentWidget(), widget("分组框1"));
    // Without a focus policy a click on an arrow leaves the focus where it was, and Tab does not
    // stop there.
    QCOMPARE(up->focusPolicy(), Qt::NoFocus);
    QCOMPARE(down->focusPolicy(), Qt::NoFocus);
    QVERIFY(up->isVisible() && down->isVisible());
}

void RuntimeWindowTest::stacking_order()
{
    // Children are listed bottom first: later in description order lies lower.
    QStringList window_order;
    // children also lists objects that are not widgets, so these are skipped. Prepending turns
    // Qt's bottom-first list round, and the result reads from the topmost widget down, like the
    // description.
    for (QObject* child : rt::test::window_widget(window_id)->children())
        if (child->isWidgetType())
            window_order.prepend(child->objectName());
    const QStringList expected = {"分组框1",  "按钮2",   "编辑框14", "标签18", "标签17",   "编辑框13", "标签16",
                                  "编辑框12", "标签15",  "编辑框11", "标签14", "编辑框10", "标签13",   "编辑框9",
                                  "标签12",   "编辑框8", "标签11",   "标签10", "编辑框7",  "标签9"};
    QCOMPARE(window_order, expected);
    QStringList group_order;
    // The spinner's holder is made by the runtime and has no line of its own in the description,
    // so it is left out by its name.
    for (QObject* child : widget("分组框1")->children())
        if (child->isWidgetType() && !child->objectName().endsWith("_spinner"))
            group_order.prepend(child->objectName());
    QCOMPARE(group_order.first(), QStringLiteral("标签8"));
    QCOMPARE(group_order.last(), QStringLiteral("标签1"));
    QVERIFY(group_order.indexOf("组合框_纳税期数") < group_order.indexOf("标签1"));
    const QStringList expected_group = {"标签8",
                                        "编辑框_社保比例",
                                        "编辑框_个税起征点",
                                        "标签7",
                                        "选择框1",
                                        "编辑框_附加扣除累计",
                                        "编辑框_附加扣除",
                                        "标签6",
                                        "标签5",
                                        "编辑框_五险一金累计",
                                        "标签4",
                                        "编辑框_五险一金",
                                        "标签3",
                                        "编辑框_月薪累计",
                                        "编辑框_月薪",
                                        "标签2",
                                        "组合框_纳税期数",
                                        "标签1"};
    QCOMPARE(group_order, expected_group);
}

// The 19 tab stops in the order Tab reaches them, beginning with the one focused at start. Both
// tab tests use positions in this list, so a change in the description's tab order has to be made
// here too.
static const QStringList tab_steps = {"编辑框7",         "编辑框8",
                                      "编辑框9",         "编辑框10",
                                      "编辑框11",        "编辑框12",
                                      "编辑框13",        "编辑框14",
                                      "按钮2",           "组合框_纳税期数",
                                      "编辑框_月薪",     "编辑框_月薪累计",
                                      "编辑框_五险一金", "编辑框_五险一金累计",
                                      "编辑框_附加扣除", "编辑框_附加扣除累计",
                                      "选择框1",         "编辑框_个税起征点",
                                      "编辑框_社保比例"};

void RuntimeWindowTest::initial_focus_and_tab_order_forward()
{
    QCOMPARE(QApplication::focusWidget(), widget("编辑框7"));
    // Nineteen steps make a full round: step 1 leads from entry 0 to entry 1, and step 19 gives 19
    // % 19 = 0, back at the start.
    for (int i = 1; i <= 19; ++i) {
        // The key goes to whichever widget has the focus at that moment, as it would from a
        // keyboard, so each step builds on the one before.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), tab_steps[i % 19]);
    }
    // The runtime's own list has to agree in length, so no extra stop is hidden behind the ones
    // visited.
    QCOMPARE(rt::test::tab_order(window_id).size(), std::size_t{19});
}

void RuntimeWindowTest::tab_order_backward()
{
    // The first step goes from entry 0 back to 18, and the run ends with i = -1, which wraps once
    // more. In C++ -1 % 19 is -1, so 19 is added first: (-1 + 19) % 19 = 18.
    for (int i = 18; i >= -1; --i) {
        // Shift+Tab arrives in Qt as Key_Backtab with Shift held, not as Key_Tab.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), tab_steps[(i + 19) % 19]);
    }
}

void RuntimeWindowTest::esc_closes_from_any_component_data()
{
    QTest::addColumn<QString>("focus");
    // The rows cover different widget classes, because each may handle Esc itself before the
    // window sees it: single-line and multi-line edits, the list, the button and the check box.
    for (const char* name : {"编辑框7", "编辑框14", "编辑框_月薪", "组合框_纳税期数", "按钮2", "选择框1"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

void RuntimeWindowTest::esc_closes_from_any_component()
{
    QFETCH(QString, focus);
    // Closing deletes the window. A QPointer turns null when that happens, where a plain pointer
    // would dangle.
    QPointer<QWidget> window = rt::test::window_widget(window_id);
    QWidget* target = window->findChild<QWidget*>(focus);
    target->setFocus(Qt::OtherFocusReason);
    // Makes sure the focus really moved; otherwise the row would repeat the test for the component
    // focused at start.
    QCOMPARE(QApplication::focusWidget(), target);
    if (qobject_cast<QLineEdit*>(target))
        QTest::keyClicks(target, "12");  // also in the middle of typing
    QTest::keyClick(target, Qt::Key_Escape);
    // The deletion may wait for the event loop, so this polls instead of checking once.
    QTRY_VERIFY(window.isNull());
}

void RuntimeWindowTest::enter_presses_nothing_space_clicks()
{
    QWidget* button = widget("按钮2");
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Return);
    // The Enter key of the number pad has a key code of its own, so it is tried separately.
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(calls("on_calculate_clicked"), 0);
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(calls("on_calculate_clicked"), 1);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(calls("on_calculate_clicked"), 2);
    // Two clicks and nothing else: moving the focus to the button set off no other handler.
    QCOMPARE(total_calls(), 2);
}

void RuntimeWindowTest::f1_and_alt_letters_do_nothing()
{
    QWidget* box = widget("编辑框_月薪");
    box->setFocus(Qt::OtherFocusReason);
    // A help window or a menu opened by one of the keys would raise this number.
    const int top_levels = int(QApplication::topLevelWidgets().size());
    QTest::keyClick(box, Qt::Key_F1);
    QTest::keyClick(box, Qt::Key_J, Qt::AltModifier);  // no caption carries a mnemonic
    QTest::keyClick(box, Qt::Key_Down);                // arrows move no focus
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(int(QApplication::topLevelWidgets().size()), top_levels);
    // The J pressed with Alt was not typed into the box as a letter either.
    QCOMPARE(qobject_cast<QLineEdit*>(box)->text(), QStringLiteral("9999"));
    QCOMPARE(total_calls(), 0);
}

void RuntimeWindowTest::arrow_keys_move_no_focus_data()
{
    QTest::addColumn<QString>("focus");
    // The period list is left out, since Up and Down on a closed QComboBox change its item and may
    // run its handler. The percentage box is in, although it has a spinner: the arrow keys must
    // not change its value, or the call count at the end would not be 0.
    for (const char* name : {"编辑框7", "编辑框14", "编辑框_社保比例", "按钮2", "选择框1"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

void RuntimeWindowTest::arrow_keys_move_no_focus()
{
    QFETCH(QString, focus);
    QWidget* target = widget(focus.toUtf8().constData());
    target->setFocus(Qt::OtherFocusReason);
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        // Checked after every key, so that a move by one arrow cannot be undone unnoticed by the
        // next.
        QCOMPARE(QApplication::focusWidget(), target);
    }
    QCOMPARE(total_calls(), 0);
}

// Real widgets, focus and drawing need a QApplication, which this macro creates before the first
// test runs.
QTEST_MAIN(RuntimeWindowTest)
#include "runtime_window_test.moc"
