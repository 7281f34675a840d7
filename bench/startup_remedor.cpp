// Remedor's start-up as app/main.cpp performs it, ended when the first page is on screen: the
// arguments Qt is handed, the translation, the run lock (beside the stand-in's registry when
// REMEDOR_REGISTRY names one) and the wizard.

#include "exitonexpose.h"
#include "platform/runlock.h"
#include "startup/startuparguments.h"
#include "wizard/remedorwiz.h"
#include "wizard/translationloader.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    StartupArguments arguments(argc, argv);
    QApplication application(arguments.count(), arguments.values());
    new ExitOnFirstExpose(&application);

    // From here on, the same steps as app/main.cpp.
    QTranslator translator(nullptr);
    TranslationLoader::loadFirst(translator, QCoreApplication::applicationDirPath());
    QCoreApplication::installTranslator(&translator);

    RunLock runLock;
    if (!RemedorWiz::takeRunLock(runLock))
        return 1618;

    RemedorWiz wizard(nullptr);
    wizard.show();
    return QApplication::exec();
}
