// The picture tests run inside one Qt application, as the program does.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Without a display (and when the build lists the tests) the window is drawn offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application->Initialize(argc, argv);
    Application->SetTitle("Квелмар \"Велтор\"");
    const int result = RUN_ALL_TESTS();
    Application->Finalize();
    return result;
}
