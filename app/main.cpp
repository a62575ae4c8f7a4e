// Varnholt: watch a backtracking search solve the N-queens puzzle.
#include "Application.h"
#include "Exception.h"
#include "VOvevazMain.h"

#include <exception>

int main(int argc, char **argv) {
    // The program takes no arguments of its own; Qt reads those meant for it.
    TApplication application(argc, argv);
    // The desktop entry's name (packaging/): Wayland compositors know the window by it, and
    // desktops find the entry's icon and name through it.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.varnholt.varnholt"));
    try {
        Application->Initialize();
        Application->CreateForm(frmVOvevazMain);
        Application->Run();
    } catch (const std::exception &error) {
        Application->ShowException(&error);
    } catch (...) {
        const Exception unknown("");
        Application->ShowException(&unknown);
    }
    // The loop has ended, so no search is on the stack any more: the window and its board can
    // go now.
    try {
        Application->DestroyForms();
    } catch (...) {
        // Nothing is left to show it in, and the exit code stays 0.
    }
    frmVOvevazMain = nullptr;
    return 0;
}
