// The yardstick for the start-up benchmark: the least a Qt Widgets program
// can show, one window with one label, captioned in Chinese so that it pays
// for finding and loading the CJK font just as the calculator does.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(1279, 660);
    QLabel label(QStringLiteral("纳税期（月）数"), &window);
    label.move(24, 24);
    window.show();
    return app.exec();
}
