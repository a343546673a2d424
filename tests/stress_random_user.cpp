// A random user on the real calculator window: a seeded stream of clicks,
// key presses, typed and pasted texts, spinner steps and held arrows, combo
// choices and check box toggles, all delivered as real Qt events through the
// window system interface. After every action the window is checked against
// what must always hold: nothing typed or pasted is lost or corrupted, every
// box that a handler wrote shows a text its handler can produce, the results
// change only on a calculate click, and all 38 components are still there,
// where they were.
//
// Short runs are part of the suite. A long run:
//   RANDOM_USER_SEED=7 RANDOM_USER_ACTIONS=200000 stress_random_user
// (scripts/random-user.sh does that under the sanitizers). A failure names the
// seed and the action, and lists the actions that led to it.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <iconv.h>
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "calculator/number_to_text.h"
#include "calculator/program.h"
#include "calculator/text_to_number.h"
#include "calculator/withholding.h"
#include "runtime/test_support.h"
#include "runtime/window_description.h"

namespace {

// The components in description order, as the window description lists them.
const std::vector<std::string>& component_names()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        QFile file(QString::fromUtf8(window_description_resource));
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const QByteArray text = file.readAll();
        const auto table = rt::parse_window_description(std::string_view(text.constData(), std::size_t(text.size())));
        if (table && table->count(calculator_window))
            for (const rt::ComponentDescription& c : table->at(calculator_window).components)
                out.push_back(c.name);
        return out;
    }();
    return names;
}

const char* const wage = "编辑框_月薪";
const char* const wage_total = "编辑框_月薪累计";
const char* const insurance = "编辑框_五险一金";
const char* const insurance_total = "编辑框_五险一金累计";
const char* const deduction = "编辑框_附加扣除";
const char* const deduction_total = "编辑框_附加扣除累计";
const char* const basic = "编辑框_个税起征点";
const char* const percent = "编辑框_社保比例";
const char* const period_list = "组合框_纳税期数";
const char* const check = "选择框1";
const char* const button = "按钮2";
const char* const rate_table = "编辑框14";
const char* const result_boxes[7] = {"编辑框7", "编辑框8", "编辑框9", "编辑框10", "编辑框11", "编辑框12", "编辑框13"};

const char* const integer_boxes[4] = {wage, insurance, deduction, basic};
const char* const line_boxes[15] = {percent,    basic,     deduction_total, deduction,  insurance_total, insurance,
                                    wage_total, wage,      "编辑框13",      "编辑框12", "编辑框11",      "编辑框10",
                                    "编辑框9",  "编辑框8", "编辑框7"};

// The rate table as the window description stores it (GBK on the way out
// of the runtime; compared here after decoding).
const char16_t* const rate_table_text =
    u"2019年起实施新个人所得税率，本表含税级距中应纳税所得额，是指综合所得金额 - 各项社会保险金(五险一金) - "
    u"起征点5000元的余额。\r\n\r\n级数\t全年累计预扣预缴应纳税所得额\t税率(%)\t速算扣除数\r\n"
    u"1\t不超过36,000元的部分\t        3\t0\r\n2\t超过36,000元至144,000元的部分\t10\t2520\r\n"
    u"3\t超过144,000元至300,000元的部分\t20\t16920\r\n4\t超过300,000元至420,000元的部分\t25\t31920\r\n"
    u"5\t超过420,000元至660,000元的部分\t30\t52920\r\n6\t超过660,000元至960,000元的部分\t35\t85920\r\n"
    u"7\t超过960,000元的部分\t        45\t181920\r\n";

// GBK as the boxes speak it (0x80 is the euro sign, as in code page 936),
// with GB18030's four-byte forms for what GBK lacks. Decoded one character at
// a time so that a byte sequence neither can read shows up as such.
QString from_gb18030(std::string_view bytes)
{
    static const iconv_t gbk = iconv_open("UTF-8", "GBK");
    static const iconv_t gb18030 = iconv_open("UTF-8", "GB18030");
    const auto decode = [](iconv_t cd, std::string_view unit, QString& out) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char buffer[16];
        char* in = const_cast<char*>(unit.data());
        std::size_t in_left = unit.size();
        char* o = buffer;
        std::size_t out_left = sizeof buffer;
        const bool ok = iconv(cd, &in, &in_left, &o, &out_left) != static_cast<std::size_t>(-1) && in_left == 0;
        if (ok)
            out += QString::fromUtf8(buffer, qsizetype(sizeof buffer - out_left));
        return ok;
    };
    QString out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t len = 1;
        if (lead > 0x80 && i + 1 < bytes.size())
            len = (static_cast<unsigned char>(bytes[i + 1]) >= 0x30 && static_cast<unsigned char>(bytes[i + 1]) <= 0x39)
                      ? 4
                      : 2;
        const std::string_view unit = bytes.substr(i, len);
        if (lead < 0x80)
            out += QChar(char16_t(lead));
        else if (!decode(gbk, unit, out) && !decode(gb18030, unit, out))
            return QStringLiteral("<not GBK at byte %1: %2>")
                .arg(i)
                .arg(QString::fromLatin1(QByteArray(bytes.data(), qsizetype(bytes.size())).toHex()));
        i += len;
    }
    return out;
}

std::string bytes_of(const rt::Text& t) { return std::string(t.view()); }

std::string content(const char* box)
{
    return bytes_of(rt::read_property(calculator_window, box, rt::Property::content));
}

std::string current_item()
{
    return bytes_of(rt::read_property(calculator_window, period_list, rt::Property::current_item_text));
}

// The texts that a column of the bracket table shows (rates, quick deductions).
std::set<std::string> bracket_texts(float Bracket::*column)
{
    std::set<std::string> texts;
    for (const Bracket& row : bracket_table)
        texts.insert(std::string(float_to_text(row.*column).view()));
    return texts;
}

// Character classes of plain ASCII, whatever the C locale says.
bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }
bool is_ascii_alnum(char32_t c) { return is_ascii_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The general form of the number formats: what float_to_text (precision 6)
// or double_to_text (precision 13) can write. The text is taken apart into
// its digits and exponent and laid out again; only a text in the one layout
// that the form gives for its own value survives.
bool general_form(const std::string& t, int precision)
{
    static const char* const specials[] = {"1.#INF", "-1.#INF", "1.#QNAN", "-1.#QNAN", "-1.#IND"};
    for (const char* s : specials)
        if (t == s)
            return true;
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && t[i] == '-') {
        negative = true;
        ++i;
    }
    std::string digits;
    int point = -1;  // digits before the point
    for (; i < t.size() && (is_ascii_digit(char32_t(t[i])) || t[i] == '.'); ++i) {
        if (t[i] == '.') {
            if (point >= 0)
                return false;
            point = int(digits.size());
        } else {
            digits += t[i];
        }
    }
    if (point < 0)
        point = int(digits.size());
    int exponent = 0;
    bool exponent_form = false;
    if (i < t.size()) {
        if (t.size() - i != 5 || t[i] != 'e' || (t[i + 1] != '+' && t[i + 1] != '-'))
            return false;
        for (std::size_t k = i + 2; k < t.size(); ++k)
            if (!is_ascii_digit(char32_t(t[k])))
                return false;
        exponent = std::stoi(t.substr(i + 2));
        if (t[i + 1] == '-')
            exponent = -exponent;
        exponent_form = true;
    }
    if (digits.empty())
        return false;
    // Significant digits and the decimal exponent of the first of them.
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return t == "0";
    std::string significant = digits.substr(first);
    const int x = point - int(first) - 1 + exponent;
    while (!significant.empty() && significant.back() == '0')
        significant.pop_back();
    if (int(significant.size()) > precision)
        return false;
    std::string expected = negative ? "-" : "";
    if (x < -4 || x >= precision) {
        if (!exponent_form)
            return false;
        expected += significant.substr(0, 1);
        if (significant.size() > 1)
            expected += "." + significant.substr(1);
        const std::string magnitude = std::to_string(x < 0 ? -x : x);
        expected += std::string(x < 0 ? "e-" : "e+") +
                    std::string(3 - std::min<std::size_t>(3, magnitude.size()), '0') + magnitude;
    } else {
        if (exponent_form)
            return false;
        if (x < 0) {
            expected += "0." + std::string(std::size_t(-x - 1), '0') + significant;
        } else {
            std::string whole = significant.substr(0, std::min<std::size_t>(significant.size(), std::size_t(x + 1)));
            whole += std::string(std::size_t(x + 1) - whole.size(), '0');
            expected += whole;
            if (significant.size() > std::size_t(x + 1))
                expected += "." + significant.substr(std::size_t(x + 1));
        }
    }
    return expected == t;
}

// The focus-loss rewrite of an integer box, written independently: leading
// white space, one sign, digits; clamped to 32 bits; 0 becomes empty.
std::string integer_rewrite(const std::string& t)
{
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || (t[i] >= '\t' && t[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    long long value = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
        value = std::min(value * 10 + (t[i] - '0'), 100000000000LL);
    if (negative)
        value = -value;
    value = std::clamp<long long>(value, INT32_MIN, INT32_MAX);
    return value == 0 ? std::string() : std::to_string(value);
}

std::string thirteen_digit_total(const std::string& monthly, int n)
{
    return std::string(double_to_text(double(to_float(monthly)) * double(n)).view());
}

std::string six_digit_total(const std::string& monthly, int n)
{
    return std::string(float_to_text(to_float(double(to_float(monthly)) * double(n))).view());
}

// What a user can type or paste: figures in all their forms, words, full-width
// forms, characters that GBK lacks (some beyond the 16-bit range).
const char16_t* const typed_pool[] = {
    u"0",  u"1",      u"2",      u"3",          u"4",          u"5",  u"6",  u"7",  u"8", u"9",  u"0",  u"5",  u"9",
    u"-",  u".",      u"+",      u"e",          u"E",          u"d",  u" ",  u"a",  u"x", u"Z",  u",",  u"元", u"月",
    u"计", u"１",     u"２",     u"－",         u"．",         u"　", u"￥", u"～", u"★", u"한", u"€",  u"ß",  u"Ω",
    u"ア", u"\u00a0", u"\u200b", u"\U0001F600", u"\U00020000", u"!",  u"%",  u"#",  u"'", u"\"", u"\\",
};
const char16_t* const pasted_pool[] = {
    u"12000",
    u"-0",
    u"007",
    u"2147483647",
    u"2147483648",
    u"99999999999",
    u"-99999999999",
    u"99999999999999999999999999",
    u"1e39",
    u"1e-50",
    u"3.5e38",
    u"22.2.2",
    u"１２０００",
    u"－８",
    u"　４",
    u"1.#INF",
    u"-1.#IND",
    u"nan",
    u"inf",
    u"0x1A",
    u"1,000",
    u"5000元",
    u"  -12.5kg",
    u"\t7\n",
    u"8\r\n9",
    u"한국어",
    u"😀😀",
    u"\U00020000\U0002A6D6",
    u"\u0301",
    u"\ufeff12",
    u"\ufffd",
    u"\u00e9t\u00e9",
    u"abc",
    u"",
    u" ",
    u"16777217",
    u"0.0001",
    u"123457",
};

}  // namespace

class RandomUser {
public:
    explicit RandomUser(std::uint64_t seed) : rng_(seed), seed_(seed) {}

    // Runs the actions; returns what went wrong, empty when nothing did.
    QString run(int actions)
    {
        record_layout();
        for (index_ = 0; index_ < actions; ++index_) {
            progress_.fetch_add(1);
            const Before before = snapshot();
            act(before);
            rt::test::run_queued_events();
            const QString fault = verify(before);
            if (actions >= 20000 && (index_ + 1) % 10000 == 0)
                qInfo("%d of %d actions, %d calculations", index_ + 1, actions, calculations_);
            if (!fault.isEmpty())
                return QStringLiteral("seed %1, action %2 of %3: %4\nlast actions:\n%5")
                    .arg(seed_)
                    .arg(index_ + 1)
                    .arg(actions)
                    .arg(fault, history());
        }
        return {};
    }

    static std::atomic<std::uint64_t>& progress() { return progress_; }
    int calculations() const { return calculations_; }

private:
    struct Box {
        std::string bytes;  // as the handlers read it (GBK)
        QString shown;      // as the widget holds it
        int cursor = 0, selection_start = -1, selection_length = 0;
    };
    struct Before {
        std::map<std::string, Box> boxes;
        std::string period;
        bool checked = false;
        QWidget* focus = nullptr;
        bool popup = false;
        Calculation state;
    };

    // What an action may have done, for the checks.
    struct Effects {
        bool may_calculate = false;   // a click on 按钮2 or Space on it
        bool sure_calculate = false;  // a plain click on 按钮2 with no list open
        QString typed;                // characters typed into the focused box
        bool pasted = false;
        QString paste_text;
        bool other_edit = false;   // a key that may edit the focused box
        int tab = 0;               // +1 for Tab, -1 for Shift+Tab
        bool list_choice = false;  // an item of the dropped-down list confirmed
        bool may_choose = false;   // a key on the closed list, which may choose
        bool held_spinner = false;
        std::vector<std::string> first_results;  // after the first of two clicks
    };

    std::mt19937_64 rng_;
    std::uint64_t seed_;
    int index_ = 0;
    int calculations_ = 0;
    Effects fx_;
    std::deque<QString> log_;
    std::map<std::string, QRect> layout_;
    int popup_actions_ = 0;
    inline static std::atomic<std::uint64_t> progress_{0};

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    const char* random_component()
    {
        const std::vector<std::string>& names = component_names();
        return names[std::size_t(pick(int(names.size())))].c_str();
    }

    static QWidget* widget(const char* name) { return rt::test::component(calculator_window, name); }
    static QWidget* main_window() { return rt::test::window_widget(calculator_window); }

    void note(const QString& what)
    {
        log_.push_back(QStringLiteral("#%1 %2").arg(index_ + 1).arg(what));
        if (log_.size() > 30)
            log_.pop_front();
    }
    QString history() const
    {
        QStringList lines(log_.begin(), log_.end());
        return lines.join(QLatin1Char('\n'));
    }

    static QString name_of(QWidget* w)
    {
        return w ? (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
                 : QStringLiteral("nothing");
    }

    void record_layout()
    {
        for (const std::string& name : component_names())
            layout_[name] = widget(name.c_str())->geometry();
        for (const char* arrow : {"编辑框_社保比例_up", "编辑框_社保比例_down"})
            layout_[arrow] = widget(arrow)->geometry();
    }

    Before snapshot() const
    {
        Before b;
        for (const char* name : line_boxes) {
            auto* edit = qobject_cast<QLineEdit*>(widget(name));
            Box box;
            box.bytes = content(name);
            box.shown = edit->text();
            box.cursor = edit->cursorPosition();
            box.selection_start = edit->selectionStart();
            box.selection_length = edit->selectedText().size();
            b.boxes[name] = box;
        }
        b.period = current_item();
        b.checked = rt::read_checked(calculator_window, check);
        b.focus = QApplication::focusWidget();
        b.popup = QApplication::activePopupWidget() != nullptr;
        b.state = calculation_state();
        return b;
    }

    // --- Delivering input ----------------------------------------------------

    static QWindow* key_window()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup->windowHandle();
        if (QWindow* w = QGuiApplication::focusWindow())
            return w;
        return main_window()->windowHandle();
    }

    static void key(Qt::Key code, Qt::KeyboardModifiers mods = {}, const QString& text = {})
    {
        QTest::sendKeyEvent(QTest::Click, key_window(), code, text, mods);
    }

    static void click_at(QWidget* w, QPoint local, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* top = w->window();
        QTest::mouseClick(top->windowHandle(), button, {}, w->mapTo(top, local));
    }

    QPoint random_point(QWidget* w)
    {
        const QRect r = w->rect().adjusted(1, 1, -1, -1);
        return {r.left() + pick(std::max(1, r.width())), r.top() + pick(std::max(1, r.height()))};
    }

    QString random_text(const char16_t* const* pool, int pool_size, int max_tokens)
    {
        QString s;
        const int tokens = 1 + pick(max_tokens);
        for (int i = 0; i < tokens; ++i)
            s += QString::fromUtf16(pool[pick(pool_size)]);
        return s;
    }

    void act(const Before& before)
    {
        fx_ = Effects{};
        if (before.popup) {
            popup_action();
            return;
        }
        popup_actions_ = 0;
        const int roll = pick(100);
        if (roll < 22)
            click_component();
        else if (roll < 44)
            type_characters();
        else if (roll < 62)
            press_key(before);
        else if (roll < 70)
            paste();
        else if (roll < 78)
            spinner_click();
        else if (roll < 80)
            spinner_hold();
        else if (roll < 84)
            held_key();
        else if (roll < 90)
            calculate_click();
        else if (roll < 95)
            open_list();
        else
            toggle_check();
    }

    void click_component()
    {
        const char* name = random_component();
        QWidget* w = widget(name);
        const QPoint at = random_point(w);
        const bool right = chance(0.15);
        note(QStringLiteral("%1 click on %2 at %3,%4")
                 .arg(right ? "right" : "left", QString::fromUtf8(name))
                 .arg(at.x())
                 .arg(at.y()));
        if (QString::fromUtf8(name) == QString::fromUtf8(button) && !right)
            fx_.may_calculate = true;
        click_at(w, at, right ? Qt::RightButton : Qt::LeftButton);
    }

    void calculate_click()
    {
        QWidget* w = widget(button);
        fx_.may_calculate = fx_.sure_calculate = true;
        click_at(w, w->rect().center());
        if (!chance(0.3)) {
            note(QStringLiteral("click on 按钮2"));
            return;
        }
        // Unchanged inputs calculate the same seven texts again.
        note(QStringLiteral("two clicks on 按钮2"));
        for (const char* r : result_boxes)
            fx_.first_results.push_back(content(r));
        click_at(w, w->rect().center());
    }

    void toggle_check()
    {
        QWidget* w = widget(check);
        note(QStringLiteral("click on 选择框1"));
        click_at(w, QPoint(8, w->height() / 2));
    }

    void open_list()
    {
        QWidget* w = widget(period_list);
        if (chance(0.5)) {
            note(QStringLiteral("click on 组合框_纳税期数"));
            click_at(w, w->rect().center());
        } else {
            // Keys reach the list only when it has the focus.
            note(QStringLiteral("F4 with the focus on %1").arg(name_of(QApplication::focusWidget())));
            key(Qt::Key_F4);
        }
    }

    void type_characters()
    {
        const QString text = random_text(typed_pool, int(std::size(typed_pool)), 4);
        note(QStringLiteral("type \"%1\" into %2").arg(text, name_of(QApplication::focusWidget())));
        fx_.typed = text;
        // A blank typed on the focused button presses it.
        if (QApplication::focusWidget() == widget(button) && text.contains(QLatin1Char(' ')))
            fx_.may_calculate = true;
        // One key event per character, as a keyboard gives them; a character
        // beyond 16 bits comes as its surrogate pair in one event.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString one = text.mid(i, len);
            const char32_t code = one.toUcs4().value(0);
            Qt::Key k = Qt::Key_unknown;
            if (is_ascii_alnum(code))
                k = Qt::Key(QChar(char16_t(code)).toUpper().unicode());
            else if (code == ' ')
                k = Qt::Key_Space;
            QTest::sendKeyEvent(QTest::Click, key_window(), k, one, {});
            i += len - 1;
        }
    }

    void press_key(const Before& before)
    {
        struct Press {
            Qt::Key code;
            Qt::KeyboardModifiers mods;
            const char* label;
            bool edits;
        };
        static const Press presses[] = {
            {Qt::Key_Backspace, {}, "Backspace", true},
            {Qt::Key_Delete, {}, "Delete", true},
            {Qt::Key_Left, {}, "Left", false},
            {Qt::Key_Right, {}, "Right", false},
            {Qt::Key_Home, {}, "Home", false},
            {Qt::Key_End, {}, "End", false},
            {Qt::Key_Up, {}, "Up", false},
            {Qt::Key_Down, {}, "Down", false},
            {Qt::Key_PageUp, {}, "PageUp", false},
            {Qt::Key_Tab, {}, "Tab", false},
            {Qt::Key_Tab, {}, "Tab", false},
            {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab", false},
            {Qt::Key_Space, {}, "Space", true},
            {Qt::Key_Return, {}, "Return", false},
            {Qt::Key_Enter, Qt::KeypadModifier, "Enter", false},
            {Qt::Key_F1, {}, "F1", false},
            {Qt::Key_A, Qt::ControlModifier, "Ctrl+A", false},
            {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z", true},
            {Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y", true},
            {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z", true},
            {Qt::Key_X, Qt::ControlModifier, "Ctrl+X", true},
            {Qt::Key_C, Qt::ControlModifier, "Ctrl+C", false},
            {Qt::Key_V, Qt::ControlModifier, "Ctrl+V", true},
            {Qt::Key_Delete, Qt::ShiftModifier, "Shift+Delete", true},
            {Qt::Key_Left, Qt::ShiftModifier, "Shift+Left", false},
            {Qt::Key_End, Qt::ShiftModifier, "Shift+End", false},
            {Qt::Key_Backspace, Qt::ControlModifier, "Ctrl+Backspace", true},
            {Qt::Key_K, Qt::ControlModifier, "Ctrl+K", true},
            {Qt::Key_J, Qt::AltModifier, "Alt+J", false},
            {Qt::Key_Down, Qt::AltModifier, "Alt+Down", false},
            {Qt::Key_Insert, Qt::ShiftModifier, "Shift+Insert", true},
            {Qt::Key_F4, Qt::AltModifier | Qt::ShiftModifier, "Alt+Shift+F4", false},
        };
        const Press& p = presses[pick(int(std::size(presses)))];
        note(QStringLiteral("%1 on %2").arg(QString::fromLatin1(p.label), name_of(before.focus)));
        fx_.other_edit = p.edits;
        if (p.code == Qt::Key_Tab)
            fx_.tab = 1;
        if (p.code == Qt::Key_Backtab)
            fx_.tab = -1;
        if (p.code == Qt::Key_Space && before.focus == widget(button))
            fx_.may_calculate = true;
        if (before.focus == widget(period_list))
            fx_.may_choose = true;
        key(p.code, p.mods, p.code == Qt::Key_Space ? QStringLiteral(" ") : QString());
    }

    void held_key()
    {
        static const Qt::Key keys[] = {Qt::Key_Up,    Qt::Key_Down,      Qt::Key_Left,
                                       Qt::Key_Right, Qt::Key_Backspace, Qt::Key_Delete};
        const Qt::Key k = keys[pick(int(std::size(keys)))];
        const int repeats = 2 + pick(12);
        note(QStringLiteral("held key %1 x%2 on %3")
                 .arg(int(k), 0, 16)
                 .arg(repeats)
                 .arg(name_of(QApplication::focusWidget())));
        fx_.other_edit = true;
        QWindow* w = key_window();
        QTest::simulateEvent(w, true, k, {}, {}, false);
        for (int i = 0; i < repeats; ++i)
            QTest::simulateEvent(w, true, k, {}, {}, true);
        QTest::simulateEvent(w, false, k, {}, {}, false);
    }

    void paste()
    {
        QClipboard* clipboard = QApplication::clipboard();
        auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (focused && focused->hasSelectedText() && chance(0.25)) {
            // What is selected, put back over itself: the text stays, the
            // box's event still follows.
            clipboard->setText(focused->selectedText());
            note(QStringLiteral("paste the selected \"%1\" back into %2")
                     .arg(focused->selectedText(), name_of(focused)));
        } else if (chance(0.3)) {
            // Bytes as they come, valid as UTF-8 or not.
            QByteArray bytes;
            const int n = pick(12);
            for (int i = 0; i < n; ++i)
                bytes += char(pick(256));
            auto* data = new QMimeData;
            data->setData(QStringLiteral("text/plain"), bytes);
            clipboard->setMimeData(data);
            note(QStringLiteral("paste bytes %1 into %2")
                     .arg(QString::fromLatin1(bytes.toHex()), name_of(QApplication::focusWidget())));
        } else {
            const QString text = random_text(pasted_pool, int(std::size(pasted_pool)), 3);
            clipboard->setText(text);
            note(QStringLiteral("paste \"%1\" into %2").arg(text, name_of(QApplication::focusWidget())));
        }
        fx_.pasted = true;
        fx_.paste_text = clipboard->text();
        if (chance(0.5))
            key(Qt::Key_V, Qt::ControlModifier);
        else
            key(Qt::Key_Insert, Qt::ShiftModifier);
    }

    QToolButton* arrow(bool up) const
    {
        return qobject_cast<QToolButton*>(widget(up ? "编辑框_社保比例_up" : "编辑框_社保比例_down"));
    }

    void spinner_click()
    {
        const bool up = chance(0.5);
        QToolButton* a = arrow(up);
        note(QStringLiteral("spinner %1").arg(up ? "up" : "down"));
        click_at(a, random_point(a));
    }

    void spinner_hold()
    {
        const bool up = chance(0.5);
        QToolButton* a = arrow(up);
        const int ms = 350 + pick(700);
        note(QStringLiteral("spinner %1 held %2 ms").arg(up ? "up" : "down").arg(ms));
        fx_.held_spinner = true;
        QWidget* top = a->window();
        const QPoint at = a->mapTo(top, a->rect().center());
        QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
        QTest::qWait(ms);
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
    }

    void popup_action()
    {
        QWidget* popup = QApplication::activePopupWidget();
        if (++popup_actions_ > 8) {
            note(QStringLiteral("Escape in %1").arg(name_of(popup)));
            key(Qt::Key_Escape);
            return;
        }
        if (auto* menu = qobject_cast<QMenu*>(popup)) {
            QList<QAction*> actions;
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && a->isVisible())
                    actions << a;
            if (!actions.isEmpty() && chance(0.8)) {
                QAction* a = actions[pick(int(actions.size()))];
                note(QStringLiteral("menu item \"%1\"").arg(a->text()));
                fx_.other_edit = true;
                fx_.pasted = a->text().contains(QStringLiteral("Paste"));
                fx_.paste_text = QApplication::clipboard()->text();
                click_at(menu, menu->actionGeometry(a).center());
            } else {
                note(QStringLiteral("Escape in the menu"));
                key(Qt::Key_Escape);
            }
            return;
        }
        auto* combo = qobject_cast<QComboBox*>(widget(period_list));
        QAbstractItemView* view = combo->view();
        const int roll = pick(10);
        if (roll < 4 && view->isVisible()) {
            const QModelIndex item = view->model()->index(pick(combo->count()), 0);
            view->scrollTo(item);
            const QPoint at = view->visualRect(item).center();
            note(QStringLiteral("click on list item %1").arg(item.row() + 1));
            fx_.list_choice = true;
            QTest::mouseMove(view->viewport(), at);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at, QApplication::doubleClickInterval() + 10);
        } else if (roll < 8) {
            static const std::pair<Qt::Key, const char*> keys[] = {
                {Qt::Key_Down, "Down"},         {Qt::Key_Up, "Up"},     {Qt::Key_Return, "Return"},
                {Qt::Key_Enter, "Enter"},       {Qt::Key_Home, "Home"}, {Qt::Key_End, "End"},
                {Qt::Key_PageDown, "PageDown"}, {Qt::Key_F4, "F4"},     {Qt::Key_Escape, "Escape"},
                {Qt::Key_Tab, "Tab"},
            };
            const auto& k = keys[pick(int(std::size(keys)))];
            note(QStringLiteral("%1 in the list").arg(QString::fromLatin1(k.second)));
            fx_.list_choice = k.first == Qt::Key_Return || k.first == Qt::Key_Enter;
            fx_.may_choose = k.first == Qt::Key_Tab;
            key(k.first);
        } else {
            // A click elsewhere closes the list without a choice.
            QWidget* w = widget(random_component());
            const QPoint at = random_point(w);
            // The dropped-down list lies over part of the boxes below the
            // period box: a click there is a click on an item.
            const QPoint global = w->mapToGlobal(at);
            const bool on_list = popup->geometry().contains(global);
            const bool on_item = on_list && view->isVisible() &&
                                 view->viewport()->rect().contains(view->viewport()->mapFromGlobal(global)) &&
                                 view->indexAt(view->viewport()->mapFromGlobal(global)).isValid();
            note(QStringLiteral("click %1 on %2")
                     .arg(on_item   ? "through the list"
                          : on_list ? "on the list's frame"
                                    : "outside the list",
                          w->objectName()));
            fx_.list_choice = on_item;
            // Closing the list by a click on its own box or its frame:
            // whether that takes the highlighted item is the toolkit's convention.
            fx_.may_choose = w == widget(period_list) || on_list;
            click_at(w, at);
        }
    }

    // --- Checking ------------------------------------------------------------

    // The window after an action beside the snapshot taken before it, and
    // what the invariants below read from the two.
    struct Step {
        const Before& b;
        Before a;
        QWidget* focus_after = nullptr;
        int n = 0;  // the period count shown after the action
        bool period_changed = false;
        bool check_changed = false;
        bool results_changed = false;
        bool state_changed = false;
        bool calculated = false;
        bool percent_changed = false;

        bool changed(const char* box) const { return text_of(b, box) != text_of(a, box); }
    };

    static const std::string& text_of(const Before& s, const char* box) { return s.boxes.at(box).bytes; }

    // Checks every invariant in turn; the first that fails names the fault.
    QString verify(const Before& b)
    {
        if (QString fault = window_intact(); !fault.isEmpty())
            return fault;
        const Step s = observe(b);
        if (s.calculated)
            ++calculations_;
        using Invariant = QString (RandomUser::*)(const Step&) const;
        static constexpr Invariant invariants[] = {
            &RandomUser::boxes_read_as_shown,
            &RandomUser::rate_table_kept,
            &RandomUser::period_in_list,
            &RandomUser::results_move_only_on_calculate,
            &RandomUser::results_are_table_figures,
            &RandomUser::unreached_boxes_keep_text,
            &RandomUser::share_follows_percentage,
            &RandomUser::totals_show_last_writer,
            &RandomUser::tab_walks_the_stops,
        };
        for (const Invariant invariant : invariants)
            if (QString fault = (this->*invariant)(s); !fault.isEmpty())
                return fault;
        return {};
    }

    // The window is there, with no dialog over it, and every component where it was.
    QString window_intact() const
    {
        QWidget* window = main_window();
        if (!window || !window->isVisible())
            return QStringLiteral("the window is gone");
        if (QWidget* modal = QApplication::activeModalWidget())
            return QStringLiteral("a modal dialog is open: %1").arg(modal->windowTitle());
        for (const auto& [name, rect] : layout_) {
            QWidget* w = widget(name.c_str());
            if (!w)
                return QStringLiteral("component %1 is gone").arg(QString::fromUtf8(name));
            if (!w->isVisible() || !w->isEnabled() || w->geometry() != rect)
                return QStringLiteral("component %1 hidden, disabled, moved or resized").arg(QString::fromUtf8(name));
        }
        return {};
    }

    Step observe(const Before& b) const
    {
        Step s{b, snapshot(), QApplication::focusWidget()};
        const Before& a = s.a;
        s.n = to_integer(a.period);
        // A click on an item too soon after the list opened is no choice; the
        // list then stays open.
        s.period_changed = b.period != a.period || (fx_.list_choice && !a.popup);
        s.check_changed = b.checked != a.checked;
        for (const char* r : result_boxes) {
            const bool user_box = QString::fromUtf8(r) == QStringLiteral("编辑框9") &&
                                  (b.focus == widget(r) || s.focus_after == widget(r));
            if (s.changed(r) && !user_box)
                s.results_changed = true;
        }
        s.state_changed = std::memcmp(&b.state, &a.state, sizeof(Calculation)) != 0;
        s.calculated = fx_.may_calculate && (s.results_changed || s.state_changed || fx_.sure_calculate);
        // An edit raises its box's event even when it puts the same text
        // back, so a handler may run with its input box unchanged.
        s.percent_changed =
            s.changed(percent) || surely_edited(s.b, percent) || (maybe_edited(s.b, percent) && s.changed(insurance));
        return s;
    }

    // Every box shows what the handlers read, and nothing is lost in GBK.
    QString boxes_read_as_shown(const Step& s) const
    {
        for (const char* name : line_boxes) {
            const Box& box = s.a.boxes.at(name);
            const QString decoded = from_gb18030(box.bytes);
            if (decoded != box.shown)
                return QStringLiteral("%1 shows \"%2\" but reads as \"%3\"")
                    .arg(QString::fromUtf8(name), box.shown, decoded);
        }
        return {};
    }

    QString rate_table_kept(const Step&) const
    {
        const QString table = from_gb18030(content(rate_table));
        if (table != QString::fromUtf16(rate_table_text))
            return QStringLiteral("the rate table changed: \"%1\"").arg(table);
        return {};
    }

    QString period_in_list(const Step& s) const
    {
        const std::string& period = s.a.period;
        if (QString::fromUtf8(period.c_str()).toInt() < 1 || QString::fromUtf8(period.c_str()).toInt() > 12)
            return QStringLiteral("the period list shows \"%1\"").arg(QString::fromUtf8(period.c_str()));
        return {};
    }

    // The results move only when 计算 is clicked.
    QString results_move_only_on_calculate(const Step& s) const
    {
        if (s.results_changed && !fx_.may_calculate)
            return QStringLiteral("the results changed without a calculate click");
        if (s.state_changed && !fx_.may_calculate)
            return QStringLiteral("the calculation state changed without a calculate click");
        return {};
    }

    // A calculation shows numbers in the six-digit form, a rate and a quick
    // deduction of the bracket table, the same texts on a second click, and
    // nothing withheld at period 1.
    QString results_are_table_figures(const Step& s) const
    {
        if (!s.calculated)
            return {};
        const Before& a = s.a;
        for (const char* r : result_boxes)
            if (!general_form(text_of(a, r), 6))
                return QStringLiteral("result %1 shows \"%2\"")
                    .arg(QString::fromUtf8(r), QString::fromUtf8(text_of(a, r).c_str()));
        static const std::set<std::string> rates = bracket_texts(&Bracket::rate);
        static const std::set<std::string> quick = bracket_texts(&Bracket::quick_deduction);
        if (!rates.count(text_of(a, "编辑框8")) || !quick.count(text_of(a, "编辑框9")))
            return QStringLiteral("rate \"%1\" or quick deduction \"%2\" is not in the table")
                .arg(QString::fromUtf8(text_of(a, "编辑框8").c_str()),
                     QString::fromUtf8(text_of(a, "编辑框9").c_str()));
        for (std::size_t i = 0; i < fx_.first_results.size(); ++i)
            if (fx_.first_results[i] != text_of(a, result_boxes[i]))
                return QStringLiteral("a second click changed %1 from \"%2\" to \"%3\"")
                    .arg(QString::fromUtf8(result_boxes[i]), QString::fromUtf8(fx_.first_results[i].c_str()),
                         QString::fromUtf8(text_of(a, result_boxes[i]).c_str()));
        if (a.period == "1" && text_of(a, "编辑框11") != "0")
            return QStringLiteral("period 1 withheld \"%1\"").arg(QString::fromUtf8(text_of(a, "编辑框11").c_str()));
        return {};
    }

    // A box the user could not reach keeps its text; an integer box that
    // lost the focus shows its rewrite; a typed or pasted text goes in whole.
    QString unreached_boxes_keep_text(const Step& s) const
    {
        const Before& b = s.b;
        const Before& a = s.a;
        for (const char* name : {wage, insurance, deduction, basic, percent, "编辑框9"}) {
            QWidget* w = widget(name);
            const bool was_focused = b.focus == w;
            const bool is_focused = s.focus_after == w;
            const bool integer = std::find(std::begin(integer_boxes), std::end(integer_boxes),
                                           std::string_view(name)) != std::end(integer_boxes);
            static const std::set<std::string> quick_deductions = bracket_texts(&Bracket::quick_deduction);
            const bool written_by_handler =
                (name == insurance && s.percent_changed) ||
                (QString::fromUtf8(name) == QStringLiteral("编辑框9") &&
                 (s.calculated || (fx_.may_calculate && quick_deductions.count(text_of(a, name)))));
            if (written_by_handler)
                continue;
            if (!was_focused && !is_focused && s.changed(name))
                return QStringLiteral("%1 changed without the focus: \"%2\" -> \"%3\"")
                    .arg(QString::fromUtf8(name), b.boxes.at(name).shown, a.boxes.at(name).shown);
            if (was_focused && !is_focused && integer && text_of(a, name) != integer_rewrite(text_of(b, name)))
                return QStringLiteral("%1 left the focus with \"%2\", shows \"%3\"")
                    .arg(QString::fromUtf8(name), b.boxes.at(name).shown, a.boxes.at(name).shown);
            if (was_focused && !is_focused && !integer && s.changed(name))
                return QStringLiteral("%1 changed on leaving the focus").arg(QString::fromUtf8(name));
            if (was_focused && is_focused && (!fx_.typed.isEmpty() || fx_.pasted)) {
                const QString expected = edited(b.boxes.at(name), name);
                if (!expected.isNull() && expected != a.boxes.at(name).shown)
                    return QStringLiteral("%1 holds \"%2\" after \"%3\" went into \"%4\"; expected \"%5\"")
                        .arg(QString::fromUtf8(name), a.boxes.at(name).shown, fx_.pasted ? fx_.paste_text : fx_.typed,
                             b.boxes.at(name).shown, expected);
            }
        }
        return {};
    }

    // The share follows the percentage: wage x percentage / 100 in six digits.
    QString share_follows_percentage(const Step& s) const
    {
        if (!s.percent_changed)
            return {};
        const Before& b = s.b;
        const Before& a = s.a;
        // A step reads the wage box before that box's own focus-loss
        // rewrite; a held arrow's later steps read it after.
        const bool wage_cut = fx_.held_spinner && b.focus == widget(wage) && s.changed(wage);
        const float share =
            to_float(double(to_float(text_of(b, wage))) * double(to_float(text_of(a, percent))) / 100.0);
        std::string expected(float_to_text(share).view());
        if (wage_cut) {
            const float later =
                to_float(double(to_float(text_of(a, wage))) * double(to_float(text_of(a, percent))) / 100.0);
            const std::string later_text(float_to_text(later).view());
            if (text_of(a, insurance) == later_text || text_of(a, insurance) == integer_rewrite(later_text))
                expected = text_of(a, insurance);
        }
        // The step that takes the focus from the share box cuts the share
        // it has just written; a held arrow's later steps write it again.
        const bool cut = b.focus == widget(insurance) && s.focus_after != widget(insurance);
        if (cut && !fx_.held_spinner)
            expected = integer_rewrite(expected);
        if (text_of(a, insurance) != expected && !(cut && text_of(a, insurance) == integer_rewrite(expected)))
            return QStringLiteral("the share shows \"%1\", expected \"%2\"")
                .arg(QString::fromUtf8(text_of(a, insurance).c_str()), QString::fromUtf8(expected.c_str()));
        return {};
    }

    // Each cumulative field shows the text of its last writer.
    QString totals_show_last_writer(const Step& s) const
    {
        const Before& b = s.b;
        const Before& a = s.a;
        const int n = s.n;
        struct Total {
            const char* field;
            const char* input;
        };
        for (const Total t :
             {Total{wage_total, wage}, Total{insurance_total, insurance}, Total{deduction_total, deduction}}) {
            const std::string& shown = text_of(a, t.field);
            const bool is_deduction = t.field == deduction_total;
            if (is_deduction && !a.checked) {
                if (shown != text_of(a, deduction))
                    return QStringLiteral("with 累计 cleared the deduction field shows \"%1\" beside \"%2\"")
                        .arg(from_gb18030(shown), from_gb18030(text_of(a, deduction)));
                continue;
            }
            const bool refreshed = s.changed(t.input) || surely_edited(b, t.input) || s.period_changed ||
                                   (is_deduction && s.check_changed);
            std::string expected;
            bool known = true;
            if (s.calculated) {
                expected = six_digit_total(text_of(a, t.input), n);
            } else if (t.field == insurance_total && s.percent_changed) {
                expected = six_digit_total(text_of(a, insurance), n);
                // The share's own focus-loss rewrite may have come last.
                if (b.focus == widget(insurance) && shown == thirteen_digit_total(text_of(a, insurance), n))
                    expected = shown;
            } else if (refreshed) {
                expected = thirteen_digit_total(text_of(a, t.input), n);
            } else {
                known = false;
                const bool may_refresh = fx_.may_choose || maybe_edited(b, t.input);
                if (s.changed(t.field) && !(fx_.may_calculate && shown == six_digit_total(text_of(a, t.input), n)) &&
                    !(may_refresh && shown == thirteen_digit_total(text_of(a, t.input), n)))
                    return QStringLiteral("%1 changed with nothing to refresh it: \"%2\"")
                        .arg(QString::fromUtf8(t.field), QString::fromUtf8(shown.c_str()));
            }
            // A Space on 按钮2 that changed nothing else may still have recalculated.
            if (known && shown != expected && !(fx_.may_calculate && shown == six_digit_total(text_of(a, t.input), n)))
                return QStringLiteral("%1 shows \"%2\", expected \"%3\"")
                    .arg(QString::fromUtf8(t.field), QString::fromUtf8(shown.c_str()),
                         QString::fromUtf8(expected.c_str()));
            if (!general_form(shown, 6) && !general_form(shown, 13))
                return QStringLiteral("%1 shows \"%2\", which no number format writes")
                    .arg(QString::fromUtf8(t.field), QString::fromUtf8(shown.c_str()));
        }
        return {};
    }

    // Tab and Shift+Tab walk the 19 stops in their order.
    QString tab_walks_the_stops(const Step& s) const
    {
        const Before& b = s.b;
        if (fx_.tab == 0 || !b.focus)
            return {};
        const auto order = rt::test::tab_order(calculator_window);
        const auto at = std::find(order.begin(), order.end(), b.focus);
        if (at != order.end()) {
            const std::ptrdiff_t size = std::ptrdiff_t(order.size());
            const std::ptrdiff_t i = at - order.begin();
            QWidget* next = order[std::size_t((i + size + fx_.tab) % size)];
            if (s.focus_after != next)
                return QStringLiteral("%1 from %2 went to %3, not %4")
                    .arg(fx_.tab > 0 ? "Tab" : "Shift+Tab", name_of(b.focus), name_of(s.focus_after), name_of(next));
        }
        return {};
    }

    // Whether the action surely edited the box that had the focus before it:
    // a paste of some text or over a selection, or a typed character that
    // the box takes. Its event follows even when the text comes out the same.
    bool surely_edited(const Before& b, const char* name) const
    {
        auto* edit = qobject_cast<QLineEdit*>(widget(name));
        if (b.focus != edit || edit->isReadOnly())
            return false;
        if (fx_.pasted)
            return !fx_.paste_text.isEmpty() || b.boxes.at(name).selection_length > 0;
        const std::string_view n(name);
        const bool integer =
            std::find(std::begin(integer_boxes), std::end(integer_boxes), n) != std::end(integer_boxes);
        const bool decimal = n == percent;
        for (uint c : fx_.typed.toUcs4()) {
            const bool digit = c >= '0' && c <= '9';
            const bool passes = integer ? (digit || c == '-') : decimal ? (digit || c == '-' || c == '.') : true;
            if (passes && c <= 0xFFFF && QChar(char16_t(c)).isPrint())
                return true;
        }
        return false;
    }

    // Whether it may have: any key that edits, or what Qt's own editing decides.
    bool maybe_edited(const Before& b, const char* name) const
    {
        return b.focus == widget(name) && (fx_.other_edit || fx_.pasted || !fx_.typed.isEmpty());
    }

    // What the focused box must hold after the typed or pasted text went
    // in at its caret (over its selection); a null text where Qt's own line
    // editing decides (characters it does not insert by key).
    QString edited(const Box& box, const char* name) const
    {
        auto* edit = qobject_cast<QLineEdit*>(widget(name));
        if (edit->isReadOnly())
            return box.shown;
        QString text = box.shown;
        int cursor = box.cursor;
        int sel_start = box.selection_start, sel_len = box.selection_length;
        const auto insert = [&](const QString& s) {
            if (sel_start >= 0 && sel_len > 0) {
                text.remove(sel_start, sel_len);
                cursor = sel_start;
            }
            text.insert(cursor, s);
            cursor += int(s.size());
            sel_start = -1;
            sel_len = 0;
        };
        if (fx_.pasted) {
            if (fx_.paste_text.isEmpty() && sel_len == 0)
                return text;
            insert(fx_.paste_text);
            return text;
        }
        const std::string_view n(name);
        const bool integer =
            std::find(std::begin(integer_boxes), std::end(integer_boxes), n) != std::end(integer_boxes);
        const bool decimal = n == percent;
        const QList<uint> codes = fx_.typed.toUcs4();
        for (uint c : codes) {
            const QString one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
            const bool digit = c >= '0' && c <= '9';
            const bool passes = integer ? (digit || c == '-') : decimal ? (digit || c == '-' || c == '.') : true;
            if (!passes)
                continue;
            if (c > 0xFFFF || !QChar(char16_t(c)).isPrint())
                return {};
            insert(one);
        }
        return text;
    }
};

class StressRandomUser : public QObject {
    Q_OBJECT

    std::thread watchdog_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;

private slots:
    void initTestCase()
    {
        QCOMPARE(component_names().size(), std::size_t(38));
        // The offscreen platform says so each time a list or menu drops down.
        static const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                if (message.startsWith(QLatin1String("This plugin does not support")))
                    return;
                previous(type, context, message);
            });
        // A hang fails the run with its trace instead of holding it forever.
        watchdog_ = std::thread([this] {
            std::uint64_t seen = RandomUser::progress().load();
            std::unique_lock lock(mutex_);
            while (!stop_.wait_for(lock, std::chrono::seconds(120), [this] { return stopping_; })) {
                const std::uint64_t now = RandomUser::progress().load();
                if (now == seen) {
                    std::fprintf(stderr, "random user: no action finished in 120 s, stopping\n");
                    std::abort();
                }
                seen = now;
            }
        });
    }

    void cleanupTestCase()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stop_.notify_all();
        watchdog_.join();
        rt::test::destroy_windows();
    }

    void init()
    {
        calculation_state() = Calculation{};
        QWidget* window = rt::test::rebuild_window(window_description_resource, handler_table(), calculator_window);
        rt::set_floating_point_mode();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    void random_user_data()
    {
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<int>("actions");
        const QByteArray seed = qgetenv("RANDOM_USER_SEED");
        const QByteArray actions = qgetenv("RANDOM_USER_ACTIONS");
        if (!seed.isEmpty() || !actions.isEmpty()) {
            const quint64 s = seed.isEmpty() ? 1 : seed.toULongLong();
            const int count = actions.isEmpty() ? 10000 : actions.toInt();
            QTest::addRow("seed %llu, %d actions", static_cast<unsigned long long>(s), count) << s << count;
            return;
        }
        QTest::newRow("seed 1, 1500 actions") << quint64(1) << 1500;
        QTest::newRow("seed 2, 1500 actions") << quint64(2) << 1500;
        QTest::newRow("seed 3, 1500 actions") << quint64(3) << 1500;
    }

    void random_user()
    {
        QFETCH(quint64, seed);
        QFETCH(int, actions);
        RandomUser user(seed);
        const QString fault = user.run(actions);
        if (!fault.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(fault));
        QVERIFY2(fault.isEmpty(), qPrintable(fault.section(QLatin1Char('\n'), 0, 0)));
        qInfo("%d actions, %d calculations", actions, user.calculations());
    }
};

QTEST_MAIN(StressRandomUser)
#include "stress_random_user.moc"
