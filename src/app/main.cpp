/*
 * Runs the main window StartUp builds, exits with 0 when it builds none, and marks the database
 * disconnected on both ways out.
 */
#include "Startup.h"

#include "data/Database.h"
#include "ui/Application.h"
#include "ui/mainFrm.h"

int main(int argc, char* argv[]) {
    TApplication app(argc, argv);
    TApplication::UseChineseTexts();
    std::unique_ptr<TmainFrm> main = StartUp();
    if (!main) {
        DB.SetConnected(false);
        return 0;
    }
    AfterStartUp(*main);
    const int result = app.exec();
    DB.SetConnected(false);
    return result;
}
