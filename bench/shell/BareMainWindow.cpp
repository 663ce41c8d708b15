// The yardstick of StartupFirstPaint_bench: a bare Qt main window with the
// program's frame (the main window's place, size and caption), nothing else.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setGeometry(179, 189, 775, 513);
    window.setWindowTitle(QStringLiteral("Zandrel II for Symbian OS phones"));
    window.show();
    return app.exec();
}
