#include "app/tform1.h"
#include "platform/qt/bring_to_front.h"
#include "platform/qt/pramo_application.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_translations.h"
#include "platform/single_instance.h"
#include "texts/texts.h"

int main(int argc, char **argv)
{
    texts::LoadDefaultTexts();
    PramoApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("pramo"));
    InstallQtTranslations();

    SingleInstance instance;
    if (!instance.acquire())
        return 0;

    QtDialogs qtDialogs;
    setDialogs(&qtDialogs);

    TForm1 window;
    QObject::connect(&instance, &SingleInstance::raiseRequested, &window,
                     [&window] { BringWindowToFront(&window); });
    window.show();
    const int rc = app.exec();
    setDialogs(nullptr);
    return rc;
}
