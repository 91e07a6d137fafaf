// The quillmoor program as it was built before a later start handed its command line over
// first (bench_handover): one executable linked to the App library, whose libraries, the web
// engine's among them, are all loaded before main() runs; the app reads the command line and
// settles the single instance once its GUI application exists.
#include "shell/app_main.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(u"quillmoor"_s);
    return quillmoorRun(argc, argv, nullptr);
}
