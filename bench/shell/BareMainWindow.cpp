// The yardstick of StartupFirstPaint_bench: a bare Qt main window with the
// program's frame (the main window's place, size and caption), nothing else.
// With "--text" it also shows one line in its status bar, so the bench can
// tell what the first text of any window costs (the font system's set-up)
// from what the program adds on top of it.

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setGeometry(179, 189, 775, 513);
    window.setWindowTitle(QStringLiteral("Zandrel II for Symbian OS phones"));
    if (app.arguments().contains(QStringLiteral("--text")))
        window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.show();
    return app.exec();
}
